#include "Common/Sqlite.h"
#include "JorvSdk/DevLogin_Info.h"
#include "ResourceManager/ResourceManager.h"
#include "SystemFixture.h"
#include "support/Prompts.h"
#include "support/Wait.h"

#include <QFileInfo>
#include <QSemaphore>
#include <QThread>

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace {

/// What happened, as told by any thread.
class Journal
{
public:
    void Add(const QString& line)
    {
        const QMutexLocker lock(&m_mutex);
        m_lines << line;
    }

    QString Text() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines.join("; ");
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

class ScriptedExtractor : public Ambrel::IRecordExtractor
{
public:
    ScriptedExtractor(Journal& journal, const std::atomic<bool>& busy)
        : m_journal(journal)
        , m_busy(busy)
    {}

    ~ScriptedExtractor() override { m_journal.Add(QThread::currentThread() == m_home ? "freed" : "freed elsewhere"); }

    void SetExtractRecordType(Ambrel::ExtractRecordType type) override { m_journal.Add(QString("type %1").arg(type)); }
    void SetIsExtractPic(bool withPictures) override { m_journal.Add(QString("pictures %1").arg(withPictures)); }

    int StartExtractRecord(QString& start, QString& end) override
    {
        m_journal.Add(start + " to " + end);
        return 0;
    }

    int StartExtractRecordByDevID(QString& start, std::vector<qint64> devices) override
    {
        for (const qint64 device : devices)
            m_journal.Add(QString("%1 from %2").arg(device).arg(start));
        return 0;
    }

    bool ExtractRuning() override
    {
        const bool busy = m_busy;
        if (busy)
            m_journal.Add("busy");
        return busy;
    }

private:
    Journal& m_journal;
    const std::atomic<bool>& m_busy;
    const QThread* const m_home = QThread::currentThread();
};

class MissionsTest : public SystemFixture
{
protected:
    MissionsTest() { StopClock(); }
    ~MissionsTest() override { QSystem::DelInstance(); }

    /// The clock stands a second before 08:00 on 10 March 2026, when the default settings have their jobs.
    void StopClock()
    {
        System().SetSchedulerClock([this] { return QDateTime({2026, 3, 10}, {7, 59, 59}).addSecs(m_elapsed); });
    }

    void Advance(int seconds)
    {
        System().WriteNorConfig();
        m_elapsed += seconds;
    }

    void UseScriptedExtractor()
    {
        System().SetRecordExtractorFactory([this] { return std::make_unique<ScriptedExtractor>(m_journal, m_busy); });
    }

    qint64 AddDevice(int type, bool online = true, qint64 id = 0)
    {
        host::Device device{"Device", type, id};
        device.online = online;
        const qint64 added = m_host.Devices().Add(device);
        m_host.Devices().Flush();
        return added;
    }

    [[nodiscard]] bool WaitFor(const char* text)
    {
        return WaitUntil([&] { return m_journal.Text().contains(text); });
    }

    Journal m_journal;
    std::atomic<bool> m_busy{false};

private:
    std::atomic<int> m_elapsed{0};
};

TEST_F(MissionsTest, TimeSyncReachesOnlyOnlineDevices)
{
    const qint64 offline = AddDevice(DeviceType::Camera, false);
    const qint64 online = AddDevice(DeviceType::Camera);
    Values().m_bIsAutoCheckTime = true;
    Advance(1);

    const host::DevConfigModule& devices = m_host.Sdk().DevConfig();
    ASSERT_TRUE(WaitUntil([&] { return !devices.DeviceClock(online).empty(); }));
    EXPECT_EQ(devices.DeviceClock(online), "2026-03-10 08:00:00");
    EXPECT_EQ(devices.DeviceClock(offline), "");
}

TEST_F(MissionsTest, LoginRecordIsFilledOnlyForAKnownDevice)
{
    host::Device device{"Reader", DeviceType::IdentityTerminal};
    device.port = 8100;
    device.userName = "guard";
    device.password = "pass";
    const qint64 id = m_host.Devices().Add(device);

    JorvSdk::DevLogin_Info login;
    System().GetDevLoginInfo(id, login);
    System().GetDevLoginInfo(id + 1, login);
    EXPECT_EQ(login.deviceId, id);
    EXPECT_EQ(login.userName + ':' + login.password + '@' + login.address, "guard:pass@127.0.0.1");
    EXPECT_EQ(login.port, 8100);
    EXPECT_TRUE(login.isIdCardDevice);
}

TEST_F(MissionsTest, TimedBackupMakesItsFolderAndReportsEachOutcome)
{
    const NoticeRecorder notices;
    System().SetBackupHandler([this](const QString& archive) {
        const QFileInfo file(archive);
        m_journal.Add(QFileInfo(file.path()).isDir() ? file.fileName() : "no folder");
        return m_busy ? -1 : 0;
    });
    Values().m_bAutoBackup = true;
    Advance(1);
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.size() == 1; }));

    m_busy = true;
    Advance(24 * 3600);
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.size() == 2; }));
    EXPECT_EQ(notices.texts, (QStringList{"Data backup succeeded.", "Data backup failed."}));
    EXPECT_EQ(m_journal.Text(), "Data2026-03-10.yrdata; Data2026-03-11.yrdata");
}

TEST_F(MissionsTest, ShutdownWaitsForTheRunningMission)
{
    QSemaphore proceed;
    System().SetBackupHandler([&](const QString&) {
        m_journal.Add("began");
        proceed.acquire();
        m_journal.Add("ended on " + QSystem::GetInstance()->Snapshot().system.m_strBackupDay);
        return 0;
    });
    Values().m_bAutoBackup = true;
    Advance(1);
    EXPECT_TRUE(WaitFor("began"));

    // Longer than a timer waits before it complains; the outcome does not depend on it.
    std::thread slowDisk([&] {
        QThread::msleep(300);
        proceed.release();
    });
    QSystem::DelInstance();
    EXPECT_EQ(m_journal.Text(), "began; ended on 1");
    slowDisk.join();
}

TEST_F(MissionsTest, ExtractorGetsItsRangeAndDiesOnItsOwnThread)
{
    UseScriptedExtractor();
    Values().m_bACSTimeExtract = Values().m_bACSExtractPic = true;
    Advance(1);
    ASSERT_TRUE(WaitFor("type 1"));
    System().FreeExtractRecord();
    const QString daily = "type 1; pictures 1; 2026-03-09 08:00:00 to 2026-03-10 08:00:00; freed";
    EXPECT_EQ(m_journal.Text(), daily);

    Values().m_bAttTimeExtract = true;
    Values().m_iAttTimeExtractPeriod = tagSystemSetting::kWeekly;
    Values().m_iAttTimeExtractWeek = Qt::Wednesday;
    Advance(24 * 3600);
    ASSERT_TRUE(WaitFor("type 2"));
    QSystem::DelInstance();
    EXPECT_EQ(m_journal.Text(), daily + "; type 2; pictures 1; 2026-03-04 08:00:00 to 2026-03-11 08:00:00; freed");
}

TEST_F(MissionsTest, MissingExtractorDoesNotHoldUpLaterMissions)
{
    const NoticeRecorder notices;
    System().SetRecordExtractorFactory({});
    System().SetBackupHandler([](const QString&) { return 0; });
    Values().m_bAttTimeExtract = Values().m_bAutoBackup = true;
    Advance(1);
    EXPECT_TRUE(WaitUntil([&] { return notices.texts.contains("Data backup succeeded."); }));
}

TEST_F(MissionsTest, UpdatedDoorDevicesAreExtractedOncePerInterval)
{
    UseScriptedExtractor();
    AddDevice(DeviceType::AccessController, true, 1);

    Values().m_bAttAutoExtract = true;
    Advance(1);
    AddDevice(DeviceType::Camera, true, 2);
    AddDevice(DeviceType::AccessController, true, 3);
    ASSERT_TRUE(WaitFor("3 from"));

    m_busy = true;
    AddDevice(DeviceType::AttendanceTerminal, true, 4);
    ASSERT_TRUE(WaitFor("busy"));

    m_busy = false;
    Advance(1799);
    AddDevice(DeviceType::AccessController, true, 3);
    Advance(1);
    AddDevice(DeviceType::AttendanceTerminal, true, 4);
    ASSERT_TRUE(WaitFor("4 from"));
    EXPECT_EQ(m_journal.Text(), "3 from 2026-03-09 08:00:00; busy; 4 from 2026-03-09 08:30:00");
}

TEST_F(MissionsTest, CleanUpDeletesNothingWithoutAValidRetentionTime)
{
    struct Records : host::LogicModule
    {
        int DeleteEventRecordsBefore(qint64 ms) override
        {
            calls << QDateTime::fromMSecsSinceEpoch(ms).toString("MM-dd");
            return 0;
        }
        int DeleteAttendanceRecordsBefore(const std::string& time) override { return calls << time.c_str(), 0; }
        int DeleteOrphanedRecords() override { return calls << "orphans", 0; }

        QStringList calls;
    } records;
    m_host.Modules().pLogicModule = &records;

    const Common::SqliteConnection vehicles =
        Common::OpenSqlite(QGetAbsolutePath(QGetDatabaseDirPath() + "Vehicle.db"));
    for (const char* sql : {"CREATE TABLE record(expire_time)", "INSERT INTO record VALUES (1), (99999999999)"})
        ASSERT_TRUE(Common::SqliteStatement(vehicles.get(), sql).Execute());

    const auto clearKeeping = [this](const QByteArray& days) {
        RestartWith("SystemConfig.ini", "[NormalConfig]\nDataSaveTime=" + days + "\nPicSaveTime=" + days + '\n');
        StopClock();
        System().TimingToClear();
    };
    for (const char* days : {"", "forever", "-3", "99999999999"}) {
        clearKeeping(days);
        EXPECT_EQ(records.calls, QStringList{}) << days;
        EXPECT_FALSE(ResourceManager::CResourceManager::GetDataClearConf().enabled) << days;
    }

    clearKeeping("9");
    EXPECT_EQ(records.calls, (QStringList{"03-01", "2026-03-01 07:59:59", "orphans"}));
    ASSERT_TRUE(Common::SqliteStatement(vehicles.get(), "DELETE FROM record").Execute());
    EXPECT_EQ(sqlite3_changes(vehicles.get()), 1);
    QSystem::DelInstance();
}

} // namespace
