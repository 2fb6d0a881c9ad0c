#include "ActionFixture.h"
#include "AlarmCtrl/AlarmLinks/EventLinkVideo.h"
#include "AlarmCtrl/AlarmLinks/EventPersonInfo.h"
#include "AlarmCtrl/AlarmLinks/private/EventLinkVideoForm.h"
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"
#include "JorvSdk/AlarmMessages.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "UICommonMdl/Widgets.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "support/LogCapture.h"
#include "support/Prompts.h"
#include "support/Skins.h"

#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

#include <cstring>
#include <thread>
#include <vector>

namespace {

namespace Field = JorvSdk::ACSCardEvent;

constexpr int kCardOpen = 108;
constexpr int kCombiNeedVerify = 141;
constexpr int kMultiPerson = 112;
constexpr int kRemoteCheck = 142;

QByteArray RawRecord(const QByteArray& card, const QByteArray& user = {}, qint32 door = 0)
{
    QByteArray raw(Field::kSize, '\0');
    std::memcpy(raw.data() + Field::kPersonId, card.constData(), static_cast<size_t>(card.size()));
    std::memcpy(raw.data() + Field::kPersonCode, user.constData(), static_cast<size_t>(user.size()));
    std::memcpy(raw.data() + Field::kDoorNumber, &door, sizeof door);
    return raw;
}

class AccessPopupTest : public LinkActionFixture
{
protected:
    AccessPopupTest()
    {
        EXPECT_EQ(m_popup.InitComponent(Events(), Schemes()), 0);
        m_popup.SetLinkWindow(true);
        for (int door = 0; door < 2; ++door) {
            for (int type : {kCardOpen, kCombiNeedVerify, kMultiPerson, kRemoteCheck})
                LinkCamera(DoorSource(door), type);
        }
        AddPerson("P-A", "A", "Ann", "aaaa1111");
        AddPerson("P-B", "B", "Bob", "bbbb2222");
    }

    ~AccessPopupTest() override { m_popup.UninitComponent(); }

    static void LinkCamera(const QString& source, int type)
    {
        Arm(source, type, [](AlarmInfo& scheme) {
            scheme.tVideoLink.tSplitInfo.row = 1;
            scheme.tVideoLink.tSplitInfo.col = 1;
            scheme.tVideoLink.tSplitInfo.count = 1;
            scheme.tVideoLink.mapWndVideo[0].strLinkDevID = CameraSource();
            scheme.tVideoLink.mapWndVideo[0].StreamType = 1;
        });
    }

    void AddPerson(const QString& code, const QString& user, const QString& name, const QString& card)
    {
        ULVOModel::_PERSON person;
        person.strCode = code;
        person.strUserId = user;
        person.strName = name;
        person.strCardNo = card;
        ASSERT_NE(m_host.Persons().AddPerson(person), 0u);
    }

    static AlarmEvent DoorEvent(int type, const QByteArray& card, int door = 0)
    {
        AlarmEvent event = Alarm(DoorSource(door), type);
        event.baDetail = RawRecord(card, {}, door + 1);
        return event;
    }

    void Deliver(const AlarmEvent& event)
    {
        m_popup.OnACSEventOccur(event);
        QTest::qWait(50);
    }

    QString PanelText(const char* name) const
    {
        return m_popup.Form().wgtEventPersonInfo->findChild<QLabel*>(name)->text();
    }

    EventLinkVideo m_popup;
};

} // namespace

TEST_F(AccessPopupTest, CardEventShowsThePersonAndItsCameraAndOkCloses)
{
    Deliver(DoorEvent(kCardOpen, "aaaa1111"));
    ASSERT_TRUE(WaitUntil([&] { return m_popup.isVisible(); }));
    EXPECT_EQ(m_popup.CurrentRecord().strName, "Ann");
    EXPECT_EQ(PanelText("lblNameText"), "Ann");
    EXPECT_EQ(PanelText("lblCardNumText"), "AAAA1111");
    ASSERT_TRUE(WaitUntil([&] { return m_popup.LinkedCameras().value(0) == CameraSource(); }));
    Deliver(DoorEvent(kCardOpen, "bbbb2222", 1));
    EXPECT_EQ(m_popup.CurrentRecord().strName, "Ann");
    EXPECT_EQ(m_popup.WaitingEvents(), 1);

    QTest::mouseClick(m_popup.Form().m_btnOk, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return m_popup.CurrentRecord().strName == "Bob"; }));
    EXPECT_EQ(PanelText("lblNameText"), "Bob");
    QTest::mouseClick(m_popup.Form().m_btnOk, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return m_popup.isHidden(); }));
    EXPECT_EQ(m_popup.WaitingEvents(), 0);
    EXPECT_EQ(m_popup.OccurTimes(AlarmTypeInfo(DoorSource(0), kCardOpen)), 1);
}

TEST_F(AccessPopupTest, MultiPersonGroupKeepsEachUserOnceAndTheNextEventStartsANewGroup)
{
    Deliver(DoorEvent(kCombiNeedVerify, "aaaa1111"));
    Deliver(DoorEvent(kCombiNeedVerify, "bbbb2222"));
    Deliver(DoorEvent(kCombiNeedVerify, "aaaa1111"));
    Deliver(DoorEvent(kMultiPerson, "aaaa1111"));
    const QString key = DoorSource(0) + "$0";
    const QVector<ACSEventRecord> group = m_popup.GroupMembers(key);
    ASSERT_EQ(group.size(), 2);
    EXPECT_EQ(group[0].strName, "Ann");
    EXPECT_EQ(group[1].strName, "Bob");
    ASSERT_TRUE(WaitUntil([&] { return m_popup.isVisible(); }));
    EXPECT_EQ(m_popup.CurrentRecord().strGroupKey, key);
    EXPECT_EQ(m_popup.CurrentRecord().strName, "Bob"); // the latest person of the group
    EXPECT_EQ(m_popup.WaitingEvents(), 0);             // the group is one record, on show
    EXPECT_TRUE(WaitUntil([&] { return m_popup.LinkedCameras().value(0) == CameraSource(); }));

    Deliver(DoorEvent(kCardOpen, "bbbb2222"));
    EXPECT_EQ(m_popup.WaitingEvents(), 1);
    QTest::mouseClick(m_popup.Form().m_btnOk, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return m_popup.CurrentRecord().strGroupKey == DoorSource(0) + "$1"; }));
    EXPECT_TRUE(m_popup.GroupMembers(key).isEmpty());

    // A group on show is drawn through the person signal, with its last person's index.
    Deliver(DoorEvent(kCombiNeedVerify, "aaaa1111", 1));
    QSignalSpy persons(&m_popup, &EventLinkVideo::SignalRefreshCombiPersonInfo);
    QTest::mouseClick(m_popup.Form().m_btnOk, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return m_popup.CurrentRecord().strGroupKey == DoorSource(1) + "$0"; }));
    ASSERT_FALSE(persons.isEmpty());
    EXPECT_EQ(persons.last().at(0).toInt(), 0);
    EXPECT_EQ(persons.last().at(1).toString(), DoorSource(1) + "$0");
}

TEST_F(AccessPopupTest, RequestInsideAGroupAddsItsPersonOnlyWhenNew)
{
    AddPerson("P-C", "C", "Cid", "cccc3333");
    Deliver(DoorEvent(kCombiNeedVerify, "aaaa1111"));
    Deliver(DoorEvent(kCombiNeedVerify, "bbbb2222"));
    const QString key = DoorSource(0) + "$0";
    Deliver(DoorEvent(kRemoteCheck, "bbbb2222"));
    EXPECT_EQ(m_popup.GroupMembers(key).size(), 2);
    EXPECT_TRUE(WaitUntil([&] { return m_popup.ShowsRequest(); }));

    const QString next = DoorSource(0) + "$1";
    Deliver(DoorEvent(kCombiNeedVerify, "aaaa1111"));
    Deliver(DoorEvent(kRemoteCheck, "cccc3333"));
    const QVector<ACSEventRecord> group = m_popup.GroupMembers(next);
    ASSERT_EQ(group.size(), 2);
    EXPECT_EQ(group[1].strName, "Cid");
    EXPECT_TRUE(group[1].bRemoteCheck);
}

TEST_F(AccessPopupTest, RequestsAtTwoDoorsOneOpenedOneLetGoAndAnOpenQuestionOpensNothing)
{
    QSignalSpy ignored(&m_popup, &EventLinkVideo::SignalRemoteIgnore);
    Deliver(DoorEvent(kRemoteCheck, "aaaa1111", 0));
    Deliver(DoorEvent(kRemoteCheck, "bbbb2222", 1));
    ASSERT_TRUE(WaitUntil([&] { return m_popup.ShowsRequest() && m_popup.IsCountingDown(); }));
    EXPECT_EQ(m_popup.CurrentRecord().nChannel, 0);
    EXPECT_EQ(m_popup.Form().m_btnOk->text(), "Ignore(15s)");
    EXPECT_TRUE(m_popup.Form().m_btnOpen->isVisible());
    {
        MessageBoxAnswerer confirm(VeskGUI::VeskMessageBox::Ok);
        QTest::mouseClick(m_popup.Form().m_btnOpen, Qt::LeftButton);
    }
    ASSERT_TRUE(WaitUntil([&] { return !m_host.Doors().OpenedDoors().empty(); }));
    EXPECT_EQ(m_host.Doors().OpenedDoors(), (std::vector<std::pair<qint64, int>>{{kController, 0}}));
    EXPECT_EQ(ignored.count(), 0);

    // The second door's question stays open while its request runs out.
    ASSERT_TRUE(WaitUntil([&] { return m_popup.CurrentRecord().nChannel == 1 && m_popup.IsCountingDown(); }));
    const QString secondDoor = m_popup.CurrentRecord().strDoorText;
    bool questionWasOpen = false;
    QTimer::singleShot(500, &m_popup, [&] { questionWasOpen = m_popup.OpenQuestion() != nullptr; });
    // The click returns once its question is gone, which the request's end brings about.
    QTest::mouseClick(m_popup.Form().m_btnOpen, Qt::LeftButton);
    EXPECT_TRUE(questionWasOpen);
    ASSERT_EQ(ignored.count(), 1);
    EXPECT_EQ(ignored.at(0).at(0).toString(), secondDoor);
    EXPECT_TRUE(WaitUntil([&] { return m_popup.OpenQuestion() == nullptr && m_popup.isHidden(); }));
    QTest::qWait(300);
    EXPECT_EQ(m_host.Doors().OpenedDoors().size(), 1u);
    EXPECT_EQ(ignored.count(), 1);
}

TEST_F(AccessPopupTest, TheDoorQuestionIsAsSmallAsAskedAndDecliningItChangesNothing)
{
    QSignalSpy ignored(&m_popup, &EventLinkVideo::SignalRemoteIgnore);
    Deliver(DoorEvent(kRemoteCheck, "aaaa1111", 0));
    ASSERT_TRUE(WaitUntil([&] { return m_popup.ShowsRequest() && m_popup.IsCountingDown(); }));
    QSize asked;
    QTimer::singleShot(200, &m_popup, [&] {
        if (VeskGUI::VeskMessageBox* question = m_popup.OpenQuestion()) {
            asked = question->size();
            question->GetButton(VeskGUI::VeskMessageBox::Other)->click();
        }
    });
    QTest::mouseClick(m_popup.Form().m_btnOpen, Qt::LeftButton);
    EXPECT_EQ(asked, QSize(300, 164));
    EXPECT_TRUE(m_host.Doors().OpenedDoors().empty());
    EXPECT_TRUE(m_popup.ShowsRequest());
    EXPECT_TRUE(m_popup.IsCountingDown());
    EXPECT_EQ(ignored.count(), 0);
}

TEST_F(AccessPopupTest, CloseButtonAnswersEverythingAtOnceWithOneIgnorePerRequest)
{
    QSignalSpy ignored(&m_popup, &EventLinkVideo::SignalRemoteIgnore);
    Deliver(DoorEvent(kCardOpen, "aaaa1111", 0));
    Deliver(DoorEvent(kRemoteCheck, "aaaa1111", 0));
    Deliver(DoorEvent(kRemoteCheck, "bbbb2222", 1));
    ASSERT_TRUE(WaitUntil([&] { return m_popup.isVisible() && m_popup.ShowsRequest(); }));
    m_popup.OnCloseBtmClicked();
    EXPECT_TRUE(m_popup.isHidden());
    EXPECT_EQ(ignored.count(), 2);
    EXPECT_EQ(m_popup.WaitingEvents() + m_popup.WaitingRequests(), 0);
    QTest::qWait(300);
    EXPECT_EQ(ignored.count(), 2);
}

TEST_F(AccessPopupTest, RefusedDoorIsReportedAndTheRequestStillAnswered)
{
    host::Device controller = *m_host.Devices().Find(kController);
    controller.online = false;
    m_host.Devices().Add(controller);
    m_host.Devices().Flush();
    NoticeRecorder notices;
    Deliver(DoorEvent(kRemoteCheck, "aaaa1111", 0));
    ASSERT_TRUE(WaitUntil([&] { return m_popup.ShowsRequest(); }));
    {
        MessageBoxAnswerer confirm(VeskGUI::VeskMessageBox::Ok);
        QTest::mouseClick(m_popup.Form().m_btnOpen, Qt::LeftButton);
    }
    ASSERT_TRUE(WaitUntil([&] { return !notices.texts.isEmpty(); }));
    EXPECT_TRUE(notices.texts[0].contains("could not be opened")) << qPrintable(notices.texts[0]);
    EXPECT_TRUE(m_host.Doors().OpenedDoors().empty());
    EXPECT_TRUE(WaitUntil([&] { return m_popup.isHidden(); }));
}

TEST_F(AccessPopupTest, EventsThatLinkNothingOrComeFromOtherDevicesAreOnlyCounted)
{
    Deliver(Alarm(CameraSource(), kCardOpen)); // not an access controller
    EXPECT_EQ(m_popup.OccurTimes(AlarmTypeInfo(CameraSource(), kCardOpen)), 1);
    Arm(DoorSource(0), 110, [](AlarmInfo&) {}); // links nothing
    Deliver(DoorEvent(110, "aaaa1111"));
    Events()->GetEventStatusManager()->DisableLinkVideo(true);
    Deliver(DoorEvent(kCardOpen, "aaaa1111"));
    Events()->GetEventStatusManager()->DisableLinkVideo(false);
    QTest::qWait(200);
    EXPECT_TRUE(m_popup.isHidden());
    EXPECT_EQ(m_popup.WaitingEvents(), 0);
    EXPECT_EQ(m_popup.CurrentRecord().strSource, QString());

    // A deleted device's counts go, those of others stay.
    EXPECT_EQ(m_popup.OccurTimes(AlarmTypeInfo(DoorSource(0), kCardOpen)), 1);
    ULVOLogic::ULVOLogicEvent deleted;
    deleted.type = ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE;
    deleted.deviceId = kController;
    std::thread([&] { m_popup.ResponseEvent(&deleted); }).join();
    EXPECT_TRUE(WaitUntil([&] { return m_popup.OccurTimes(AlarmTypeInfo(DoorSource(0), kCardOpen)) == 0; }));
    EXPECT_EQ(m_popup.OccurTimes(AlarmTypeInfo(CameraSource(), kCardOpen)), 1);
}

TEST_F(AccessPopupTest, EventsArrivingFromSeveralThreadsWhileTheQueueDrainsAreAllKept)
{
    constexpr int kThreads = 4;
    constexpr int kEventsEach = 25;
    std::vector<std::thread> senders;
    for (int thread = 0; thread < kThreads; ++thread) {
        senders.emplace_back([&, thread] {
            for (int n = 0; n < kEventsEach; ++n)
                m_popup.OnACSEventOccur(DoorEvent(kCardOpen, "aaaa1111", (thread + n) % 2));
        });
    }
    // The GUI thread takes the first arrivals in and drains them while the rest still come.
    const auto counted = [&] {
        return m_popup.OccurTimes(AlarmTypeInfo(DoorSource(0), kCardOpen)) +
               m_popup.OccurTimes(AlarmTypeInfo(DoorSource(1), kCardOpen));
    };
    ASSERT_TRUE(WaitUntil([&] { return counted() > 0; }));
    for (std::thread& sender : senders)
        sender.join();
    ASSERT_TRUE(WaitUntil([&] { return counted() == kThreads * kEventsEach; }));

    // Every event is a record, one on show and the others waiting, and the list of the 20 ms timer runs dry.
    QTimer* eventTimer = nullptr;
    for (QTimer* timer : m_popup.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        eventTimer = timer->interval() == 20 ? timer : eventTimer;
    ASSERT_NE(eventTimer, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return m_popup.isVisible() && !eventTimer->isActive(); }));
    EXPECT_EQ(m_popup.CurrentRecord().strName, "Ann");
    EXPECT_EQ(m_popup.WaitingEvents(), kThreads * kEventsEach - 1);
}

TEST_F(AccessPopupTest, RequestWithoutActiveSchemeComesUpWithTheDoorsOwnCamera)
{
    m_popup.SetLinkWindow(false);
    AlarmEvent request = DoorEvent(kRemoteCheck, "aaaa1111", 1);
    request.bSchemeActive = false;
    Deliver(request);
    ASSERT_TRUE(WaitUntil([&] { return m_popup.isVisible() && m_popup.ShowsRequest(); }));
    ASSERT_TRUE(WaitUntil([&] { return m_popup.LinkedCameras().value(0) == DoorSource(1); }));
    EXPECT_EQ(m_popup.CurrentRecord().strName, "Ann");
}

TEST_F(AccessPopupTest, ShowingAgainAndAgainKeepsThePopupOnItsScreen)
{
    const QRect area = m_popup.screen()->availableGeometry();
    for (int i = 0; i < 30; ++i) {
        m_popup.show();
        QTest::qWait(10);
        m_popup.hide();
    }
    m_popup.show();
    EXPECT_TRUE(area.contains(m_popup.geometry()) || m_popup.width() > area.width())
        << m_popup.x() << "," << m_popup.y() << " in " << area.width() << "x" << area.height();
    m_popup.hide();
}

TEST_F(AccessPopupTest, FormKeepsItsFixedSizes)
{
    Ui_EventLinkVideo& form = m_popup.Form();
    m_popup.show();
    QTest::qWait(50);
    EXPECT_EQ(form.wgtRealPlayCtrl->size(), QSize(700, 600));
    EXPECT_EQ(form.wgtEventPersonInfo->width(), 310);
    EXPECT_EQ(form.m_btnOk->size(), QSize(80, 24));
    form.m_btnOk->setText("A very much longer caption in another language");
    QTest::qWait(20);
    EXPECT_EQ(form.m_btnOk->size(), QSize(80, 24));
    EXPECT_FALSE(form.m_btnPrevious->isVisible());
    EXPECT_FALSE(form.m_btnNext->isVisible());
    EXPECT_EQ(m_popup.Form().m_btnOpenVideo->text(), "Open Video");
    m_popup.hide();
}

TEST_F(AccessPopupTest, PopupWithAPersonInBothSkins)
{
    ForEachSkin([&] {
        EventLinkVideo popup;
        popup.InitComponent(Events(), Schemes());
        popup.OnACSEventOccur(DoorEvent(kRemoteCheck, "aaaa1111", 0));
        ASSERT_TRUE(WaitUntil([&] { return popup.ShowsRequest(); }));
        const QImage shot = Snapshot(popup, "access-popup");
        EXPECT_FALSE(shot.isNull());
        popup.UninitComponent();
    });
}

TEST_F(AccessPopupTest, AWaitingRequestCountsDownFromItsArrival)
{
    QSignalSpy ignored(&m_popup, &EventLinkVideo::SignalRemoteIgnore);
    Deliver(DoorEvent(kRemoteCheck, "aaaa1111", 0));
    ASSERT_TRUE(WaitUntil([&] { return m_popup.ShowsRequest() && m_popup.isVisible(); }));
    QTest::qWait(5000);
    Deliver(DoorEvent(kRemoteCheck, "bbbb2222", 1));
    QTest::qWait(5000);
    QTest::mouseClick(m_popup.Form().m_btnOk, Qt::LeftButton);
    // Until the next request is drawn the button offers a fresh countdown and the door.
    EXPECT_EQ(m_popup.Form().m_btnOk->text(), "Ignore(15s)");
    EXPECT_TRUE(m_popup.Form().m_btnOpen->isVisible());
    EXPECT_TRUE(m_popup.IsCountingDown());
    ASSERT_TRUE(WaitUntil([&] { return m_popup.CurrentRecord().nChannel == 1; }));
    EXPECT_EQ(ignored.count(), 1);
    // The second request waited five seconds of its fifteen.
    EXPECT_GE(m_popup.IgnoreSeconds(), 9);
    EXPECT_LE(m_popup.IgnoreSeconds(), 10);
    EXPECT_EQ(m_popup.Form().m_btnOk->text(), QString("Ignore(%1s)").arg(m_popup.IgnoreSeconds()));
}

TEST_F(AccessPopupTest, ARequestThatWaitedOutTheWholeCountdownIsLetGoAtOnce)
{
    QSignalSpy ignored(&m_popup, &EventLinkVideo::SignalRemoteIgnore);
    Deliver(DoorEvent(kRemoteCheck, "aaaa1111", 0));
    Deliver(DoorEvent(kRemoteCheck, "bbbb2222", 1));
    ASSERT_TRUE(WaitUntil([&] { return ignored.count() == 1; }, 20000));
    // The second waited as long as the first ran: its turn ends as it comes.
    EXPECT_TRUE(WaitUntil([&] { return ignored.count() == 2; }, 1000));
    EXPECT_TRUE(WaitUntil([&] { return m_popup.isHidden(); }, 1000));
}
