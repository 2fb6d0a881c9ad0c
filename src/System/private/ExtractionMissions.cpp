/*
 * Runs the extraction missions on one shared extractor, guarded by one mutex. A mission takes the
 * lock, has EnsureExtractor make the extractor if there is none, and starts it for a range counted
 * back from the given time. Without a factory set beforehand the mission is skipped. FreeExtractor
 * takes the extractor out under the lock and has it destroyed on the mission thread, whether
 * another thread asks for it or the mission thread ends.
 */
#include "System/private/ExtractionMissions.h"

#include "System/private/MissionTime.h"
#include "kalp/Log.h"

#include <QThread>

namespace {

QString RangeStart(const tagSystemSetting& settings, const QDateTime& now)
{
    // A period other than daily counts as a week: at 08:00 on 10 March the range starts at 08:00
    // on 9 March or on 3 March.
    const int days = settings.m_iAttTimeExtractPeriod == tagSystemSetting::kDaily ? 1 : 7;
    return MissionTimeText(now.addDays(-days));
}

Ambrel::ExtractRecordType RecordTypeOf(TimerMission_e mission)
{
    switch (mission) {
    case Mission_ExtractAttendance:
        return Ambrel::ExtractRecord_Attendance;
    case Mission_ExtractAccessControl:
        return Ambrel::ExtractRecord_AccessControl;
    default:
        return Ambrel::ExtractRecord_Both;
    }
}

} // namespace

void ExtractionMissions::SetFactory(Ambrel::RecordExtractorFactory factory)
{
    // A new factory does not replace an extractor that exists; it is used when the next one has to
    // be made.
    const QMutexLocker lock(&m_mutex);
    m_factory = std::move(factory);
}

void ExtractionMissions::FreeExtractor()
{
    QMutexLocker lock(&m_mutex);
    // Moving it out leaves the member null, so a later mission makes a new extractor.
    std::unique_ptr<Ambrel::IRecordExtractor> extractor = std::move(m_pExtractAttRecord);
    lock.unlock(); // The mission thread may need the lock before it gets to the call below.

    // On the mission thread the local pointer destroys the extractor on return; a blocking queued
    // call to the own thread would deadlock. From another thread the call waits for the mission
    // thread's event loop. The object is there whenever an extractor is, because EnsureExtractor
    // creates it first.
    if (extractor && m_onMissionThread->thread() != QThread::currentThread())
        QMetaObject::invokeMethod(
            m_onMissionThread.get(), [&extractor] { extractor.reset(); }, Qt::BlockingQueuedConnection);
}

void ExtractionMissions::ExtractPunchCardRecord(TimerMission_e mission, const tagSystemSetting& settings,
                                                const QDateTime& now)
{
    const QMutexLocker lock(&m_mutex);
    if (!EnsureExtractor())
        return;

    QString start = RangeStart(settings, now);
    QString end = MissionTimeText(now);
    KALP_LOG(Info, "Time Interval[%s,%s], Extract Attendance Record.", qUtf8Printable(start), qUtf8Printable(end));
    // Set anew on each run, because the extractor is shared and the mission before may have been
    // of another type.
    m_pExtractAttRecord->SetExtractRecordType(RecordTypeOf(mission));
    m_pExtractAttRecord->SetIsExtractPic(settings.m_bACSExtractPic);
    m_pExtractAttRecord->StartExtractRecord(start, end);
}

void ExtractionMissions::AutoExtractAttendanceRecord(std::vector<qint64> devices, const tagSystemSetting& settings,
                                                     const QDateTime& now)
{
    const QMutexLocker lock(&m_mutex);
    if (devices.empty() || !EnsureExtractor())
        return;

    // Nothing is lost by dropping the devices: their next extraction starts where their last one ended.
    if (m_pExtractAttRecord->ExtractRuning()) {
        KALP_LOG(Warning, "Extract attendance record task be rejected, previous task is running!");
        return;
    }

    QString start = RangeStart(settings, now);
    KALP_LOG(Info, "Auto Interval[%s,%s], Extract Attendance Record.", qUtf8Printable(start),
             qUtf8Printable(MissionTimeText(now)));
    m_pExtractAttRecord->StartExtractRecordByDevID(start, std::move(devices));
}

bool ExtractionMissions::EnsureExtractor()
{
    // An object belongs to the thread that creates it, so making it here, during a mission, ties
    // it to the mission thread. FreeExtractor relies on that.
    if (!m_onMissionThread) {
        m_onMissionThread = std::make_unique<QObject>();
        // Direct, so that it runs in the ending thread itself, whose event loop no longer takes
        // queued calls. Connected once, together with the object.
        QObject::connect(
            QThread::currentThread(), &QThread::finished, m_onMissionThread.get(), [this] { FreeExtractor(); },
            Qt::DirectConnection);
    }

    // A factory may return null; the member then stays null and the next mission tries again.
    if (!m_pExtractAttRecord && m_factory)
        m_pExtractAttRecord = m_factory();
    if (!m_pExtractAttRecord)
        KALP_LOG(Warning, "No record extractor is available; the extraction is skipped.");
    return m_pExtractAttRecord != nullptr;
}
