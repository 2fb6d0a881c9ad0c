/*
 * Tests the client's debug log together with the archiver that packs its finished files. Starting
 * the log turns earlier log files into archives, and a log that grows too large is replaced by a
 * new one and packed as well. That work may finish after the call returns, so the tests wait for
 * its visible effect before they read any files. The log is a single shared instance, which the
 * fixture shuts down after each test. The archiver tests use it directly, with passwords, awkward
 * names and a misleading search path.
 */
#include "Common/DebugLog.h"
#include "Common/Archiver.h"
#include "Common/Paths.h"
#include "kalp/Log.h"
#include "support/Files.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class DebugLog : public testing::Test
{
protected:
    // Runs even when an ASSERT has left the test early, so the next test does not meet a running
    // log. Some tests have already called UnInit() themselves, so a second call must do no harm.
    void TearDown() override { CDebugLog::Instance()->UnInit(); }

    // Each archive is unpacked into a folder named after it, so its files do not mix with those of
    // another; the content of the first file is returned.
    QByteArray Unpacked(const QString& archive) const
    {
        const QDir target(TempPath(archive));
        EXPECT_TRUE(Archiver().Extract(folder.filePath(archive), target.path()));
        return ReadFile(target.filePath(target.entryList(QDir::Files).value(0)));
    }

    QByteArray AllLogs() const
    {
        QByteArray text;
        for (const QString& name : folder.entryList({"*.log"}))
            text += ReadFile(folder.filePath(name));
        return text;
    }

    const QDir folder{QGetLogDirPath() + "client"};
};

} // namespace

TEST_F(DebugLog, EarlierLogsBecomeArchivesThatReplaceNothing)
{
    WriteFile(folder.filePath("old.log"), "today");
    WriteFile(folder.filePath("old.zip"), "yesterday");
    WriteFile(folder.filePath("other.LOG"), "foreign");
    CDebugLog::Instance()->Init();
    KALP_LOG(Info, "running");

    ASSERT_TRUE(WaitUntil([&] { return !folder.exists("old.log"); }));
    CDebugLog::Instance()->UnInit();
    // The name old.zip was taken, so the new archive gets a number and the earlier one keeps its
    // content. ZIP files begin with "PK", which shows that the format is real and not just the
    // ending.
    EXPECT_EQ(Unpacked("old_1.zip"), "today");
    EXPECT_TRUE(ReadFile(folder.filePath("old_1.zip")).startsWith("PK"));
    EXPECT_EQ(ReadFile(folder.filePath("old.zip")), "yesterday");
    EXPECT_TRUE(folder.exists("other.LOG"));
    EXPECT_TRUE(AllLogs().contains("running"));
}

TEST_F(DebugLog, ALogThatCannotBeArchivedStays)
{
    WriteFile(folder.filePath("old.log"), "evidence");
    // Makes old.zip a link to a target that does not exist: the name is taken, yet nothing can be
    // written through it. The log file must then stay, and the failure must be reported in the
    // log.
    ASSERT_TRUE(QFile::link("/nonexistent/archive.zip", folder.filePath("old.zip")));
    CDebugLog::Instance()->Init();

    ASSERT_TRUE(WaitUntil([&] { return AllLogs().contains("Cannot archive"); }));
    EXPECT_EQ(ReadFile(folder.filePath("old.log")), "evidence");
}

TEST_F(DebugLog, AFullLogRollsOverWithoutLosingLines)
{
    CDebugLog::Instance()->Init();
    const QString first = folder.filePath(folder.entryList({"*.log"}).value(0));
    // Enlarges the file to 20 MiB at once, so that the rollover comes without writing millions of
    // lines.
    ASSERT_TRUE(QFile::resize(first, 20 << 20));

    int written = 0;
    // Each poll writes one more numbered line until the first file has been packed and removed.
    // The count taken from the archive and the remaining logs together must then match exactly, so
    // a line lost or doubled at the change would show.
    ASSERT_TRUE(WaitUntil([&] {
        KALP_LOG(Info, "counted %d", ++written);
        return !QFile::exists(first);
    }));
    CDebugLog::Instance()->UnInit();
    const QByteArray packed = Unpacked(QFileInfo(first).completeBaseName() + ".zip");
    EXPECT_EQ((packed + AllLogs()).count("counted"), written);
}

TEST(Archiver, NeedsTheRightPasswordAndTakesNamesLiterally)
{
    const QString archive = TempPath("backup.yrdata");
    // The leading dash looks like an option, the star would also match the second file if it were
    // expanded, and the semicolon would end a shell command. Only the file with exactly this name
    // may end up in the archive.
    WriteFile(TempPath("-a*; rm"), "content");
    WriteFile(TempPath("-ab; rm"), "not asked for");
    ASSERT_TRUE(Archiver("pass word").Add(archive, {TempPath("-a*; rm")}));

    EXPECT_FALSE(Archiver("wrong").Extract(archive, TempPath("wrong")));
    EXPECT_FALSE(Archiver().Extract(archive, TempPath("none")));
    ASSERT_TRUE(Archiver("pass word").Extract(archive, TempPath("out")));
    EXPECT_EQ(QDir(TempPath("out")).entryList(QDir::Files), QStringList("-a*; rm"));
    EXPECT_EQ(ReadFile(TempPath("out/-a*; rm")), "content");
    EXPECT_FALSE(Archiver().Add(TempPath("b.zip"), {TempPath("missing")}));
}

TEST(Archiver, NeverRunsAProgramOfTheWorkingFolder)
{
    const QString work = TempPath("work");
    const QString marker = TempPath("impostor ran");
    WriteFile(work + "/7z", "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
    ASSERT_TRUE(QFile::setPermissions(work + "/7z", QFile::ReadOwner | QFile::ExeOwner));
    WriteFile(TempPath("in.txt"), "content");

    const QByteArray searchPath = qgetenv("PATH");
    const QString before = QDir::currentPath();
    qputenv("PATH", ".:" + searchPath);
    const bool moved = QDir::setCurrent(work);
    const Archiver::Result result = Archiver().Add(TempPath("out.zip"), {TempPath("in.txt")});
    // The working folder and PATH belong to the whole process, so both are restored before any
    // check; the earlier results are kept in variables until then.
    QDir::setCurrent(before);
    qputenv("PATH", searchPath);

    EXPECT_TRUE(moved && result);
    EXPECT_FALSE(QFile::exists(marker));
    // A real archive proves that the proper program ran, so the missing marker cannot be due to
    // nothing having been started.
    EXPECT_TRUE(ReadFile(TempPath("out.zip")).startsWith("PK"));
}
