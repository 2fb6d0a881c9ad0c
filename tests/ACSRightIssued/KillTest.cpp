/*
 * Checks that a process killed in the middle of an issue leaves usable databases and that a later
 * process can complete the work. The parent test starts its own executable twice, each time with a
 * filter that picks one child test. The first child issues until it is killed; the second checks
 * what was left and issues again. The three processes share one data folder, named in an
 * environment variable, and without that variable the child tests skip themselves.
 */
#include "RightsFixture.h"

#include "Common/GlobalDataCenter.h"
#include "Common/Sqlite.h"
#include "support/Files.h"
#include "support/Wait.h"

#include <QProcess>

#include <csignal>

namespace {

// Does two jobs: it names the shared folder, and its presence tells a process that it is one of
// the children.
constexpr char kRootVariable[] = "AMBREL_RIGHTS_KILL_ROOT";
constexpr int kPersons = 1000;
constexpr unsigned long kGroup = 7;

/// Puts the child's data where the parent looks, before the host starts.
struct KillRoot
{
    KillRoot()
    {
        if (qEnvironmentVariableIsSet(kRootVariable))
            Common::DataCenter().SetRootPath(qEnvironmentVariable(kRootVariable).toStdString());
    }
};

// Bases are constructed in the order written, so KillRoot has to stay first: the root path must be
// set before RightsFixture opens its data.
class KilledRunChild : public KillRoot, public RightsFixture
{
protected:
    KilledRunChild()
        : RightsFixture(false)
    {}

    /// The same controller in each process, so that the stored door rows name it.
    qint64 Controller() { return AddController("Main gate"); }
};

// SQLite answers with the single row "ok" for an intact file and with descriptions of the damage
// otherwise, of which the first is returned.
QString IntegrityOf(const QString& path)
{
    Common::SqliteConnection connection = Common::OpenSqlite(path);
    Common::SqliteStatement check(connection.get(), "PRAGMA integrity_check");
    return check.Next() ? check.Text(0) : QStringLiteral("unreadable");
}

} // namespace

// The bodies of the two child processes of the test below; CTest does not run them on their own.
TEST_F(KilledRunChild, IssuesUntilKilled)
{
    if (!qEnvironmentVariableIsSet(kRootVariable))
        GTEST_SKIP() << "runs only as a child of the kill test, which names its folder";
    const qint64 device = Controller();
    AddDoorGroup(kGroup, 1);
    AddDoor(kGroup, device, 0);
    AddMembers(kGroup, 1, kPersons);
    // At 5 ms for each person the 1000 persons take about 5 seconds, which leaves the parent time
    // to kill the process midway.
    Controllers().SetLatency(std::chrono::milliseconds(5));
    ASSERT_TRUE(Engine().RightDataDownDoorGroup({kGroup, 1}));
    // Keeps the process and its event loop alive while the issue runs; the kill is expected long
    // before the minute is over.
    QTest::qWait(60000);
}

TEST_F(KilledRunChild, FinishesTheWorkAfterARestart)
{
    if (!qEnvironmentVariableIsSet(kRootVariable))
        GTEST_SKIP() << "runs only as a child of the kill test, which names its folder";
    const QString folder = QString::fromStdString(Common::DataCenter().GetDatabaseDirPath());
    // Both files are checked before this process issues anything, so the result describes what the
    // kill left behind.
    EXPECT_EQ(IntegrityOf(folder + "ACSUser.db"), "ok");
    EXPECT_EQ(IntegrityOf(folder + "ACSRightDeviceDbFile.db"), "ok");
    // The run did not end, so no person's mark may have been committed.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_USER WHERE OperatorType = 1 AND SyncDeviceOK = 0"), kPersons);

    const qint64 device = Controller();
    ASSERT_TRUE(Engine().RightDataDownDoorGroup({kGroup, 1}));
    ASSERT_TRUE(WaitForTask());
    EXPECT_EQ(Controllers().Persons(device).size(), size_t(kPersons));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ACS_DOOR_GROUP_USER WHERE OperatorType = 0 AND SyncDeviceOK = 1"), kPersons);
    auto rows = Access::DeviceDb().execQuery("SELECT COUNT(*) FROM ACS_DEVICE_PERSION WHERE MsgType = 0");
    // Rows saved before the kill must be replaced, not doubled: exactly 1000, whatever the first
    // process had stored.
    EXPECT_EQ(rows.getIntField(0), kPersons);
}

TEST(KilledRun, AProcessKilledDuringARunLeavesIntactTablesAndTheNextRunFinishesTheWork)
{
    const QString root = TempPath("rights-kill");
    QDir().mkpath(root);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kRootVariable, root);

    QProcess issuing;
    issuing.setProcessEnvironment(environment);
    issuing.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KilledRunChild.IssuesUntilKilled"});
    ASSERT_TRUE(issuing.waitForStarted());
    const QString devices = root + "/Database/ACSRightDeviceDbFile.db";
    // Killed once the first results are stored, while most are still to come.
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Early polls come before the child has created its database, which counts as not
            // ready yet.
            if (!QFile::exists(devices))
                return false;
            Common::SqliteConnection connection = Common::OpenSqlite(devices);
            Common::SqliteStatement count(connection.get(), "SELECT COUNT(*) FROM ACS_DEVICE_PERSION");
            return count.Next() && count.Int(0) > 0;
        },
        90000));
    ::kill(static_cast<pid_t>(issuing.processId()), SIGKILL);
    // Waits until the process is really gone, so that its locks on the database files are released
    // before the next child opens them.
    ASSERT_TRUE(issuing.waitForFinished());

    QProcess resuming;
    resuming.setProcessEnvironment(environment);
    // Joins both output channels, so that the messages shown on failure include what the child
    // wrote to its error channel.
    resuming.setProcessChannelMode(QProcess::MergedChannels);
    resuming.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=KilledRunChild.FinishesTheWorkAfterARestart"});
    ASSERT_TRUE(resuming.waitForFinished(120000));
    const QByteArray output = resuming.readAll();
    EXPECT_EQ(resuming.exitCode(), 0) << output.toStdString();
    // The exit code alone is not enough: a skipped test, or a filter that matches nothing, also
    // ends with 0, but then no passed test is counted.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
