#pragma once

#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "JorvSdk/ADSAlarmInfo.h"
#include "System/qsystem.h"
#include "support/HostFixture.h"

#include <QDateTime>

#include <memory>
#include <utility>

/// The alarm log of a host, opened by the library, with a second connection to look into the file.
class LogFixture : public HostFixture
{
public:
    /// The alarms of the tests, from 2024, are not yet expired.
    LogFixture() { Settings().m_iLogHoldTime = 3650; }

    static QString Path() { return QGetDatabaseDirPath() + "adm_log_alarm.db"; }
    static QDateTime Noon() { return QDateTime(QDate(2024, 5, 1), QTime(12, 0)); }

protected:
    /// Exposes the path writer, which nothing in the library calls.
    class Manager : public AlarmEventDBManager
    {
    public:
        using AlarmEventDBManager::strtotm;
        using AlarmEventDBManager::WritePicPathToDB;
    };

    static tagSystemSetting& Settings() { return QSystem::GetInstance()->m_SystemSetting; }

    Manager& Open()
    {
        m_manager = std::make_unique<Manager>();
        return *m_manager;
    }
    void Close() { m_manager.reset(); }
    Manager& Log() { return *m_manager; }

    /// A connection of its own, as another program would have.
    static Common::SqliteConnection Inspect() { return Common::OpenSqlite(Path()); }

    static qint64 Count(const char* sql)
    {
        const Common::SqliteConnection db = Inspect();
        Common::SqliteStatement query(db.get(), sql);
        return query.Next() ? query.Int64(0) : -1;
    }

    /// An alarm of the SDK, stored as the host's SDK stores it.
    bool Store(qint64 device, int channel, int type, const QDateTime& time, int uniqueId, int state = 1,
               const QString& name = {})
    {
        host::AlarmLogRow row;
        row.deviceId = device;
        row.channel = channel;
        row.alarmType = type;
        row.alarmTime = time;
        row.uniqueId = uniqueId;
        row.alarmStat = state;
        row.channelName = name;
        row.alarmCode = QString::number(8000 + type);
        return m_host.AlarmLog().Store(row);
    }

    static AlarmEventHandleInfo Handling(int uniqueId, const QDateTime& alarmTime, const QString& user = "admin")
    {
        AlarmEventHandleInfo record;
        record.strSdkChannelID = CameraId(7, 1);
        record.nUniqueID = uniqueId;
        record.dtAlarmTime = alarmTime;
        record.strHandleUser = user;
        record.dtHandleDate = QDateTime::currentDateTime();
        record.strHandleMessage = "checked";
        record.nHandleStat = HandleState::Handled;
        return record;
    }

    /// Devices 7 and 8, every type, the day around `day`.
    static AlarmQueryCondition Day(const QDateTime& day)
    {
        AlarmQueryCondition condition;
        condition.strDeviceList = "(7,'8')";
        condition.strTypeList = "(1,2,3,28,302,1001)";
        condition.nStartTime = day.addSecs(-12 * 3600).toSecsSinceEpoch();
        condition.nEndTime = day.addSecs(12 * 3600).toSecsSinceEpoch();
        return condition;
    }

    /// `rounds` times each of five alarms of device 7 at noon, with unique ids from `firstId` on; the first two of
    /// each five are those the log writes itself.
    static QList<AlarmEvent> Undelivered(int rounds, int firstId)
    {
        const std::pair<int, int> alarms[] = {
            {28, AlarmState::Disappearing}, {1001, AlarmState::Occurring},    {3, AlarmState::Occurring},
            {28, AlarmState::Occurring},    {1001, AlarmState::Disappearing},
        };
        QList<AlarmEvent> undelivered;
        int uniqueId = firstId;
        for (int round = 0; round < rounds; ++round) {
            for (const auto& [type, state] : alarms) {
                AlarmEvent event;
                event.typeInfo = AlarmTypeInfo("7$1$0$0", type);
                event.nAlarmStat = state;
                event.dtAlarmTime = Noon();
                event.nUniqueID = uniqueId++;
                undelivered << event;
            }
        }
        return undelivered;
    }

    std::unique_ptr<Manager> m_manager;
};

/// The store's writer thread held back for the scope, as a loaded machine may leave it: what the store decides
/// meanwhile, it decides from what is on disk and what it has read.
class HeldWriter
{
public:
    explicit HeldWriter(host::AlarmLogStore& store)
        : m_store(store)
    {
        m_store.HoldWriter(true);
    }
    ~HeldWriter() { m_store.HoldWriter(false); }
    Q_DISABLE_COPY(HeldWriter)

private:
    host::AlarmLogStore& m_store;
};
