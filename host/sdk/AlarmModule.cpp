/*
 * Takes alarm reports from any thread and works through them as jobs posted to the module's
 * thread. Inject copies a report into a reusable buffer, numbers it and posts it; Handle then asks
 * the filter, stores the row and delivers the message. Queries for recent alarms and AI questions
 * are posted the same way, and a query's answer arrives as a delivered message. Separate mutexes
 * guard the queue, the filter, the log pointer, the namer, the lost cameras and the ids. The
 * queue's mutex is not held while a report is handled, so devices can go on injecting meanwhile.
 */
#include "host/sdk/AlarmModule.h"

#include "Common/FileUtil.h"
#include "Common/LocalTime.h"
#include "Common/TextUtil.h"
#include "host/alarmlog/AlarmLogStore.h"
#include "kalp/Log.h"

#include <QStringList>

#include <QDateTime>

#include <future>
#include <utility>

namespace host {

namespace {

/// Ids reserved with one write of the id file; a crash loses at most the rest of a block.
constexpr int kIdBlock = 4096;

/// The types that access-control devices report, stamped with the device's local time.
bool IsAccessControlType(int type)
{
    constexpr int kExternalAlarm = 2;
    // The reader's own alarms run from its removal to a fingerprint alarm.
    constexpr int kPreventRemove = 24;
    constexpr int kFingerPrint = 27;
    constexpr int kFirstAccessEvent = 101;
    constexpr int kLastAccessEvent = 198;
    // Type 2, 24 to 27 and 101 to 198 match; 28, the device-offline type used below, does not.
    return type == kExternalAlarm || (type >= kPreventRemove && type <= kFingerPrint) ||
           (type >= kFirstAccessEvent && type <= kLastAccessEvent);
}

} // namespace

AlarmModule::AlarmModule(QString idFile)
    : m_idFile(std::move(idFile))
{}

AlarmModule::~AlarmModule()
{
    {
        // Threads held back in Inject must be let go before the answering stops, because only
        // handled reports make room for them. The flag is set under the mutex so that a thread
        // about to wait cannot miss it.
        const std::lock_guard lock(m_queuedMutex);
        m_stopping = true;
    }
    m_room.notify_all();
    StopAnswering();
}

void AlarmModule::SetAlarmLog(AlarmLogStore* log)
{
    const std::lock_guard lock(m_logMutex);
    m_log = log;
}

int AlarmModule::Inject(Report report)
{
    // Set while the module's own thread handles a report: a callback that injects must not wait for itself.
    thread_local bool handling = false;
    Report* buffer = nullptr;
    {
        std::unique_lock lock(m_queuedMutex);
        if (!handling && m_queued >= kMostQueued) {
            ++m_waiting;
            // Waits from 20000 queued reports until 10000 are left. Stopping ends the wait too,
            // and the report is then still queued.
            m_room.wait(lock, [this] { return m_stopping || m_queued <= kMostQueued / 2; });
            --m_waiting;
        }
        // Counted before the buffer is ready, so that other threads already see the place as
        // taken.
        ++m_queued;
        if (!m_spareReports.empty()) {
            buffer = m_spareReports.back();
            m_spareReports.pop_back();
        }
    }
    // Allocated outside the lock. The vector owns the buffers through pointers, so `buffer` stays
    // valid when the vector grows.
    if (!buffer) {
        auto made = std::make_unique<Report>();
        buffer = made.get();
        const std::lock_guard lock(m_queuedMutex);
        m_reportBuffers.push_back(std::move(made));
    }
    report.head.type = JorvSdk::MessageType::AlarmReport;
    report.head.nUniqueID = GetNewUniqueId();
    // Copied now, because once the job is posted the buffer may be handled and reused by another
    // report before this method returns.
    const int id = report.head.nUniqueID;
    *buffer = std::move(report);
    // The job holds two pointers, which take no memory of their own.
    Post([this, buffer] {
        handling = true;
        Handle(*buffer);
        handling = false;
        // What it held goes now, bytes and paths.
        *buffer = Report();
        // Held-back devices go on once half the queue is free, not one report at a time, which would switch
        // threads on every report.
        bool wake = false;
        {
            const std::lock_guard lock(m_queuedMutex);
            // Wakes only if someone waits: the job that brings the count from 10001 to 10000 is
            // the first to do so.
            wake = --m_queued <= kMostQueued / 2 && m_waiting > 0;
            m_spareReports.push_back(buffer);
        }
        if (wake)
            m_room.notify_all();
    });
    return id;
}

namespace {

constexpr int kDeviceOffline = 28;
constexpr int kCameraOffline = 30;
constexpr int kBegins = 1;
constexpr int kEnds = 2;

AlarmModule::Report ConnectionReport(const QByteArray& channelId, int alarmType, int state)
{
    AlarmModule::Report report;
    // Cuts an id that is too long and always ends it with a zero byte.
    qstrncpy(report.head.szChannelID, channelId.constData(), sizeof report.head.szChannelID);
    report.head.devID = channelId.split('$').value(0).toLongLong();
    report.head.kivAlarmType = alarmType;
    report.head.lSdkAlarmType = alarmType;
    report.head.nAlarmState = state;
    report.head.nAlarmTime = QDateTime::currentSecsSinceEpoch();
    return report;
}

} // namespace

void AlarmModule::ReportDeviceOffline(qint64 deviceId)
{
    // Builds a channel id of four fields: device 12 gives "12$1$0$0", which Store reads as unit
    // type 1, unit index 0 and channel 0.
    Inject(ConnectionReport(QByteArray::number(deviceId) + "$1$0$0", kDeviceOffline, kBegins));
}

void AlarmModule::ReportCameraConnection(const std::string& cameraId, bool connected)
{
    {
        const std::lock_guard lock(m_lostMutex);
        // Erasing or inserting tells whether the state changed, so a camera that connects without
        // having been lost reports nothing. The lock ends before Inject, which may wait for room.
        const bool changed = connected ? m_lostCameras.erase(cameraId) > 0 : m_lostCameras.insert(cameraId).second;
        if (!changed)
            return;
    }
    Inject(ConnectionReport(QByteArray::fromStdString(cameraId), kCameraOffline, connected ? kEnds : kBegins));
}

bool AlarmModule::InjectAi(JorvSdk::tagAiAlarmInfo& alarm)
{
    std::promise<bool> answered;
    // The job refers to this call's locals, which live on because the caller blocks until the
    // answer is set. Calling this on the module's thread would therefore wait for itself. Without
    // a handler the answer is true.
    Post([&] {
        const std::lock_guard lock(m_filterMutex);
        answered.set_value(m_aiHandler ? m_aiHandler(&alarm) : true);
    });
    return answered.get_future().get();
}

void AlarmModule::Handle(Report& report)
{
    JorvSdk::ADSReportAlarmMsg& head = report.head;
    const auto lend = [](const QByteArray& bytes, const void*& data, int& length) {
        // The head points into the report's own bytes, so its pointers hold only until the buffer
        // is cleared after Handle. Null bytes lend a null pointer, and their length becomes 0
        // unless it was negative.
        data = bytes.isNull() ? nullptr : bytes.constData();
        if (length >= 0)
            length = bytes.size();
    };
    lend(report.detail, head.pDetail, head.nDetailLen);
    lend(report.picture, head.pPicData, head.nPicLen);
    lend(report.basePicture, head.pBasePicData, head.nBasePicLen);
    bool keep = true;
    {
        // The filter runs before Store because it may write the paths that the row takes from the
        // head. Its answer decides only about storing; the report is delivered either way.
        const std::lock_guard lock(m_filterMutex);
        // An intelligent-video question would not fill in the paths that the row needs.
        if (m_filter)
            keep = m_filter(&head, false);
    }
    if (keep)
        Store(head, false);
    Deliver(head);
}

int AlarmModule::ReportBuffers() const
{
    const std::lock_guard lock(m_queuedMutex);
    return static_cast<int>(m_reportBuffers.size());
}

int AlarmModule::QueryRecentIvsAlarm(const char (*cameraIds)[kCameraIdSize], int count, int most)
{
    return QueryRecent(cameraIds, count, most, false);
}

int AlarmModule::QueryRecentIvsFace(const char (*cameraIds)[kCameraIdSize], int count, int most)
{
    return QueryRecent(cameraIds, count, most, true);
}

void AlarmModule::SetDeviceNamer(std::function<QString(qint64)> namer)
{
    const std::lock_guard lock(m_namerMutex);
    m_namer = std::move(namer);
}

int AlarmModule::QueryRecent(const char (*cameraIds)[kCameraIdSize], int count, int most, bool faces)
{
    if (!cameraIds || count <= 0 || most <= 0)
        return -1;
    std::vector<std::pair<qint64, int>> channels;
    for (int i = 0; i < count; ++i) {
        // The ids are parsed before the job is posted, so the caller's array is not needed
        // afterwards. The length is bounded, since an id may fill its array without a zero byte.
        const QStringList fields =
            QString::fromUtf8(cameraIds[i], int(qstrnlen(cameraIds[i], kCameraIdSize))).split('$');
        bool deviceOk = false;
        bool channelOk = false;
        const qint64 device = fields.value(0).toLongLong(&deviceOk);
        const int channel = fields.value(3).toInt(&channelOk);
        // "7$1$0$3" asks for device 7, channel 3. Ids without four fields, or with a first or last
        // field that is no number, are left out without an error.
        if (fields.size() == 4 && deviceOk && channelOk)
            channels.emplace_back(device, channel);
    }
    Post([this, channels = std::move(channels), most, faces] {
        constexpr int kTargetRecognition = 579;
        std::vector<AlarmLogRow> rows;
        bool answered = false;
        {
            // Held through the query, so SetAlarmLog waits until the log is no longer being read
            // here.
            const std::lock_guard lock(m_logMutex);
            if (m_log && m_log->HasDatabase()) {
                rows = m_log->RecentIvs(channels, most, faces ? kTargetRecognition : -1);
                answered = true;
            }
        }
        std::vector<JorvSdk::RecentIvsRecord> records(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            JorvSdk::RecentIvsRecord& record = records[i];
            QString device;
            {
                const std::lock_guard lock(m_namerMutex);
                device = m_namer ? m_namer(rows[i].deviceId) : QString();
            }
            if (device.isEmpty())
                device = QString::number(rows[i].deviceId);
            qstrncpy(record.szSource1, device.toUtf8().constData(), sizeof record.szSource1);
            qstrncpy(record.szSource2, rows[i].channelName.toUtf8().constData(), sizeof record.szSource2);
            record.nAlarmType = rows[i].alarmType;
            record.nAlarmTime = quint64(rows[i].alarmTime.toSecsSinceEpoch());
            qstrncpy(record.szRulePath, rows[i].rulePath.toUtf8().constData(), sizeof record.szRulePath);
            qstrncpy(record.szPicPath, rows[i].picPath.toUtf8().constData(), sizeof record.szPicPath);
        }
        const auto answer = [&](JorvSdk::QueryRecentIvsMsgBase& message) {
            // The query's real result: 0 even if no rows were found, -1 if there was no log or no
            // database. The 0 returned by QueryRecent only says that the query was queued.
            message.result = answered ? 0 : -1;
            message.nCount = static_cast<qint32>(records.size());
            // The records belong to this job, so a callback must copy what it wants to keep.
            message.pRecords = records.empty() ? nullptr : records.data();
            Deliver(message);
        };
        if (faces) {
            JorvSdk::QueryRecentIvsFaceMsg message;
            answer(message);
        } else {
            JorvSdk::QueryRecentIvsAlarmMsg message;
            answer(message);
        }
    });
    return 0;
}

void AlarmModule::SetAlarmFilter(JorvSdk::AlarmFilter filter, JorvSdk::AiAlarmHandler aiHandler)
{
    const std::lock_guard lock(m_filterMutex);
    m_filter = filter;
    m_aiHandler = aiHandler;
}

bool AlarmModule::SaveAlarmReport(const JorvSdk::ADSReportAlarmMsg* report)
{
    // The library hands access-control events over with the device's offset already added.
    return report && Store(*report, IsAccessControlType(report->kivAlarmType));
}

bool AlarmModule::Store(const JorvSdk::ADSReportAlarmMsg& report, bool timeIsLocal)
{
    AlarmLogStore* log = nullptr;
    {
        const std::lock_guard lock(m_logMutex);
        log = m_log;
    }
    if (!log)
        return false;
    const QList<QByteArray> fields = Common::FieldBytes(report.szChannelID).split('$');
    AlarmLogRow row;
    row.deviceId = fields.value(0).toLongLong();
    // Missing fields get defaults: "9" alone gives device 9, unit type 1, unit index 0 and channel
    // 0.
    row.unitType = fields.value(1, "1").toInt();
    row.unitIndex = fields.value(2).toInt();
    row.channel = fields.value(3).toInt();
    row.alarmStat = report.nAlarmState;
    row.alarmType = report.kivAlarmType;
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(report.nAlarmTime, Qt::UTC);
    // A local stamp already holds the device's wall-clock time, so its UTC reading is taken over
    // digit by digit: 36000 becomes 10:00 local time. Converting it would add the offset twice.
    row.alarmTime =
        timeIsLocal ? QDateTime(utc.date(), utc.time(), Qt::LocalTime) : Common::LocalTimeOfSecond(report.nAlarmTime);
    row.alarmCode = QString::number(report.lSdkAlarmType);
    row.picPath = QString::fromStdString(report.strPicPath);
    row.rulePath = QString::fromStdString(report.strRulePath);
    row.remark = Common::FieldBytes(report.szRemark);
    row.uniqueId = report.nUniqueID;
    // One queue for every row keeps a later version of a row from being overwritten by an earlier one.
    return log->Enqueue(std::move(row));
}

int AlarmModule::GetNewUniqueId()
{
    const std::lock_guard lock(m_idMutex);
    if (m_nextId >= m_reservedEnd) {
        const int first = Common::ReadWholeFile(m_idFile).value_or(QByteArray()).trimmed().toInt();
        // Without a readable number in the file the ids start at 1, or go on from the running
        // counter. The first block is then 1 to 4096 and the file says 4097, where a restart
        // continues.
        m_nextId = qMax(qMax(first, m_nextId), 1);
        m_reservedEnd = m_nextId + kIdBlock;
        // Written before any id of the block is handed out. A failed write is logged, and the ids
        // are given out all the same.
        if (!Common::SaveAtomically(m_idFile, QByteArray::number(m_reservedEnd)))
            KALP_LOG(Error, "Cannot reserve alarm ids in %s", qUtf8Printable(m_idFile));
    }
    return m_nextId++;
}

} // namespace host
