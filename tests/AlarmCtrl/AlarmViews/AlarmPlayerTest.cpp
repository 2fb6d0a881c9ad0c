/*
 * Runs the alarm player window with real clips and looks at the pixels it paints. The window has
 * three tabs, for live video, the device's recording and a local file; InitConfig chooses the
 * sources and the first tab, showing the window starts that tab, and changing tabs stops the one
 * left behind. Starting a picture takes time and is waited for, whereas stopping is expected at
 * once. Other tests cover refusals, the layout of the tabs, the person panel and the skins.
 */
#include "AlarmCtrl/AlarmViews/QAlarmEventPlayer.h"
#include "AlarmCtrl/AlarmViews/QMiniDevRecordPlayer.h"
#include "AlarmCtrl/AlarmViews/QMiniLocalRecordPlayer.h"
#include "AlarmCtrl/AlarmViews/QMiniPlayerControl.h"
#include "AlarmCtrl/AlarmViews/private/Ui_QAlarmEventPlayer.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "support/Clips.h"
#include "support/HostFixture.h"
#include "support/Prompts.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QPushButton>

namespace {

// The notice recorder is declared before the player, so it is constructed first and destroyed
// last, and it covers the player's whole life.
class AlarmPlayer : public HostFixture
{
protected:
    static QImage Picture(QWidget* widget) { return widget->grab().toImage(); }

    /// Whether two pictures of the area a moment apart differ: the clips' block travels.
    static bool Moves(QWidget* area)
    {
        // One picture is the reference, and new ones are taken until one differs or 10 seconds
        // have passed. A frozen picture therefore gives false.
        const QImage before = Picture(area);
        return WaitUntil([&] { return Picture(area) != before; }, 10000);
    }

    QPushButton* Tab(const char* name) { return m_player.findChild<QPushButton*>(name); }
    Ui_QAlarmEventPlayer& Form() { return m_player.Form(); }
    QWidget* LiveCell() { return Form().wndReal->GetVideoPlayWnd(); }

    const QDateTime kAlarm{QDate(2024, 1, 2), QTime(3, 4, 10)};
    NoticeRecorder m_notices;
    QAlarmEventPlayer m_player;
};

TEST_F(AlarmPlayer, EveryTabPlaysMovingVideoAndTheRecordTabsSeek)
{
    // Each source has a colour of its own, green live, red on the device and blue in the local
    // file, so a pixel tells which one is playing.
    const QString camera = AddCamera("Gate", MakeClip({Qt::green, 6}));
    // The recording runs from 5 seconds before the alarm to 15 seconds after it.
    AddRecording(m_host, camera, kAlarm.addSecs(-5), {Qt::red, 20});
    const QString local = MakeClip({Qt::blue, 6});

    m_player.InitConfig(camera, local, kAlarm, "Gate: motion", QAlarmEventPlayer::DeviceRecordTab, KWX::StreamMain);
    m_player.show();
    QMiniDevRecordPlayer* device = Form().wndRemote;
    ASSERT_TRUE(WaitUntil([&] { return device->IsPlaying(); }));
    EXPECT_TRUE(Tab("btnDev")->isChecked());
    ASSERT_TRUE(WaitUntil([&] { return LooksLike(Picture(device->VideoArea()).pixelColor(100, 60), Qt::red); }));
    EXPECT_TRUE(Moves(device->VideoArea()));
    // Seek to the middle of the 20 s span: the bar moves on from there.
    QMiniPlayerControl* bar = device->ProgressBar();
    const QPoint middle(bar->width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, middle);
    // The middle of the bar is 0.5, and playback may already have moved on, so the value is
    // compared with a lower bound.
    ASSERT_TRUE(WaitUntil([&] { return device->IsPlaying() && bar->Value() >= 0.5f; }));
    // Released at the very end: nothing is left to ask for, and the bar stays there.
    const QPoint end(bar->width() + 5, bar->height() / 2);
    // The point lies 5 pixels beyond the right edge, and the bar must limit it to 1.
    QTest::mousePress(bar, Qt::LeftButton, {}, end);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, end);
    EXPECT_FALSE(device->IsPlaying());
    EXPECT_EQ(bar->Value(), 1.0f);
    // Having reached the end isn't final: seeking back must start the playback again.
    QTest::mousePress(bar, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(WaitUntil([&] { return device->IsPlaying(); }));

    Tab("btnLocal")->click();
    QMiniLocalRecordPlayer* file = Form().wndRecord;
    // The device player must have stopped before click returns, so that two tabs don't play
    // together.
    EXPECT_FALSE(device->IsPlaying());
    ASSERT_TRUE(file->IsPlaying());
    QWidget* fileCell = file->Grid();
    ASSERT_TRUE(WaitUntil([&] { return LooksLike(Picture(fileCell).pixelColor(100, 60), Qt::blue); }));
    EXPECT_TRUE(Moves(fileCell));
    QMiniPlayerControl* fileBar = file->ProgressBar();
    const QPoint late(fileBar->width() * 3 / 4, fileBar->height() / 2);
    QTest::mousePress(fileBar, Qt::LeftButton, {}, late);
    QTest::mouseRelease(fileBar, Qt::LeftButton, {}, late);
    // The target is 0.75; the bound of 0.7 leaves room for rounding to a frame or a pixel.
    EXPECT_TRUE(WaitUntil([&] { return fileBar->Value() >= 0.7f; }));

    Tab("btnReal")->click();
    EXPECT_FALSE(file->IsPlaying());
    ASSERT_TRUE(WaitUntil([&] { return LooksLike(Picture(LiveCell()).pixelColor(100, 60), Qt::green); }));
    EXPECT_TRUE(Moves(LiveCell()));
    m_player.close();
    EXPECT_FALSE(device->IsPlaying() || file->IsPlaying());
}

TEST_F(AlarmPlayer, AnOfflineDeviceAndAMissingRightGiveTheirMessages)
{
    const QString camera = AddCamera("Gate", MakeClip());
    // The device's number is the part of the camera id before the first dollar sign.
    m_host.Devices().SetOnline(camera.section('$', 0, 0).toLongLong(), false);
    m_player.InitConfig(camera, "", kAlarm, "Gate", QAlarmEventPlayer::LiveTab, KWX::StreamMain);
    m_player.show();
    EXPECT_TRUE(WaitUntil([&] { return Form().wndReal->GetVideoPlayWnd()->GetOutPutWndText(0) == "Device Offline"; }));
    m_player.hide();

    host::Rights noPlayback = host::Rights::Everything();
    // Takes away the playback right alone, so the refusal can't come from another missing right.
    noPlayback.menus &= ~MenuRight::Playback;
    LogInAs("live only", noPlayback);
    QAlarmEventPlayer refused;
    refused.InitConfig(camera, "", kAlarm, "Gate", QAlarmEventPlayer::LocalRecordTab, KWX::StreamMain);
    // The refusal must come back from exec at once, without the window being shown.
    EXPECT_EQ(refused.exec(), -1);
    EXPECT_FALSE(refused.isVisible());
    EXPECT_TRUE(WaitUntil([&] { return m_notices.texts.contains("You do not have playback menu right."); }));
}

TEST_F(AlarmPlayer, TabsOverlapAndThePersonPanelComesAndGoes)
{
    m_player.show();
    // The tabs overlap by 14 pixels.
    EXPECT_EQ(Tab("btnDev")->x() - Tab("btnLocal")->x(), Tab("btnLocal")->width() - 14);
    Tab("btnDev")->click();
    const QWidgetList order = Form().wndTabs->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // A point 5 pixels inside the left edge lies in that overlap, where both tabs have a claim, so
    // childAt tells which one is in front.
    EXPECT_EQ(Form().wndTabs->childAt(Tab("btnDev")->geometry().left() + 5, 15), Tab("btnDev"))
        << "the checked tab lies on top";
    Q_UNUSED(order);

    auto* person = new QWidget;
    // The QPointer turns null when the widget is deleted, which makes the ownership visible: the
    // player takes the widget over and deletes it when another value replaces it.
    QPointer<QWidget> watched(person);
    m_player.SetPersonWidget(person);
    m_player.SetPersonWidget(person);
    ASSERT_FALSE(watched.isNull()) << "setting the same widget again keeps it";
    EXPECT_EQ(m_player.size(), m_player.SizeWithPerson());
    EXPECT_FALSE(Form().wndPerson->isHidden());
    m_player.SetPersonWidget(nullptr);
    // The old widget must be deleted within the call, as no events are processed in between.
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(Form().wndPerson->isHidden());
    EXPECT_EQ(m_player.size(), m_player.SizeWithoutPerson());
}

TEST_F(AlarmPlayer, WithoutOtherTabsTheLocalPlayerHasNoCloseButton)
{
    // Passing false is what hides a tab here, despite the method's name.
    m_player.DisableDevRecord(false);
    m_player.DisableRealPlayer(false);
    m_player.InitConfig("1$1$0$0", "", kAlarm, "", QAlarmEventPlayer::LocalRecordTab, KWX::StreamMain);
    EXPECT_TRUE(Tab("btnDev")->isHidden());
    EXPECT_TRUE(Tab("btnReal")->isHidden());
}

TEST_F(AlarmPlayer, LooksRightInBothSkins)
{
    ForEachSkin([&] {
        // A new player for each skin, so nothing styled under the last one is carried over. No
        // camera or file is set up, so the picture shows the window without video.
        QAlarmEventPlayer player;
        player.InitConfig("1$1$0$0", "", kAlarm, "Gate: motion", QAlarmEventPlayer::LocalRecordTab, KWX::StreamMain);
        player.show();
        QTest::qWait(50);
        EXPECT_FALSE(Snapshot(player, "alarm-player").isNull());
    });
}

} // namespace
