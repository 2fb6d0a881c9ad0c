#include "IntakeFixture.h"
#include "JorvSdk/AlarmMessages.h"
#include "support/Files.h"
#include "support/Sandbox.h"

#include <QRandomGenerator>

namespace {

class EventFiles : public IntakeFixture
{
protected:
    static constexpr int kLineCrossing = 302;
    static constexpr int kFaceRecognition = 579;
    static constexpr int kBlocklist = 1001;

    template <typename T>
    static void Put(QByteArray& bytes, int offset, T value)
    {
        bytes.replace(offset, sizeof value, QByteArray(reinterpret_cast<const char*>(&value), sizeof value));
    }

    static host::AlarmModule::Report WithPicture(host::AlarmModule::Report report, int ruleSize)
    {
        report.picture = QByteArray("\xFF\xD8 picture \xFF\xD9");
        report.detail = QByteArray(ruleSize, '\0');
        return report;
    }

    /// A face-recognition detail whose one candidate is the person.
    static QByteArray FaceDetail(const QByteArray& personCode)
    {
        QByteArray detail(140000, '\0');
        Put(detail, 864, qint32(1));
        detail.replace(872 + 20, personCode.size(), personCode);
        detail[872 + 2248] = char(90);
        return detail;
    }

    static QStringList IvsFiles() { return FilesBelow(CaptureFolder() + "/IvsPic"); }

    QString Row(int uniqueId, const char* column)
    {
        const QStringList values =
            Select(qPrintable(QString("SELECT %1 FROM adm_log_alarm WHERE UNIQUE_ID = %2").arg(column).arg(uniqueId)));
        return values.value(0);
    }
};

TEST_F(EventFiles, ALineCrossingWithAPictureGivesOneJpegAndOneXmlAtTheRowsPaths)
{
    SetScheme(CameraSource(), kLineCrossing);
    const int id = Inject(WithPicture(CameraReport(kLineCrossing), 1400));
    const QString stem = QString("@7/20240501083015_%1").arg(id);
    ASSERT_TRUE(WaitUntil([&] { return IvsFiles().size() == 2; })) << IvsFiles().join(' ').toStdString();
    EXPECT_EQ(IvsFiles(), QStringList({stem + ".jpg", stem + ".xml"}));
    EXPECT_EQ(Row(id, "PIC_PATH"), CaptureFolder() + "/IvsPic/" + stem + ".jpg");
    EXPECT_EQ(Row(id, "RULE_PATH"), CaptureFolder() + "/IvsPic/" + stem + ".xml");
    EXPECT_EQ(ReadFile(Row(id, "PIC_PATH")), QByteArray("\xFF\xD8 picture \xFF\xD9"));
    ASSERT_TRUE(WaitUntil([&] { return !m_recorder.alarms.isEmpty(); }));
    EXPECT_EQ(m_recorder.alarms[0].strPicPath, Row(id, "PIC_PATH"));
}

TEST_F(EventFiles, AReportThatIsFilteredTwiceQueuesItsPicturesOnce)
{
    SetScheme(CameraSource(), kFaceRecognition);
    const int id = Inject(WithPicture(CameraReport(kFaceRecognition), 140000));
    ASSERT_TRUE(WaitUntil([&] { return IvsFiles().size() >= 1; }));
    // Files are written in the order they were queued: once a later report's picture is there, so is any second copy.
    const int later = Inject(WithPicture(CameraReport(kFaceRecognition), 140000));
    ASSERT_TRUE(WaitUntil(
        [&] { return QFile::exists(QString(CaptureFolder() + "/IvsPic/@7/20240501083015_%1.jpg").arg(later)); }));
    EXPECT_EQ(IvsFiles().filter(".jpg").size(), 2) << IvsFiles().join(' ').toStdString();
    EXPECT_FALSE(Row(id, "PIC_PATH").isEmpty());
}

TEST_F(EventFiles, ABlocklistedFaceGivesOneBlocklistAlarmAndTheFaceRowKeepsItsPicture)
{
    ULVOModel::_PERSON person;
    person.strCode = "P-1";
    person.strUserId = "U-1";
    person.strName = "Wanted";
    person.strCardNo = "C-1";
    person.nCardType = ULVOModel::kBlocklistCard;
    ASSERT_NE(m_host.Persons().AddPerson(person), 0u);
    SetScheme(CameraSource(), kFaceRecognition);
    SetScheme(CameraSource(), kBlocklist);

    host::AlarmModule::Report report = WithPicture(CameraReport(kFaceRecognition), 0);
    report.detail = FaceDetail("P-1");
    // Both signs at once: the match class and the person's block-list card.
    qstrcpy(report.head.szMatchClass, "blocklist-library");
    qstrcpy(report.head.szPersonID, "U-1");
    const int id = Inject(report);
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.alarms.size() >= 2; }));
    Settle();
    QList<AlarmEvent> blocklist;
    for (const AlarmEvent& event : m_recorder.alarms) {
        if (event.typeInfo.AlarmType == kBlocklist)
            blocklist << event;
    }
    ASSERT_EQ(blocklist.size(), 1);
    EXPECT_NE(blocklist[0].nUniqueID, id);
    EXPECT_TRUE(QByteArray(m_recorder.alarms.last().szRemark).endsWith("|U-1|Wanted"));
    ASSERT_TRUE(WaitUntil([&] { return !Row(blocklist[0].nUniqueID, "ID").isEmpty(); }));
    EXPECT_FALSE(Row(id, "PIC_PATH").isEmpty());
    EXPECT_EQ(Row(id, "ALARM_TYPE"), "579");
}

TEST_F(EventFiles, ASnapshotAlarmQueuesItsFilesUnderTheTimeOfArrival)
{
    SetScheme(CameraSource(), kLineCrossing);
    host::AlarmModule::Report report = WithPicture(CameraReport(kLineCrossing), 1400);
    report.head.nUniqueID = 41;
    report.head.pPicData = report.picture.constData();
    report.head.nPicLen = report.picture.size();
    report.head.pDetail = report.detail.constData();
    report.head.nDetailLen = report.detail.size();
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    EXPECT_TRUE(AlarmEventManager::IsAlarmSnapFileAccept(&report.head));
    ASSERT_TRUE(WaitUntil([&] { return IvsFiles().size() == 2; })) << IvsFiles().join(' ').toStdString();
    const QString picture = IvsFiles().first();
    EXPECT_TRUE(picture.startsWith("@7/") && picture.endsWith("_41.jpg")) << qPrintable(picture);
    EXPECT_GE(picture.mid(3).section('_', 0, 0).toLongLong(), before);

    report.head.nPicLen = 0;
    EXPECT_TRUE(AlarmEventManager::IsAlarmSnapFileAccept(&report.head));
    report.head.kivAlarmType = 303; // no scheme
    EXPECT_FALSE(AlarmEventManager::IsAlarmSnapFileAccept(&report.head));
    EXPECT_FALSE(AlarmEventManager::IsAlarmSnapFileAccept(nullptr));
}

TEST_F(EventFiles, AnAiAlarmGetsAPathForEachPictureThatFits)
{
    SetScheme(CameraSource(), 4001);
    auto alarm = std::make_unique<JorvSdk::tagAiAlarmInfo>();
    alarm->aiAlarmType = 4001;
    alarm->channelId = "7$1$0$0";
    alarm->deviceId = kCamera;
    alarm->alarmTime = static_cast<quint32>(QDateTime(QDate(2024, 5, 1), QTime(8, 30, 15)).toSecsSinceEpoch());
    alarm->recordNumber = 9;
    alarm->hasPictureParts = true;
    const QByteArray pictures(4000, 'p');
    alarm->pictureData = pictures.constData();
    alarm->pictureLength = pictures.size();
    alarm->bigLength = 1000;
    alarm->smallOffset = 1000;
    alarm->smallLength = 1000;
    alarm->faceCount = 40;
    for (auto& face : alarm->faces) {
        face.offset = 2000;
        face.length = 10;
    }
    qstrcpy(alarm->faces[31].path, "untouched"); // entries past the 32 do not exist; the last one is rewritten
    ASSERT_TRUE(m_host.Sdk().Alarm().InjectAi(*alarm));
    const QString folder = CaptureFolder() + "/DataSearchPicTem/VehicleSearch/2024-05-01/@7/";
    EXPECT_EQ(QString(alarm->bigPath), folder + "20240501083015_9-1.jpg");
    EXPECT_EQ(QString(alarm->smallPath), folder + "20240501083015_9-2.jpg");
    EXPECT_EQ(QString(alarm->faces[31].path), folder + "20240501083015_9-3-32.jpg");
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(folder + "20240501083015_9-3-32.jpg"); }));
    EXPECT_EQ(ReadFile(folder + "20240501083015_9-2.jpg"), pictures.mid(1000, 1000));

    // A capture folder so deep that no path fits names no picture.
    QSystem::GetInstance()->m_SystemSetting.m_strCapturePath = Sandbox::Folder() + "/" + QString(1100, 'd');
    ASSERT_TRUE(m_host.Sdk().Alarm().InjectAi(*alarm));
    EXPECT_EQ(QString(alarm->bigPath), QString());
}

TEST_F(EventFiles, DetailBytesThatAreMissingShortOrWildCrashNothingAndTheAlarmStillArrives)
{
    const int types[] = {kLineCrossing, kFaceRecognition, 326};
    for (const int type : types)
        SetScheme(CameraSource(), type);
    QByteArray wildCount(900, '\0');
    Put(wildCount, 864, qint32(1000000000));
    QByteArray random(5000, '\0');
    for (char& byte : random)
        byte = static_cast<char>(QRandomGenerator::global()->generate());
    const QByteArray details[] = {QByteArray(), QByteArray("abc"), wildCount, random};
    int expected = 0;
    for (const int type : types) {
        for (const QByteArray& detail : details) {
            host::AlarmModule::Report report = CameraReport(type);
            report.detail = detail;
            report.picture = QByteArray("pic");
            memset(report.head.szRemark, 'r', sizeof report.head.szRemark); // not terminated
            memset(report.head.szChannelID + 8, 'x', sizeof report.head.szChannelID - 8);
            Inject(report);
            ++expected;
        }
        host::AlarmModule::Report negative = CameraReport(type);
        negative.detail = random;
        negative.head.nDetailLen = -7;
        negative.head.nPicLen = -1;
        Inject(negative);
        ++expected;
    }
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.alarms.size() >= expected; }));
    Settle();
    EXPECT_EQ(m_recorder.alarms.size(), expected);
    for (const AlarmEvent& event : m_recorder.alarms)
        EXPECT_LE(qstrlen(event.szRemark), 255u);
}

} // namespace
