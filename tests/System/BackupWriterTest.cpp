/*
 * These tests run BackupWriter directly on a temporary folder, with Sources built from lambdas in
 * place of the real settings. Write gets file groups, a function that turns an entry into a path
 * and one that exports the settings; its outcome holds a result and notices, which the tests
 * compare with the names listed in the archive. They also check that no windows are opened.
 */
#include "System/private/BackupWriter.h"
#include "Common/Archiver.h"
#include "support/Files.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class BackupWriterTest : public ::testing::Test
{
protected:
    QString In(const QString& name) const { return m_folder.filePath(name); }

    BackupWriter::Sources SourcesOf(BackupFileGroups groups) const
    {
        // The path function keeps a pointer to the fixture, so the sources must not outlive the
        // test. The export stub returns 0, which stands for success.
        return {std::move(groups), [this](const tagFileInfo& entry) { return In(entry.name); },
                [](const QString& path) {
                    WriteFile(path, "settings");
                    return 0;
                }};
    }

    static QStringList Names(const QString& archive)
    {
        const Archiver::Result listing = Archiver("secret").List(archive);
        QStringList names;
        for (const QString& line : listing.output.split('\n')) {
            // The listing also names the archive itself, which is left out. The 7 is the length of
            // "Path = ", and trimming removes a carriage return at the line end.
            if (line.startsWith("Path = ") && line != "Path = " + archive)
                names << line.mid(7).trimmed();
        }
        // Sorted so that the comparison does not depend on the order inside the archive.
        names.sort();
        return names;
    }

    QTemporaryDir m_folder;
};

TEST_F(BackupWriterTest, AFileNamedTwiceIsPackedOnceAndTheSecondComesBackAsANotice)
{
    WriteFile(In("a/alarm.dat"), "first");
    WriteFile(In("b/alarm.dat"), "second");
    WriteFile(In("pictures/one.jpg"), "jpeg");
    // Two entries share the bare name alarm.dat, which the archive can hold just once. The missing
    // file and the empty folder are passed over without a notice.
    const BackupFileGroups groups{{"NormalData", {{{}, "a/alarm.dat"}, {{}, "b/alarm.dat"}, {{}, "missing.dat"}}},
                                  {"Folder", {{{}, "pictures"}, {{}, "empty"}}}};
    QDir().mkpath(In("empty"));

    const BackupWriter::Outcome outcome = BackupWriter::Write(Archiver("secret"), In("out/Data"), SourcesOf(groups));

    EXPECT_EQ(outcome.result, 0);
    ASSERT_EQ(outcome.notices.size(), 1);
    EXPECT_TRUE(outcome.notices[0].startsWith("File ")) << outcome.notices[0].toStdString();
    EXPECT_TRUE(outcome.notices[0].endsWith("alarm.dat already exists,copy failed!"))
        << outcome.notices[0].toStdString();
    // The settings file takes its base name from the target, and a folder is packed as a zip of
    // its own.
    EXPECT_EQ(Names(In("out/Data.yrdata")), (QStringList{"Data.vqb", "alarm.dat", "pictures.zip"}));
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "the archive work shows nothing itself";
}

TEST_F(BackupWriterTest, AFailedArchiverGivesItsErrorAndKeepsTheArchiveThatWasThere)
{
    // The existing target cannot be updated as an archive, which makes the archiver fail; its
    // bytes must remain.
    WriteFile(In("out/Data.yrdata"), "not an archive");
    const BackupWriter::Outcome outcome = BackupWriter::Write(Archiver("secret"), In("out/Data.yrdata"), SourcesOf({}));
    EXPECT_EQ(outcome.result, -1);
    ASSERT_EQ(outcome.notices.size(), 1);
    EXPECT_TRUE(outcome.notices[0].startsWith("Compress file failed: ")) << outcome.notices[0].toStdString();
    EXPECT_EQ(ReadFile(In("out/Data.yrdata")), "not an archive");

    // Compress returns an error text on failure and an empty optional on success, so a true value
    // here means that it failed.
    const auto error = BackupWriter::Compress(Archiver("secret"), In("one.7z"), In("nowhere/file"));
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());
    EXPECT_FALSE(BackupWriter::Compress(Archiver("secret"), In("two.7z"), In("out/*")));
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(BackupWriterTest, WithoutItsSettingsFileNoArchiveIsWritten)
{
    BackupWriter::Sources sources = SourcesOf({});
    // A failed export stops the backup before an archive appears. Nothing is added to the notices,
    // so the caller learns of it from the result alone.
    sources.exportSettings = [](const QString&) { return -1; };
    const BackupWriter::Outcome outcome = BackupWriter::Write(Archiver("secret"), In("out/Data"), sources);
    EXPECT_EQ(outcome.result, -1);
    EXPECT_TRUE(outcome.notices.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(In("out/Data.yrdata")));
}

} // namespace
