#pragma once

#include "System/IRecordExtractor.h"
#include "System/SystemSetting.h"
#include "System/TimerMission.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>

/// The missions that pull records from devices, and the extractor that they share. The first mission makes it, and it
/// is destroyed on the mission thread, at the latest when that thread ends.
class ExtractionMissions
{
public:
    // Any thread.
    void SetFactory(Ambrel::RecordExtractorFactory factory);
    void FreeExtractor(); ///< Returns once it is destroyed, which is after the running mission.

    // The mission thread.
    void ExtractPunchCardRecord(TimerMission_e mission, const tagSystemSetting& settings, const QDateTime& now);
    void AutoExtractAttendanceRecord(std::vector<qint64> devices, const tagSystemSetting& settings,
                                     const QDateTime& now);

private:
    bool EnsureExtractor();

    QMutex m_mutex; // Held throughout a mission.
    Ambrel::RecordExtractorFactory m_factory;
    std::unique_ptr<Ambrel::IRecordExtractor> m_pExtractAttRecord;
    std::unique_ptr<QObject> m_onMissionThread;
};
