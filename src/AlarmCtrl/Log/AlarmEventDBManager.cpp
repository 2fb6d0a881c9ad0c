#include "AlarmCtrl/Log/AlarmEventDBManager.h"

#include "AlarmCtrl/Log/AlarmEventDBThread.h"
#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "AlarmCtrl/Log/private/HandlingQueue.h"
#include "AlarmCtrl/Log/private/LogKeeper.h"
#include "AlarmCtrl/Log/private/LogQueries.h"
#include "AlarmCtrl/Log/private/LogSchema.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "JorvSdk/ADSAlarmInfo.h"
#include "System/qsystem.h"
#include "ULVOLogic/IAlarmDataModule.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "kalp/Log.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr char kFileName[] = "adm_log_alarm.db";
constexpr char kKeptHandlingsName[] = "adm_log_alarm.kept-handlings.json";
constexpr int kConfirmIntervalMs = 1000;
/// How long a step of the confirmations on the GUI thread writes; what it leaves follows soon after, once the window
/// has had its turn.
constexpr int kConfirmStepMs = 20;
constexpr int kNextConfirmStepMs = 5;
constexpr qint64 kSecondsPerDay = 86400;
/// Between tries of the last confirmations, while another program holds the file's lock.
constexpr int kCloseRetryMs = 100;

/// The alarms that get a row of their own here.
namespace ConnectionAlarm {
constexpr int DeviceOffline = 28; ///< Raised as disappearing when a device is back.
constexpr int Blocklist = 1001;
} // namespace ConnectionAlarm

ULVOLogic::IAlarmDataModule* Retention()
{
    return g_ModuleManager.pAlarmDataModule;
}

} // namespace

AlarmEventDBManager::AlarmEventDBManager(QObject* parent)
    : QObject(parent)
    , m_pHandling(
          std::make_unique<Ambrel::AlarmLog::HandlingQueue>([this](int uniqueId) { return RowComing(uniqueId); }))
{
    qRegisterMetaType<AlarmEventHandleInfo>("AlarmEventHandleInfo_t");
    qRegisterMetaType<AlarmEvent>("AlarmEvent_t");
    qRegisterMetaType<int64_t>("int64_t");
    Init();
    InitAlarmName();
}

AlarmEventDBManager::~AlarmEventDBManager()
{
    UninitComponent();
    // Rows of alarms delivered in the last dispatch, whose write is still queued, are written before the file closes.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    ReleaseConnection();
}

void AlarmEventDBManager::ReleaseConnection()
{
    // The writer stores the rows that still wait, meanwhile; it gives up only once their writes have failed for a few
    // seconds.
    if (m_pWriterThread)
        m_pWriterThread->RequestStop();
    // Those who were handed the connection give it up before it closes; the host first stores the rows it queued.
    if (Retention())
        Retention()->SetAlarmLogDatabase(nullptr);
    ULVOModel::DataSearchDBManager::GetInstance()->SetAlarmLogDateBase(nullptr);
    // Before the confirmations, since a guard may already have confirmed one of those alarms.
    if (m_pWriterThread) {
        m_pWriterThread->wait();
        m_pWriterThread.reset();
    }
    WriteLastConfirmations();
    m_pKeeper.reset();
    if (m_pReadDB) {
        sqlite3_close_v2(m_pReadDB);
        m_pReadDB = nullptr;
    }
    if (m_pDB) {
        sqlite3_close_v2(m_pDB);
        m_pDB = nullptr;
    }
}

void AlarmEventDBManager::WriteLastConfirmations()
{
    // Confirmations whose rows exist must not be lost with the window that made them: while another program holds the
    // file's lock, they are tried as long as the writer's rows are.
    // Nobody is left to be told of a batch written now.
    QList<AlarmEventHandleInfo> unannounced;
    bool written = m_pHandling->Write(m_pDB, unannounced);
    for (const QDeadlineTimer until(AlarmEventDBThread::kGiveUpAfterStopMs); !written && !until.hasExpired();) {
        QThread::msleep(kCloseRetryMs);
        written = m_pHandling->Write(m_pDB, unannounced);
    }
    // Those left wait for the file's lock, or for rows that the host keeps for the next start: they are written then.
    const int left = m_pHandling->Count();
    if (left == 0)
        return;
    const QString alarms = m_pHandling->Describe();
    if (m_pHandling->KeepAll())
        KALP_LOG(Warning, "%d handlings are kept for the next start of the alarm log: %s", left,
                 qUtf8Printable(alarms));
    else
        KALP_LOG(Error, "%d handlings are not stored: the alarm log closed before they could be written: %s", left,
                 qUtf8Printable(alarms));
}

QString AlarmEventDBManager::KeptHandlingsPath()
{
    return QGetAbsolutePath(kKeptHandlingsName, QGetDatabaseDirPath());
}

int AlarmEventDBManager::Init()
{
    const QString path = QGetAbsolutePath(kFileName, QGetDatabaseDirPath());
    if (sqlite3_openwithencrypt(path.toUtf8().constData(), &m_pDB) != SQLITE_OK) {
        KALP_LOG(Error, "Cannot open the alarm log %s: %s", qUtf8Printable(path),
                 m_pDB ? sqlite3_errmsg(m_pDB) : "out of memory");
        sqlite3_close_v2(m_pDB);
        m_pDB = nullptr;
    } else {
        // The schema waits as long as any other database would: a migration that gave up would be missed until
        // the next start. From then on every statement waits only a step.
        Ambrel::AlarmLog::CreateTable(m_pDB);
        Ambrel::AlarmLog::CreateAlarmNameTable(m_pDB);
        // Should another program keep the file from its write-ahead log now, the reader comes once the keeper has
        // turned the file to it.
        m_pKeeper = std::make_unique<Ambrel::AlarmLog::LogKeeper>(path, m_pDB, [this, path] {
            QMetaObject::invokeMethod(
                this, [this, path] { OpenReader(path); }, Qt::QueuedConnection);
        });
        if (m_pKeeper->IsWriteAheadLog())
            OpenReader(path);
        sqlite3_busy_timeout(m_pDB, kBusyStepMs);
        // Before the host gets the log: the handlings wait for the rows that it kept too.
        m_pHandling->KeepIn(KeptHandlingsPath());
        m_pHandling->Restore();
    }

    m_pConfirmTimer = new QTimer(this);
    m_pConfirmTimer->start(kConfirmIntervalMs);

    ULVOModel::DataSearchDBManager::GetInstance()->SetAlarmLogDateBase(m_pDB);
    if (ULVOLogic::IAlarmDataModule* retention = Retention()) {
        retention->SetAlarmLogDatabase(m_pDB);
        // A hold time that is not a number of days expires nothing; in 32 bits, days in seconds would wrap.
        const qint64 holdDays = QSystem::GetInstance()->Snapshot().system.m_iLogHoldTime;
        if (holdDays >= 0)
            retention->SetExpireTime(QDateTime::currentSecsSinceEpoch() - holdDays * kSecondsPerDay);
        else
            KALP_LOG(Warning, "LogHoldTime %lld is not a number of days; alarms do not expire", holdDays);
    }

    m_pWriterThread = std::make_unique<AlarmEventDBThread>(m_pDB);
    m_pWriterThread->KeepCommitsWith(m_pKeeper.get());
    OnDeleteAlarmEventTimer();

    connect(m_pConfirmTimer, &QTimer::timeout, this, &AlarmEventDBManager::OnConfirAlarmEventTimer);
    connect(this, &AlarmEventDBManager::SignalWriteDeviceConnectAlarmLog, this,
            &AlarmEventDBManager::OnWriteDeviceConnectAlarmLog, Qt::QueuedConnection);
    return m_pDB ? 0 : -1;
}

void AlarmEventDBManager::OpenReader(const QString& path)
{
    if (m_pReadDB)
        return;
    // In write-ahead-log mode a reader sees the last commit while a writer works. The mode is the file's: the shared
    // connection and every other program that opens it write so too.
    if (sqlite3_openwithencrypt(path.toUtf8().constData(), &m_pReadDB) == SQLITE_OK) {
        Common::SqliteStatement mode(m_pReadDB, "PRAGMA journal_mode = WAL");
        if (mode.Next() && mode.Text(0).compare("wal", Qt::CaseInsensitive) == 0) {
            mode.Finish();
            sqlite3_busy_timeout(m_pReadDB, kBusyStepMs);
            return;
        }
    }
    KALP_LOG(Warning, "The alarm log cannot be read beside its writers: %s; searches wait for them",
             m_pReadDB ? sqlite3_errmsg(m_pReadDB) : "out of memory");
    sqlite3_close_v2(m_pReadDB);
    m_pReadDB = nullptr;
}

int AlarmEventDBManager::InitComponent(QSharedPointer<IAlarmEventManager> events,
                                       QSharedPointer<AlarmSchemeManager> schemes)
{
    if (!events || !schemes)
        return -1;
    UninitComponent();
    m_pEventManager = events;
    m_pSchemeManager = schemes;
    m_pEventManager->AddListener(this);
    return 0;
}

int AlarmEventDBManager::UninitComponent()
{
    if (m_pEventManager) {
        m_pEventManager->DelListener(this);
        m_pEventManager.reset();
    }
    m_pSchemeManager.reset();
    return 0;
}

int AlarmEventDBManager::OnEventOccur(const AlarmEvent& event)
{
    if (event.typeInfo.AlarmType == ConnectionAlarm::Blocklist)
        emit SignalWriteDeviceConnectAlarmLog(event);
    return 0;
}

int AlarmEventDBManager::OnEventDisappear(const AlarmEvent& event)
{
    if (event.typeInfo.AlarmType == ConnectionAlarm::DeviceOffline)
        emit SignalWriteDeviceConnectAlarmLog(event);
    return 0;
}

bool AlarmEventDBManager::WritesOwnRow(const AlarmEvent& event)
{
    const int type = event.typeInfo.AlarmType;
    return (type == ConnectionAlarm::Blocklist && event.nAlarmStat == AlarmState::Occurring) ||
           (type == ConnectionAlarm::DeviceOffline && event.nAlarmStat == AlarmState::Disappearing);
}

int AlarmEventDBManager::StoreUndelivered(QList<AlarmEvent> events)
{
    events.erase(
        std::remove_if(events.begin(), events.end(), [](const AlarmEvent& event) { return !WritesOwnRow(event); }),
        events.end());
    if (events.isEmpty())
        return 0;
    if (!m_pDB) {
        KALP_LOG(Error, "%lld undelivered alarms are not stored: the alarm log is not open", qint64(events.size()));
        return -1;
    }
    HandToWriter(std::move(events));
    return 0;
}

void AlarmEventDBManager::HandToWriter(QList<AlarmEvent> events)
{
    const QMutexLocker locker(&m_mtxWriter);
    m_pWriterThread->StoreRows(std::move(events));
    if (!m_pWriterThread->isRunning())
        m_pWriterThread->start();
}

void AlarmEventDBManager::OnWriteDeviceConnectAlarmLog(const AlarmEvent_t& event)
{
    const int type = event.typeInfo.AlarmType;
    if (type == ConnectionAlarm::DeviceOffline || type == ConnectionAlarm::Blocklist)
        WriteDeviceConnectAlarmLog(event);
}

int AlarmEventDBManager::WriteDeviceConnectAlarmLog(const AlarmEvent& event)
{
    if (!m_pDB)
        return -1;
    // A storm of them would keep the GUI thread waiting for the disk, a commit for each.
    HandToWriter({event});
    return 0;
}

QMap<int, QString>& AlarmEventDBManager::GetAlarmName()
{
    return m_mapAlarmName;
}

int AlarmEventDBManager::InitAlarmName()
{
    m_mapAlarmName.clear();
    if (!m_pDB)
        return -1;
    // Taken first, so that a writer that shares the connection knows this thread waits and lets it in.
    const Common::SqliteLock lock(m_pDB);
    Common::SqliteStatement query(m_pDB, "select ALARM_TYPE,ALARM_NAME from alarm_name_table;");
    while (query.Next())
        m_mapAlarmName[query.Int(0)] = query.Text(1);
    return query.Failed() ? -1 : 0;
}

int AlarmEventDBManager::ModifyAlarmName(int type, QString name)
{
    if (!m_pDB)
        return -1;
    {
        // Only for the statement: the listeners run without the connection.
        const Common::SqliteLock lock(m_pDB);
        const Ambrel::AlarmLog::LogKeeper::Commits commits(m_pKeeper.get());
        Common::SqliteStatement replace(m_pDB, "replace into alarm_name_table (ALARM_TYPE, ALARM_NAME) values (?, ?)");
        if (!replace.Bind(type, name).Execute())
            return -1;
    }
    m_mapAlarmName[type] = name;
    emit SignalUpdateAlarmName(type, name);
    return 0;
}

int AlarmEventDBManager::ConfirmAlarmEvent(const AlarmEventHandleInfo& record)
{
    if (!m_pDB)
        return -1;
    m_pHandling->Append(record);
    emit SignalConfirmedEvent(record);
    return 0;
}

bool AlarmEventDBManager::RowComing(int uniqueId) const
{
    // Asked of those who hold rows now: a row that the host still queues comes however old its alarm, and one that
    // nobody holds can only come from elsewhere.
    if (m_pWriterThread && m_pWriterThread->HoldsRow(uniqueId))
        return true;
    return Retention() && Retention()->HoldsAlarmRow(uniqueId);
}

void AlarmEventDBManager::OnConfirAlarmEventTimer()
{
    QList<AlarmEventHandleInfo> written;
    // Nothing to write: the connection is not tried, since a try that finds it held cuts the host's step short.
    if (m_pHandling->Count() == 0) {
        m_pConfirmTimer->start(kConfirmIntervalMs);
        return;
    }
    {
        // A writer that holds the connection for its step is not waited for: the next step is soon.
        const Common::SqliteTryLock free(m_pDB);
        if (m_pDB && !free.IsHeld()) {
            m_pConfirmTimer->start(kNextConfirmStepMs);
            return;
        }
        const Common::SqliteBusyWait wait(m_pDB, kGuiBusyMs);
        const Ambrel::AlarmLog::LogKeeper::Commits commits(m_pKeeper.get());
        m_pHandling->Write(m_pDB, written, QDeadlineTimer(kConfirmStepMs));
    }
    m_pConfirmTimer->start(m_pHandling->StepCutShort() ? kNextConfirmStepMs : kConfirmIntervalMs);
    for (const AlarmEventHandleInfo& record : qAsConst(written))
        emit SignalConfirmedEvent(record);
}

void AlarmEventDBManager::BatchHandleAlarmInfoFinished(const QList<AlarmEventHandleInfo>& records)
{
    QList<AlarmEventHandleInfo> written;
    {
        const Common::SqliteTryLock free(m_pDB);
        if (m_pDB && !free.IsHeld()) {
            m_pHandling->Defer(records);
            m_pConfirmTimer->start(kNextConfirmStepMs);
            return;
        }
        const Common::SqliteBusyWait wait(m_pDB, kGuiBusyMs);
        const Ambrel::AlarmLog::LogKeeper::Commits commits(m_pKeeper.get());
        written = m_pHandling->WriteBatch(m_pDB, records, QDeadlineTimer(kConfirmStepMs));
    }
    // What the batch left is written by the timer, a step at a time, soon.
    if (m_pHandling->StepCutShort())
        m_pConfirmTimer->start(kNextConfirmStepMs);
    for (const AlarmEventHandleInfo& record : qAsConst(written))
        emit SignalConfirmedEvent(record);
}

int AlarmEventDBManager::OnHandleFinish(const AlarmEventHandleInfo& record)
{
    if (!m_pDB)
        return -1;
    emit SignalHandleEvent(record, false, false);
    return 0;
}

int AlarmEventDBManager::DeleteAlarmInfo(qint64 deviceId)
{
    if (deviceId < 1 || !m_pDB)
        return -1;
    bool deleted = false;
    int code = SQLITE_OK;
    {
        // Only for the statement: the listeners run without the connection. A writer whose commit waits for the
        // disk would keep the window waiting as long.
        const Common::SqliteTimedLock free(m_pDB, kGuiConnectionWaitMs);
        if (!free.IsHeld()) {
            code = SQLITE_BUSY;
            KALP_LOG(Warning, "The alarms of device %lld are not deleted: a writer of the alarm log kept it for %d ms",
                     deviceId, kGuiConnectionWaitMs);
        } else {
            const Common::SqliteBusyWait wait(m_pDB, kGuiBusyMs);
            Common::SqliteTransaction transaction(m_pDB);
            const Ambrel::AlarmLog::LogKeeper::Commits commits(transaction.IsOpen() ? m_pKeeper.get() : nullptr);
            Common::SqliteStatement remove(m_pDB, "DELETE FROM adm_log_alarm WHERE DEVICE_CODE = ?");
            deleted = transaction.IsOpen() && remove.Bind(QString::number(deviceId)).Execute() && transaction.Commit();
            // The rows of the device that the writers still hold go too, once the delete is committed: the
            // connection is still held, so no writer stores one of them in between, and a delete that fails, as at
            // a commit that another program's reader keeps waiting, drops nothing.
            if (deleted)
                ForgetDeviceRows(deviceId);
            else
                code = sqlite3_errcode(m_pDB);
        }
    }
    emit SignalRemoveAlarmFinish(deleted ? SQLITE_OK : (code == SQLITE_OK ? SQLITE_ERROR : code), deviceId);
    return deleted ? 0 : -2;
}

void AlarmEventDBManager::ForgetDeviceRows(qint64 deviceId)
{
    if (m_pWriterThread)
        m_pWriterThread->ForgetDevice(deviceId);
    if (Retention())
        Retention()->ForgetDeviceRows(deviceId);
}

int AlarmEventDBManager::GetPicAndRulePath(const AlarmEvent& event, QString& picPath, QString& rulePath)
{
    picPath.clear();
    rulePath.clear();
    if (!m_pDB)
        return -1;
    const auto id = Ambrel::ChannelId::ReadFourFields(event.strSdkChannelID);
    if (!id)
        return -1;
    // For the whole lookup, as for a search.
    const Common::SqliteLock lock(Reader());
    Common::SqliteStatement query(Reader(), "SELECT PIC_PATH, RULE_PATH FROM adm_log_alarm WHERE DEVICE_CODE = ? AND "
                                            "CHANNEL_SEQ = ? AND ALARM_TYPE = ? AND ALARM_STAT = 1 AND ALARM_DATE = ?");
    if (!query
             .Bind(QString::number(id->deviceId), id->ChannelNumber().value_or(0), event.typeInfo.AlarmType,
                   event.dtAlarmTime.toString(AlarmEvent::kTimeFormat))
             .Next())
        return -1;
    if (query.IsNull(0) || query.IsNull(1))
        return -1;
    picPath = query.Text(0);
    rulePath = query.Text(1);
    query.Finish();
    return !picPath.isEmpty() && !rulePath.isEmpty() ? 0 : -1;
}

int AlarmEventDBManager::WritePicPathToDB(const AlarmEvent& event)
{
    if (!m_pDB || !Ambrel::ChannelId::ReadFourFields(event.strSdkChannelID))
        return -1;
    const QMutexLocker locker(&m_mtxWriter);
    m_pWriterThread->Add(event);
    if (!m_pWriterThread->isRunning())
        m_pWriterThread->start();
    return 0;
}

int AlarmEventDBManager::OnIvsEventOccur(const AlarmEvent&)
{
    return 0;
}

int AlarmEventDBManager::DeletePic(const AlarmEvent&)
{
    return 0;
}

void AlarmEventDBManager::OnDeleteAlarmEventTimer()
{
    if (Retention())
        Retention()->DeleteExpiredRecords();
}

void AlarmEventDBManager::timerEvent(QTimerEvent*) {}

int AlarmEventDBManager::QueryAlarmLog(const AlarmQueryCondition& condition, std::vector<JorvSdk::ADSAlarmInfo>& out)
{
    return Ambrel::AlarmLog::Queries::AlarmLog(Reader(), condition, out);
}

int AlarmEventDBManager::QueryAlarmLogCount(const AlarmQueryCondition& condition, int& count)
{
    return Ambrel::AlarmLog::Queries::AlarmLogCount(Reader(), condition, count);
}

QSet<int> AlarmEventDBManager::GetExportAlarmType(const AlarmQueryCondition& condition)
{
    QSet<int> types;
    if (Ambrel::AlarmLog::Queries::ExportTypes(Reader(), condition, types) != 0)
        types.clear();
    return types;
}

int AlarmEventDBManager::QueryAlarmHandleInfo(const AlarmQueryCondition& condition, QMap<int, QPair<int, int>>& out)
{
    return Ambrel::AlarmLog::Queries::HandleCounts(Reader(), condition, out);
}

int AlarmEventDBManager::QueryTopFiveAlarmInfo(const AlarmQueryCondition& condition, QVector<QPair<int, int>>& out)
{
    return Ambrel::AlarmLog::Queries::TypeCounts(Reader(), condition, out);
}

int AlarmEventDBManager::QueryAlarmSevenDayData(const AlarmQueryCondition& condition, QVector<QPair<int, int>>& out)
{
    return QueryTopFiveAlarmInfo(condition, out);
}

int AlarmEventDBManager::QueryAlarmTodayTotalNum(const AlarmQueryCondition& condition, int type, int& count)
{
    return Ambrel::AlarmLog::Queries::TypeTotal(Reader(), condition, type, count);
}

int AlarmEventDBManager::QueryAlarmDateNum(const AlarmQueryCondition& condition, int handleState, int& count, int type)
{
    return Ambrel::AlarmLog::Queries::StateTotal(Reader(), condition, handleState, type, count);
}

int AlarmEventDBManager::QueryAlarmCurDayDate(const AlarmQueryCondition& condition, int handleState,
                                              QList<AlarmEventHandleInfo>& out, int offset, int number, int type)
{
    return Ambrel::AlarmLog::Queries::Window(Reader(), condition, handleState, offset, number, type, out);
}

int AlarmEventDBManager::QueryLastTenAlarmData(const AlarmQueryCondition& condition, int handleState,
                                               QList<AlarmEventHandleInfo>& out, int type)
{
    return Ambrel::AlarmLog::Queries::EarliestTen(Reader(), condition, handleState, type, out);
}

int AlarmEventDBManager::QueryAlarmCurDayDate(const AlarmQueryCondition& condition, int handleState,
                                              QList<AlarmEventHandleInfo>& out)
{
    return Ambrel::AlarmLog::Queries::ChannelAlarms(Reader(), condition, handleState, out);
}

int AlarmEventDBManager::QueryAllAlarmType(QVector<int>& out)
{
    return Ambrel::AlarmLog::Queries::AllTypes(Reader(), out);
}

void AlarmEventDBManager::ClearCurDayDate()
{
    emit SignalClearCurDayDate();
}

void AlarmEventDBManager::AlarmUnHandleNumChanged(int number)
{
    emit SignalUnHandleNumChanged(number);
}

int AlarmEventDBManager::strtotm(struct tm& time, const char* text)
{
    return Ambrel::AlarmLog::Queries::ReadTime(time, text) ? 0 : -1;
}
