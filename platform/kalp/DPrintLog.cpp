#include "kalp/DPrintLog.h"

#include "kalp/DSysUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdarg>
#include <string_view>

namespace kalp {
namespace {

const char* LevelName(int level)
{
    return level >= LogError ? "ERROR" : level >= LogWarning ? "WARN " : level >= LogInfo ? "INFO " : "TRACE";
}

/// The path below the source tree, wherever that was when the file was compiled.
std::string_view SourcePath(std::string_view file)
{
    for (const std::string_view top : {"/src/", "/platform/", "/host/", "/examples/"}) {
        if (const auto at = file.rfind(top); at != file.npos)
            file.remove_prefix(at + 1);
    }
    return file;
}

/// "Class::Method" out of a whole signature.
std::string_view FunctionName(std::string_view signature)
{
    signature = signature.substr(0, signature.find('('));
    return signature.substr(signature.rfind(' ') + 1);
}

std::string Format(const char* format, va_list values)
{
    va_list copy;
    va_copy(copy, values);
    std::string text(std::max(0, std::vsnprintf(nullptr, 0, format, copy)), '\0');
    va_end(copy);
    std::vsnprintf(text.data(), text.size() + 1, format, values);
    return text;
}

} // namespace

DPrintLog* DPrintLog::instance()
{
    // Never destroyed: the destructors of other statics still log.
    static auto* const logger = new DPrintLog;
    return logger;
}

DPrintLog::DPrintLog()
    : m_echo(qEnvironmentVariableIsSet("AMBREL_LOG_STDERR"))
{}

void DPrintLog::Log(const char* file, int line, const char* function, const char* module, int level, const char* format,
                    ...)
{
    if (!IsEnabled(level))
        return;

    va_list values;
    va_start(values, format);
    std::string message = Format(format, values);
    va_end(values);
    // A device's name must not be able to forge a line.
    std::replace_if(
        message.begin(), message.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');

    std::string text = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
    text.append(" ").append(LevelName(level)).append(" [").append(std::to_string(DSysUtil::GetCurrentThreadID()));
    text.append("] ").append(module).append(*module ? " " : "").append(SourcePath(file)).append(":");
    text.append(std::to_string(line)).append(" ").append(FunctionName(function)).append(": ").append(message);
    Write(text + '\n');
}

bool DPrintLog::SetFile(const char* path)
{
    const std::lock_guard lock(m_mutex);
    m_path = path ? path : "";
    m_volume = 0;
    return OpenVolume() || m_path.empty();
}

void DPrintLog::SetFileSize(std::int64_t bytes)
{
    const std::lock_guard lock(m_mutex);
    m_sizeCap = bytes;
}

bool DPrintLog::OpenVolume()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_size = 0;
    if (m_path.empty())
        return false;

    const std::string name = m_path + (m_volume > 0 ? "." + std::to_string(m_volume) : "") + ".log";
    const QFileInfo info(QString::fromStdString(name));
    QDir().mkpath(info.path());
    m_size = info.size();
    m_file = std::fopen(name.c_str(), "ae");
    return m_file != nullptr;
}

void DPrintLog::Write(const std::string& line)
{
    const std::lock_guard lock(m_mutex);
    if (m_echo)
        std::fputs(line.c_str(), stderr);
    // A file that could not be opened, as on a full disk, is tried again with each line.
    if (!m_file && !OpenVolume())
        return;
    while (m_sizeCap > 0 && m_size >= m_sizeCap) {
        ++m_volume;
        if (!OpenVolume())
            return;
    }
    m_size += std::fwrite(line.data(), 1, line.size(), m_file);
    std::fflush(m_file);
}

} // namespace kalp
