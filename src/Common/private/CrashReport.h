#pragma once

#include <array>
#include <csignal>
#include <cstdint>
#include <string_view>

// Everything here but PrepareCrashReport may be called from a signal handler.
namespace Ambrel {

/// What a signal handler is told.
struct Fault
{
    const siginfo_t* info;
    const ucontext_t* context;
};

/// Builds a text without the heap; what does not fit is dropped.
class FixedText
{
public:
    FixedText& Add(std::string_view text);
    FixedText& AddDecimal(std::uint64_t value, int minDigits = 1) { return AddNumber(value, 10, minDigits); }
    FixedText& AddHex(std::uint64_t value) { return Add("0x").AddNumber(value, 16, 16); }
    /// YYYYMMDD-hhmmss
    FixedText& AddTimeStamp(std::int64_t secondsSinceEpoch);

    const char* CString() const { return m_text.data(); }
    bool WriteTo(int file) const;

private:
    FixedText& AddNumber(std::uint64_t value, unsigned base, int minDigits);

    /// Longer than any path, so that one that was cut cannot be opened.
    std::array<char, 4200> m_text = {};
    std::size_t m_size = 0;
};

/// Loads the stack unwinder, which must not happen in a signal handler.
void PrepareCrashReport();

/// Writes the fault, if any, the calling thread's stack and the memory map. After a failure, errno says why.
bool WriteCrashReport(int file, const Fault* fault);

} // namespace Ambrel
