/*
 * Checks how EventFileWriter puts alarm pictures and rule files under a capture folder, using real
 * files in a temporary one. Data comes in two ways: as a record given to Enqueue and written by
 * WriteQueued, or straight through the Save methods, which return the path written or an empty
 * string. The tests then read the folder back. Housekeeping and ParserRuleData are static and work
 * on the configuration folder and on a given path instead.
 */
#include "AlarmCtrl/Log/EventFileWriter.h"
#include "Common/Paths.h"
#include "JorvSdk/IvsRuleData.h"
#include "ResourceManager/ResourceManager.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <utime.h>

namespace {

class EventFiles : public HostFixture
{
protected:
    // The reserve is static and outlives a test that raised it; without this reset, later tests in
    // the process would find the disk full.
    ~EventFiles() override { ResourceManager::CResourceManager::SetFreeSpaceReserve(0); }

    static QString Capture() { return TempPath("Capture"); }
    static QStringList Files(const QString& folder)
    {
        // Sorted by name, since the tests compare whole lists in order; a folder that does not
        // exist gives an empty list.
        return QDir(Capture() + '/' + folder).entryList(QDir::Files, QDir::Name);
    }
    static std::unique_ptr<EventFileInfo> Record(const QByteArray& picture)
    {
        auto record = std::make_unique<EventFileInfo>();
        record->strPicFolder = "IvsPic/@77";
        record->strPicName = "20240501083015_5.jpg";
        record->baPicData = picture;
        return record;
    }

    EventFileWriter m_writer{[] { return Capture(); }};
};

TEST_F(EventFiles, PicturePartsAreWrittenWhereTheyLie)
{
    const QByteArray picture = "BIGBIGsmallface1face2";
    auto record = Record(picture);
    record->bHasPicParts = true;
    record->tPicInfo.tBig = {0, 6, record->strPicName};
    record->tPicInfo.tSmall = {6, 5, "small.jpg"};
    // The buffer has 21 bytes: BIGBIG at 0, small at 6, face1 at 11, face2 at 16. The third face
    // has no length and the fourth would end at 16 + 6 = 22, one byte too far, so neither gets a
    // file while the parts beside them are still written.
    record->tPicInfo.vecFace = {{11, 5, "f1.jpg"}, {16, 5, "f2.jpg"}, {16, 0, "empty.jpg"}, {16, 6, "beyond.jpg"}};
    m_writer.Enqueue(std::move(record));
    m_writer.WriteQueued();
    EXPECT_EQ(Files("IvsPic/@77"), QStringList({"20240501083015_5.jpg", "f1.jpg", "f2.jpg", "small.jpg"}));
    EXPECT_EQ(ReadFile(Capture() + "/IvsPic/@77/f2.jpg"), "face2");

    // A big part one byte beyond the buffer: the whole buffer is the picture.
    auto broken = Record(picture);
    broken->strPicName = "broken.jpg";
    broken->bHasPicParts = true;
    broken->tPicInfo.tBig = {16, 6, "broken.jpg"};
    m_writer.Enqueue(std::move(broken));
    m_writer.WriteQueued();
    EXPECT_EQ(ReadFile(Capture() + "/IvsPic/@77/broken.jpg"), picture);
}

TEST_F(EventFiles, ATakenNameGetsASuffixAndTheOldFileStays)
{
    const QString first = m_writer.SaveEventPicFile("IvsPic/@77", "A.jpg", "one", 3);
    const QString second = m_writer.SaveEventPicFile("IvsPic/@77", "A.jpg", "two", 3);
    const QString third = m_writer.SaveEventPicFile("IvsPic/@77", "A.jpg", "three", 5);
    EXPECT_EQ(first, Capture() + "/IvsPic/@77/A.jpg");
    // The suffix is one or two numbers of up to two digits, as in A_7.jpg or A_7_42.jpg; the test
    // fixes its shape, not its value.
    EXPECT_TRUE(QFileInfo(second).fileName().contains(QRegularExpression("^A_\\d{1,2}(_\\d{1,2})?\\.jpg$")));
    EXPECT_NE(third, second);
    EXPECT_EQ(ReadFile(first), "one");
    EXPECT_EQ(ReadFile(second), "two");
    EXPECT_EQ(ReadFile(third), "three");
}

TEST_F(EventFiles, DoorPicturesShareAFileOnlyWhenTheyAreTheSame)
{
    const QString first = m_writer.SaveEventFile("7_1_101_20240501083015.jpg", "2024-05-01", "anna", 4);
    EXPECT_EQ(first, Capture() + "/EventPic2024-05-01/7_1_101_20240501083015.jpg");
    EXPECT_EQ(m_writer.SaveEventFile("7_1_101_20240501083015.jpg", "2024-05-01", "anna", 4), first);
    // Both pictures are four bytes long, so a comparison of sizes alone would wrongly return the
    // first path here.
    const QString other = m_writer.SaveEventFile("7_1_101_20240501083015.jpg", "2024-05-01", "bert", 4);
    EXPECT_NE(other, first);
    EXPECT_EQ(ReadFile(first), "anna");
    EXPECT_EQ(ReadFile(other), "bert");
}

TEST_F(EventFiles, HostileNamesStayInsideTheCaptureFolder)
{
    for (const auto& [folder, name] : {std::pair<QString, QString>{"IvsPic/@77", "../../../evil.jpg"},
                                       {"../../outside", "x.jpg"},
                                       {"IvsPic/..", "y.jpg"}}) {
        const QString path = m_writer.SaveEventPicFile(folder, name, "x", 1);
        if (!path.isEmpty()) {
            // An empty path, a refusal, is as good as a path inside. The canonical path has its ..
            // steps and links resolved and is empty for a missing file; the closing slash keeps a
            // sibling such as Capture2 from passing.
            EXPECT_TRUE(QFileInfo(path).canonicalFilePath().startsWith(QFileInfo(Capture()).canonicalFilePath() + '/'))
                << qPrintable(path);
        }
    }
    const QString door = m_writer.SaveEventFile("a/../../b.jpg", "/../../..", "x", 1);
    if (!door.isEmpty()) {
        EXPECT_TRUE(QFileInfo(door).canonicalFilePath().startsWith(QFileInfo(Capture()).canonicalFilePath() + '/'));
    }
    EXPECT_FALSE(QFileInfo::exists(TempPath("evil.jpg")));
    EXPECT_FALSE(QFileInfo::exists(TempPath("outside")));
}

TEST_F(EventFiles, AnOverlongNameIsCutToFitAndKeepsItsEnding)
{
    // The names have 319, 306 and 304 bytes in UTF-8; the euro sign takes three, so the second is
    // 100 * 3 + 6.
    const struct
    {
        QString name;
        QString ending;
    } cases[] = {
        {QString(300, 'n') + "_20240501083015.jpg", "_20240501083015.jpg"},
        {QString(100, QChar(0x20AC)) + "_5.jpg", "_5.jpg"},
        {QString(300, 'x') + ".jpg", ".jpg"},
    };
    LogCapture log;
    for (const auto& [name, ending] : cases) {
        const QString path = m_writer.SaveEventPicFile("IvsPic/@77", name, "x", 1);
        ASSERT_FALSE(path.isEmpty()) << qPrintable(name);
        const QString written = QFileInfo(path).fileName();
        EXPECT_LE(written.toUtf8().size(), 255);
        // A three-byte character is kept or dropped whole, so a cut can fall up to two bytes short
        // of 255. Half a character would show below as the replacement character.
        EXPECT_GE(written.toUtf8().size(), 253);
        EXPECT_TRUE(written.endsWith(ending)) << qPrintable(written);
        EXPECT_FALSE(written.contains(QChar::ReplacementCharacter));
        EXPECT_EQ(ReadFile(path), "x");
    }
    EXPECT_EQ(log.Count("is cut to"), 3);
}

TEST_F(EventFiles, PicturesThatCannotBeWrittenAreLogged)
{
    LogCapture log;
    WriteFile(Capture() + "/IvsPic/@78", "a file where the folder should be");
    EXPECT_TRUE(m_writer.SaveEventPicFile("IvsPic/@78", "A.jpg", "x", 1).isEmpty());
    EXPECT_EQ(log.Count("The picture A.jpg is not written: no folder IvsPic/@78"), 1);
    WriteFile(Capture() + "/EventPic2024-05-01", "a file where the folder should be");
    EXPECT_TRUE(m_writer.SaveEventFile("B.jpg", "2024-05-01", "x", 1).isEmpty());
    EXPECT_EQ(log.Count("The picture B.jpg is not written: no folder EventPic2024-05-01"), 1);

    // No disk has this much free, so the check for space refuses the picture without the disk
    // being filled.
    ResourceManager::CResourceManager::SetFreeSpaceReserve(std::numeric_limits<long long>::max());
    EXPECT_TRUE(m_writer.SaveEventPicFile("IvsPic/@77", "C.jpg", "x", 1).isEmpty());
    EXPECT_EQ(log.Count("AlarmEventManager::SaveEventPicFile InsertResource() failed, disk is full!"), 1);
}

TEST_F(EventFiles, NothingIsWrittenWithoutACaptureFolderOrLeaveToWrite)
{
    EventFileWriter unset([] { return QString(); });
    EXPECT_TRUE(unset.SaveEventPicFile("IvsPic/@77", "A.jpg", "x", 1).isEmpty());
    EXPECT_TRUE(unset.SaveEventFile("A.jpg", "2024-05-01", "x", 1).isEmpty());
    unset.Enqueue(Record("picture"));
    unset.WriteQueued();
    // A record that cannot be written is dropped, not kept for another try.
    EXPECT_EQ(unset.QueuedCount(), 0);

    ResourceManager::CResourceManager::SetFreeSpaceReserve(std::numeric_limits<long long>::max());
    EXPECT_TRUE(m_writer.SaveEventPicFile("IvsPic/@77", "A.jpg", "x", 1).isEmpty());
    EXPECT_TRUE(m_writer.SaveEventFile("A.jpg", "2024-05-01", "x", 1).isEmpty());
    EXPECT_TRUE(m_writer.SaveEventPicFile("IvsPic/@77", "B.jpg", nullptr, 5).isEmpty());
    EXPECT_TRUE(m_writer.SaveEventPicFile("IvsPic/@77", "B.jpg", "x", -5).isEmpty());
    EXPECT_TRUE(Files("IvsPic/@77").isEmpty());
    EXPECT_TRUE(Files("EventPic2024-05-01").isEmpty());
}

TEST_F(EventFiles, APictureThatCannotBeWrittenWholeLeavesNoFile)
{
    // Files may grow to 4 KiB only; a bigger write fails as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ignoring SIGXFSZ makes the oversized write return an error; by default the signal would end
    // the process.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit goes down, since a process without privileges could not raise a lowered
    // hard limit again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Sixteen times the limit, so the first 4 KiB may reach the file before the write fails; that
    // remnant has to go too.
    const QByteArray picture(64 * 1024, 'p');
    const QString path = m_writer.SaveEventPicFile("IvsPic/@77", "big.jpg", picture.constData(), picture.size());
    // Restored before the checks, as the limit holds for the whole process, test reports included.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(Files("IvsPic/@77").isEmpty());
}

TEST_F(EventFiles, RuleFilesAreWrittenBesideThePictureWithoutOverwriting)
{
    QByteArray rule(2000, '\0');
    // Four bytes replace four, so the data stays 2000 bytes long, and a zero byte still follows
    // the name.
    rule.replace(4, 4, "Zaun");
    auto record = Record("jpeg");
    record->strRuleFolder = record->strPicFolder;
    record->strRuleName = "20240501083015_5.xml";
    record->baRuleData = rule;
    record->nAlarmType = 302;
    m_writer.Enqueue(std::move(record));
    m_writer.WriteQueued();
    EXPECT_EQ(Files("IvsPic/@77"), QStringList({"20240501083015_5.jpg", "20240501083015_5.xml"}));
    EXPECT_TRUE(ReadFile(Capture() + "/IvsPic/@77/20240501083015_5.xml").contains("name=\"Zaun\""));

    const QString again =
        m_writer.SaveEventXmlFile("IvsPic/@77", "20240501083015_5.xml", 1, 302, rule.constData(), rule.size());
    EXPECT_TRUE(QFileInfo(again).fileName().contains(QRegularExpression("^20240501083015_5_\\d{1,3}\\.xml$")));
    // The same data that gives a file for type 302 gives none for type 556.
    EXPECT_TRUE(m_writer.SaveEventXmlFile("IvsPic/@78", "x.xml", 1, 556, rule.constData(), rule.size()).isEmpty());
    EXPECT_TRUE(m_writer.SaveEventXmlFile("IvsPic/@79", "x.xml", 1, 302, rule.constData(), 0).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Capture() + "/IvsPic/@79")) << "no folder for nothing";
}

TEST_F(EventFiles, StoppedWriterDiscardsWhatIsQueued)
{
    m_writer.Enqueue(Record("jpeg"));
    m_writer.Stop();
    // Stop holds for later records too: neither this one nor the one queued before it is written.
    m_writer.Enqueue(Record("jpeg"));
    m_writer.WriteQueued();
    EXPECT_EQ(m_writer.QueuedCount(), 0);
    EXPECT_TRUE(Files("IvsPic/@77").isEmpty());
}

TEST_F(EventFiles, HouseKeepingKeepsTheNewestThousandUnderTheConfigurationFolder)
{
    const QString folder = QgetConfBasePath() + "EventPic/";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int i = 0; i < 1003; ++i) {
        const QString path = folder + QString("%1.jpg").arg(i, 4, 10, QChar('0'));
        WriteFile(path, "x");
        // One second apart, because files written this fast could share a time and leave open
        // which is oldest. Names padded to four digits sort by age: 0000 to 0002 go, 0003 to 1002
        // stay, which makes 1000.
        const utimbuf times{1700000000 + i, 1700000000 + i};
        utime(path.toUtf8().constData(), &times);
    }
    WriteFile(folder + "keep.txt", "x");
    EventFileWriter::RemoveEventPicFile();
    const QStringList left = QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    EXPECT_EQ(left.size(), 1000);
    EXPECT_EQ(left.first(), "0003.jpg");
    EXPECT_TRUE(QFileInfo::exists(folder + "keep.txt"));

    // With exactly 1000 left, another run removes nothing.
    EventFileWriter::EventDataHouseKeeping("/EventPic/", "*.jpg");
    EXPECT_EQ(QDir(folder).entryList({"*.jpg"}, QDir::Files).size(), 1000);
    EXPECT_TRUE(EventFileWriter::EventDataHouseKeeping("/../..", "*"));
}

TEST_F(EventFiles, RuleDataCanBeWrittenToAGivenPath)
{
    QByteArray rule(2000, '\0');
    rule[184] = 1;
    // As a signed char this byte is -56; that `extra` comes back as 200 shows it is read unsigned.
    rule[879] = char(200);
    __STRUCT_N_TIME_EX time;
    time.dwYear = 2024;
    int extra = -1;
    const QString path = TempPath("rule.xml");
    // Unlike the Save methods, ParserRuleData writes to the path as given, even when a file is
    // already there.
    WriteFile(path, "old");
    EXPECT_EQ(EventFileWriter::ParserRuleData(path.toUtf8().constData(), 5, 2, 326, rule.constData(), rule.size(), time,
                                              extra),
              0);
    EXPECT_EQ(extra, 200);
    EXPECT_EQ(time.dwYear, 0);
    EXPECT_TRUE(ReadFile(path).contains("<DevType>5</DevType>"));
    EXPECT_EQ(EventFileWriter::ParserRuleData(path.toUtf8().constData(), 5, 2, 323, rule.constData(), rule.size(), time,
                                              extra),
              -1);
}

} // namespace
