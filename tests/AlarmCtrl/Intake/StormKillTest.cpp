/*
 * Kills a client in the middle of an alarm storm and checks what its log on disk still holds. The
 * parent test starts this same binary again, filtered to the child test, and names the folder in
 * an environment variable. The child notes in delivered.txt when it saw an alarm delivered; the
 * parent times the kill by that file and then compares its numbers with the log.
 */
#include "IntakeFixture.h"
#include "support/ChildRoot.h"
#include "support/Files.h"

#include <QProcess>

#include <csignal>
#include <thread>

namespace {

constexpr char kRootVariable[] = "AMBREL_STORM_ROOT";
constexpr int kMotion = 3;

class StormChild : public ChildRoot, public IntakeFixture
{
public:
    StormChild()
        : ChildRoot(kRootVariable)
    {}
};

// The body of the child process that the test below starts and kills; CTest does not run it on its own.
TEST_F(StormChild, DeliversUntilKilled)
{
    if (!qEnvironmentVariableIsSet(kRootVariable))
        GTEST_SKIP() << "runs only as the child of the storm test, which names its folder";
    SetScheme(CameraSource(), kMotion);
    QFile delivered(qEnvironmentVariable(kRootVariable) + "/delivered.txt");
    // Unbuffered, so that a written line is with the system and outlives the SIGKILL; a buffer
    // inside the process would be lost with it.
    ASSERT_TRUE(delivered.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    std::atomic<bool> stop = false;
    std::thread storm([&] {
        while (!stop) {
            Inject(CameraReport(kMotion));
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    int written = 0;
    QTimer note;
    QObject::connect(&note, &QTimer::timeout, [&] {
        QByteArray lines;
        // `written` lasts from tick to tick, so an alarm is noted once. Its time is that of the
        // tick, not of the delivery before it, so the parent never takes an alarm for older than
        // it is.
        for (; written < m_recorder.alarms.size(); ++written)
            lines += QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ' +
                     QByteArray::number(m_recorder.alarms[written].nUniqueID) + '\n';
        delivered.write(lines);
    });
    note.start(10);
    // The wait runs the event loop that the timer needs, and ends the storm after a minute if no
    // kill comes.
    QTest::qWait(60000);
    stop = true;
    storm.join();
}

TEST(Storm, AKilledClientKeepsAnIntactLogWithEveryAlarmDeliveredASecondBefore)
{
    const QString root = TempPath("storm");
    QDir().mkpath(root);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kRootVariable, root);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=StormChild.DeliversUntilKilled"});
    ASSERT_TRUE(child.waitForStarted());
    const QString deliveredPath = root + "/delivered.txt";
    // Long enough into the storm that many alarms were delivered more than a second before the kill, however slowly
    // a busy machine delivers them.
    const auto deliveredBefore = [&](qint64 time) {
        int count = 0;
        for (const QByteArray& line : ReadFile(deliveredPath).split('\n')) {
            const int space = line.indexOf(' ');
            if (space > 0 && line.left(space).toLongLong() < time)
                ++count;
        }
        return count;
    };
    // A line older than 1200 ms here is also older than 1000 ms at `killedAt`, which is taken
    // later, so the lines counted here pass the stricter look at `due` below.
    ASSERT_TRUE(WaitUntil([&] { return deliveredBefore(QDateTime::currentMSecsSinceEpoch() - 1200) > 1000; }, 60000));
    const qint64 killedAt = QDateTime::currentMSecsSinceEpoch();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());

    QSet<int> due;
    for (const QByteArray& line : ReadFile(deliveredPath).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2 && fields[0].toLongLong() < killedAt - 1000)
            due.insert(fields[1].toInt());
    }
    ASSERT_GT(due.size(), 1000);
    const Common::SqliteConnection log =
        Common::OpenSqlite(root + "/" + QString::fromStdString("Database/adm_log_alarm.db"));
    ASSERT_TRUE(log);
    Common::SqliteStatement check(log.get(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.Next());
    EXPECT_EQ(check.Text(0), "ok");
    Common::SqliteStatement ids(log.get(), "SELECT UNIQUE_ID FROM adm_log_alarm");
    QSet<int> stored;
    while (ids.Next())
        stored.insert(ids.Int(0));
    // subtract() changes `due` itself, so the message counts just the missing alarms.
    EXPECT_TRUE(due.subtract(stored).isEmpty()) << due.size() << " delivered alarms are not in the log";
}

} // namespace
