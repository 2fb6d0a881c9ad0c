#include "System/Extraction/ExtractASHRecord.h"
#include "Common/Paths.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>

#include <mutex>

namespace {

using Citizen = ULVOLogic::tagCitizenOfflineInfo;

class ExtractASHRecordTest : public HostFixture
{
protected:
    ExtractASHRecordTest()
    {
        m_extractor.InitPtrInterfaceManager(nullptr);
        QObject::connect(
            &m_extractor, &Ambrel::ExtractASHRecord::sgnExtractTextNotify, &m_extractor,
            [this](const QString& text) {
                const std::lock_guard lock(m_mutex);
                m_texts << text;
            },
            Qt::DirectConnection);
        QObject::connect(
            &m_extractor, &Ambrel::ExtractASHRecord::SignalASHCitizenInfo, &m_extractor,
            [this](const QVector<ULVOModel::ASHCitizenEvent_t>& rows) {
                const std::lock_guard lock(m_mutex);
                m_rows += rows;
            },
            Qt::DirectConnection);
        QObject::connect(&m_extractor, &Ambrel::ExtractASHRecord::sgnExtractFinish, [this] { ++m_finishes; });
    }

    QStringList Texts()
    {
        const std::lock_guard lock(m_mutex);
        return m_texts;
    }

    qint64 AddTerminal(const char* name)
    {
        host::Device device{name, DeviceType::IdentityTerminal};
        device.address = name;
        const qint64 id = m_host.Devices().Add(device);
        m_host.Devices().Flush();
        return id;
    }

    static Citizen Record(const std::string& key, const QByteArray& scene, const QByteArray& card)
    {
        Citizen record;
        record.keyText = key;
        record.sex = 2;
        record.textC = "C";
        record.time = 1700000000;
        record.encodedTexts = {"YQ==", "Yg==", "Yw==", "ZA==", "ZQ==", "Zg=="}; // a to f
        record.plainTexts = {"p", "q", "r", "s"};
        record.pictureData.assign(scene.begin(), scene.end());
        record.pictureData.insert(record.pictureData.end(), card.begin(), card.end());
        record.pictures = {{0, int(scene.size()), {}}, {int(scene.size()), int(card.size()), {}}};
        return record;
    }

    int Start(std::vector<qint64> devices)
    {
        QString begin = QDateTime::currentDateTime().addDays(-1).toString("yyyy-MM-dd hh:mm:ss");
        QString end = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
        return m_extractor.StartExtractRecordByDevID(begin, end, std::move(devices));
    }

    QVector<ULVOModel::ASHCitizenEvent_t> Rows()
    {
        const std::lock_guard lock(m_mutex);
        return m_rows;
    }

    static QByteArray ReadPicture(const QString& name)
    {
        QFile file(QGetPictureDirPath() + "/PersonPic/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    Ambrel::ExtractASHRecord m_extractor;
    std::mutex m_mutex;
    QVector<ULVOModel::ASHCitizenEvent_t> m_rows;
    QStringList m_texts;
    int m_finishes = 0;
};

TEST_F(ExtractASHRecordTest, BatchesGiveRecordsWithBothPictures)
{
    const qint64 first = AddTerminal("first");
    const qint64 second = AddTerminal("second");
    m_host.Logic().AddCitizenRecords(
        first, {Record("K1", "scene1", "card1"), Record("K2", "scene2", "card2"), Record("K3", "scene3", "card3")});
    m_host.Logic().AddCitizenRecords(second, {Record("K4", "scene4", "card4")});

    ASSERT_EQ(Start({first, second}), 0);
    ASSERT_TRUE(WaitUntil([&] { return m_finishes == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(m_finishes, 1);

    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4);
    for (const auto& row : rows) {
        const QStringList names = row.pictures.split('|');
        ASSERT_EQ(names.size(), 2) << qUtf8Printable(row.pictures);
        EXPECT_TRUE(names[0].startsWith("Capture_" + row.keyText));
        EXPECT_TRUE(names[1].startsWith("IDPic_" + row.keyText));
        const QString digit = row.keyText.mid(1);
        EXPECT_EQ(ReadPicture(names[0]), "scene" + digit.toUtf8());
        EXPECT_EQ(ReadPicture(names[1]), "card" + digit.toUtf8());
        EXPECT_EQ(row.sex, 1);
        EXPECT_EQ(row.decodedTexts, "a|b|c|d|e");
        EXPECT_EQ(row.plainTexts, "p|q|r");
        EXPECT_EQ(row.time, QDateTime::fromSecsSinceEpoch(1700000000).toString("yyyy-MM-dd hh:mm:ss"));
    }
    // Each device counts its own records.
    EXPECT_TRUE(Texts().contains("first:\nHad extracted Citizen rec 3"));
    EXPECT_TRUE(Texts().contains("second:\nHad extracted Citizen rec 1"));
}

TEST_F(ExtractASHRecordTest, HostileKeysAndPicturePiecesStayHarmless)
{
    const qint64 terminal = AddTerminal("terminal");
    Citizen escaping = Record("../../outside\x01", "scene", "card");
    Citizen negative = Record("N", "scene", "card");
    negative.pictures[0].offset = -4;
    negative.pictures[1].length = -1;
    Citizen beyond = Record("B", "scene", "card");
    beyond.pictures[0].length = 1 << 30;
    beyond.pictures[1].offset = 0x7fffffff;
    Citizen onePiece = Record("O", "scene", "");
    onePiece.pictures.resize(1);
    m_host.Logic().AddCitizenRecords(
        terminal, {escaping, negative, beyond, onePiece, Record("S", "x", "y"), Record("S", "x", "y")}, 6);

    ASSERT_EQ(Start({terminal}), 0);
    ASSERT_TRUE(WaitUntil([&] { return m_finishes == 1; }));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_TRUE(rows[0].pictures.startsWith("Capture_.._.._outside_"));
    EXPECT_EQ(rows[1].pictures, "");
    EXPECT_EQ(rows[2].pictures, "");
    EXPECT_TRUE(rows[3].pictures.startsWith("Capture_O")) << qUtf8Printable(rows[3].pictures);
    EXPECT_FALSE(rows[3].pictures.contains('|'));
    EXPECT_NE(rows[4].pictures, rows[5].pictures); // the same key within a millisecond gets a file of its own

    QSet<QString> written;
    for (const auto& row : rows) {
        for (const QString& name : row.pictures.split('|', Qt::SkipEmptyParts)) {
            written << name;
            EXPECT_FALSE(ReadPicture(name).isEmpty()) << qUtf8Printable(name);
        }
    }
    EXPECT_EQ(written.size(), 2 + 1 + 2 + 2);
    EXPECT_FALSE(QFileInfo::exists(QGetPictureDirPath() + "/outside"));
}

TEST_F(ExtractASHRecordTest, PictureFileNamesCarryKindPrefixAndTime)
{
    EXPECT_EQ(Ambrel::ExtractASHRecord::SaveASHEventFile("x", 0, Ambrel::ACHPic_IDCard, "K"), "");
    EXPECT_EQ(Ambrel::ExtractASHRecord::SaveASHEventFile(nullptr, 3, Ambrel::ACHPic_IDCard, "K"), "");
    const QRegularExpression form("^IDPic_K\\d{14}\\d{1,3}\\.jpg$");
    const QString name = Ambrel::ExtractASHRecord::SaveASHEventFile("abc", 3, Ambrel::ACHPic_IDCard, "K");
    EXPECT_TRUE(form.match(name).hasMatch()) << qUtf8Printable(name);
    EXPECT_EQ(ReadPicture(name), "abc");
    EXPECT_TRUE(
        Ambrel::ExtractASHRecord::SaveASHEventFile("abc", 3, Ambrel::ACHPic_Capture, "K").startsWith("Capture_K"));
}

TEST_F(ExtractASHRecordTest, RefusedOrUnusableDevicesEndTheExtraction)
{
    const qint64 refusing = AddTerminal("refusing");
    m_host.Logic().AddCitizenRecords(refusing, {Record("K", "s", "c")}, 2, true);
    const qint64 camera = m_host.Devices().Add(host::Device::Camera("camera"));

    EXPECT_EQ(Start({camera}), -1);
    EXPECT_TRUE(Texts().contains("Please check the device in the device tree first"));
    ASSERT_EQ(Start({refusing}), 0);
    ASSERT_TRUE(WaitUntil([&] { return m_finishes == 1; }));
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(Texts().contains("refusing Failed to get Data!"));
}

TEST_F(ExtractASHRecordTest, ARestartEndsNothingWhileAStopAlwaysReportsTheEnd)
{
    const qint64 terminal = AddTerminal("terminal");
    m_host.Logic().AddCitizenRecords(terminal, {Record("K1", "s", "c"), Record("K2", "s", "c")}, 1);

    m_extractor.StopExtractRecord();
    EXPECT_EQ(m_finishes, 1) << "also with nothing running";
    ASSERT_EQ(Start({terminal}), 0);
    ASSERT_EQ(Start({terminal}), 0);
    EXPECT_EQ(m_finishes, 1) << "the second start stops the first one's query without an end";
    ASSERT_TRUE(WaitUntil([&] { return m_finishes == 2; }));
    QTest::qWait(50);
    EXPECT_EQ(m_finishes, 2);
}

} // namespace
