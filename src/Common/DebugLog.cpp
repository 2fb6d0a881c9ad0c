#include "Common/DebugLog.h"

#include "Common/Archiver.h"
#include "Common/Edition.h"
#include "Common/FileUtil.h"
#include "Common/Paths.h"
#include "kalp/DBaseLib.h"
#include "kalp/Log.h"

#include <QDir>
#include <QTime>

namespace {

constexpr qint64 kLogSizeLimit = 0x1400000;
constexpr unsigned int kFirstCheckMs = 1000;
constexpr unsigned int kCheckPeriodMs = 600000;
const QLatin1String kLogExtension(".log");

kalp::DRef<CDebugLog> g_instance;

} // namespace

CDebugLog* CDebugLog::Instance()
{
    if (!g_instance)
        g_instance = new CDebugLog;
    return g_instance.get();
}

CDebugLog::~CDebugLog()
{
    m_timers.DestroyTimer(m_timerId);
}

int CDebugLog::Init()
{
    m_timers.DestroyTimer(m_timerId);
    m_logName = get_log_filename();
    kalp::DBaseLib::Init(qUtf8Printable(m_logName));
    OpenLogFile();
    kalp::DPrintLog::instance()->SetFileSize(kLogSizeLimit);

    m_firstCheckPending = true;
    m_timerId = m_timers.CreateTimer(this);
    m_timers.StartTimer(m_timerId, kFirstCheckMs);
    return 0;
}

int CDebugLog::UnInit()
{
    // The timer first: a check that is still running could open another file.
    m_timers.DestroyTimer(m_timerId);
    m_timerId = kalp::DTimerMgr::kNoTimer;
    kalp::DPrintLog::instance()->SetFile(nullptr);
    g_instance = nullptr;
    return 0;
}

void CDebugLog::OnTimeout(unsigned int timerId)
{
    if (timerId != m_timerId)
        return;
    if (!std::exchange(m_firstCheckPending, false)) {
        log_compress_check();
        return;
    }
    m_timers.PauseTimer(timerId);
    log_compress_check();
    m_timers.StartTimer(timerId, kCheckPeriodMs);
}

void CDebugLog::log_compress_check()
{
    const QDir folder(QGetLogDirPath() + "client");
    const auto logs = [&] { return folder.entryInfoList({"*" + kLogExtension}, QDir::Files | QDir::CaseSensitive); };
    const auto isCurrent = [&](const QFileInfo& log) {
        return log.fileName().startsWith(QFileInfo(m_logName).fileName());
    };

    // The logger moves on before anything is packed, so that no line is lost meanwhile.
    for (const QFileInfo& log : logs()) {
        if (isCurrent(log) && log.size() >= kLogSizeLimit)
            RollOver();
    }
    for (const QFileInfo& log : logs()) {
        if (!isCurrent(log))
            compress_log(folder.path(), log.fileName());
    }
}

void CDebugLog::compress_log(const QString& folder, const QString& fileName)
{
    const QString log = folder + '/' + fileName;
    // Names carry no date, so another day's archive may have this one's name.
    const QString archive = Common::FreeFilePath(log.chopped(kLogExtension.size()), ".zip");
    if (const Archiver::Result result = Archiver().Add(archive, {log})) {
        Common::RemoveFile(log);
    } else {
        KALP_LOG(Error, "Cannot archive %s: %s", qUtf8Printable(log), qUtf8Printable(result.error));
        Common::RemoveFile(archive);
    }
}

QString CDebugLog::get_log_filename()
{
    return QString("client/%1_%2").arg(EDITION_NAME, QTime::currentTime().toString("hh_mm_ss"));
}

void CDebugLog::OpenLogFile()
{
    if (!kalp::DPrintLog::instance()->SetFile(qUtf8Printable(QGetLogDirPath() + m_logName)))
        qWarning("Cannot write the log in %s", qUtf8Printable(QGetLogDirPath()));
}

void CDebugLog::RollOver()
{
    // At the same time of day the name is the same; the logger's own cap serves until the next check.
    const QString name = get_log_filename();
    if (name != m_logName) {
        m_logName = name;
        OpenLogFile();
    }
}
