#include "Common/private/CrashReport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace Ambrel {

namespace {

constexpr int kMaxFrames = 128;
constexpr int kSecondsPerDay = 24 * 60 * 60;

bool WriteAll(int file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written > 0)
            bytes.remove_prefix(std::size_t(written));
        else if (written == 0 || errno != EINTR)
            return false;
    }
    return true;
}

int DaysInMonth(int year, int month)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leapYear = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return kDays[month - 1] + (month == 2 && leapYear);
}

void AddRegisters(FixedText& text, const mcontext_t& machine)
{
#if defined(__x86_64__)
    constexpr const char* kNames[] = {"r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15", "rdi",
                                      "rsi", "rbp", "rbx", "rdx", "rax", "rcx", "rsp", "rip", "eflags"};
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        text.Add(kNames[i]).Add(" ").AddHex(machine.gregs[i]).Add("\n");
#elif defined(__aarch64__)
    for (std::size_t i = 0; i < std::size(machine.regs); ++i)
        text.Add("x").AddDecimal(i).Add(" ").AddHex(machine.regs[i]).Add("\n");
    text.Add("sp ").AddHex(machine.sp).Add("\npc ").AddHex(machine.pc).Add("\n");
#else
#error "Name this processor's registers"
#endif
}

bool WriteHead(int file, const Fault* fault)
{
    FixedText text;
    text.Add("Process: ").AddDecimal(getpid()).Add("\nThread: ").AddDecimal(gettid()).Add("\n");
    if (fault) {
        const int number = fault->info->si_signo;
        text.Add("Signal: ").AddDecimal(number).Add(" SIG").Add(sigabbrev_np(number)).Add("\n");
        // A signal that a process sent has no address.
        if (fault->info->si_code > 0)
            text.Add("Address: ").AddHex(reinterpret_cast<std::uintptr_t>(fault->info->si_addr)).Add("\n");
        AddRegisters(text.Add("\nRegisters:\n"), fault->context->uc_mcontext);
    }
    return text.WriteTo(file);
}

bool WriteMemoryMap(int file)
{
    const int map = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (map < 0)
        return false;
    bool written = WriteAll(file, "\nMemory map:\n");
    char block[4096];
    for (ssize_t size = 0; written && (size = read(map, block, sizeof block)) > 0;)
        written = WriteAll(file, {block, std::size_t(size)});
    close(map);
    return written;
}

bool WriteStack(int file)
{
    if (!WriteAll(file, "\nStack:\n"))
        return false;
    void* frames[kMaxFrames];
    backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), file);
    // The call above reports no failure; a full disk shows here.
    return WriteAll(file, "\n");
}

} // namespace

FixedText& FixedText::Add(std::string_view text)
{
    m_size += text.copy(m_text.data() + m_size, m_text.size() - 1 - m_size);
    return *this;
}

FixedText& FixedText::AddNumber(std::uint64_t value, unsigned base, int minDigits)
{
    char digits[20];
    char* first = std::end(digits);
    for (; first != digits && (value != 0 || minDigits > 0); value /= base, --minDigits)
        *--first = "0123456789abcdef"[value % base];
    return Add({first, std::size_t(std::end(digits) - first)});
}

FixedText& FixedText::AddTimeStamp(std::int64_t secondsSinceEpoch)
{
    const std::int64_t time = std::max<std::int64_t>(secondsSinceEpoch, 0);
    std::int64_t days = time / kSecondsPerDay;
    int year = 1970;
    int month = 1;
    while (days >= DaysInMonth(year, month)) {
        days -= DaysInMonth(year, month);
        year += month / 12;
        month = month % 12 + 1;
    }
    const std::int64_t seconds = time % kSecondsPerDay;
    AddDecimal(year, 4).AddDecimal(month, 2).AddDecimal(days + 1, 2).Add("-");
    return AddDecimal(seconds / 3600, 2).AddDecimal(seconds / 60 % 60, 2).AddDecimal(seconds % 60, 2);
}

bool FixedText::WriteTo(int file) const
{
    return WriteAll(file, {m_text.data(), m_size});
}

void PrepareCrashReport()
{
    void* frame = nullptr;
    backtrace(&frame, 1);
}

bool WriteCrashReport(int file, const Fault* fault)
{
    // The stack comes last, because walking a damaged one can end the process.
    return WriteHead(file, fault) && WriteMemoryMap(file) && WriteStack(file);
}

} // namespace Ambrel
