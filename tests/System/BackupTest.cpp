/*
 * These tests back up an installation to an archive, import it into the same or another
 * installation, and check both the restored data and what a failed import leaves behind. The
 * fixture fakes an installation by writing code.dat and loading g_pcValue from it, then
 * MakeInstallation fills it with data recognisable by a marker such as "A" or "B". BackUp and
 * Import run the real backup and import, while Record builds settings files by hand for malformed
 * and older input. Failure tests compare a State taken before the import with one taken after it.
 */
#include "Common/Archiver.h"
#include "Encryption/EncCommonAPI.h"
#include "Encryption/PCValue.h"
#include "System/QRestoreAndBackup.h"
#include "System/private/SettingsRecords.h"
#include "SystemFixture.h"
#include "UICommonMdl/IniFile.h"
#include "UserMgrCtrl/SecurityQuestionsManager.h"
#include "UserMgrCtrl/UserRoleCommon.h"
#include "support/LogCapture.h"
#include "support/Prompts.h"
#include "support/Wait.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <sqlite3.h>

#include <atomic>
#include <memory>

namespace {

constexpr char kDatabase[] = "Database/VideoTalk.db";
constexpr char kMap[] = "ConfUser/Organization/a.xml";

QString InRoot(const QString& name)
{
    // Cleaning the path drops a trailing slash, so there is exactly one separator before the name.
    return QDir::cleanPath(QgetConfBasePath()) + '/' + name;
}

void WriteDatabase(const QString& path, const char* value)
{
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(path).path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path), &db), SQLITE_OK);
    // The value goes into the SQL text as it is, so it must not contain a single quote. Dropping
    // the table first lets a second call replace the value of the first.
    const QByteArray sql =
        QByteArray("DROP TABLE IF EXISTS t; CREATE TABLE t(v TEXT); INSERT INTO t VALUES('") + value + "');";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

QString ReadDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    // Opened read-only so that looking at a missing database does not create one.
    sqlite3_open_v2(QFile::encodeName(path), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    QString value;
    // If the file is missing, is no database or has no table t, the steps fail and the result is
    // an empty string. Finalizing a null statement does nothing, so both paths share the cleanup.
    if (sqlite3_prepare_v2(db, "SELECT v FROM t", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
    sqlite3_finalize(query);
    sqlite3_close(db);
    return value;
}

QByteArray Bound(const QByteArray& data)
{
    QByteArray out;
    // The result depends on the value in force at the time of the call, so SetInstallation has to
    // come first.
    EncCommonAPI::FastEnc(data, EncCommonAPI::GetPCValue(), out);
    return out;
}

// The stated length is separate from the bytes so that a test can lie about it: Record("x", 100)
// announces 100 bytes and supplies one.
QByteArray Record(const QByteArray& bytes, qint64 length)
{
    char prefix[8];
    qToLittleEndian<qint64>(length, prefix);
    return QByteArray(prefix, 8) + bytes;
}

QByteArray Record(const QByteArray& bytes)
{
    return Record(bytes, bytes.size());
}

class BackupTest : public SystemFixture
{
protected:
    BackupTest()
    {
        SetInstallation('A');
        // Entries pair a folder with a file name, a pattern such as "*.xml", or, in the "Folder"
        // group, a directory that is packed with its subfolders.
        System().m_mapBackupFileInfo = {
            {"SystemSetting",
             {{"ConfUser", "SystemConfig.ini"},
              {"ConfUser", "conf.xml"},
              {"ConfUser", "ClientConfig.xml"},
              {"ConfUser", "code.dat"},
              {"ConfUser/Organization", "*.xml"}}},
            {"Folder", {{"UserData/Picture", "Capture"}}},
            {"NormalData", {{"Database", "VideoTalk.db"}}},
        };
        // Taken after the file map is set. The timed backup test takes it again after changing the
        // backup settings.
        System().Snapshot();
    }

    /// Makes this process a different installation, with its own per-installation value.
    static void SetInstallation(char marker)
    {
        // The file must be in place before Load is called below. The marker repeated 20 times
        // makes the two installations easy to tell apart.
        WriteFile(UserFile("code.dat"), QByteArray(20, marker));
        // A new object replaces the old one so that nothing of the previous installation's value
        // remains in memory.
        g_pcValue = PCValue();
        g_pcValue.Load();
    }

    /// Settings, an account, an answer, a map, a picture and a database of this installation.
    void MakeInstallation(const char* marker)
    {
        Values().m_strDefaultDevPassWord = QString("device-%1").arg(marker);
        Values().m_strSMTPPassword = QString("mail-%1").arg(marker);
        System().WriteNorConfig();
        System().WriteAlarmConfig();
        // The account's password digest and check text are bound to the current value, so an
        // import into another installation has something to rebind. For that reason
        // SetInstallation must be called before this method.
        WriteFile(UserFile("conf.xml"), "<?xml version=\"1.0\"?>\n<UserInfo version=\"2.0\"><CurMaxId value=\"1\"/>"
                                        "<Users><User id=\"1\" name=\"admin\" pwd=\"" +
                                            Bound(EncCommonAPI::MD5("pw")) + "\" Check=\"" + Bound("sum") +
                                            "\"/></Users></UserInfo>\n");
        SecurityQuestionsManager questions;
        QMap<int, QString> answers{{1, QString("answer-%1").arg(marker)}};
        questions.SetSecurityQuestions(answers);
        ASSERT_TRUE(questions.SaveSecurityConfig());
        WriteFile(InRoot(kMap), marker);
        // The picture lies one level below the listed folder, which shows that subfolders are
        // carried along.
        WriteFile(InRoot("UserData/Picture/Capture/sub/p.jpg"), marker);
        WriteDatabase(InRoot(kDatabase), marker);
    }

    // Returns the archive's path, not the requested one: the backup replaces the suffix, so
    // "Data2026-03-07.zip" comes out as "Data2026-03-07.yrdata". The base name is kept up to its
    // last dot.
    static QString BackUp(const QString& name = "Data2026-03-07.zip")
    {
        const QString path = TempPath("backups/" + name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_EQ(QRestoreAndBackup::BackupSystemData(path), 0);
        return TempPath("backups/" + QFileInfo(name).completeBaseName() + ".yrdata");
    }

    static void ExpectArchiveIsWhole(const QString& archive)
    {
        QProcess test;
        // The "t" command makes 7z unpack everything in memory and check it, so a wrong password
        // or a damaged entry gives a nonzero exit code. The test needs 7z on the search path;
        // without it the wait fails.
        test.start("7z", {"t", "-p" + Product().m_strArchivePassword, archive});
        ASSERT_TRUE(test.waitForFinished());
        EXPECT_EQ(test.exitCode(), 0) << test.readAll().constData();
    }

    static int Import(const QString& file)
    {
        // -2 tells a file that could not be copied to the waiting place from a failure of the
        // import itself, which gives -1.
        if (!QRestoreAndBackup::CopyImportWaitDir(file))
            return -2;
        // Both objects must live until the import returns: one answers the message boxes it opens,
        // the other captures its log.
        MessageBoxAnswerer answerer;
        LogCapture log;
        const int result = QRestoreAndBackup::ImportSystemSetting();
        // Set SHOW_LOG in the environment to see the captured log when an import fails.
        if (qEnvironmentVariableIsSet("SHOW_LOG"))
            fprintf(stderr, "%s\n", ReadFile(TempPath("captured.log")).constData());
        return result;
    }

    /// What an import must leave alone when it fails.
    struct State
    {
        QByteArray settings, users, map, pcValue;
        QString database;
        bool operator==(const State& o) const
        {
            return settings == o.settings && users == o.users && map == o.map && pcValue == o.pcValue &&
                   database == o.database;
        }
    };
    static State Current()
    {
        // The value is read from memory, not from code.dat, so a test that cares about the file
        // must check it separately. The database is compared by its content instead of its bytes.
        return {ReadFile(UserFile("SystemConfig.ini")), ReadFile(UserFile("conf.xml")), ReadFile(InRoot(kMap)),
                EncCommonAPI::GetPCValue(), ReadDatabase(InRoot(kDatabase))};
    }
};

TEST_F(BackupTest, ArchiveCarriesEverythingToAnotherInstallation)
{
    MakeInstallation("A");
    const QString archive = BackUp();
    ASSERT_TRUE(QFileInfo::exists(archive));
    // The settings file is only a step on the way to the archive and must not stay beside it.
    EXPECT_FALSE(QFileInfo::exists(TempPath("backups/Data2026-03-07.vqb")));

    ExpectArchiveIsWhole(archive);

    // Another installation, with its own value and other files, some of which the archive lacks.
    QDir(InRoot("ConfUser")).removeRecursively();
    // The value changes before the data is made, so that B's passwords and answers are bound to
    // B's value.
    SetInstallation('B');
    MakeInstallation("B");
    WriteFile(InRoot("ConfUser/Organization/b.xml"), "B only");
    const QByteArray valueB = EncCommonAPI::GetPCValue();

    ASSERT_EQ(Import(archive), 0);
    // The settings in memory are still those of B; loading them again makes the checks below read
    // the restored file.
    System().LoadConfing();

    EXPECT_EQ(ReadFile(InRoot(kMap)), "A");
    // This file matches the "*.xml" pattern but is not in the archive, so the import replaces the
    // set of files and does not merge into it.
    EXPECT_FALSE(QFileInfo::exists(InRoot("ConfUser/Organization/b.xml")));
    EXPECT_EQ(ReadFile(InRoot("UserData/Picture/Capture/sub/p.jpg")), "A");
    EXPECT_EQ(ReadDatabase(InRoot(kDatabase)), "A");
    EXPECT_EQ(Values().m_strDefaultDevPassWord, "device-A");
    EXPECT_EQ(Values().m_strSMTPPassword, "mail-A");
    // The password must be readable through the settings yet not stand in the file as plain text.
    EXPECT_FALSE(ReadFile(UserFile("SystemConfig.ini")).contains("device-A"));

    // After the import the value is no longer B's, and the restored data must be bound to the new
    // one. The answer shows this: decrypting it yields the digest of the text and the value it was
    // bound to, which has to equal the current value.
    const QByteArray value = EncCommonAPI::GetPCValue();
    EXPECT_NE(value, valueB);
    EXPECT_EQ(UserRoleCommon::CheckPCValueValid(value), 0);
    SecurityQuestionsManager questions;
    ASSERT_TRUE(questions.GetSecurityConfig());
    QMap<int, QString> checks;
    questions.GetSecurityQuestions(checks);
    QByteArray digest, boundTo;
    ASSERT_EQ(EncCommonAPI::FastUnEnc(checks.value(1).toLatin1(), digest, boundTo), 0);
    EXPECT_EQ(digest, EncCommonAPI::MD5("answer-A"));
    EXPECT_EQ(boundTo, value);

    // Working files of the import, which must be gone once it has succeeded.
    for (const char* leftover :
         {"SystemCfg.vqb.backup", "SystemCfgAndDb.yrdata.tmp", "RestoreFileDir", "SystemCfg.vqb.journal"})
        EXPECT_FALSE(QFileInfo::exists(InRoot(leftover))) << leftover;
}

TEST_F(BackupTest, DataFileThatCannotBeReplacedIsNamedAndTheRestGoesOn)
{
    MakeInstallation("A");
    const QString archive = BackUp();
    MakeInstallation("B");
    QFile::remove(InRoot(kDatabase));
    QDir().mkpath(InRoot(kDatabase)); // in the way of the file

    // The steps of Import are repeated here because the test needs the texts of the message boxes,
    // which Import does not hand out.
    ASSERT_TRUE(QRestoreAndBackup::CopyImportWaitDir(archive));
    MessageBoxAnswerer answerer;
    // A data file that cannot be replaced does not fail the import: the result is 0, one message
    // names the file, and the settings are still restored.
    EXPECT_EQ(QRestoreAndBackup::ImportSystemSetting(), 0);
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_EQ(answerer.texts[0], "VideoTalk.db,restore failed! Please check file permissions or status.");
    EXPECT_TRUE(QFileInfo(InRoot(kDatabase)).isDir());
    EXPECT_EQ(ReadFile(InRoot(kMap)), "A");
}

TEST_F(BackupTest, ARestoredDatabaseIsReadWithoutTheWriteAheadLogOfTheOneItReplaced)
{
    MakeInstallation("A");
    const QString archive = BackUp();
    MakeInstallation("B");
    // A program holds the file in write-ahead-log mode, with a commit still in its log.
    sqlite3* held = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(InRoot(kDatabase)), &held), SQLITE_OK);
    // With automatic checkpoints off and the connection left open, the update stays in the "-wal"
    // file and does not reach the database file. SQLite applies such a log to the database it lies
    // beside, so one left next to the restored file could bring B's data back.
    ASSERT_EQ(sqlite3_exec(held,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; UPDATE t SET v = 'B, logged'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(QFileInfo::exists(InRoot(kDatabase) + "-wal"));
    // Proves that the logged value is what a reader sees before the import; otherwise the check
    // after it would show nothing.
    ASSERT_EQ(ReadDatabase(InRoot(kDatabase)), "B, logged");

    ASSERT_EQ(Import(archive), 0);
    EXPECT_EQ(ReadDatabase(InRoot(kDatabase)), "A");
    // The last connection to close normally copies its log into the database and deletes the log.
    // The second read checks that this does not touch the restored file.
    sqlite3_close(held);
    EXPECT_EQ(ReadDatabase(InRoot(kDatabase)), "A") << "once the program that held the replaced file has let it go";
}

TEST_F(BackupTest, FailedBackupKeepsTheArchiveThatWasThere)
{
    MakeInstallation("A");
    const QString archive = BackUp();
    // A second backup of the day updates the first.
    WriteFile(InRoot(kMap), "A, later");
    // The target already exists here, so this backup has to bring its contents up to date.
    ASSERT_EQ(QRestoreAndBackup::BackupSystemData(archive), 0);
    const QByteArray good = ReadFile(archive);

    // The backup has to notice that the database is unusable and return -1, leaving the existing
    // archive the same byte for byte.
    WriteFile(InRoot(kDatabase), "not a database");
    EXPECT_EQ(QRestoreAndBackup::BackupSystemData(archive), -1);
    EXPECT_EQ(ReadFile(archive), good);

    ASSERT_EQ(Import(archive), 0);
    EXPECT_EQ(ReadFile(InRoot(kMap)), "A, later");
}

TEST_F(BackupTest, ArchivesThatCannotBeTrustedChangeNothing)
{
    MakeInstallation("A");
    const QString archive = BackUp();
    MakeInstallation("B");

    const QString truncated = TempPath("truncated.yrdata");
    WriteFile(truncated, ReadFile(archive).left(ReadFile(archive).size() / 2));

    const QString otherPassword = TempPath("other.yrdata");
    WriteFile(TempPath("x/VideoTalk.db"), "data");
    // The entry has an expected name, so only the password can cause the refusal.
    ASSERT_TRUE(Archiver("not ours").Add(otherPassword, {TempPath("x/VideoTalk.db")}));

    const QString withLink = TempPath("link.yrdata");
    QDir().mkpath(TempPath("y"));
    // This archive has the right password and an expected name, but its entry is made from a link
    // to the configuration folder.
    QFile::link(InRoot("ConfUser"), TempPath("y/VideoTalk.db"));
    ASSERT_TRUE(Archiver(Product().m_strArchivePassword).Add(withLink, {TempPath("y/VideoTalk.db")}));

    for (const QString& file : {truncated, otherPassword, withLink}) {
        // Taken anew for each file, so that a change is reported against the archive that caused
        // it.
        const State before = Current();
        EXPECT_EQ(Import(file), -1) << qPrintable(file);
        EXPECT_TRUE(Current() == before) << qPrintable(file);
        EXPECT_FALSE(QFileInfo::exists(InRoot("SystemCfg.vqb.backup")));
    }
}

TEST_F(BackupTest, ImportKilledMidwayIsUndoneAtTheNextStart)
{
    // What a process killed during an import leaves: the journal, a replaced file with its copy aside, a new file.
    const QString replaced = UserFile("conf.xml");
    const QString added = InRoot("ConfUser/Organization/new.xml");
    WriteFile(replaced + ".dbtmp", "before");
    WriteFile(replaced, "imported");
    WriteFile(added, "imported");
    // Each journal line holds a target, a tab and the copy set aside. An empty second field marks
    // a file that did not exist before, so undoing means deleting it; otherwise the copy goes back
    // over the target.
    WriteFile(InRoot("SystemCfg.vqb.journal"),
              replaced.toUtf8() + '\t' + replaced.toUtf8() + ".dbtmp\n" + added.toUtf8() + "\t\n");

    // The undoing happens at startup, without a further import.
    Restart();
    EXPECT_EQ(ReadFile(replaced), "before");
    EXPECT_FALSE(QFileInfo::exists(added));
    EXPECT_FALSE(QFileInfo::exists(replaced + ".dbtmp"));
    EXPECT_FALSE(QFileInfo::exists(InRoot("SystemCfg.vqb.journal")));
}

TEST_F(BackupTest, FailedRekeyingPutsBackFilesAndValue)
{
    MakeInstallation("A");
    // An account whose password text this import cannot rebind.
    WriteFile(UserFile("conf.xml"), "<UserInfo version=\"2.0\"><Users><User id=\"1\" name=\"x\" pwd=\"damaged\"/>"
                                    "</Users></UserInfo>");
    const QString archive = BackUp();

    SetInstallation('B');
    MakeInstallation("B");
    const State before = Current();
    EXPECT_EQ(Import(archive), -1);
    EXPECT_TRUE(Current() == before);
    // State covers the value in memory only; the file must hold B's value as well, or the next
    // start would load a different one.
    EXPECT_EQ(ReadFile(UserFile("code.dat")), QByteArray(20, 'B'));
    // Copies set aside during the import must have been moved back or removed, not left in the
    // folder.
    const QStringList asides = QDir(InRoot("ConfUser")).entryList({"*.dbtmp"});
    EXPECT_TRUE(asides.isEmpty()) << qPrintable(asides.join(' '));
}

TEST_F(BackupTest, ValueThatCannotBeStoredFailsTheImport)
{
    const QByteArray valueBefore = EncCommonAPI::GetPCValue();
    const QString file = TempPath("value.vqb");
    // A settings file starts with its version, followed by pairs of name and content. This one
    // carries only a new value.
    WriteFile(file, Record("2.00.1") + Record("ConfUser/code.dat") + Record(QByteArray(20, 'Z')));
    // Nothing can be written where "code.dat" belongs.
    const QString folder = QDir::cleanPath(QGetUserConfDirPath());
    // Replacing the folder by a plain file makes every write below it fail, whatever the user's
    // rights.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    WriteFile(folder, "not a folder");

    EXPECT_EQ(Import(file), -1);
    EXPECT_EQ(EncCommonAPI::GetPCValue(), valueBefore);

    // The folder is put back before the fixture is torn down.
    QFile::remove(folder);
    QDir().mkpath(folder);
}

TEST_F(BackupTest, DamagedSettingsFilesAreRefusedBeforeAnythingIsWritten)
{
    MakeInstallation("A");
    // A correct pair stands before the fault in most cases. A reader that wrote while still
    // parsing would already have replaced conf.xml, and the comparison of states would show it.
    const QByteArray pair = Record("ConfUser/conf.xml") + Record("replaced");
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"short", "1234"},
        {"unknown version", Record("9.9") + pair},
        {"negative length", Record("2.00.1") + pair + Record("ConfUser/role.xml") + Record("x", -1)},
        {"length beyond the end", Record("2.00.1") + pair + Record("ConfUser/role.xml") + Record("x", 100)},
        {"name without content", Record("2.00.1") + pair + Record("ConfUser/role.xml")},
    };
    for (const auto& test : cases) {
        // The whole file has to be decoded before the first write, so the state must be the same
        // after each case.
        const State before = Current();
        const QString file = TempPath(QString(test.name) + ".vqb");
        WriteFile(file, test.bytes);
        EXPECT_EQ(Import(file), -1) << test.name;
        EXPECT_TRUE(Current() == before) << test.name;
    }
}

TEST_F(BackupTest, RecordsAreLengthFirstLittleEndian)
{
    // Even without entries the version is written: six characters, hence the length byte 06 and
    // seven zero bytes.
    EXPECT_EQ(SettingsRecords::Encode({}), QByteArray::fromHex("0600000000000000") + "2.00.1");
    const QByteArray encoded = SettingsRecords::Encode({{"ConfUser/a.xml", QByteArray(300, 'x')}});
    // The offset skips the version record (8 + 6 = 14), the length of the name (8) and the name
    // itself (14). What follows is the length of the content, 300 = 0x012c, stored as 2c 01.
    EXPECT_EQ(encoded.mid(14 + 8 + 14, 8), QByteArray::fromHex("2c01000000000000"));

    const std::optional<SettingsRecords::Contents> decoded = SettingsRecords::Decode(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->oldForm);
    ASSERT_EQ(decoded->entries.size(), 1);
    EXPECT_EQ(decoded->entries[0].name, "ConfUser/a.xml");
    EXPECT_EQ(decoded->entries[0].content, QByteArray(300, 'x'));
}

TEST_F(BackupTest, OlderSettingsFileIsReadFromItsStartWithItsOldNames)
{
    MakeInstallation("A");
    const QByteArray valueBefore = EncCommonAPI::GetPCValue();
    const QString file = TempPath("old.vqb");
    // The older form has no version record, so the first record is already a name and must not be
    // skipped. Its names differ too: "Conf/User/conf.xml" has to end up as conf.xml in the present
    // user folder.
    WriteFile(file, Record("SystemConfig.ini") + Record("[FileConfig]\n") + Record("Conf/User/conf.xml") +
                        Record("old users") + Record("code.dat") + Record(QByteArray(20, 'Z')));
    ASSERT_EQ(Import(file), 0);

    EXPECT_EQ(ReadFile(UserFile("SystemConfig.ini")), "[FileConfig]\n");
    EXPECT_EQ(ReadFile(UserFile("conf.xml")), "old users");
    // No re-keying for the older form: this installation keeps its value.
    EXPECT_EQ(ReadFile(UserFile("code.dat")), QByteArray(20, 'A'));
    EXPECT_EQ(EncCommonAPI::GetPCValue(), valueBefore);
}

TEST_F(BackupTest, SettingsFileWritesNothingOutsideTheConfiguration)
{
    MakeInstallation("A");
    const QString outside = TempPath("outside.txt");
    const QString file = TempPath("climb.vqb");
    // One name climbs out with "..", one is an absolute path, and the last is a normal entry. That
    // entry holds this installation's own accounts, whose password text is bound to the current
    // value.
    WriteFile(file, Record("2.00.1") + Record("ConfUser/../../../scratch/outside.txt") + Record("x") +
                        Record(outside.toUtf8()) + Record("x") + Record("ConfUser/conf.xml") +
                        Record(ReadFile(UserFile("conf.xml"))));
    // Names that lead outside are left out without failing the import.
    EXPECT_EQ(Import(file), 0);
    EXPECT_FALSE(QFileInfo::exists(outside));
}

TEST_F(BackupTest, TimedBackupFiresOnceAndTellsTheUser)
{
    MakeInstallation("A");
    NoticeRecorder notices;
    Values().m_bAutoBackup = true;
    Values().m_iBackupPeriod = tagSystemSetting::kDaily;
    Values().m_strBackupTime = "08:00:00";
    Values().m_strBackupPath = TempPath("timed/Backup");
    System().Snapshot();
    // The scheduler reads its clock on every tick.
    auto readings = std::make_shared<std::atomic<int>>(0);
    // The clock starts two seconds before the backup time and runs at real speed, so the test sees
    // 08:00:00 pass without waiting for the actual hour.
    System().SetSchedulerClock([start = QDateTime::currentDateTime(), readings] {
        ++*readings;
        return QDateTime({2026, 3, 7}, {7, 59, 58}).addMSecs(start.msecsTo(QDateTime::currentDateTime()));
    });

    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("Data backup succeeded."); }));
    // The date in the name comes from the clock set above, not from the real day.
    ExpectArchiveIsWhole(TempPath("timed/Backup/Data2026-03-07.yrdata"));
    // A second backup of the same day would be decided on one of the next ticks.
    const int seen = *readings;
    // Three more readings give the scheduler time to decide on a second backup.
    ASSERT_TRUE(WaitUntil([&] { return *readings >= seen + 3; }));
    // Delivers notices that are still queued, so that a second one would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(notices.texts.count("Data backup succeeded."), 1);
}

TEST_F(BackupTest, MissingFoldersAreResetToTheirDefaults)
{
    // This folder is never created, which makes the configured path a bad one.
    const QString missing = TempPath("gone");
    WriteFile(UserFile("SystemConfig.ini"), "[FileConfig]\nCapturePath=" + missing.toUtf8() + "\n");
    MessageBoxAnswerer answerer;
    QRestoreAndBackup::RecoverBadCfgPath();

    UICommonMdl::CIniFile file(UserFile("SystemConfig.ini"));
    EXPECT_EQ(file.ReadValue("FileConfig", "CapturePath").toString(),
              QGetAbsolutePath(QString(), QGetPictureDirPath()) + "/Capture");
    // All that was reset is told in a single message, which names the missing folder.
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_TRUE(answerer.texts[0].contains(missing + '\n'));
}

} // namespace
