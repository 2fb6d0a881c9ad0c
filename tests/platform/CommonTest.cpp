/*
 * Tests the shared helpers for files, XML, text, byte buffers, SQLite and subscriber lists, mostly
 * at their edges: failed or killed writes, odd file modes, cuts inside a character, reads out of
 * range, and threads that meet in the middle of a call. Two of the tests are bodies for child
 * processes: their parent test starts this same program again with a filter and an environment
 * variable, without which they skip themselves. Threaded tests force the order they need with
 * flags or open transactions where they can.
 */
#include "Common/ByteReader.h"
#include "Common/FileUtil.h"
#include "Common/Sqlite.h"
#include "Common/Subscribers.h"
#include "Common/TextUtil.h"
#include "Common/XmlFile.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <limits>
#include <thread>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Common;

TEST(Files, AFailedCopyKeepsTheTarget)
{
    ASSERT_TRUE(SaveAtomically(TempPath("a/b/kept"), "old", FileAccess::OwnerOnly));
    EXPECT_FALSE(CopyAtomically(TempPath("missing"), TempPath("a/b/kept")));
    // The parent of this target is a file, so no folder can be made for it and the save has to
    // fail without touching that file.
    EXPECT_FALSE(SaveAtomically(TempPath("a/b/kept/below"), "new"));
    EXPECT_EQ(ReadFile(TempPath("a/b/kept")), "old");

    ASSERT_TRUE(CopyAtomically(TempPath("a/b/kept"), TempPath("copy")));
    EXPECT_EQ(ReadFile(TempPath("copy")), "old");
    // The source was saved for its owner only, and its copy must not be open to others either.
    EXPECT_FALSE(QFile::permissions(TempPath("copy")) & QFile::ReadOther);
}

constexpr char kSaverFolder[] = "AMBREL_SAVER_FOLDER";
// 32 MiB, so that a save spends long enough in writing for the parent to see its unfinished file
// and kill it there.
constexpr qsizetype kDocumentSize = 32 << 20;

// The body of the child process that the test below starts and kills; CTest does not run it on its own.
TEST(FilesChild, SavesUntilKilled)
{
    if (!qEnvironmentVariableIsSet(kSaverFolder))
        GTEST_SKIP() << "runs only as the child of the killed-save test, which names its folder";
    const QByteArray document(kDocumentSize, 'm');
    // Ends by the parent's kill, or by a failed save, since ASSERT_TRUE returns from the test.
    for (;;)
        ASSERT_TRUE(SaveAtomically(qEnvironmentVariable(kSaverFolder) + "/Emap_1.xml", document));
}

TEST(Files, AKilledSaveLeavesNothingOnceItsFolderIsWrittenAgainAndForeignFilesStay)
{
    const QString folder = TempPath("killed-save");
    // Files this code did not write, some named much as its own would be; "1" is a process that runs.
    const QStringList foreign{"Emap_1.xml.backup", "Emap_1.xml.aB3dE9", "notes.ambrel-part",
                              "Emap_1.xml.1-aB3dE9.ambrel-part", "Emap_1.xml.x-aB3dE9.ambrel-part"};
    for (const QString& name : foreign)
        WriteFile(folder + "/" + name, "theirs");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kSaverFolder, folder);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FilesChild.SavesUntilKilled"});
    ASSERT_TRUE(child.waitForStarted());
    // Whatever is in the folder besides the foreign files and the document: while the child runs,
    // that is the unfinished file of a save.
    const auto others = [&] {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : foreign + QStringList{"Emap_1.xml"})
            names.removeAll(name);
        return names;
    };
    // Killed while it writes, after a save has replaced the document at least once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder + "/Emap_1.xml") && !others().isEmpty(); }, 30000));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    // Also collects the dead child. Until then its process number would still count as taken, and
    // the save below could not tell that the unfinished file has lost its writer.
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_FALSE(others().isEmpty()) << "the kill came between two saves";

    // Saving a different document is enough to clear the folder of what the killed save left.
    ASSERT_TRUE(SaveAtomically(folder + "/Emap_2.xml", "<map/>"));
    EXPECT_EQ(others(), QStringList{"Emap_2.xml"});
    // The child was killed during a later save, so the document must still be the whole one from
    // an earlier save.
    EXPECT_EQ(QFileInfo(folder + "/Emap_1.xml").size(), kDocumentSize);
    for (const QString& name : foreign)
        EXPECT_EQ(ReadFile(folder + "/" + name), "theirs") << qPrintable(name);
}

// Putting a new file in the place of the old one would by itself lose the old mode and turn a link
// into a plain file, so both are checked after the replacement.
TEST(Files, ASaveKeepsTheAccessOfTheFileItReplacesAndWritesThroughALink)
{
    const QString kept = TempPath("access/kept.ini");
    ASSERT_TRUE(SaveAtomically(kept, "old"));
    ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
    ASSERT_TRUE(SaveAtomically(kept, "new"));
    EXPECT_EQ(ReadFile(kept), "new");
    EXPECT_FALSE(QFile::permissions(kept) & (QFile::ReadGroup | QFile::ReadOther));

    ASSERT_TRUE(QFile::link(kept, TempPath("access/link.ini")));
    ASSERT_TRUE(SaveAtomically(TempPath("access/link.ini"), "through"));
    EXPECT_TRUE(QFileInfo(TempPath("access/link.ini")).isSymLink());
    EXPECT_EQ(ReadFile(kept), "through");
    // A link to a link leads to the same file, and both stay links.
    ASSERT_TRUE(QFile::link(TempPath("access/link.ini"), TempPath("access/second.ini")));
    ASSERT_TRUE(SaveAtomically(TempPath("access/second.ini"), "twice through"));
    EXPECT_TRUE(QFileInfo(TempPath("access/link.ini")).isSymLink());
    EXPECT_TRUE(QFileInfo(TempPath("access/second.ini")).isSymLink());
    EXPECT_EQ(ReadFile(kept), "twice through");
    // The exact listing also shows that no temporary file stayed behind; System adds broken links,
    // which would otherwise go unseen.
    EXPECT_EQ(QDir(TempPath("access")).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"kept.ini", "link.ini", "second.ini"}));

    // A name as long as a name can be, cut at no character.
    const QString longest = QString(84, QChar(0x20AC)) + "jpg";
    // 84 characters of three bytes each and three letters make 84 * 3 + 3 = 255 bytes. A temporary
    // name that merely added something to this one would be too long for the file system.
    ASSERT_EQ(longest.toUtf8().size(), kMostFileNameBytes);
    ASSERT_TRUE(SaveAtomically(TempPath("long/") + longest, "picture"));
    EXPECT_EQ(QDir(TempPath("long")).entryList(QDir::Files | QDir::Hidden), QStringList{longest});
}

namespace {

// A failed stat marks the test as failed but does not stop it; the caller then gets a status of
// zeros.
struct stat StatusOf(const QString& path)
{
    struct stat status = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

mode_t ModeOf(const QString& path)
{
    // The mask drops the file type and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky.
    return StatusOf(path).st_mode & 07777;
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

} // namespace

TEST(Files, ASaveKeepsTheModeOfTheFileItReplaces)
{
    // Root may read and write each of these whatever its mode says, and must not widen it for that.
    struct Case
    {
        mode_t mode;
        FileAccess access;
        mode_t kept;
    };
    // Usual keeps the mode as it is. OwnerOnly takes away the bits of group and others and adds
    // none for the owner: 0640 becomes 0600, 0444 becomes 0400, and 0000 stays 0000.
    for (const Case& c :
         {Case{0444, FileAccess::Usual, 0444}, Case{0400, FileAccess::Usual, 0400}, Case{0000, FileAccess::Usual, 0000},
          Case{0640, FileAccess::Usual, 0640}, Case{0444, FileAccess::OwnerOnly, 0400},
          Case{0000, FileAccess::OwnerOnly, 0000}, Case{0640, FileAccess::OwnerOnly, 0600}}) {
        const QString path = TempPath(QString("modes/%1-%2").arg(c.mode, 4, 8, QChar('0')).arg(int(c.access)));
        WriteFile(path, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        ASSERT_TRUE(SaveAtomically(path, "new", c.access)) << path.toStdString();
        EXPECT_EQ(ModeOf(path), c.kept) << path.toStdString();
        // Comes after the mode has been checked, because without root even the owner cannot read
        // back a file of mode 0400's lesser kin, 0000.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        EXPECT_EQ(ReadFile(path), "new");
    }
    // With no earlier file there is no mode to keep, so the owner gets read and write.
    ASSERT_TRUE(SaveAtomically(TempPath("modes/new"), "new", FileAccess::OwnerOnly));
    EXPECT_EQ(ModeOf(TempPath("modes/new")), 0600u);
}

TEST(Files, ASaveByRootKeepsTheOwnerAndGroupOfAnotherUsersFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user, so only root keeps another user's file his";
    for (const FileAccess access : {FileAccess::Usual, FileAccess::OwnerOnly}) {
        const QString path = TempPath(QString("owner/%1").arg(int(access)));
        WriteFile(path, "old");
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNogroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        ASSERT_TRUE(SaveAtomically(path, "new", access));
        const struct stat status = StatusOf(path);
        EXPECT_EQ(status.st_uid, kNobody);
        EXPECT_EQ(status.st_gid, kNogroup);
        // The owner's bits stay under either access; OwnerOnly drops the group's read bit, which
        // turns 0640 into 0600.
        EXPECT_EQ(status.st_mode & 07777, access == FileAccess::Usual ? 0640u : 0600u);
        EXPECT_EQ(ReadFile(path), "new");
    }
}

constexpr char kSaveAsNobody[] = "AMBREL_SAVE_AS_NOBODY";

// The body of the child process that the test below starts; CTest does not run it on its own.
TEST(FilesChild, SavesAsNobody)
{
    if (!qEnvironmentVariableIsSet(kSaveAsNobody))
        GTEST_SKIP() << "runs only as the child of the test below, which names its file";
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups. The empty list drops the supplementary groups inherited from root.
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    ASSERT_EQ(::setgid(kNogroup), 0);
    ASSERT_EQ(::setuid(kNobody), 0);
    ASSERT_TRUE(SaveAtomically(qEnvironmentVariable(kSaveAsNobody), "nobody's"));
}

TEST(Files, ASaveThatMayNotKeepTheOwnerStillReplacesTheFileWithItsMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the saver must be made another user, which takes root";
    // Beside the sandbox, which only root may enter.
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    // A temporary folder starts out open to its owner only. The child needs write access to the
    // folder, not to the file, to put a new file in the old one's place.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    const QString path = shared.filePath("root's.ini");
    WriteFile(path, "root's");
    // Others may read this file but not write it, and the mode is unusual enough that finding it
    // again afterwards shows it was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0604), 0);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kSaveAsNobody, path);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FilesChild.SavesAsNobody"});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    // A child that skipped its test would also exit with 0, so the content is what proves that it
    // saved.
    EXPECT_EQ(ReadFile(path), "nobody's");
    const struct stat status = StatusOf(path);
    // The saver may not give a file to root, so the new file is its own, yet the mode is still
    // that of the old one.
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNogroup);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
}

TEST(Files, ACopyThatWouldReplaceAFileIsNotMade)
{
    WriteFile(TempPath("keep/source.jpg"), "picture");
    WriteFile(TempPath("keep/taken.jpg"), "older");
    CopyFileUnlessPresent(TempPath("keep/source.jpg"), TempPath("keep/taken.jpg"));
    EXPECT_EQ(ReadFile(TempPath("keep/taken.jpg")), "older");
    CopyFileUnlessPresent(TempPath("keep/missing.jpg"), TempPath("keep/none.jpg"));
    EXPECT_FALSE(QFile::exists(TempPath("keep/none.jpg")));

    // The target is spelled with backslashes throughout, and the copy must still land in the same
    // folder.
    CopyFileUnlessPresent(TempPath("keep/source.jpg"), TempPath("keep").replace('/', '\\') + "\\copy.jpg");
    EXPECT_EQ(ReadFile(TempPath("keep/copy.jpg")), "picture");
}

TEST(Files, AFailedCopyIsLoggedAtTraceLevel)
{
    WriteFile(TempPath("keep/source.jpg"), "picture");
    kalp::DPrintLog::instance()->SetLevel(kalp::LogTrace);
    QStringList lines;
    {
        const LogCapture log;
        CopyFileUnlessPresent(TempPath("keep/source.jpg"), TempPath("no/such/folder/copy.jpg"));
        lines = QString::fromUtf8(ReadFile(TempPath("captured.log"))).split('\n').filter("copy file failed: ");
    }
    // Set back before the assertions: the logger is shared by the whole process, and a failed
    // ASSERT would return with the trace level still on.
    kalp::DPrintLog::instance()->SetLevel(kalp::LogInfo);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(" TRACE [")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("keep/source.jpg-> ")) << lines[0].toStdString();
}

TEST(Files, DamagedFilesAreSetAsideWithoutReplacingEachOther)
{
    const QString path = TempPath("plan.xml");
    pugi::xml_document document;
    EXPECT_EQ(LoadXml(path, document), XmlLoad::Missing);
    // The first content is broken XML; the second is well formed but has a root other than the
    // expected Plan. Both count as damaged and leave the document empty.
    for (const QByteArray content : {"<Plan><cut", "<Other/>"}) {
        WriteFile(path, content);
        EXPECT_EQ(LoadXml(path, document, "Plan"), XmlLoad::Damaged);
        EXPECT_FALSE(document.first_child());
        ASSERT_TRUE(SetDamagedFileAside(path));
    }
    // The second damaged file finds the first name taken and gets a number, so the first one's
    // content survives.
    EXPECT_EQ(ReadFile(path + ".damaged"), "<Plan><cut");
    EXPECT_EQ(ReadFile(path + ".damaged_1"), "<Other/>");

    StartXml(document, "Plan");
    ASSERT_TRUE(SaveXml(path, document));
    EXPECT_EQ(LoadXml(path, document, "Plan"), XmlLoad::Loaded);
}

TEST(Files, FreeSpaceIsKnownForAFolderThatDoesNotExistYet)
{
    EXPECT_GT(FreeSpace(TempPath("not/yet")), 0);
    // A folder that does not exist yet would lie on the file system of its nearest existing
    // parent, so the mount point must be a leading part of the temporary folder's path.
    EXPECT_TRUE(TempPath().startsWith(MountPoint(TempPath("not/yet"))));
}

TEST(Files, CleanNamesStayInTheirFolder)
{
    // Slashes, the colon and the line break each become an underscore, while dots, spaces and
    // accented letters stay. With no separator left, the leading dots no longer lead out of the
    // folder.
    EXPECT_EQ(CleanFileName("../Lane 1/2:é\n"), ".._Lane 1_2_é_");
    EXPECT_EQ(CleanFileName(".."), "__");
}

TEST(Text, CutsFallBetweenCharacters)
{
    // In UTF-8 this is 1 + 3 + 3 = 7 bytes. A limit of 6 falls inside the last character, so the
    // cut moves back to 4 bytes.
    EXPECT_EQ(CutToBytes("a門門", 6), "a門");
    // Length counts UTF-16 units here: the emoji takes two, so a limit of 2 would split it and
    // only the letter stays, while 3 holds both.
    EXPECT_EQ(CutToLength("a😀", 2), "a");
    EXPECT_EQ(CutToLength("a😀", 3), "a😀");
}

TEST(Text, AFieldFilledToItsEndKeepsOnlyItsOwnBytes)
{
    // The second array follows the first directly, so a read that looked for a terminator beyond
    // the field would return "abcdxyz".
    struct
    {
        char field[4] = {'a', 'b', 'c', 'd'};
        char next[4] = {'x', 'y', 'z', '\0'};
    } full;
    EXPECT_EQ(FieldBytes(full.field), "abcd");
    const char terminated[8] = "ab";
    EXPECT_EQ(FieldBytes(terminated), "ab");
}

TEST(ByteReader, NeverLeavesItsBytes)
{
    const QByteArray bytes("\x01\x02\0\0name", 8);
    const ByteReader reader(bytes);
    // The lowest byte comes first: 01 02 00 00 reads as 0x0201. The text below it asks for 32
    // bytes and gets the 4 that are left.
    EXPECT_EQ(reader.Read<qint32>(), 0x0201);
    EXPECT_EQ(reader.Text(4, 32), "name");
    // Before the start, past the end of the 8 bytes, and so large that adding the length of the
    // read to it would overflow.
    for (const qint64 offset : {qint64(-1), qint64(9), std::numeric_limits<qint64>::max()}) {
        EXPECT_FALSE(reader.Read<qint32>(offset));
        EXPECT_TRUE(reader.Text(offset, 4).isEmpty());
    }
    EXPECT_FALSE(ByteReader(nullptr, 100).Read<char>());
}

TEST(Sqlite, ARollbackUndoesOnlyItsOwnThreadsRows)
{
    const SqliteConnection database = OpenSqlite(TempPath("rows.db"));
    ASSERT_TRUE(SqliteExecute(database.get(), "CREATE TABLE t(name TEXT UNIQUE)"));
    EXPECT_FALSE(QFile::permissions(TempPath("rows.db")) & QFile::ReadOther);
    const auto insert = [&](const char* name) {
        return SqliteStatement(database.get(), "INSERT INTO t VALUES(?)").Bind(name).Execute();
    };

    std::thread other;
    {
        const SqliteTransaction transaction(database.get());
        ASSERT_TRUE(insert("undone"));
        EXPECT_FALSE(insert("undone"));
        // Started while the transaction is open, so its insert has to wait. If it slipped into the
        // transaction, the rollback at the end of this scope would remove its row too.
        other = std::thread(insert, "o'kept");
    }
    // Joined only after the scope has ended; joining inside it would wait for a thread that is
    // itself waiting for the transaction.
    other.join();

    SqliteStatement query(database.get(), "SELECT group_concat(name) FROM t");
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.Text(0), "o'kept");
    EXPECT_FALSE(SqliteStatement(nullptr, "SELECT ?").Bind(1).Execute());
}

TEST(Sqlite, ATransactionWaitingForAnotherProgramsLockLeavesTheConnectionToOtherThreads)
{
    const SqliteConnection database = OpenSqlite(TempPath("locked.db"));
    ASSERT_TRUE(SqliteExecute(database.get(), "CREATE TABLE t(n)"));
    ASSERT_TRUE(SqliteExecute(database.get(), "PRAGMA busy_timeout = 250"));
    // Another program: a connection of its own that holds the file's write lock.
    const SqliteConnection other = OpenSqlite(TempPath("locked.db"));
    // IMMEDIATE takes the write lock at once rather than at the first write, so the lock is held
    // before the other connection tries.
    ASSERT_TRUE(SqliteExecute(other.get(), "BEGIN IMMEDIATE"));

    std::atomic<bool> waiting = true;
    std::atomic<int> readsMeanwhile = 0;
    std::thread reader([&] {
        while (waiting)
            readsMeanwhile += SqliteStatement(database.get(), "SELECT COUNT(*) FROM t").Next() ? 1 : 0;
    });
    QElapsedTimer patience;
    patience.start();
    {
        // Waits at most 200 ms for the lock, which is never released here, so the transaction
        // stays unopened.
        const SqliteTransaction transaction(database.get(), 200);
        EXPECT_FALSE(transaction.IsOpen());
    }
    const qint64 waitedMs = patience.elapsed();
    waiting = false;
    reader.join();
    EXPECT_GE(waitedMs, 200);
    // The reader shares the connection that is waiting, so its reads could not go on if the wait
    // kept hold of it.
    EXPECT_GT(readsMeanwhile, 10) << "the connection was held while waiting";
    SqliteStatement timeout(database.get(), "PRAGMA busy_timeout");
    ASSERT_TRUE(timeout.Next());
    EXPECT_EQ(timeout.Int(0), 250) << "the connection's own wait is kept";

    // Released during the wait: the transaction begins then.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SqliteExecute(other.get(), "ROLLBACK");
    });
    {
        // The lock is let go after about 50 ms, well within the 2000 ms allowed.
        SqliteTransaction transaction(database.get(), 2000);
        EXPECT_TRUE(transaction.IsOpen());
        EXPECT_TRUE(SqliteStatement(database.get(), "INSERT INTO t VALUES (1)").Execute());
        EXPECT_TRUE(transaction.Commit());
    }
    release.join();
    EXPECT_FALSE(SqliteTransaction(nullptr, 10).IsOpen());
}

TEST(Subscribers, RemovalWaitsForARunningCallButNotFromInsideIt)
{
    Subscribers<int> subscribers;
    subscribers.Add(1);
    subscribers.Add(2);
    subscribers.Add(1);

    std::atomic<bool> inCall{false};
    std::atomic<bool> release{false};
    std::atomic<bool> removed{false};
    std::vector<int> called;
    std::thread caller([&] {
        subscribers.CallEach([&](int subscriber) {
            called.push_back(subscriber);
            if (subscriber == 1) {
                inCall = true;
                while (!release)
                    std::this_thread::yield();
                // Remove(1) may not return while this call runs, so the flag that follows it must
                // still be unset.
                EXPECT_FALSE(removed);
            } else {
                EXPECT_TRUE(subscribers.Remove(2)); // from inside its own call: no wait
            }
        });
    });
    while (!inCall)
        std::this_thread::yield();
    std::thread remover([&] {
        EXPECT_TRUE(subscribers.Remove(1));
        removed = true;
    });
    release = true;
    remover.join();
    caller.join();

    // Subscriber 1 was added twice and called once, so a duplicate is not kept. Subscriber 2 still
    // had its turn although 1 was being removed meanwhile.
    EXPECT_EQ(called, (std::vector<int>{1, 2}));
    EXPECT_FALSE(subscribers.Remove(1));
    called.clear();
    subscribers.CallEach([&](int subscriber) { called.push_back(subscriber); });
    EXPECT_TRUE(called.empty());
}

TEST(Subscribers, ClearingWaitsForARunningCallButNotFromInsideIt)
{
    Subscribers<int> subscribers;
    subscribers.Add(1);
    subscribers.Add(2);
    EXPECT_FALSE(subscribers.IsEmpty());

    std::atomic<bool> inCall{false};
    std::atomic<bool> release{false};
    std::atomic<bool> cleared{false};
    std::vector<int> called;
    std::thread caller([&] {
        subscribers.CallEach([&](int subscriber) {
            called.push_back(subscriber);
            inCall = true;
            while (!release)
                std::this_thread::yield();
            EXPECT_FALSE(cleared);
        });
    });
    while (!inCall)
        std::this_thread::yield();
    std::thread clearer([&] {
        subscribers.Clear();
        cleared = true;
    });
    release = true;
    clearer.join();
    caller.join();
    EXPECT_TRUE(subscribers.IsEmpty());
    // Whether 2 is still called depends on how soon the clearing thread gets in, so only the first
    // call is certain.
    EXPECT_EQ(called.front(), 1);

    subscribers.Add(3);
    subscribers.Add(4);
    called.clear();
    subscribers.CallEach([&](int subscriber) {
        called.push_back(subscriber);
        subscribers.Clear(); // from inside a call: no wait, and no later call
    });
    EXPECT_EQ(called, (std::vector<int>{3}));
}
