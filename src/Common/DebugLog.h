#pragma once

#include "Common/Export.h"
#include "kalp/DTimerMgr.h"

#include <QString>

/// Names the client's log file and keeps the log folder tidy: a second after Init and then every ten minutes, on a
/// thread of its own, it packs the logs of earlier runs and rolls the current one over when it is full.
///
/// The host calls Instance()->Init() at its start and Instance()->UnInit() at its end, on one thread.
class AMBREL_EXPORT CDebugLog : public kalp::DTimerHandler
{
public:
    static CDebugLog* Instance();

    /// Always 0.
    int Init();
    /// Waits for a running check and destroys the instance. Always 0.
    int UnInit();

    void OnTimeout(unsigned int timerId) override;

private:
    CDebugLog() = default;
    ~CDebugLog() override;

    void log_compress_check();
    void compress_log(const QString& folder, const QString& fileName);
    QString get_log_filename();
    void OpenLogFile();
    void RollOver();

    QString m_logName; ///< Below the log folder, without an extension.
    kalp::DTimerMgr m_timers;
    unsigned int m_timerId = kalp::DTimerMgr::kNoTimer;
    bool m_firstCheckPending = true;
};
