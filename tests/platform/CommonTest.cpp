#include "Common/ByteReader.h"
#include "Common/FileUtil.h"
#include "Common/Sqlite.h"
#include "Common/Subscribers.h"
#include "Common/TextUtil.h"
#include "Common/XmlFile.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

using namespace Common;

TEST(Files, AFailedCopyKeepsTheTarget)
{
    ASSERT_TRUE(SaveAtomically(TempPath("a/b/kept"), "old", FileAccess::OwnerOnly));
    EXPECT_FALSE(CopyAtomically(TempPath("missing"), TempPath("a/b/kept")));
    EXPECT_FALSE(SaveAtomically(TempPath("a/b/kept/below"), "new"));
    EXPECT_EQ(ReadFile(TempPath("a/b/kept")), "old");

    ASSERT_TRUE(CopyAtomically(TempPath("a/b/kept"), TempPath("copy")));
    EXPECT_EQ(ReadFile(TempPath("copy")), "old");
    EXPECT_FALSE(QFile::permissions(TempPath("copy")) & QFile::ReadOther);
}

TEST(Files, ACopyThatWouldReplaceAFileIsNotMade)
{
    WriteFile(TempPath("keep/source.jpg"), "picture");
    WriteFile(TempPath("keep/taken.jpg"), "older");
    CopyFileUnlessPresent(TempPath("keep/source.jpg"), TempPath("keep/taken.jpg"));
    EXPECT_EQ(ReadFile(TempPath("keep/taken.jpg")), "older");
    CopyFileUnlessPresent(TempPath("keep/missing.jpg"), TempPath("keep/none.jpg"));
    EXPECT_FALSE(QFile::exists(TempPath("keep/none.jpg")));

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
    for (const QByteArray content : {"<Plan><cut", "<Other/>"}) {
        WriteFile(path, content);
        EXPECT_EQ(LoadXml(path, document, "Plan"), XmlLoad::Damaged);
        EXPECT_FALSE(document.first_child());
        ASSERT_TRUE(SetDamagedFileAside(path));
    }
    EXPECT_EQ(ReadFile(path + ".damaged"), "<Plan><cut");
    EXPECT_EQ(ReadFile(path + ".damaged_1"), "<Other/>");

    StartXml(document, "Plan");
    ASSERT_TRUE(SaveXml(path, document));
    EXPECT_EQ(LoadXml(path, document, "Plan"), XmlLoad::Loaded);
}

TEST(Files, FreeSpaceIsKnownForAFolderThatDoesNotExistYet)
{
    EXPECT_GT(FreeSpace(TempPath("not/yet")), 0);
    EXPECT_TRUE(TempPath().startsWith(MountPoint(TempPath("not/yet"))));
}

TEST(Files, CleanNamesStayInTheirFolder)
{
    EXPECT_EQ(CleanFileName("../Lane 1/2:é\n"), ".._Lane 1_2_é_");
    EXPECT_EQ(CleanFileName(".."), "__");
}

TEST(Text, CutsFallBetweenCharacters)
{
    EXPECT_EQ(CutToBytes("a門門", 6), "a門");
    EXPECT_EQ(CutToLength("a😀", 2), "a");
    EXPECT_EQ(CutToLength("a😀", 3), "a😀");
}

TEST(Text, AFieldFilledToItsEndKeepsOnlyItsOwnBytes)
{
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
    EXPECT_EQ(reader.Read<qint32>(), 0x0201);
    EXPECT_EQ(reader.Text(4, 32), "name");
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
        other = std::thread(insert, "o'kept");
    }
    other.join();

    SqliteStatement query(database.get(), "SELECT group_concat(name) FROM t");
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.Text(0), "o'kept");
    EXPECT_FALSE(SqliteStatement(nullptr, "SELECT ?").Bind(1).Execute());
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
