/*
 * Raises linkage alarms and checks what the alarm popup then shows, plays, switches and stores. A
 * test first saves the links of the alarm source, then fires a motion alarm through the fixture,
 * and reads the outcome from the popup's child widgets, which it finds by object name. The popup
 * comes from the alarm manager, so widget state, device state and the alarm log all meet in one
 * run. Much of the work happens on later turns of the event loop, so those checks poll with a time
 * limit, while the effects of a click are mostly read straight after it.
 */
#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/AlarmLinkVideo.h"
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"
#include "LinkageFixture.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/EmapCellView.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "System/qsystem.h"
#include "VeskGUI/VeskSwitchButton.h"
#include "VeskGUI/VeskWidgets.h"
#include "support/Skins.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace {

class AlarmVideoPopup : public LinkageFixture
{
protected:
    AlarmVideoPopup()
    {
        // The pointer is borrowed from the manager. A test that detaches the manager and
        // initialises it again has to fetch the popup anew before using any helper below.
        m_popup = Manager().GetLinkVideo();
        m_popup->SetLinkWindow(true);
    }

    template <typename T>
    T* Child(const char* name) const
    {
        // The search goes by type and object name together, so renaming a widget or changing its
        // class in the popup fails here, with the name in the message.
        T* child = m_popup->findChild<T*>(name);
        EXPECT_TRUE(child) << name;
        return child;
    }

    QString Label(const char* name) const { return Child<QLabel>(name)->text(); }
    QTableWidget* Links() const { return Child<QTableWidget>("tableLinkVideo"); }
    VeskGUI::VeskSwitchButton* Switch(int row) const
    {
        // The switch sits inside the widget placed in column 2, not directly in the cell, hence
        // the second search. The row must already exist.
        return Links()->cellWidget(row, 2)->findChild<VeskGUI::VeskSwitchButton*>();
    }
    /// The camera that a cell of the popup's grid plays; empty for none.
    QString Playing(int cell) const
    {
        Play_Wnd_Info record;
        // A cell counts as empty both when the grid gives no record for it and when the record is
        // idle, so a camera ID still standing in an idle record is not taken for a running video.
        if (Child<QRealPlayCtrl>("wndPlayVideo")->GetWndInfo(cell, &record) != 0 ||
            record.nPlayState == PlayState::Idle)
            return {};
        return QString::fromStdString(record.strCameraID);
    }

    /// The yard camera in window 0 for `seconds` with preset 2, the gate camera listed in window 1, and the siren.
    void LinkYardAndGate(int seconds = 20)
    {
        AlarmVideoLinkInfo video;
        // Two by two gives four cells, of which only the first two are linked. That lets the tests
        // tell the size of the layout from the number of rows in the list.
        video.tSplitInfo = Grid(2, 2);
        video.mapWndVideo[0] = Window(Camera(kYard), seconds, 1, 2);
        video.mapWndVideo[1] = Window(Camera(kGate));
        // The link stays in the list with its switch off, and nothing plays until someone opens
        // it.
        video.mapWndVideo[1].bOpenVideo = false;
        SetLinks(video, {Out(Output(kGate, 0), 20, false)});
    }

    /// Fires an alarm and waits for the popup to take it (at most one in three seconds).
    int ShowAlarm()
    {
        const int id = FireMotion();
        // Both conditions are needed, because the window can be visible before its list is filled.
        // An alarm without video links never gets a row, so a test for one has to call FireMotion
        // itself.
        EXPECT_TRUE(WaitUntil([&] { return m_popup->isVisible() && Links()->rowCount() > 0; }));
        return id;
    }

    AlarmLinkVideo* m_popup = nullptr;
};

TEST_F(AlarmVideoPopup, AnAlarmBringsUpItsLayoutLabelsCamerasAndOutputs)
{
    LinkYardAndGate();
    ShowAlarm();
    EXPECT_EQ(Label("lblName"), "Gate camera");
    EXPECT_EQ(Label("lblTimes"), "1");
    EXPECT_EQ(Label("lblTime"), "2024-05-01 08:30:15");
    EXPECT_FALSE(Label("lblType").isEmpty());
    ASSERT_EQ(Links()->rowCount(), 2);
    // Column 0 counts windows from 1: window 0 reads "1" and window 1 reads "2".
    EXPECT_EQ(Links()->item(0, 0)->text(), "1");
    EXPECT_EQ(Links()->item(0, 1)->text(), "Yard camera: Yard camera");
    EXPECT_EQ(Links()->item(1, 0)->text(), "2");
    EXPECT_TRUE(Switch(0)->isToggled());
    EXPECT_FALSE(Switch(1)->isToggled());
    // The grid reports its number of cells, 2 x 2 = 4, and not the two that have a link.
    EXPECT_EQ(Child<QRealPlayCtrl>("wndPlayVideo")->GetSmartWndSplitNum(), 4);
    EXPECT_EQ(Playing(0), Camera(kYard));
    EXPECT_TRUE(Playing(1).isEmpty());
    // Preset 2 is the last argument given to Window for the yard camera, so the camera must have
    // been moved as well as opened.
    EXPECT_EQ(m_host.Ptz().CurrentPreset(Camera(kYard).toStdString()), 2);
    // The output table is filled on its own schedule, so it is polled rather than read along with
    // the video list.
    EXPECT_TRUE(WaitUntil([&] { return Child<QTableWidget>("tableAlarmOut")->rowCount() == 1; }));

    // The listed window opens by hand for its time; the running one closes by hand.
    QTest::mouseClick(Switch(1), Qt::LeftButton);
    // No waiting here: the click is delivered before mouseClick returns, and the cell has to
    // follow within it.
    EXPECT_EQ(Playing(1), Camera(kGate));
    QTest::mouseClick(Switch(0), Qt::LeftButton);
    EXPECT_TRUE(Playing(0).isEmpty());
}

TEST_F(AlarmVideoPopup, ALinkedCameraEndsOnTimeAndAnOfflineDeviceDisablesItsRow)
{
    LinkYardAndGate(1);
    ShowAlarm();
    ASSERT_EQ(Playing(0), Camera(kYard));
    // With a link time of one second the cell must go idle by itself, and the switch in its row
    // must go back with it. Checking only the cell would miss a list that still claims to play.
    EXPECT_TRUE(WaitUntil([&] { return Playing(0).isEmpty() && !Switch(0)->isToggled(); }));

    // The gate's row was never opened, so this shows that a row follows its device even when
    // nothing plays in it. Column 1 then carries the state in place of the camera's name.
    m_host.Devices().SetOnline(kGate, false);
    EXPECT_TRUE(WaitUntil([&] { return !Switch(1)->isEnabled(); }));
    EXPECT_EQ(Links()->item(1, 1)->text(), "Device Offline");
}

TEST_F(AlarmVideoPopup, AnAccessControllersAlarmIsNeitherCountedNorShown)
{
    host::Device controller{"Door controller"};
    controller.id = 12;
    controller.type = DeviceType::AccessController;
    controller.port = 8012;
    controller.AddChannels(UnitType::Door, 2, "Door");
    m_host.Devices().Add(controller);
    m_host.Devices().Flush();
    const QString source = "12$6$0$1";
    // A playable camera is linked to the controller's source, so the popup cannot stay hidden
    // merely for want of something to show.
    AlarmVideoLinkInfo video;
    video.tSplitInfo = Grid(1, 1);
    video.mapWndVideo[0] = Window(Camera(kYard));
    SetLinks(video, {}, {}, source, kMotion);
    // The device is read from the front of the SDK's text, whatever follows it.
    int id = 100;
    for (const char* text : {"12$6$0$1", "12$6$0$", "12"}) {
        SCOPED_TRACE(text);
        AlarmEvent alarm;
        alarm.typeInfo = AlarmTypeInfo(source, kMotion);
        alarm.strSdkChannelID = text;
        alarm.nAlarmStat = AlarmState::Occurring;
        // The IDs run 101, 102, 103, so each text arrives as an alarm of its own.
        alarm.nUniqueID = ++id;
        // The alarm goes straight to the popup and not through the manager, so it is the popup's
        // own check that is tested.
        m_popup->OnDealWithEventOccur(alarm);
    }
    // The popup takes at most one alarm in three seconds; waiting half a second longer gives a
    // delayed one the time to appear.
    QTest::qWait(3500);
    EXPECT_FALSE(m_popup->isVisible());
    EXPECT_EQ(Links()->rowCount(), 0);
}

TEST_F(AlarmVideoPopup, TheConfirmedRemarkReachesTheLogUnderTheUserLoggedInThen)
{
    LinkYardAndGate();
    const int id = ShowAlarm();
    host::Rights rights = host::Rights::Everything();
    // The user changes after the alarm was raised and before it is confirmed. The log must name
    // the one who confirms, not the one logged in when the alarm came.
    LogInAs("night guard", rights);
    auto* remark = Child<VeskGUI::VeskLineEdit>("edtConfirm");
    auto* confirm = Child<VeskGUI::VeskPushButton>("btnConfirm");
    ASSERT_TRUE(confirm->isEnabled());
    QTest::keyClicks(remark, "Gate: checked*");
    // The field drops the colon and the asterisk while typing, so "Gate: checked*" is left as
    // "Gate checked".
    EXPECT_EQ(remark->text(), "Gate checked");
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_TRUE(confirm->isChecked());
    EXPECT_FALSE(confirm->isEnabled());
    // The three columns are joined into one text, so a single selected value shows the state, the
    // user and the remark of the same row.
    const QString row = QString("SELECT HANDLE_STAT || '|' || HANDLE_USER || '|' || HANDLE_MESSAGE FROM "
                                "adm_log_alarm WHERE UNIQUE_ID = %1")
                            .arg(id);
    // The row is polled until its state is 2, since the click does not promise that the log is
    // already written. The stored message is the remark followed by the handling time.
    ASSERT_TRUE(WaitUntil([&] { return Select(row).value(0).startsWith("2|"); }));
    const QStringList fields = Select(row).value(0).split('|');
    EXPECT_EQ(fields.value(1), "night guard");
    EXPECT_TRUE(fields.value(2).startsWith("Gate checked Handling Time:")) << qPrintable(fields.value(2));
}

TEST_F(AlarmVideoPopup, AConfirmationThatIsNotStoredDoesNotLookDone)
{
    // A log that cannot be opened stores nothing.
    Manager().DetachComponent();
    const QString log = QGetDatabaseDirPath() + "adm_log_alarm.db";
    QFile::remove(log);
    // A folder now stands where the database file belongs, so the log cannot be opened. Were the
    // old file still there, mkpath would fail and stop the test.
    ASSERT_TRUE(QDir().mkpath(log));
    // Initialising still succeeds without a usable log; the failure shows only when something is
    // to be stored.
    ASSERT_EQ(Manager().Init(&m_host.Sdk()), 0);
    m_popup = Manager().GetLinkVideo();
    m_popup->SetLinkWindow(true);
    LinkYardAndGate();
    ShowAlarm();
    auto* confirm = Child<VeskGUI::VeskPushButton>("btnConfirm");
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The button must come back unchecked and enabled, so that the operator sees the alarm as open
    // and can try again.
    EXPECT_FALSE(confirm->isChecked());
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_TRUE(Child<VeskGUI::VeskLineEdit>("edtConfirm")->isEnabled());
}

TEST_F(AlarmVideoPopup, AnOutputsOnlyAlarmShowsThePopupButLeavesNothingToConfirm)
{
    SetLinks({}, {Out(Output(kGate, 0), 20, false)});
    // ShowAlarm would wait for a video row that never comes, so the alarm is fired directly.
    FireMotion();
    ASSERT_TRUE(WaitUntil([&] { return m_popup->isVisible(); }));
    EXPECT_TRUE(WaitUntil([&] { return Child<QTableWidget>("tableAlarmOut")->rowCount() == 1; }));
    EXPECT_EQ(Links()->rowCount(), 0);
    EXPECT_FALSE(Child<VeskGUI::VeskPushButton>("btnConfirm")->isEnabled());
    EXPECT_FALSE(Child<VeskGUI::VeskLineEdit>("edtConfirm")->isEnabled());
}

TEST_F(AlarmVideoPopup, HidingClosesEveryCellAndOutputAndClearsStopRefresh)
{
    AlarmVideoLinkInfo video;
    video.tSplitInfo = Grid(1, 1);
    video.mapWndVideo[0] = Window(Camera(kYard));
    SetLinks(video, {Out(Output(kGate, 0), 20)});
    ShowAlarm();
    // The output must be seen on first; otherwise the check for "off" after closing would pass
    // without anything having been closed.
    ASSERT_TRUE(WaitUntil([&] { return m_host.Devices().IsAlarmOutOn(kGate, 0); }));
    ASSERT_EQ(Playing(0), Camera(kYard));
    auto* stopRefresh = Child<VeskGUI::VeskCheckBox>("chkStopRefresh");
    QTest::mouseClick(stopRefresh, Qt::LeftButton);
    ASSERT_TRUE(Manager().GetEventStatusManager()->IsVideoRefreshStoped());

    QTest::mouseClick(Child<QPushButton>("btnClose"), Qt::LeftButton);
    EXPECT_FALSE(m_popup->isVisible());
    EXPECT_TRUE(Playing(0).isEmpty());
    // The flag is kept by the status manager and not by the window, so hiding the window has to
    // reset it explicitly.
    EXPECT_FALSE(Manager().GetEventStatusManager()->IsVideoRefreshStoped());
    // The popup's own output linkage closes what it opened; the manager's closes its own record later.
    EXPECT_TRUE(WaitUntil([&] { return !m_host.Devices().IsAlarmOutOn(kGate, 0); }, 1000));
    // The hidden popup's output table is watched no more.
    const QList<QTimer*> timers = Child<QTableWidget>("tableAlarmOut")->findChildren<QTimer*>();
    // Over an empty list none_of is true, so the timers must be shown to exist before their rest
    // means anything.
    EXPECT_FALSE(timers.isEmpty());
    EXPECT_TRUE(
        WaitUntil([&] { return std::none_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); }); }));
}

TEST_F(AlarmVideoPopup, TheSuppressionFlagHidesThePopupWhileItsCellsPlayOn)
{
    LinkYardAndGate();
    ShowAlarm();
    // Only a field is set and no call is made, so the popup has to look at the flag by itself. It
    // is shared by the whole process, and the test sets it back below.
    QSystem::GetInstance()->m_bDisableAlarmVideoPopup = true;
    EXPECT_TRUE(WaitUntil([&] { return !m_popup->isVisible(); }));
    EXPECT_EQ(Playing(0), Camera(kYard));
    QSystem::GetInstance()->m_bDisableAlarmVideoPopup = false;
    // The window returns without a new alarm. The yard link lasts 20 seconds, so its cell is still
    // due to play.
    EXPECT_TRUE(WaitUntil([&] { return m_popup->isVisible(); }));
    EXPECT_EQ(Playing(0), Camera(kYard));
}

/// A map as the map layer shows one in a cell: it takes the alarms of its points.
struct AlarmMap : Ambrel::EmapCellView, IAlarmEventListener
{
    using EmapCellView::EmapCellView;
    void loadMap(qint64 mapId) override { shown = mapId; }
    void loadMap(const QString& mapId) override { shown = mapId.toLongLong(); }
    qint64 getParentMap() const override { return kNoMap; }
    void onGotoMap(qint64) override {}
    void WindowMinimumorRestore(bool) override {}
    bool tvWallOpened() const override { return false; }
    void OnTVWallForMapShow(bool) override {}
    int OnEventOccur(const AlarmEvent& event) override
    {
        alarms.append(event.nUniqueID);
        return 0;
    }
    int OnEventDisappear(const AlarmEvent&) override { return 0; }

    qint64 shown = kNoMap;
    QList<int> alarms;
    // The popup creates the map through the factory, so the test gets hold of it here. QPointer
    // turns null when the map is deleted, which keeps the test from reading a dead widget.
    static inline QPointer<AlarmMap> last;
};

TEST_F(AlarmVideoPopup, AMapWindowShowsTheMapWithTheAlarmOnIt)
{
    m_host.Devices().AddEmap({77, "Ground floor"});
    Ambrel::EmapCellView::SetFactory([](QWidget* parent) { return AlarmMap::last = new AlarmMap(parent); });
    AlarmVideoLinkInfo video;
    video.tSplitInfo = Grid(1, 2);
    // The map's ID, 77, stands at the front of the channel text, and -2 takes the place of the 1
    // that the yard camera's window has in LinkYardAndGate.
    video.mapWndVideo[0] = Window("77$0$0$0", 20, -2);
    video.mapWndVideo[1] = Window(Camera(kYard));
    SetLinks(video, {});
    const int id = ShowAlarm();
    // The factory is set for the whole process, so it is cleared as soon as the map exists and
    // before an assertion can end the test.
    Ambrel::EmapCellView::SetFactory({});
    ASSERT_TRUE(AlarmMap::last);
    EXPECT_EQ(AlarmMap::last->shown, 77);
    // The map is created because of this alarm and must still receive it, exactly once.
    EXPECT_EQ(AlarmMap::last->alarms, QList<int>{id});
    EXPECT_EQ(Links()->item(0, 1)->text(), "Ground floor");
    EXPECT_EQ(Playing(1), Camera(kYard));
}

TEST_F(AlarmVideoPopup, TheCellsCloseButtonEndsItsLinkAtOnce)
{
    LinkYardAndGate();
    ShowAlarm();
    ASSERT_EQ(Playing(0), Camera(kYard));
    auto* grid = Child<QRealPlayCtrl>("wndPlayVideo");
    // GetVideoPlayWnd takes no index, so cell 0 is selected first.
    grid->SetSelectWndByIndex(0);
    grid->GetVideoPlayWnd()->SetBtnResponse(CellButton::CloseVideo);
    EXPECT_TRUE(Playing(0).isEmpty());
    EXPECT_FALSE(Switch(0)->isToggled());
    // Closing ends the playback but keeps the link listed.
    EXPECT_EQ(Links()->rowCount(), 2);
}

TEST_F(AlarmVideoPopup, EscapeLeavesFullScreenAndDoesNothingElse)
{
    LinkYardAndGate();
    ShowAlarm();
    // A plain QDialog closes on Escape; in a normal window this one must stay. The second Escape,
    // pressed in full screen, may only leave that mode and release the button.
    QTest::keyClick(m_popup, Qt::Key_Escape);
    EXPECT_TRUE(m_popup->isVisible());
    auto* fullScreen = Child<QPushButton>("btnFullScreen");
    QTest::mouseClick(fullScreen, Qt::LeftButton);
    EXPECT_TRUE(m_popup->isFullScreen());
    QTest::keyClick(m_popup, Qt::Key_Escape);
    EXPECT_FALSE(m_popup->isFullScreen());
    EXPECT_FALSE(fullScreen->isChecked());
    EXPECT_TRUE(m_popup->isVisible());
}

TEST_F(AlarmVideoPopup, LooksRightInBothSkins)
{
    LinkYardAndGate();
    // The manager's popup gives up its role, so that the popup built for each skin is the one to
    // show the alarm.
    m_popup->SetLinkWindow(false);
    ForEachSkin([&] {
        AlarmLinkVideo popup;
        popup.InitComponent(AlarmEventManager::Instance(), AlarmSchemeManager::Instance());
        popup.SetLinkWindow(true);
        auto* links = popup.findChild<QTableWidget*>("tableLinkVideo");
        FireMotion();
        ASSERT_TRUE(WaitUntil([&] { return popup.isVisible() && links->rowCount() > 0; }));
        // Rows appear before the first picture is drawn, so the video gets half a second before
        // the snapshot.
        QTest::qWait(500);
        const QImage shot = Snapshot(popup, "AlarmLinkVideo");
        // The yard camera's green video fills its cell.
        EXPECT_TRUE(LooksLike(shot.pixelColor(shot.width() / 4, 200), Qt::darkGreen));
    });
}

} // namespace
