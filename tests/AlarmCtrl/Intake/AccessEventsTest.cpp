/*
 * Checks what the intake makes of access control reports: the type and source of the resulting
 * event, its remark, its picture files and its row in the alarm log. Most tests build a report,
 * fill in a binary card record where needed, and pass it to Receive, which injects it and waits
 * for the event at the recorder. Fields of the record are written at the offsets of ACSCardEvent,
 * so the tests follow that layout. Access events reach their listener even without a scheme; the
 * scheme decides whether a row is stored.
 */
#include "IntakeFixture.h"
#include "JorvSdk/AlarmMessages.h"
#include "support/Files.h"
#include "support/Sandbox.h"

#include <time.h>

namespace {

namespace Card = JorvSdk::ACSCardEvent;

class AccessEvents : public IntakeFixture
{
protected:
    template <typename T>
    static void Put(QByteArray& bytes, int offset, T value)
    {
        // Replaces as many bytes as it writes, so the record keeps its length and the fields
        // behind the offset stay in place.
        bytes.replace(offset, sizeof value, QByteArray(reinterpret_cast<const char*>(&value), sizeof value));
    }

    // The record names a person by id and by code, and either may be empty. With lookUp off the
    // event must keep its type even if the person is known.
    static QByteArray CardRecord(const QByteArray& personId, const QByteArray& personCode, bool lookUp = true)
    {
        QByteArray record(Card::kSize, '\0');
        Put(record, Card::kLookupFlag, lookUp);
        Put(record, Card::kLookupCode, qint32(0));
        record.replace(Card::kPersonId, personId.size(), personId);
        record.replace(Card::kPersonCode, personCode.size(), personCode);
        record.replace(Card::kCardNumber, 6, "C-1234");
        return record;
    }

    // Turns a door number into the id that events of this door carry as their source. The
    // controller and the door must exist among the fixture's devices, as both results are
    // dereferenced.
    QString Door(int number) const
    {
        const auto device = Ambrel::FindDevice(kController);
        const auto channel = Ambrel::FindChannel(*device, number, UnitType::Door);
        return Ambrel::MakeChannelId(kController, UnitType::Video, 0, channel->id);
    }

    // Returns the first access event that arrives after the call began, so it is meant for one
    // report at a time. If none comes, the expectation fails and value() gives a
    // default-constructed event instead of reading out of range.
    AlarmEvent Receive(host::AlarmModule::Report report)
    {
        const int before = m_recorder.accessEvents.size();
        Inject(std::move(report));
        EXPECT_TRUE(WaitUntil([&] { return m_recorder.accessEvents.size() > before; }));
        return m_recorder.accessEvents.value(before);
    }

    void AddPerson(const QString& code, const QString& userId, int cardType)
    {
        ULVOModel::_PERSON person;
        person.strCode = code;
        person.strUserId = userId;
        person.strName = "Someone";
        person.strCardNo = "K-" + code;
        person.nCardType = cardType;
        // A failed assertion leaves this helper alone; the test that called it goes on, marked as
        // failed.
        ASSERT_NE(m_host.Persons().AddPerson(person), 0u);
    }
};

TEST_F(AccessEvents, EventsAreRenamedAndNamedByTheirDoorOrInput)
{
    AddPerson("P-9", "U-9", ULVOModel::kBlocklistCard);
    const AlarmEvent refused = Receive(DoorReport(122, 1));
    EXPECT_EQ(refused.typeInfo.AlarmType, 120);
    EXPECT_EQ(refused.typeInfo.strEventSource, Door(1));

    // For a person on the block list type 108 becomes 119. The person is found by the user id
    // here, as the person code is empty. The same record with the flag off stays 108.
    host::AlarmModule::Report opening = DoorReport(108);
    opening.detail = CardRecord("U-9", "");
    EXPECT_EQ(Receive(opening).typeInfo.AlarmType, 119);
    opening.detail = CardRecord("U-9", "", false);
    EXPECT_EQ(Receive(opening).typeInfo.AlarmType, 108);

    host::AlarmModule::Report input = DoorReport(AlarmTypeInfo::kAlarmInput);
    // The third field changes from 0 in the report to 1 in the source, with a channel after it.
    // Just the start is compared, as the channel's id is not known here.
    qstrcpy(input.head.szChannelID, "12$3$0$0");
    const QString inputSource = Receive(input).typeInfo.strEventSource;
    EXPECT_TRUE(inputSource.startsWith("12$3$1$")) << qPrintable(inputSource);

    host::AlarmModule::Report tamper = DoorReport(25);
    EXPECT_EQ(Receive(tamper).typeInfo.strEventSource, "12$6$0$0");
}

TEST_F(AccessEvents, ATemperatureAlarmAddsTheTemperatureToItsRemark)
{
    host::AlarmModule::Report report = DoorReport(183);
    qstrcpy(report.head.szRemark, "Gate");
    report.detail = QByteArray(Card::kSize, '\0');
    // The remark grows by three fields set off with $, namely temperature, unit and mask flag:
    // Gate with 37.5, 0 and true becomes Gate$37.5$0$1.
    Put(report.detail, Card::kTemperature, 37.5f);
    Put(report.detail, Card::kTemperatureUnit, qint32(0));
    Put(report.detail, Card::kMaskFlag, true);
    EXPECT_STREQ(Receive(report).szRemark, "Gate$37.5$0$1");
    report.detail = QByteArray(100, '\0'); // too short to hold the temperature
    EXPECT_STREQ(Receive(report).szRemark, "Gate");
}

TEST_F(AccessEvents, PicturesAreNamedFromTheEventAndStayInTheCaptureFolder)
{
    host::AlarmModule::Report report = DoorReport(108);
    report.picture = QByteArray("event picture");
    report.basePicture = QByteArray("base picture");
    const AlarmEvent event = Receive(report);
    // The folder carries the event's date, and a file name joins channel id, type and time. The
    // base picture's name has a space between date and time and an ending of its own.
    const QString folder = CaptureFolder() + "/EventPic2024-05-01/";
    EXPECT_EQ(event.strPicPath, folder + "12$6$0$0_108_20240501083015.jpg");
    EXPECT_EQ(event.strBasePicPath, folder + "12$6$0$0_108_20240501 083015_BasePic.jpg");
    EXPECT_EQ(ReadFile(event.strPicPath), QByteArray("event picture"));
    EXPECT_EQ(ReadFile(event.strBasePicPath), QByteArray("base picture"));

    // A device that names its persons with paths.
    AddPerson("../../../../evil", "..\\..\\x/../y", 0);
    // Path parts stand in the person's code, the user id and the channel id, the texts from which
    // a file name could be built.
    host::AlarmModule::Report hostile = DoorReport(108);
    hostile.head.lSdkAlarmType = 516;
    hostile.detail = CardRecord("..\\..\\x/../y", "../../../../evil");
    hostile.picture = QByteArray("hostile picture");
    qstrcpy(hostile.head.szChannelID, "../../../../12$6$0$0");
    const AlarmEvent attack = Receive(hostile);
    ASSERT_FALSE(attack.strPicPath.isEmpty());
    // canonicalFilePath resolves dots and links and is empty for a file that does not exist, so
    // the comparison fails in that case as well.
    EXPECT_TRUE(QFileInfo(attack.strPicPath).canonicalFilePath().startsWith(QDir(CaptureFolder()).canonicalPath()))
        << qPrintable(attack.strPicPath);
    EXPECT_EQ(ReadFile(attack.strPicPath), QByteArray("hostile picture"));
    // Searches the whole sandbox and not just the returned path, so a second file written
    // elsewhere under the person's code is noticed.
    for (const QString& file : FilesBelow(Sandbox::Folder())) {
        if (file.contains("evil")) {
            EXPECT_TRUE(QFileInfo(Sandbox::Folder() + "/" + file)
                            .canonicalFilePath()
                            .startsWith(QDir(CaptureFolder()).canonicalPath()))
                << qPrintable(file);
        }
    }
}

TEST_F(AccessEvents, AnArmedEventIsStoredAtItsLocalTimeOutsideUtc)
{
    // Kept for the end of the test. A null array means that TZ was not set, which differs from an
    // empty value and is restored by unsetting it.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    // Makes sure that the zone is in force. Without zone data the offset would be 0, and the
    // checks below would not tell local time from UTC.
    ASSERT_EQ(QDateTime(QDate(2024, 5, 1), QTime(8, 30, 15)).offsetFromUtc(), 8 * 3600);
    EXPECT_EQ(AlarmEventManager::GetUTCTime(), 8 * 3600);
    SetScheme(Door(0), 108);
    host::AlarmModule::Report report = DoorReport(108);
    // 08:30:15 in this zone is 00:30:15 UTC, so a row written in UTC would differ by eight hours.
    report.head.nAlarmTime = QDateTime(QDate(2024, 5, 1), QTime(8, 30, 15)).toSecsSinceEpoch();
    const AlarmEvent event = Receive(report);
    EXPECT_TRUE(event.bSchemeActive);
    const QString query = QString("SELECT ALARM_DATE FROM adm_log_alarm WHERE UNIQUE_ID = %1").arg(event.nUniqueID);
    ASSERT_TRUE(WaitUntil([&] { return !Select(qPrintable(query)).isEmpty(); }));
    EXPECT_EQ(Select(qPrintable(query)), QStringList{"2024-05-01 08:30:15"});

    // Type 109 has no scheme: the event still reaches the listener, marked as not active, and
    // leaves no row.
    const AlarmEvent unarmed = Receive(DoorReport(109));
    EXPECT_FALSE(unarmed.bSchemeActive);
    Settle();
    EXPECT_TRUE(Select(qPrintable(QString("SELECT ID FROM adm_log_alarm WHERE UNIQUE_ID = %1").arg(unarmed.nUniqueID)))
                    .isEmpty());
    zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
    tzset();
}

} // namespace
