#include "ActionFixture.h"
#include "AlarmCtrl/AlarmLinks/private/AccessEventQueue.h"
#include "AlarmCtrl/AlarmLinks/private/AccessRecordBuilder.h"
#include "JorvSdk/AlarmMessages.h"
#include "ULVOModel/ACSUserDataManager.h"

#include <cstring>

using namespace Ambrel::Links;

namespace {

namespace Field = JorvSdk::ACSCardEvent;

/// An access event record as a controller sends it.
QByteArray RawRecord(const QByteArray& card, const QByteArray& user, qint32 door, int size = Field::kSize)
{
    QByteArray raw(size, '\0');
    const auto put = [&](int offset, const QByteArray& text) {
        if (offset + text.size() <= raw.size())
            std::memcpy(raw.data() + offset, text.constData(), static_cast<size_t>(text.size()));
    };
    put(Field::kPersonId, card);
    put(Field::kPersonCode, user);
    if (Field::kDoorNumber + 4 <= raw.size())
        std::memcpy(raw.data() + Field::kDoorNumber, &door, sizeof door);
    return raw;
}

AccessEntry Entry(const QString& door, bool request, const QString& camera = {})
{
    AccessEntry entry;
    entry.record.strSource = door;
    entry.record.strDoorText = door;
    entry.record.bRemoteCheck = request;
    if (!camera.isEmpty()) {
        AlarmVideoLinkInfo link;
        link.mapWndVideo[0].strLinkDevID = camera;
        entry.links.emplace(door, link);
    }
    return entry;
}

} // namespace

TEST(AccessEventQueue, RequestsComeFirstAndEachRecordKeepsItsOwnCameras)
{
    AccessEventQueue queue;
    queue.AddEvent(Entry("door A", false, "cam A"), false);
    ASSERT_TRUE(queue.Refresh());
    EXPECT_EQ(queue.Shown()->record.strSource, "door A");
    // A request takes the place of an ordinary record, which comes back afterwards.
    queue.AddRequest(Entry("door B", true, "cam B"));
    queue.AddEvent(Entry("door C", false, "cam C"), false);
    ASSERT_TRUE(queue.Refresh());
    EXPECT_EQ(queue.Shown()->record.strSource, "door B");
    EXPECT_EQ(queue.Shown()->links.at("door B").mapWndVideo[0].strLinkDevID, "cam B");
    EXPECT_TRUE(queue.ShowsRequest());
    // Unanswered, the shown request stays.
    queue.AddRequest(Entry("door D", true, "cam D"));
    ASSERT_TRUE(queue.Refresh());
    EXPECT_EQ(queue.Shown()->record.strSource, "door B");
    const QStringList expected = {"door D", "door A", "door C"};
    for (const QString& next : expected) {
        queue.AnswerShown();
        ASSERT_TRUE(queue.Refresh());
        EXPECT_EQ(queue.Shown()->record.strSource, next);
        const QString camera = QString(next).replace("door", "cam");
        EXPECT_EQ(queue.Shown()->links.at(next).mapWndVideo[0].strLinkDevID, camera);
    }
    queue.AnswerShown();
    EXPECT_FALSE(queue.Refresh());
    // Answering or refreshing an empty queue does nothing.
    queue.AnswerShown();
    EXPECT_FALSE(queue.Refresh());
}

TEST(AccessEventQueue, GroupsNumberPerSourceAndEndWithTheirRecord)
{
    AccessEventQueue queue;
    EXPECT_EQ(queue.GroupKey("12$6$0$0"), "12$6$0$0$0");
    queue.NextGroup("12$6$0$0");
    EXPECT_EQ(queue.GroupKey("12$6$0$0"), "12$6$0$0$1");
    EXPECT_EQ(queue.GroupKey("12$6$0$1"), "12$6$0$1$0"); // another door keeps its own number

    ACSEventRecord a;
    a.strUserID = "A";
    ACSEventRecord b;
    b.strUserID = "B";
    const QString key = queue.GroupKey("12$6$0$1");
    EXPECT_EQ(queue.AddToGroup(key, a, true), 1);
    EXPECT_EQ(queue.AddToGroup(key, b, true), 2);
    EXPECT_EQ(queue.AddToGroup(key, a, true), 2);
    AccessEntry groupEntry = Entry("12$6$0$1", false);
    groupEntry.record.bCombination = true;
    groupEntry.record.strGroupKey = key;
    queue.SetGroupLink(key, {});
    queue.AddEvent(groupEntry, false);
    EXPECT_FALSE(queue.EndGroup(key));
    EXPECT_EQ(queue.EventCount(), 0);
    EXPECT_EQ(queue.Group(key), nullptr);
    EXPECT_FALSE(queue.HasGroupLink(key));

    queue.AddToGroup(key, a, true);
    queue.AddEvent(groupEntry, false);
    ASSERT_TRUE(queue.Refresh());
    queue.AnswerShown();
    EXPECT_EQ(queue.GroupCount(), 0);
}

TEST(AccessEventQueue, TooManyRecordsDropTheOldest)
{
    AccessEventQueue queue;
    for (int i = 0; i < AccessEventQueue::kMaxEntries + 3; ++i)
        queue.AddRequest(Entry(QString("door %1").arg(i), true));
    EXPECT_EQ(queue.RequestCount(), AccessEventQueue::kMaxEntries);
    ASSERT_TRUE(queue.Refresh());
    EXPECT_EQ(queue.Shown()->record.strSource, "door 3");
}

TEST(AccessRawTexts, FixedPlacesAreReadOnlyWhereTheRecordHasThem)
{
    const QByteArray full = RawRecord("CARD1234", "P-0042", 3);
    struct Case
    {
        int type;
        bool active;
        QByteArray raw;
        QByteArray card;
        QByteArray user;
        int door;
    };
    const Case cases[] = {
        {108, true, full, "CARD1234", "P-0042", 3},
        {142, false, full, "CARD1234", "P-0042", 3},
        {102, true, full, "P-0042", "P-0042", 0},
        {26, true, full, "", "", 0},
        // Too short for the door, or for the texts: nothing is read past the end.
        {108, true, full.left(10), "", "", 0},
        {108, true, full.left(40), QByteArray("CARD1234"), "", 3},
        {108, true, QByteArray(), "", "", 0},
    };
    for (const Case& c : cases) {
        const RawAccessTexts texts = ReadRawAccessTexts(c.raw, c.type, c.active);
        EXPECT_EQ(texts.card, c.card) << c.type << " " << c.raw.size();
        EXPECT_EQ(texts.user, c.user) << c.type << " " << c.raw.size();
        EXPECT_EQ(texts.doorNumber, c.door) << c.type << " " << c.raw.size();
    }
    // A text that fills its whole field keeps 31 characters.
    EXPECT_EQ(ReadRawAccessTexts(RawRecord(QByteArray(40, 'x'), "", 0), 108, true).card, QByteArray(31, 'x'));
}

TEST(AccessRawTexts, OnlyLongAlphanumericCardsAreShown)
{
    const std::pair<QString, bool> cases[] = {{"AB12CD34", true},  {"00000000", false}, {"1234567", false},
                                              {"12 45678", false}, {"", false},         {"000000001", true}};
    for (const auto& [card, shown] : cases)
        EXPECT_EQ(IsShowableCardNumber(card), shown) << qPrintable(card);
}

TEST_F(LinkActionFixture, AccessRecordTakesThePersonOfTheCardFromTheStore)
{
    ULVOModel::_PERSON person;
    person.strCode = "P-0042";
    person.strUserId = "0042";
    person.strName = "Ada Guard";
    person.strCardNo = "ab12cd34";
    person.nSex = 1;
    person.strPhone = "555-0100";
    person.strIdNumber = "ID-77";
    person.strPicture = "old?ada.jpg|ada2.jpg";
    ULVOModel::ACSUserDataManager& persons = m_host.Persons();
    ASSERT_NE(persons.AddPerson(person), 0u);
    ASSERT_TRUE(persons.SavePersonDetails(person));

    AlarmEvent event = Alarm(DoorSource(1), 108);
    event.baDetail = RawRecord("ab12cd34", "", 2);
    ACSEventRecord record = BuildAccessRecord(event, 108, "key", false, false, true, &persons);
    EXPECT_EQ(record.strName, "Ada Guard");
    EXPECT_EQ(record.strUserID, "0042");
    EXPECT_EQ(record.strCardNo, "ab12cd34");
    EXPECT_EQ(record.strGender, "Female");
    EXPECT_EQ(record.strTel, "555-0100");
    EXPECT_EQ(record.strIDNumber, "ID-77");
    EXPECT_EQ(record.strPictures, "ada.jpg|ada2.jpg");
    EXPECT_EQ(record.nDoorNumber, 2);
    EXPECT_EQ(record.nChannel, 1);
    EXPECT_EQ(record.nDeviceID, kController);
    EXPECT_TRUE(record.strDoorText.startsWith("Door controller/")) << qPrintable(record.strDoorText);
    EXPECT_EQ(persons.GetShowCardNumber(record.strCardNo), "AB12CD34");

    // The person code text finds the person when the card does not; a short raw card is not shown.
    event.baDetail = RawRecord("1234", "P-0042", 0);
    record = BuildAccessRecord(event, 108, "key", false, false, true, &persons);
    EXPECT_EQ(record.strName, "Ada Guard");
    EXPECT_EQ(record.strCardNo, "ab12cd34");

    // Without texts there are no person details, but still a title.
    event.baDetail.clear();
    record = BuildAccessRecord(event, 108, "key", false, false, true, &persons);
    EXPECT_TRUE(record.strName.isEmpty());
    EXPECT_EQ(record.strEventName, "Card Open");
}
