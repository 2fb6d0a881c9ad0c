#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace kalp {

enum LogLevel
{
    LogTrace = 2,
    LogInfo = 4,
    LogWarning = 5,
    LogError = 6
};

/// The process's logger. Callable from any thread; write lines with KALP_LOG.
///
/// Lines go to "<path>.log". A file that has reached the size cap is left as it is and the lines go on in
/// "<path>.1.log", "<path>.2.log" and so on. With AMBREL_LOG_STDERR in the environment they are printed too.
class DPrintLog
{
public:
    static DPrintLog* instance();

    void Log(const char* file, int line, const char* function, const char* module, int level, const char* format, ...)
        __attribute__((format(printf, 7, 8)));

    /// Starts writing under this path (no extension), creating its folder. A null path lets go of the file.
    /// False if the file cannot be opened.
    bool SetFile(const char* path);
    /// The size cap in bytes; 0 for none.
    void SetFileSize(std::int64_t bytes);
    /// Lines below this level are dropped; LogInfo at first.
    void SetLevel(int level) { m_level = level; }
    bool IsEnabled(int level) const { return level >= m_level; }

private:
    DPrintLog();
    bool OpenVolume();
    void Write(const std::string& line);

    const bool m_echo;
    std::atomic<int> m_level{LogInfo};
    std::mutex m_mutex;
    std::string m_path;
    std::FILE* m_file = nullptr;
    int m_volume = 0;
    std::int64_t m_size = 0;
    std::int64_t m_sizeCap = 0;
};

} // namespace kalp
