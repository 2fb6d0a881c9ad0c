#pragma once

#include "Common/AlarmEventHandleInfo.h"
#include "Common/AlarmEventListener.h"
#include "Common/Export.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QSharedPointer>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

class AlarmEventDBThread;
class AlarmSchemeManager;
class QTimer;
struct AlarmQueryCondition;
struct sqlite3;

namespace JorvSdk {
struct ADSAlarmInfo;
}

namespace Ambrel::AlarmLog {
class HandlingQueue;
class LogKeeper;
} // namespace Ambrel::AlarmLog

/// The alarm log "adm_log_alarm.db" of the database folder: handling of alarms, device-connection rows, searches and
/// counts. Rows of ordinary alarms are written by the host's SDK over the same connection, which is handed to it and to
/// the search databases; every transaction here holds the connection's own lock, so none takes in another's rows. The
/// file is kept in write-ahead-log mode, and the searches read it over a connection of their own, so that no writer's
/// commit, nor another program's lock, keeps them waiting. In that mode the shared connection commits without syncing
/// the disk, so that nobody waits on it for the disk; this log's commits are synced at once on a thread of its own,
/// and the host syncs its own.
///
/// Lives on the GUI thread and is used there. An `int` result is 0 for success and -1 for failure unless said
/// otherwise; without a database every operation fails or does nothing.
class AMBREL_EXPORT AlarmEventDBManager : public QObject, public IAlarmEventListener
{
    Q_OBJECT

public:
    /// How long any statement on the log's connection, whoever makes it, waits for another program's lock on the
    /// file. The connection is held meanwhile, so that the GUI thread's searches and confirmations would wait as long;
    /// a write that gives up is tried again later.
    static constexpr int kBusyStepMs = 100;
    /// How long the confirmations that the GUI thread writes wait for it: those that find the file locked are tried
    /// again at the next tick, and the GUI thread may already have waited a step for the connection.
    static constexpr int kGuiBusyMs = 20;
    /// How long a delete of a device's alarms waits for a writer to give the connection up. A writer ends its step at
    /// the next row for one who waits, within a few tens of milliseconds, unless something else holds it up with the
    /// connection, such as a commit that syncs a slow disk; the delete is refused then.
    static constexpr int kGuiConnectionWaitMs = 100;

    explicit AlarmEventDBManager(QObject* parent = nullptr);
    /// Writes the rows of the alarms last delivered, takes the connection back from those it was handed to (the host
    /// stores what it queued first), lets the writer thread store the rows that wait, writes the confirmations still
    /// pending and closes the file. While another program holds the file's lock, each of them is tried again until
    /// its writes have failed for a few seconds. Handlings still waiting then, for the lock or for rows that the host
    /// keeps, are kept in KeptHandlingsPath and written at the next start; the log names any that could not be kept.
    ~AlarmEventDBManager() override;

    /// Where the handlings not written at a close wait for the next start.
    static QString KeptHandlingsPath();

    /// Listens to the alarms of `events`. -1 if either is null.
    int InitComponent(QSharedPointer<IAlarmEventManager> events, QSharedPointer<AlarmSchemeManager> schemes);
    /// Stops listening; always 0.
    int UninitComponent();

    /// Blocklist alarms (1001) that begin and devices that come back (28 disappearing) get a row of their own, handed
    /// to the writer thread one event-loop pass later.
    int OnEventOccur(const AlarmEvent& event) override;
    int OnEventDisappear(const AlarmEvent& event) override;
    /// Whether the alarm's row is written here rather than by the SDK at intake.
    static bool WritesOwnRow(const AlarmEvent& event);
    /// Hands the own rows of alarms that the intake took in but did not deliver (those only to be stored, those shed
    /// in a storm, those still waiting when it stops) to the writer thread, which stores them a few hundred to a
    /// transaction, and before the log closes. Other alarms are passed over. -1, logged, without a database.
    int StoreUndelivered(QList<AlarmEvent> events);

    // Alarm names

    /// The names that users gave to alarm types; the caller may edit them in place.
    QMap<int, QString>& GetAlarmName();
    /// Stores and announces a type's name.
    int ModifyAlarmName(int type, QString name);

    // Handling

    /// Queues the handling and announces it at once; it is written within a second, once the alarm's row exists and
    /// the file is not locked by another program. It waits for its row as long as the host's store or the writer
    /// thread holds that row, or half a minute from the alarm's time; one given up is logged as not stored.
    int ConfirmAlarmEvent(const AlarmEventHandleInfo& record);
    /// Writes the handling of every record, remark included, in one transaction, as many as fit in a step of the
    /// GUI thread. Only records whose row was written are announced now; the others (beyond the step, whose row is not
    /// there yet, of an alarm with handlings waiting, or all if the file is locked) are queued with the confirmations,
    /// written by the timer as here, soon, and announced once written.
    void BatchHandleAlarmInfoFinished(const QList<AlarmEventHandleInfo>& records);
    /// Announces a handling without writing it.
    int OnHandleFinish(const AlarmEventHandleInfo& record);
    /// Deletes every alarm of the device, those whose rows the host's store or the writer thread still hold
    /// included: none raised before shows up later. -1 for an id below 1, -2 if the delete failed, or was refused
    /// since a writer kept the connection longer than kGuiConnectionWaitMs or another program the file longer than
    /// kGuiBusyMs (SQLITE_BUSY in the signal): nothing of the device is deleted or dropped then, and the caller may
    /// try again.
    int DeleteAlarmInfo(qint64 deviceId);
    /// The files of an occurring alarm's row. 0 only if both are known.
    int GetPicAndRulePath(const AlarmEvent& event, QString& picPath, QString& rulePath);
    /// Has no effect: the SDK stores IVS alarms with their paths.
    int OnIvsEventOccur(const AlarmEvent& event);

    // Searches. Lists are appended to.

    int QueryAlarmLog(const AlarmQueryCondition& condition, std::vector<JorvSdk::ADSAlarmInfo>& out);
    int QueryAlarmLogCount(const AlarmQueryCondition& condition, int& count);
    /// Empty on failure.
    QSet<int> GetExportAlarmType(const AlarmQueryCondition& condition);
    /// Per type: (not handled, handled).
    int QueryAlarmHandleInfo(const AlarmQueryCondition& condition, QMap<int, QPair<int, int>>& out);
    /// (type, count) of every type in the range, the most frequent first.
    int QueryTopFiveAlarmInfo(const AlarmQueryCondition& condition, QVector<QPair<int, int>>& out);
    /// The same; always 0.
    int QueryAlarmSevenDayData(const AlarmQueryCondition& condition, QVector<QPair<int, int>>& out);
    int QueryAlarmTodayTotalNum(const AlarmQueryCondition& condition, int type, int& count);
    /// `type` -1 counts every type.
    int QueryAlarmDateNum(const AlarmQueryCondition& condition, int handleState, int& count, int type);
    /// `number` alarms from row `offset`, newest first; `type` -1 for every type.
    int QueryAlarmCurDayDate(const AlarmQueryCondition& condition, int handleState, QList<AlarmEventHandleInfo>& out,
                             int offset, int number, int type);
    /// The ten earliest alarms of the range, the latest of them first.
    int QueryLastTenAlarmData(const AlarmQueryCondition& condition, int handleState, QList<AlarmEventHandleInfo>& out,
                              int type);
    /// Every alarm of the condition's channel and types, newest first.
    int QueryAlarmCurDayDate(const AlarmQueryCondition& condition, int handleState, QList<AlarmEventHandleInfo>& out);
    /// Every type in the log, the least frequent first.
    int QueryAllAlarmType(QVector<int>& out);

    void ClearCurDayDate();
    void AlarmUnHandleNumChanged(int number);

signals:
    void SignalConfirmedEvent(const AlarmEventHandleInfo_t& record);
    void SignalPicPathUpdated(const AlarmEvent_t& event);
    void SignalWriteDeviceConnectAlarmLog(const AlarmEvent_t& event);
    void SignalClearCurDayDate();
    void SignalHandleEvent(const AlarmEventHandleInfo& record, bool first, bool second);
    /// `code` is SQLite's result, 0 on success.
    void SignalRemoveAlarmFinish(int code, int64_t deviceId);
    void SignalUnHandleNumChanged(int number);
    void SignalUpdateAlarmName(int type, QString name);

public slots:
    void OnConfirAlarmEventTimer();
    void OnWriteDeviceConnectAlarmLog(const AlarmEvent_t& event);
    void OnDeleteAlarmEventTimer();

protected:
    void timerEvent(QTimerEvent* event) override;

    int Init();
    int InitAlarmName();
    /// Queues the alarm's paths for the writer thread. -1 for a channel id text without four fields.
    int WritePicPathToDB(const AlarmEvent& event);
    int DeletePic(const AlarmEvent& event);
    /// Reads "yyyy-MM-dd hh:mm:ss". -1, and a zero structure, for any other text.
    static int strtotm(struct tm& time, const char* text);

private:
    /// Hands the row to the writer thread.
    int WriteDeviceConnectAlarmLog(const AlarmEvent& event);
    void HandToWriter(QList<AlarmEvent> events);
    /// With the connection held for the delete: the writers drop the rows of the device that they still hold.
    void ForgetDeviceRows(qint64 deviceId);
    void ReleaseConnection();
    void WriteLastConfirmations();
    /// Whether a writer still holds the row of the alarm with this unique id.
    bool RowComing(int uniqueId) const;
    void OpenReader(const QString& path);
    sqlite3* Reader() const { return m_pReadDB ? m_pReadDB : m_pDB; }

    QSharedPointer<IAlarmEventManager> m_pEventManager;
    QSharedPointer<AlarmSchemeManager> m_pSchemeManager;
    sqlite3* m_pDB = nullptr;
    std::unique_ptr<Ambrel::AlarmLog::HandlingQueue> m_pHandling;
    QMutex m_mtxWriter;
    /// Null without a database. Before the writer thread, which borrows it.
    std::unique_ptr<Ambrel::AlarmLog::LogKeeper> m_pKeeper;
    std::unique_ptr<AlarmEventDBThread> m_pWriterThread;
    QMap<int, QString> m_mapAlarmName;
    QTimer* m_pConfirmTimer = nullptr;
    /// The searches' own connection to the file, which they read in write-ahead-log mode: on the shared connection
    /// they would wait for any writer's transaction. Null until the file is in that mode; the searches use the shared
    /// connection then.
    sqlite3* m_pReadDB = nullptr;
};
