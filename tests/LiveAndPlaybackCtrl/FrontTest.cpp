/*
 * Drives the live and playback front with the stream, render, playback and query modules of the
 * simulated host. The fixture connects these modules before any video is opened. Tests open cells
 * with OpenPlaying, imitate the user by emitting the grid's signals, and read the outcome from
 * Record, signal spies or the operation log.
 */
#include "KWX/RealStream.h"
#include "LiveAndPlaybackCtrl/QLiveAndPlaybackCtrl.h"
#include "RealPlayCtrl/Engine/MonitorPlayback.h"
#include "RealPlayCtrl/ThumbnailGrid/QVideoPlayDlgEx.h"
#include "System/qsystem.h"
#include "Widgets/PixmapButtonEx.h"
#include "host/media/RenderComponent.h"
#include "host/media/StreamComponent.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

#include <QSignalSpy>

#include <cstring>

namespace {

/// The live and playback front on the host's media components.
class Front : public HostFixture
{
protected:
    Front()
    {
        m_front.resize(900, 600);
        m_front.show();
        m_front.SetJorvSdk(m_host.Modules().pJorvSdk);
        m_front.SetStreamModule(&m_host.Media().Streams());
        m_front.SetRenderModule(&m_host.Media().Render());
        m_front.SetPlaybackModule(m_host.Modules().pPlaybackModule);
        m_front.SetQueryModule(m_host.Modules().pQueryModule);
    }

    // The setting lives in a singleton that outlasts the test, and the swap test changes it, so it
    // is put back here.
    ~Front() override { QSystem::GetInstance()->m_SystemSetting.m_iDefaultStreamType = 0; }

    void OpenPlaying(int cell, const QString& camera, int streamType)
    {
        // A failed ASSERT ends this helper but not the test that called it, which goes on with a
        // cell that may not be playing.
        ASSERT_EQ(
            m_front.OpenVideo(0, camera.toUtf8().constData(), streamType, cell, false, false, false, -1, -1, false), 0);
        ASSERT_TRUE(WaitUntil([&] { return Record(cell).nPlayState == PlayState::Playing; }));
    }

    // Fetches the state anew on each call, so it can be polled inside WaitUntil.
    Play_Wnd_Info Record(int cell)
    {
        Play_Wnd_Info record;
        m_front.GetWndInfoByIndex(cell, &record);
        return record;
    }

    // Identifies the buttons by tool tip. The order is that of the child widgets, so callers sort
    // before comparing.
    QStringList ShownButtons() const
    {
        QStringList names;
        for (auto* button : m_front.GetVideoPlayDlg()->findChildren<PixmapButtonEx*>())
            if (button->isVisible())
                names << button->toolTip();
        return names;
    }

    // Counts all records with exactly this name since logging began; a test compares with a count
    // taken earlier.
    int Logged(const char* operation)
    {
        const auto records = m_host.Operations().Records();
        return int(std::count_if(records.begin(), records.end(), [operation](const KWX::ClientLogInfo& record) {
            return std::strcmp(record.operationName, operation) == 0;
        }));
    }

    QLiveAndPlaybackCtrl m_front;
};

} // namespace

TEST_F(Front, DraggingASmallCellOntoTheLargeOneOfSixSwapsTheirStreams)
{
    m_front.SplitVideoClient(6);
    const QString large = AddCamera("Gate", "pattern:");
    const QString small = AddCamera("Yard", "pattern:");
    OpenPlaying(0, large, KWX::StreamMain);
    OpenPlaying(3, small, KWX::StreamAssist);
    QSignalSpy swapped(&m_front, &QLiveAndPlaybackCtrl::sgnSwapOpenVideo);
    QSignalSpy exchanged(&m_front, &QLiveAndPlaybackCtrl::sgnExchangeWnd);

    emit m_front.GetVideoPlayDlg()->sgnExchangeVideoWindow(3, 0);
    ASSERT_TRUE(WaitUntil([&] { return exchanged.count() == 1; }));
    EXPECT_EQ(swapped.count(), 1);
    EXPECT_EQ(exchanged[0][0].toInt(), 3);
    EXPECT_EQ(Record(0).strCameraID, small.toStdString());
    // The cameras have changed places but the stream type belongs to the cell: the large one keeps
    // the main stream and the small one the assist stream.
    EXPECT_EQ(Record(0).nStreamType, KWX::StreamMain);
    EXPECT_EQ(Record(3).strCameraID, large.toStdString());
    EXPECT_EQ(Record(3).nStreamType, KWX::StreamAssist);
    EXPECT_TRUE(WaitUntil([&] { return Record(0).nPlayState == PlayState::Playing; }));

    // With a fixed stream type the cells change places and keep their streams, and only the swap is told.
    QSystem::GetInstance()->m_SystemSetting.m_iDefaultStreamType = 1;
    emit m_front.GetVideoPlayDlg()->sgnExchangeVideoWindow(3, 0);
    ASSERT_TRUE(WaitUntil([&] { return swapped.count() == 2; }));
    EXPECT_EQ(exchanged.count(), 1);
    // After the first swap cell 3 held the gate camera on the assist stream. That stream now moves
    // to cell 0 with its camera instead of being exchanged for a main one.
    EXPECT_EQ(Record(0).nStreamType, KWX::StreamAssist);
}

TEST_F(Front, ALiveCellGetsTheLiveSetAndACellInPlaybackModeIsLeftAlone)
{
    m_front.SplitVideoClient(4);
    OpenPlaying(0, AddCamera("Gate", "pattern:"), KWX::StreamMain);
    OpenPlaying(1, AddCamera("Yard", "pattern:"), KWX::StreamMain);
    QVideoPlayDlg* grid = m_front.GetVideoPlayDlg();

    emit grid->sgnEnterEvent(0);
    ASSERT_TRUE(WaitUntil([&] { return grid->IsToolBarShow(); }));
    QStringList shown = ShownButtons();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Audio", "Capture", "CloseVideo", "Local Record", "PtzSoundTalk", "Zoom In"}));
    int types[7] = {};
    int count = 0;
    m_front.LoadBtnConfig(types, &count);
    EXPECT_EQ(count, 6);

    QSize picture;
    // Returns the part of the picture that is shown and also refreshes the captured picture size,
    // which the last check relies on.
    const auto region = [&] {
        QRect shownPart;
        m_front.GetZoomInfo(1, shownPart, picture, 1);
        return shownPart;
    };
    m_front.SetSelectWndByIndex(1);
    QWidget* surface = QWidget::find(grid->GetPlayCtrlHWNDByID(1));
    ASSERT_NE(surface, nullptr);
    // The wheel signal carries a cell and a step of 120, one notch, but no position, so the cursor
    // is placed over the cell first.
    QCursor::setPos(surface->mapToGlobal(surface->rect().center()));
    const QRect unzoomed = region();
    m_front.SetWndMonitorMode(1, QVideoWindow::Monitor_Playback);
    emit grid->sgnOnMouseWheel(1, 120);
    EXPECT_EQ(region(), unzoomed) << "a playback cell is not zoomed by the front";
    m_front.SetWndMonitorMode(1, QVideoWindow::Monitor_Live);
    emit grid->sgnOnMouseWheel(1, 120);
    EXPECT_TRUE(region().isValid());
    EXPECT_LT(region().width(), picture.width());
}

TEST_F(Front, InstantReplayOfABusyChannelIsRefused)
{
    const QString gate = AddCamera("Gate", "pattern:");
    OpenPlaying(0, gate, KWX::StreamMain);
    // The log serves as evidence of a start: the count must stay the same while the channel is
    // exporting and rise by one once it is idle.
    const int logged = Logged("Start Play");
    Ambrel::MonitorPlayback::GetInstance()->SetPlaybackCameraStatus(gate.toStdString(),
                                                                    Ambrel::MonitorPlayback::ExportingDownload);
    m_front.OpenInstantReplay(0, true);
    EXPECT_EQ(Logged("Start Play"), logged);
    Ambrel::MonitorPlayback::GetInstance()->SetPlaybackCameraStatus(gate.toStdString(), Ambrel::MonitorPlayback::Idle);
    m_front.OpenInstantReplay(0, true);
    EXPECT_EQ(Logged("Start Play"), logged + 1);
}

TEST_F(Front, OpeningNeedsTheRightOnTheIdThatIsOpened)
{
    const QString vault = AddCamera("Vault", "pattern:");
    // The user has every menu right but a channel right of 0 for this camera, so a refusal can
    // only come from the channel.
    LogInAs("guard", {MenuRight::All, {{vault.toStdString(), 0}}, ChannelRight::All});
    m_front.SplitVideoClient(4);
    m_front.SetSelectWndByIndex(0);
    QSignalSpy replay(&m_front, &QLiveAndPlaybackCtrl::sgnReplayVideo);
    // Cell -1 stands for the selected cell, here 0, which is where the message is expected.
    EXPECT_EQ(m_front.OpenVideo(0, vault.toUtf8().constData(), 1, -1, true, false, false, -1, -1, false),
              PlayError::Unavailable);
    EXPECT_EQ(m_front.GetVideoPlayDlg()->GetOutPutWndText(0), "Video open failed! No power to operate!");
    int selected = -1;
    m_front.GetVideoPlayDlg()->GetPlayCtrlIdxSelect(selected);
    EXPECT_EQ(selected, 1) << "the selection still moves on";
    // The second way of opening a video must refuse as well and leave its cell idle.
    EXPECT_EQ(m_front.OpenVTVideo(0, vault.toUtf8().constData(), 1, 2), PlayError::Unavailable);
    EXPECT_EQ(Record(2).nPlayState, PlayState::Idle);

    m_front.AddOpenVideoInfo(2, "7$1$0$1", 2);
    ASSERT_EQ(replay.count(), 1);
    // The id has to reach the replay signal exactly as it was given, with its last field intact.
    EXPECT_EQ(replay[0][1].toString(), "7$1$0$1");
}
