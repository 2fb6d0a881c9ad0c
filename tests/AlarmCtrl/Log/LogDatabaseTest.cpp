#include "AlarmCtrl/Log/AlarmEventDBThread.h"
#include "ForeignLock.h"
#include "LogFixture.h"
#include "support/DiskShim.h"
#include "support/LogCapture.h"
#include "support/Wait.h"

#include "ULVOModel/DataSearchDBManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

class LogDatabase : public LogFixture
{
protected:
    /// `count` rows of the host's SDK for device 7, channel 1, a second apart, with unique ids from `firstId` on.
    static std::vector<host::AlarmLogRow> HostRows(int firstId, int count)
    {
        std::vector<host::AlarmLogRow> rows(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            host::AlarmLogRow& row = rows[static_cast<std::size_t>(i)];
            row.deviceId = 7;
            row.channel = 1;
            row.alarmType = 3;
            row.alarmTime = Noon().addSecs(firstId + i);
            row.uniqueId = firstId + i;
            row.alarmCode = "8003";
        }
        return rows;
    }

    /// Queued at once, as a storm's backlog is.
    static void Queue(host::AlarmLogStore& store, std::vector<host::AlarmLogRow> rows)
    {
        for (host::AlarmLogRow& row : rows)
            ASSERT_TRUE(store.Enqueue(std::move(row)));
    }
};

/// A log written before the paths, the remark and the unique id existed, with three alarms.
void WriteOldLog()
{
    const Common::SqliteConnection db = Common::OpenSqlite(LogFixture::Path());
    ASSERT_TRUE(Common::SqliteExecute(db.get(),
                                      "CREATE TABLE adm_log_alarm(ID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                                      "DEVICE_CODE varchar(50) NOT NULL, UNIT_TYPE number(4), UNIT_SEQ number(6), "
                                      "CHANNEL_SEQ number(6), CHANNEL_NAME varchar(50), ALARM_STAT number(4) NOT NULL, "
                                      "ALARM_TYPE number(6) NOT NULL, ALARM_DATE datatime NOT NULL, ALARM_GRADE "
                                      "number(6) NOT NULL, HANDLE_USER number(20), HANDLE_DATE datatime, "
                                      "HANDLE_MESSAGE varchar(1024), HANDLE_STAT number(6), ALARM_CODE varchar(50) "
                                      "NOT NULL)"));
    ASSERT_TRUE(Common::SqliteExecute(
        db.get(), "CREATE UNIQUE INDEX AlarmTableIndex ON adm_log_alarm(DEVICE_CODE,CHANNEL_SEQ,ALARM_STAT,ALARM_TYPE,"
                  "ALARM_DATE)"));
    for (const char* time : {"2024-05-01 08:00:00", "2024-05-01 09:00:00", "2024-05-01 10:00:00"}) {
        Common::SqliteStatement insert(db.get(), "INSERT INTO adm_log_alarm (DEVICE_CODE, CHANNEL_SEQ, CHANNEL_NAME, "
                                                 "ALARM_STAT, ALARM_TYPE, ALARM_DATE, ALARM_GRADE, HANDLE_MESSAGE, "
                                                 "HANDLE_STAT, ALARM_CODE) VALUES ('7', 1, 'Gate', 1, 3, ?, 1, '', 16, "
                                                 "'8450')");
        ASSERT_TRUE(insert.Bind(time).Execute());
    }
}

TEST_F(LogDatabase, FirstOpenCreatesTablesAndIndexes)
{
    Open();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('adm_log_alarm', 'alarm_name_table', "
                    "'AlarmTableIndex', 'Index_UNIQUE_ID', 'Index_ALARM_DATE')"),
              5);
    EXPECT_TRUE(Log().GetAlarmName().isEmpty());
    // Read beside its writers, in write-ahead-log mode; its side files are as private as the file itself.
    {
        const Common::SqliteConnection db = Inspect();
        Common::SqliteStatement mode(db.get(), "PRAGMA journal_mode");
        ASSERT_TRUE(mode.Next());
        EXPECT_EQ(mode.Text(0), "wal");
    }
    for (const char* file : {"", "-wal", "-shm"}) {
        ASSERT_TRUE(QFile::exists(Path() + file)) << file;
        EXPECT_FALSE(QFile::permissions(Path() + file) & (QFile::ReadGroup | QFile::ReadOther)) << file;
    }

    QSignalSpy renamed(&Log(), &AlarmEventDBManager::SignalUpdateAlarmName);
    EXPECT_EQ(Log().ModifyAlarmName(3, "Bewegung am Tor"), 0);
    EXPECT_EQ(renamed.count(), 1);
    Close();
    Open();
    EXPECT_EQ(Log().GetAlarmName().value(3), "Bewegung am Tor");
}

TEST_F(LogDatabase, OldLogMigratesAndConfirmingOneAlarmHandlesOnlyThatOne)
{
    WriteOldLog();
    Open();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 3);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT UNIQUE_ID) FROM adm_log_alarm"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Index_UNIQUE_ID'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM pragma_table_info('adm_log_alarm') WHERE name IN ('DEV_TYPE', 'PIC_PATH', "
                    "'RULE_PATH', 'REMARK', 'UNIQUE_ID', 'ALARM_STRUCTURE')"),
              6);

    const QDateTime time = QDateTime::fromString("2024-05-01 09:00:00", "yyyy-MM-dd hh:mm:ss");
    QList<AlarmEventHandleInfo> rows;
    ASSERT_EQ(Log().QueryAlarmCurDayDate(Day(time), HandleState::NotHandled, rows, 0, 10, -1), 0);
    ASSERT_EQ(rows.size(), 3);
    const AlarmEventHandleInfo middle = rows[1];
    ASSERT_EQ(middle.dtAlarmTime, time);

    // Quit at once: the confirmation is written on the way out, not lost.
    const AlarmEventHandleInfo handling = Handling(middle.nUniqueID, time);
    EXPECT_EQ(Log().ConfirmAlarmEvent(handling), 0);
    Close();
    Open();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2 AND HANDLE_USER = 'admin'"), 1);
    // Read back with its handling whole, the time included, as a list that a restart fills shows it.
    QList<AlarmEventHandleInfo> handledRows;
    ASSERT_EQ(Log().QueryAlarmCurDayDate(Day(time), HandleState::Handled, handledRows, 0, 10, -1), 0);
    ASSERT_EQ(handledRows.size(), 1);
    EXPECT_EQ(handledRows[0].strHandleUser, "admin");
    EXPECT_EQ(handledRows[0].dtHandleDate.toString(AlarmEvent::kTimeFormat),
              handling.dtHandleDate.toString(AlarmEvent::kTimeFormat));
    int handled = -1, open = -1;
    EXPECT_EQ(Log().QueryAlarmDateNum(Day(time), HandleState::Handled, handled, -1), 0);
    EXPECT_EQ(Log().QueryAlarmDateNum(Day(time), HandleState::NotHandled, open, 3), 0);
    QMap<int, QPair<int, int>> perType;
    EXPECT_EQ(Log().QueryAlarmHandleInfo(Day(time), perType), 0);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(open, 2);
    EXPECT_EQ(perType.value(3), qMakePair(2, 1));
}

TEST_F(LogDatabase, ConfirmationWaitsForItsRowButNotForever)
{
    Open();
    LogCapture log;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime longAgo = now.addSecs(-60);
    QSignalSpy confirmed(&Log(), &AlarmEventDBManager::SignalConfirmedEvent);
    ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(50, now)), 0);
    ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(51, longAgo)), 0);
    EXPECT_EQ(confirmed.count(), 2);

    Log().OnConfirAlarmEventTimer();
    ASSERT_TRUE(Store(7, 1, 3, now, 50));
    ASSERT_TRUE(Store(7, 1, 3, longAgo, 51));
    Log().OnConfirAlarmEventTimer();
    EXPECT_EQ(Count("SELECT HANDLE_STAT FROM adm_log_alarm WHERE UNIQUE_ID = 50"), HandleState::Handled);
    EXPECT_EQ(Count("SELECT HANDLE_STAT FROM adm_log_alarm WHERE UNIQUE_ID = 51"), HandleState::NotHandled);
    EXPECT_EQ(log.Count("Row not found"), 2);
}

TEST_F(LogDatabase, ConfirmationsOutlastALogThatCannotCommit)
{
    DiskShim disk;
    Open();
    ASSERT_TRUE(Store(7, 1, 3, QDateTime::currentDateTime(), 60));
    ASSERT_TRUE(Store(7, 1, 3, QDateTime::currentDateTime(), 61));
    ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(60, QDateTime::currentDateTime())), 0);
    QSignalSpy confirmed(&Log(), &AlarmEventDBManager::SignalConfirmedEvent);
    // The writes begin, but their commit cannot write to the disk.
    disk.FailWrites(true);
    Log().OnConfirAlarmEventTimer();
    Log().BatchHandleAlarmInfoFinished({Handling(61, QDateTime::currentDateTime())});
    EXPECT_EQ(confirmed.count(), 0);
    disk.FailWrites(false);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2"), 0);
    Log().OnConfirAlarmEventTimer();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2"), 2);
    EXPECT_EQ(confirmed.count(), 1);
    Close();
}

TEST_F(LogDatabase, RowsOfOtherThreadsAreNeitherLostNorPartOfAFailedHandling)
{
    Open();
    constexpr int kThreads = 4;
    constexpr int kRows = 300;
    std::vector<std::thread> writers;
    std::atomic<int> failures = 0;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < kRows; ++i)
                failures += Store(7, t, 3, Noon().addSecs(i), 1 + t * kRows + i) ? 0 : 1;
        });
    }
    // Handlings of rows that do not exist yet, some of them never: every transaction here fails or writes nothing.
    for (int round = 0; round < 50; ++round) {
        Log().BatchHandleAlarmInfoFinished({Handling(round * 7 + 1, Noon(), "batch"), Handling(-round, Noon())});
        Log().ConfirmAlarmEvent(Handling(round * 11 + 2, QDateTime::currentDateTime()));
        Log().OnConfirAlarmEventTimer();
    }
    for (std::thread& writer : writers)
        writer.join();
    Log().OnConfirAlarmEventTimer();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), kThreads * kRows);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE HANDLE_STAT = 2 AND UNIQUE_ID % 11 = 2"), 50);
    const Common::SqliteConnection db = Inspect();
    Common::SqliteStatement check(db.get(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.Next());
    EXPECT_EQ(check.Text(0), "ok");
}

TEST_F(LogDatabase, BatchAnnouncesOnlyTheAlarmsItWrote)
{
    Open();
    ASSERT_TRUE(Store(7, 1, 3, Noon(), 70));
    AlarmEventHandleInfo withRow = Handling(70, Noon());
    qstrcpy(withRow.szRemark, "false alarm");
    QSignalSpy confirmed(&Log(), &AlarmEventDBManager::SignalConfirmedEvent);
    Log().BatchHandleAlarmInfoFinished({withRow, Handling(71, Noon())});
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed[0][0].value<AlarmEventHandleInfo>().nUniqueID, 70);
    const Common::SqliteConnection db = Inspect();
    Common::SqliteStatement row(db.get(), "SELECT HANDLE_STAT, REMARK FROM adm_log_alarm WHERE UNIQUE_ID = 70");
    ASSERT_TRUE(row.Next());
    EXPECT_EQ(row.Int(0), HandleState::Handled);
    EXPECT_EQ(row.Text(1), "false alarm");

    Log().BatchHandleAlarmInfoFinished({});
    EXPECT_EQ(confirmed.count(), 1);
}

TEST_F(LogDatabase, AHandlingThatTheDatabaseRefusesIsLoggedWithItsReasonAndKept)
{
    Open();
    ASSERT_TRUE(Store(7, 1, 3, QDateTime::currentDateTime(), 80));
    ASSERT_TRUE(Store(7, 1, 3, QDateTime::currentDateTime(), 81));
    const Common::SqliteConnection db = Inspect();
    ASSERT_TRUE(Common::SqliteExecute(
        db.get(), "CREATE TRIGGER refuse BEFORE UPDATE ON adm_log_alarm BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    LogCapture log;
    ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(80, QDateTime::currentDateTime())), 0);
    Log().OnConfirAlarmEventTimer();
    Log().BatchHandleAlarmInfoFinished({Handling(81, QDateTime::currentDateTime(), "batch")});
    EXPECT_EQ(log.Count("AlarmEventDBManager::OnConfirAlarmEventTimer error = [refused]"), 1);
    EXPECT_EQ(log.Count("AlarmEventDBManager::BatchHandleAlarmInfoFinished error = [refused]"), 1);

    // The confirmation is kept and tried again; the refused batch record is not.
    ASSERT_TRUE(Common::SqliteExecute(db.get(), "DROP TRIGGER refuse"));
    Log().OnConfirAlarmEventTimer();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 80 AND HANDLE_USER = 'admin'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 81 AND HANDLE_STAT = 2"), 0);
}

TEST_F(LogDatabase, DeviceConnectionRowsAreWrittenForReturnsAndBlocklistAlarms)
{
    Open();
    struct Case
    {
        const char* source;
        int type;
        int state;
        const char* device; ///< Null for no row.
    };
    const Case cases[] = {
        {"7$1$0$0", 28, AlarmState::Disappearing, "7"},    {"8$1$0$2", 1001, AlarmState::Occurring, "8"},
        {"9$1$0$0", 28, AlarmState::Occurring, nullptr},   {"10$1$0$0", 1001, AlarmState::Disappearing, nullptr},
        {"gate$1$0$0", 28, AlarmState::Disappearing, "0"},
    };
    int uniqueId = 80;
    for (const Case& c : cases) {
        AlarmEvent event;
        event.typeInfo = AlarmTypeInfo(c.source, c.type);
        event.nAlarmStat = c.state;
        event.dtAlarmTime = Noon();
        event.nUniqueID = ++uniqueId;
        if (c.state == AlarmState::Occurring)
            Log().OnEventOccur(event);
        else
            Log().OnEventDisappear(event);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 0) << "written one pass later";
    ASSERT_TRUE(WaitUntil([] { return Count("SELECT COUNT(*) FROM adm_log_alarm") == 3; }));
    const Common::SqliteConnection db = Inspect();
    Common::SqliteStatement rows(db.get(), "SELECT DEVICE_CODE, ALARM_STAT, CHANNEL_SEQ, CHANNEL_NAME, HANDLE_STAT, "
                                           "ALARM_CODE, ALARM_GRADE FROM adm_log_alarm ORDER BY UNIQUE_ID");
    for (const Case& c : cases) {
        if (!c.device)
            continue;
        ASSERT_TRUE(rows.Next());
        EXPECT_EQ(rows.Text(0), c.device);
        EXPECT_EQ(rows.Int(1), c.state);
        EXPECT_EQ(rows.Int(2), 0);
        EXPECT_EQ(rows.Text(3), " ");
        EXPECT_EQ(rows.Int(4), HandleState::NotHandled);
        EXPECT_EQ(rows.Text(5), "110");
        EXPECT_EQ(rows.Int(6), 7);
    }
}

/// Watches the log's own connection: which thread inserts each row, how many rows each commit holds, and which
/// commits ended a step that another thread wanted the connection for.
class WriteProbe
{
public:
    WriteProbe()
        : m_db(ULVOModel::DataSearchDBManager::GetInstance()->AlarmLogDateBase())
    {
        sqlite3_update_hook(m_db, &WriteProbe::OnUpdate, this);
        sqlite3_commit_hook(m_db, &WriteProbe::OnCommit, this);
    }
    ~WriteProbe() { Detach(); }
    Q_DISABLE_COPY(WriteProbe)

    /// Before the connection closes.
    void Detach()
    {
        if (!m_db)
            return;
        sqlite3_update_hook(m_db, nullptr, nullptr);
        sqlite3_commit_hook(m_db, nullptr, nullptr);
        m_db = nullptr;
    }

    int Inserts() const { return m_inserts; }
    int OnGuiThread() const { return m_onGuiThread; }
    int Commits() const { return m_commits; }
    /// Those made on the GUI thread, and those of other threads made while someone wanted the connection.
    int GuiCommits() const { return m_guiCommits; }
    int WantedCommits() const { return m_wantedCommits; }
    int MostPerCommit() const { return m_mostPerCommit; }

private:
    static void OnUpdate(void* self, int operation, const char*, const char*, sqlite3_int64)
    {
        auto& probe = *static_cast<WriteProbe*>(self);
        if (operation != SQLITE_INSERT)
            return;
        ++probe.m_inserts;
        ++probe.m_sinceCommit;
        if (QThread::currentThread() == qApp->thread())
            ++probe.m_onGuiThread;
    }
    static int OnCommit(void* self)
    {
        auto& probe = *static_cast<WriteProbe*>(self);
        ++probe.m_commits;
        if (QThread::currentThread() == qApp->thread())
            ++probe.m_guiCommits;
        else if (Common::SqliteIsWanted(probe.m_db))
            ++probe.m_wantedCommits;
        probe.m_mostPerCommit = std::max(probe.m_mostPerCommit.load(), probe.m_sinceCommit.exchange(0));
        return 0;
    }

    sqlite3* m_db;
    std::atomic<int> m_inserts = 0;
    std::atomic<int> m_onGuiThread = 0;
    std::atomic<int> m_sinceCommit = 0;
    std::atomic<int> m_commits = 0;
    std::atomic<int> m_guiCommits = 0;
    std::atomic<int> m_wantedCommits = 0;
    std::atomic<int> m_mostPerCommit = 0;
};

TEST_F(LogDatabase, UndeliveredAlarmsGetTheirOwnRowsOnceEachOffTheGuiThreadInBoundedSteps)
{
    Open();
    WriteProbe probe;
    constexpr int kRounds = 2000;
    EXPECT_EQ(Log().StoreUndelivered(Undelivered(kRounds, 0)), 0);
    EXPECT_EQ(Log().StoreUndelivered({}), 0);
    ASSERT_TRUE(WaitUntil([&] { return probe.Inserts() >= 2 * kRounds; }));
    Close();
    probe.Detach();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 2 * kRounds);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT UNIQUE_ID) FROM adm_log_alarm WHERE UNIQUE_ID % 5 IN (0, 1)"), 2 * kRounds);
    EXPECT_EQ(probe.Inserts(), 2 * kRounds);
    EXPECT_EQ(probe.OnGuiThread(), 0);
    EXPECT_GT(probe.Commits(), 1);
    EXPECT_LE(probe.MostPerCommit(), AlarmEventDBThread::kRowsPerStep);
}

TEST_F(LogDatabase, TheHostsBacklogSharesItsCommitsUnlessSomeoneWantsTheConnection)
{
    Open();
    ASSERT_TRUE(Store(7, 1, 3, Noon(), 1));
    WriteProbe probe;
    host::AlarmLogStore& store = m_host.AlarmLog();
    // Fewer under the sanitizers, whose inserts are slow.
    constexpr int kRows = kBoundsTime ? 40000 : 10000;

    // Nobody else wants the connection but a guard's confirmation, which tries it and comes back: the backlog goes
    // in steps of the step's full time, and the confirmation gets in while the backlog is still written.
    std::vector<host::AlarmLogRow> backlog = HostRows(2, kRows);
    QElapsedTimer writing;
    writing.start();
    Queue(store, std::move(backlog));
    const qint64 queuedMs = writing.elapsed();
    ASSERT_TRUE(WaitUntil([&] { return probe.Inserts() > 0; }));
    ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(1, Noon())), 0);
    const auto handled = [] {
        return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 1 AND HANDLE_STAT = 2");
    };
    int insertsAtConfirmation = -1;
    ASSERT_TRUE(WaitUntil([&] {
        if (insertsAtConfirmation < 0) {
            const int inserts = probe.Inserts();
            if (handled() == 1)
                insertsAtConfirmation = inserts;
            else
                Log().OnConfirAlarmEventTimer();
        }
        return probe.Inserts() >= kRows && insertsAtConfirmation >= 0;
    }));
    const qint64 writtenMs = writing.elapsed();
    EXPECT_LT(insertsAtConfirmation, kRows);
    // A commit costs about as much for a few rows as for thousands: a step ends only once it has written for the
    // better part of a second, at its most rows, for one who wants the connection, or at the last of the rows its
    // flush began with. A flush begins each batch time at most while the backlog is being queued, and takes what is
    // left once it is queued.
    using host::AlarmLogStore;
    constexpr qint64 kShortestFullStepMs = 250;
    const qint64 fullSteps = writtenMs / kShortestFullStepMs + kRows / AlarmLogStore::kRowsPerStep;
    const qint64 flushes = queuedMs / AlarmLogStore::kBatchMs + 2;
    EXPECT_LE(probe.Commits(), fullSteps + flushes + probe.WantedCommits() + probe.GuiCommits())
        << probe.WantedCommits() << " wanted and " << probe.GuiCommits() << " confirmations in " << writtenMs
        << " ms, queued in " << queuedMs << " ms";

    // A statement that waits for the connection, as renaming an alarm type does, ends the step at its next row;
    // the rows still go once each and in order. Random pauses between the renames.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    Queue(store, HostRows(2 + kRows, kRows));
    ASSERT_TRUE(WaitUntil([&] { return probe.Inserts() > kRows; }));
    qint64 longestRenameMs = 0;
    int renames = 0;
    while (probe.Inserts() < 2 * kRows) {
        QThread::msleep(random.bounded(80));
        QElapsedTimer rename;
        rename.start();
        ASSERT_EQ(Log().ModifyAlarmName(3, QStringLiteral("Motion %1").arg(++renames)), 0);
        longestRenameMs = std::max(longestRenameMs, rename.elapsed());
    }
    store.Flush();
    ExpectWithinStall("rename_wait_ms", longestRenameMs, 200);
    EXPECT_EQ(Log().GetAlarmName().value(3), QStringLiteral("Motion %1").arg(renames));
    probe.Detach();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 2 * kRows + 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM (SELECT UNIQUE_ID, LAG(UNIQUE_ID) OVER (ORDER BY ID) AS before FROM "
                    "adm_log_alarm) WHERE before > UNIQUE_ID"),
              0);
    EXPECT_EQ(handled(), 1);
}

TEST_F(LogDatabase, TheHostsBacklogIsCopiedFromTheWriteAheadLogIntoTheFileByTheHostItself)
{
    // A log made at this start, which the reader turns to a write-ahead log after the shared connection has read it,
    // and one that was such a log already when it was opened. Rows of a kilobyte, so that a few make many pages.
    constexpr int kRows = 10000;
    std::vector<host::AlarmLogRow> rows = HostRows(1, kRows);
    for (host::AlarmLogRow& row : rows)
        row.picPath = QString(1000, QLatin1Char('p'));
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "reopened" : "made now");
        QFile::remove(Path());
        QFile::remove(Path() + "-wal");
        QFile::remove(Path() + "-shm");
        Open();
        if (reopened) {
            Close();
            Open();
        }
        host::AlarmLogStore& store = m_host.AlarmLog();
        Queue(store, rows);
        ASSERT_TRUE(store.Flush());
        // Nobody else committed meanwhile, whose commit would have copied the log in the host's place.
        sqlite3* shared = ULVOModel::DataSearchDBManager::GetInstance()->AlarmLogDateBase();
        Common::SqliteStatement autoCheckpoint(shared, "PRAGMA wal_autocheckpoint");
        ASSERT_TRUE(autoCheckpoint.Next());
        const qint64 mostInLog = autoCheckpoint.Int(0);
        autoCheckpoint.Finish();
        ASSERT_GT(mostInLog, 0);
        const qint64 pages = Count("PRAGMA page_count");
        const qint64 pagesInFile = QFileInfo(Path()).size() / Count("PRAGMA page_size");
        EXPECT_GT(pages, 2 * mostInLog) << "a backlog too small to show the copy";
        EXPECT_GE(pagesInFile + mostInLog, pages);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), kRows);
        Close();
    }
}

/// Watches the log's own connection: how many rows each commit holds, those of the log's own writer apart from the
/// others' made while that writer still had rows to write.
class CommitsWhileTheLogWrites
{
public:
    explicit CommitsWhileTheLogWrites(int logRows)
        : m_db(ULVOModel::DataSearchDBManager::GetInstance()->AlarmLogDateBase())
        , m_logRows(logRows)
    {
        sqlite3_update_hook(m_db, &CommitsWhileTheLogWrites::OnUpdate, this);
        sqlite3_commit_hook(m_db, &CommitsWhileTheLogWrites::OnCommit, this);
    }
    ~CommitsWhileTheLogWrites()
    {
        sqlite3_update_hook(m_db, nullptr, nullptr);
        sqlite3_commit_hook(m_db, nullptr, nullptr);
    }
    Q_DISABLE_COPY(CommitsWhileTheLogWrites)

    /// Commits with rows, and their rows.
    struct Tally
    {
        int commits = 0;
        qint64 rows = 0;
        double PerCommit() const { return commits > 0 ? double(rows) / commits : 0; }
    };
    Tally LogWriter() const { return Read(m_logWriter); }
    Tally Others() const { return Read(m_others); }
    int OthersRows() const { return m_othersRows; }

private:
    static bool OnLogWriter() { return dynamic_cast<AlarmEventDBThread*>(QThread::currentThread()) != nullptr; }
    static void OnUpdate(void* self, int operation, const char*, const char*, sqlite3_int64)
    {
        auto& probe = *static_cast<CommitsWhileTheLogWrites*>(self);
        if (operation != SQLITE_INSERT)
            return;
        ++probe.m_sinceCommit;
        if (!OnLogWriter())
            ++probe.m_othersRows;
    }
    static int OnCommit(void* self)
    {
        auto& probe = *static_cast<CommitsWhileTheLogWrites*>(self);
        const std::lock_guard lock(probe.m_mutex);
        const bool logWriter = OnLogWriter();
        if (probe.m_sinceCommit > 0 && (logWriter || probe.m_logWriter.rows < probe.m_logRows)) {
            Tally& tally = logWriter ? probe.m_logWriter : probe.m_others;
            ++tally.commits;
            tally.rows += probe.m_sinceCommit;
        }
        probe.m_sinceCommit = 0;
        return 0;
    }
    Tally Read(const Tally& tally) const
    {
        const std::lock_guard lock(m_mutex);
        return tally;
    }

    sqlite3* m_db;
    const int m_logRows;
    int m_sinceCommit = 0; ///< Under the connection's lock.
    std::atomic<int> m_othersRows = 0;
    mutable std::mutex m_mutex;
    Tally m_logWriter;
    Tally m_others;
};

TEST_F(LogDatabase, TheHostsBacklogKeepsItsStepsWhileTheLogsOwnWriterWritesABacklogToo)
{
    Open();
    host::AlarmLogStore& store = m_host.AlarmLog();
    // Both writers come back for the connection as soon as each step of theirs is committed. Two in five of the
    // undelivered alarms get a row of the log's own writer.
    constexpr int kRounds = kBoundsTime ? 50000 : 10000;
    constexpr int kHostRows = kBoundsTime ? 40000 : 8000;
    CommitsWhileTheLogWrites probe(2 * kRounds);
    // Both backlogs are there before either writer starts: on a loaded machine the test's making of the host's rows
    // would otherwise outlast the whole backlog of the log's writer.
    store.HoldWriter(true);
    Queue(store, HostRows(1, kHostRows));
    EXPECT_EQ(Log().StoreUndelivered(Undelivered(kRounds, kHostRows + 1)), 0);
    store.HoldWriter(false);
    ASSERT_TRUE(WaitUntil([&] { return probe.OthersRows() >= kHostRows; }, 120000));
    const CommitsWhileTheLogWrites::Tally host = probe.Others();
    const CommitsWhileTheLogWrites::Tally log = probe.LogWriter();
    RecordProperty("host_rows_per_commit", int(host.PerCommit()));
    RecordProperty("log_rows_per_commit", int(log.PerCommit()));
    // Each writes steps of about the same time: the host's store no less than half the rows a commit.
    ASSERT_GT(host.commits, 0);
    EXPECT_GE(host.PerCommit(), log.PerCommit() / 2)
        << host.commits << " commits of the host's, " << log.commits << " of the log's own writer";
    Close();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), kHostRows + 2 * kRounds);
}

TEST_F(LogDatabase, SearchesOnTheSharedConnectionEndTheHostsStepSoon)
{
    // A log that another program reads while it is opened cannot be turned to a write-ahead log: the searches then go
    // through the connection that the writers share.
    Open();
    Close();
    ASSERT_TRUE(Common::SqliteExecute(Inspect().get(), "PRAGMA journal_mode = DELETE"));
    {
        const Common::SqliteConnection reading = Inspect();
        ASSERT_TRUE(Common::SqliteExecute(reading.get(), "BEGIN; SELECT COUNT(*) FROM adm_log_alarm"));
        Open();
        // Once the other program is done, the log turns to a write-ahead log; its reader waits for an event-loop
        // pass, which the searches below never give.
        const Common::SqliteConnection db = Inspect();
        Common::SqliteStatement mode(db.get(), "PRAGMA journal_mode");
        ASSERT_TRUE(mode.Next());
        ASSERT_EQ(mode.Text(0), "delete");
    }
    WriteProbe probe;
    // Where the stalls are not bounded, only the counts are looked at.
    constexpr int kRows = kBoundsTime ? 60000 : 6000;
    Queue(m_host.AlarmLog(), HostRows(1, kRows));
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    AlarmQueryCondition firstPage = Day(Noon());
    firstPage.nPage = 1;
    firstPage.nPageSize = 50;
    qint64 longestMs = 0;
    int searches = 0;
    int count = 0;
    while (probe.Inserts() < kRows) {
        QThread::msleep(random.bounded(4));
        QElapsedTimer search;
        search.start();
        ASSERT_EQ(Log().QueryAlarmLogCount(firstPage, count), 0);
        std::vector<JorvSdk::ADSAlarmInfo> page;
        ASSERT_EQ(Log().QueryAlarmLog(firstPage, page), 0);
        longestMs = std::max(longestMs, search.elapsed());
        ++searches;
    }
    ASSERT_TRUE(m_host.AlarmLog().Flush());
    ExpectWithinStall("search_wait_ms", longestMs, 200);
    EXPECT_GT(searches, 1);
    ASSERT_EQ(Log().QueryAlarmLogCount(firstPage, count), 0);
    EXPECT_EQ(count, std::min(kRows, 12 * 3600));
}

TEST_F(LogDatabase, TheListenersOfARenameOrADeletionRunWithoutHoldingTheConnection)
{
    Open();
    ASSERT_TRUE(Store(7, 1, 3, Noon(), 1));
    // A listener that waits for a thread which writes to the log, as one that flushes the host's store would, must not
    // find that thread waiting for the listener's own caller.
    sqlite3* shared = ULVOModel::DataSearchDBManager::GetInstance()->AlarmLogDateBase();
    int heard = 0;
    bool othersGotIn = false;
    const auto listen = [&] {
        ++heard;
        std::thread other([&] { othersGotIn = Common::SqliteTryLock(shared).IsHeld(); });
        other.join();
    };
    QObject::connect(&Log(), &AlarmEventDBManager::SignalUpdateAlarmName, listen);
    QObject::connect(&Log(), &AlarmEventDBManager::SignalRemoveAlarmFinish, listen);

    ASSERT_EQ(Log().ModifyAlarmName(3, QStringLiteral("Motion")), 0);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(othersGotIn) << "renamed";
    EXPECT_EQ(Log().GetAlarmName().value(3), QStringLiteral("Motion"));

    othersGotIn = false;
    ASSERT_EQ(Log().DeleteAlarmInfo(7), 0);
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(othersGotIn) << "deleted";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 0);
}

TEST_F(LogDatabase, ClosingStoresTheUndeliveredAndTheDeliveredRowsStillWaiting)
{
    Open();
    constexpr int kRounds = 5000;
    EXPECT_EQ(Log().StoreUndelivered(Undelivered(kRounds, 0)), 0);
    // Delivered just before the close, so that their write is still queued.
    const QList<AlarmEvent> delivered = Undelivered(1, 5 * kRounds);
    Log().OnEventDisappear(delivered[0]);
    Log().OnEventOccur(delivered[1]);
    Close();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 2 * kRounds + 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID >= 25000"), 2);
}

TEST_F(LogDatabase, AConfirmationOfARowStillWaitingForTheWriterIsNotLostAtClose)
{
    Open();
    // A backlog ahead of it keeps the confirmed alarm's row unwritten until the log closes.
    EXPECT_EQ(Log().StoreUndelivered(Undelivered(5000, 0)), 0);
    AlarmEvent blocklist = Undelivered(1, 25000)[1];
    blocklist.dtAlarmTime = QDateTime::currentDateTime();
    Log().OnEventOccur(blocklist);
    AlarmEventHandleInfo handling = Handling(blocklist.nUniqueID, blocklist.dtAlarmTime);
    handling.strSdkChannelID = blocklist.typeInfo.strEventSource;
    ASSERT_EQ(Log().ConfirmAlarmEvent(handling), 0);
    LogCapture log;
    Close();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 2 * 5000 + 1);
    EXPECT_EQ(Count("SELECT HANDLE_STAT FROM adm_log_alarm WHERE UNIQUE_ID = 25001"), HandleState::Handled);
    EXPECT_EQ(log.Count("confirmations of alarms without a row are dropped"), 0);
}

TEST_F(LogDatabase, WhileAnotherProgramHoldsTheFileTheWriterDoesNotKeepTheGuiThreadOffTheConnection)
{
    Open();
    ASSERT_TRUE(Store(7, 1, 3, Noon(), 1));
    AlarmQueryCondition condition;
    condition.strDeviceList = "(7)";
    condition.strTypeList = "(3)";
    condition.nEndTime = Noon().addDays(1).toSecsSinceEpoch();
    int handedOver = 0;
    {
        const Common::SqliteConnection other = Inspect();
        ASSERT_TRUE(Common::SqliteExecute(other.get(), "BEGIN IMMEDIATE"));
        LogCapture log;
        // Searches go on reading while the file's write lock is taken; the writer tries again later instead of
        // holding the connection for the whole busy time-out (three seconds) at each try, and alarms that keep
        // coming do not make it try at once each time.
        qint64 longestMs = 0;
        QElapsedTimer window;
        for (window.start(); window.elapsed() < 1000; QThread::msleep(10)) {
            EXPECT_EQ(Log().StoreUndelivered(Undelivered(1, 100 + 5 * handedOver++)), 0);
            QElapsedTimer query;
            query.start();
            int count = -1;
            EXPECT_EQ(Log().QueryAlarmLogCount(condition, count), 0);
            EXPECT_EQ(count, 1);
            longestMs = std::max(longestMs, query.elapsed());
        }
        EXPECT_LT(longestMs, 1000);
        EXPECT_LE(log.Count("alarms wait for their rows"), 1);
        ASSERT_TRUE(Common::SqliteExecute(other.get(), "ROLLBACK"));
    }
    ASSERT_TRUE(WaitUntil([&] { return Count("SELECT COUNT(*) FROM adm_log_alarm") == 1 + 2 * handedOver; }));
}

TEST_F(LogDatabase, RowsThatFindTheDiskFullWaitAndAreStoredOnceEachWhenThereIsRoomAgain)
{
    Open();
    sqlite3* connection = ULVOModel::DataSearchDBManager::GetInstance()->AlarmLogDateBase();
    const auto limitPages = [connection](const QByteArray& pages) {
        ASSERT_TRUE(Common::SqliteExecute(connection, "PRAGMA max_page_count = " + pages));
    };
    // The file may not grow by a page: every step of rows fails as on a full disk.
    limitPages(QByteArray::number(Count("PRAGMA page_count")));
    LogCapture log;
    EXPECT_EQ(Log().StoreUndelivered(Undelivered(2000, 0)), 0);
    ASSERT_TRUE(WaitUntil([&] { return log.Count("alarms wait for their rows") >= 1; }));
    // A step cut short by its time may still fit in the pages that the file has.
    EXPECT_LT(Count("SELECT COUNT(*) FROM adm_log_alarm"), 2 * 2000);
    limitPages("1073741823");
    ASSERT_TRUE(WaitUntil([] { return Count("SELECT COUNT(*) FROM adm_log_alarm") == 2 * 2000; }));
    Close();
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT UNIQUE_ID) FROM adm_log_alarm WHERE UNIQUE_ID % 5 IN (0, 1)"), 2 * 2000);
    EXPECT_EQ(log.Count("are not stored"), 0);
}

TEST_F(LogDatabase, AClosingLogThatCannotWriteEndsAndCountsTheUndeliveredAlarmsNotStored)
{
    DiskShim disk;
    Open();
    LogCapture log;
    // The writes begin, but their commit cannot write to the disk.
    disk.FailWrites(true);
    EXPECT_EQ(Log().StoreUndelivered(Undelivered(50, 0)), 0);
    Close();
    disk.FailWrites(false);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 0);
    EXPECT_EQ(log.Count("100 alarms are not stored"), 1);
}

TEST_F(LogDatabase, DeletingADeviceRemovesItsAlarmsOnly)
{
    Open();
    ASSERT_TRUE(Store(7, 1, 3, Noon(), 1));
    ASSERT_TRUE(Store(8, 1, 3, Noon(), 2));
    QSignalSpy finished(&Log(), &AlarmEventDBManager::SignalRemoveAlarmFinish);
    EXPECT_EQ(Log().DeleteAlarmInfo(0), -1);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(Log().DeleteAlarmInfo(7), 0);
    EXPECT_EQ(Log().DeleteAlarmInfo(99), 0);
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(finished[0][0].toInt(), 0);
    EXPECT_EQ(finished[0][1].value<int64_t>(), 7);
    EXPECT_EQ(Count("SELECT GROUP_CONCAT(DEVICE_CODE) FROM adm_log_alarm"), 8);
}

TEST_F(LogDatabase, PathWriterCompletesTheAlarmRowOrCreatesIt)
{
    Open();
    ASSERT_TRUE(Store(7, 2, 302, Noon(), 90));
    AlarmEvent known;
    known.strSdkChannelID = CameraId(7, 2);
    known.typeInfo.AlarmType = 302;
    known.nAlarmStat = AlarmState::Occurring;
    known.dtAlarmTime = Noon();
    known.strPicPath = "/capture/IvsPic/@7/a.jpg";
    known.strRulePath = "/capture/IvsPic/@7/a.xml";
    AlarmEvent unknown = known;
    unknown.dtAlarmTime = Noon().addSecs(5);
    unknown.nUniqueID = 91;
    qstrcpy(unknown.szRemark, "north fence");
    AlarmEvent shapeless = known;
    shapeless.strSdkChannelID = "7$1$0";

    EXPECT_EQ(Log().WritePicPathToDB(shapeless), -1);
    EXPECT_EQ(Log().WritePicPathToDB(known), 0);
    EXPECT_EQ(Log().WritePicPathToDB(unknown), 0);
    ASSERT_TRUE(WaitUntil([] { return Count("SELECT COUNT(*) FROM adm_log_alarm WHERE PIC_PATH <> ''") == 2; }));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm WHERE UNIQUE_ID = 91 AND REMARK = 'north fence'"), 1);

    QString picture, rule;
    EXPECT_EQ(Log().GetPicAndRulePath(known, picture, rule), 0);
    EXPECT_EQ(picture, known.strPicPath);
    EXPECT_EQ(rule, known.strRulePath);
    ASSERT_TRUE(Store(7, 3, 302, Noon(), 92));
    known.strSdkChannelID = CameraId(7, 3);
    EXPECT_EQ(Log().GetPicAndRulePath(known, picture, rule), -1);
    EXPECT_TRUE(picture.isEmpty() && rule.isEmpty());
}

TEST_F(LogDatabase, ClosingTakesTheConnectionBackFromThoseWhoShareIt)
{
    const auto* search = ULVOModel::DataSearchDBManager::GetInstance();
    Open();
    EXPECT_TRUE(m_host.AlarmLog().HasDatabase());
    EXPECT_NE(search->AlarmLogDateBase(), nullptr);
    EXPECT_TRUE(Store(7, 1, 3, Noon(), 1));
    Close();
    EXPECT_FALSE(m_host.AlarmLog().HasDatabase());
    EXPECT_EQ(search->AlarmLogDateBase(), nullptr);
    EXPECT_FALSE(Store(7, 1, 3, Noon(), 2));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 1);
}

TEST_F(LogDatabase, QueuedRowsKeepTheirOrderAndWaitForTheLog)
{
    const auto enqueue = [this](int first, int count) {
        for (int id = first; id < first + count; ++id) {
            host::AlarmLogRow row;
            row.deviceId = 7;
            row.alarmType = 3;
            row.alarmTime = Noon().addSecs(id);
            row.uniqueId = id;
            ASSERT_TRUE(m_host.AlarmLog().Enqueue(row));
        }
    };
    enqueue(1, 100);
    EXPECT_FALSE(m_host.AlarmLog().Flush()) << "no log yet";
    Open();
    enqueue(101, 900);
    ASSERT_TRUE(WaitUntil([] { return Count("SELECT COUNT(*) FROM adm_log_alarm") == 1000; }));
    // The last ones are written before the log closes, and so is the handling of one of them.
    enqueue(1001, 500);
    ASSERT_EQ(Log().ConfirmAlarmEvent(Handling(1500, Noon().addSecs(1500))), 0);
    Close();
    EXPECT_EQ(Count("SELECT HANDLE_STAT FROM adm_log_alarm WHERE UNIQUE_ID = 1500"), HandleState::Handled);
    EXPECT_EQ(m_host.AlarmLog().QueuedCount(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 1500);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm a JOIN adm_log_alarm b ON a.ID < b.ID AND "
                    "a.UNIQUE_ID > b.UNIQUE_ID"),
              0);
}

TEST_F(LogDatabase, WithoutADatabaseEverythingFails)
{
    ASSERT_TRUE(QDir().mkpath(Path())) << "a folder where the file would be";
    Open();
    QList<AlarmEventHandleInfo> rows;
    std::vector<JorvSdk::ADSAlarmInfo> found;
    QVector<QPair<int, int>> counts;
    int count = 0;
    EXPECT_EQ(Log().ModifyAlarmName(3, "x"), -1);
    EXPECT_EQ(Log().ConfirmAlarmEvent(Handling(1, Noon())), -1);
    EXPECT_EQ(Log().DeleteAlarmInfo(7), -1);
    EXPECT_EQ(Log().QueryAlarmLog(Day(Noon()), found), -1);
    EXPECT_EQ(Log().QueryAlarmLogCount(Day(Noon()), count), -1);
    EXPECT_EQ(Log().QueryAlarmCurDayDate(Day(Noon()), 16, rows, 0, 10, -1), -1);
    EXPECT_EQ(Log().QueryAlarmSevenDayData(Day(Noon()), counts), -1);
    EXPECT_FALSE(m_host.AlarmLog().HasDatabase());
}

TEST_F(LogDatabase, ExpiredAlarmsAreDeletedAndAHugeHoldTimeExpiresNothing)
{
    Open();
    const QDateTime now = QDateTime::currentDateTime();
    ASSERT_TRUE(Store(7, 1, 3, now.addDays(-40), 1));
    ASSERT_TRUE(Store(7, 1, 3, now.addDays(-20), 2));
    Close();

    // In 32 bits the days in seconds would wrap, and a time after now would expire every alarm.
    Settings().m_iLogHoldTime = 100000000;
    Open();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM adm_log_alarm"), 2);
    Close();

    Settings().m_iLogHoldTime = 30;
    Open();
    EXPECT_EQ(Count("SELECT GROUP_CONCAT(UNIQUE_ID) FROM adm_log_alarm"), 2);
}

TEST_F(LogDatabase, TimeTextsAreReadOnlyWhenWellFormed)
{
    const struct
    {
        const char* text;
        int result;
        int year, month, day, hour, minute, second;
    } cases[] = {
        {"2024-05-01 08:30:15", 0, 124, 4, 1, 8, 30, 15}, {"2024-02-30 08:30:15", -1, 0, 0, 0, 0, 0, 0},
        {"2024-05-01 8:30:15", -1, 0, 0, 0, 0, 0, 0},     {"2024-05-01", -1, 0, 0, 0, 0, 0, 0},
        {"2024-05-01 08:30:15 ", -1, 0, 0, 0, 0, 0, 0},   {"", -1, 0, 0, 0, 0, 0, 0},
        {"20x4-05-01 08:30:15", -1, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::tm time{};
        time.tm_isdst = 5;
        EXPECT_EQ(Manager::strtotm(time, c.text), c.result) << c.text;
        EXPECT_EQ(std::tie(time.tm_year, time.tm_mon, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec),
                  std::tie(c.year, c.month, c.day, c.hour, c.minute, c.second))
            << c.text;
    }
    std::tm time{};
    EXPECT_EQ(Manager::strtotm(time, nullptr), -1);
}

} // namespace
