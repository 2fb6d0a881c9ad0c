/*
 * Runs QRecordPlayer against the test host's media modules, from playback, pause, seek and speed
 * to downloads and the record query. A test usually adds a camera, gives it a generated recording
 * in one colour, starts playback and then waits for that colour, for a play time or for a signal,
 * since these arrive some time after the call. Downloads pass through modal dialogs, which timers
 * answer while the player's call is still blocked. Where the component itself has to misbehave, a
 * wrapper takes its place in the module table before a new player is made.
 */
#include "Common/InterfaceSetManager.h"
#include "Common/ModuleManager.h"
#include "JorvSdk/IJORVSDKRecord.h"
#include "JorvSdk/MediaFunction.h"
#include "KWX/Playback.h"
#include "Playback/QDownloadSetting.h"
#include "Playback/QPlaybackPlayerControl.h"
#include "Playback/QRecordPlayer.h"
#include "System/qsystem.h"
#include "VeskGUI/VeskMessageBox.h"
#include "host/media/Context.h"
#include "host/media/Port.h"
#include "host/media/RecordQueryModule.h"
#include "rtsp/RtspServer.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Prompts.h"
#include "support/Wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <thread>

namespace {

using Ambrel::QDownloadSetting;
using Ambrel::QPlaybackPlayerControl;
using Ambrel::QRecordPlayer;

/// Confirms every download dialog that opens, with the folder given.
class DownloadDialogAnswerer : public QObject
{
public:
    // Has to exist before the dialog opens. A modal dialog blocks its caller but keeps the event
    // loop running, so this timer still fires and can press the buttons.
    explicit DownloadDialogAnswerer(QString folder)
        : m_folder(std::move(folder))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // With no modal widget, or one of another kind, the cast gives null and the tick does
            // nothing. Message boxes are thus left to whoever answers those.
            if (auto* dialog = qobject_cast<QDownloadSetting*>(QApplication::activeModalWidget())) {
                dialog->findChild<QLineEdit*>("lineEditPath")->setText(m_folder);
                dialog->findChild<QPushButton*>("btnOK")->click();
            }
        });
        m_timer.start(10);
    }

private:
    QString m_folder;
    QTimer m_timer;
};

class RecordPlayer : public HostFixture
{
protected:
    // The record path is set first, so the player and the dialogs it opens find a folder inside
    // the test's own directory.
    RecordPlayer()
    {
        QSystem::GetInstance()->m_SystemSetting.m_strRecordPath = TempPath("Record");
        m_player = Make();
    }

    // SetLogical comes before Init. Of the player's 250 pixels the bar takes 10, which leaves a
    // video screen of 320x240, the size many checks count on. A test that replaces the playback
    // component does so before calling this.
    std::unique_ptr<QRecordPlayer> Make(Ambrel::CInterfaceSetManager* registry = nullptr)
    {
        auto player = std::make_unique<QRecordPlayer>();
        player->resize(320, 250);
        player->show();
        player->SetLogical(registry);
        player->Init();
        return player;
    }

    QWidget* Video(QRecordPlayer& player) { return player.findChild<QWidget*>("videoArea"); }
    QPlaybackPlayerControl* Bar(QRecordPlayer& player) { return player.findChild<QPlaybackPlayerControl*>(); }

    // Polls one pixel in the upper half of the picture until it has roughly the colour asked for.
    // The comparison is loose because video coding shifts colours a little.
    bool Shows(QRecordPlayer& player, const QColor& colour)
    {
        return WaitUntil([&] { return LooksLike(Video(player)->grab().toImage().pixelColor(160, 60), colour); });
    }

    /// What the playback component delivers for the range, read directly.
    QByteArray SourceBytes(const QString& cameraId, quint64 start, quint64 end)
    {
        // The callback may run on another thread, so the end flag is atomic. It is set after the
        // last append, and the bytes are read once it has been seen.
        struct Sink
        {
            QByteArray bytes;
            std::atomic<bool> done{false};
        } sink;
        const auto collect = [](unsigned int, JorvSdk::jorvsdk_media_func_e, const char*, int, char* data, int length,
                                void* user) {
            auto* target = static_cast<Sink*>(user);
            // Length zero means the end of the data, as it does for RecordDownload::Chunk.
            if (length == 0)
                target->done = true;
            else
                target->bytes.append(data, length);
            return 0;
        };
        // The component's channel name is the camera id, the id's part before the first $ and a 0,
        // joined by #. An id of the form a$1$0$0 becomes a$1$0$0#a#0.
        const QByteArray channel = (cameraId + "#" + cameraId.section('$', 0, 0) + "#0").toUtf8();
        EXPECT_GE(m_modules.pPlaybackModule->DownloadByTime(channel, 0, start, end, collect, &sink, nullptr, 1), 0);
        // The sink lives on this function's stack, so the end of the data is awaited before
        // returning.
        EXPECT_TRUE(WaitUntil([&] { return sink.done.load(); }));
        return sink.bytes;
    }

    // Gives codec, width, height and the number of frames actually decoded as one line of text. A
    // file the tool cannot read gives "unreadable". Two such files would compare equal, so the
    // caller also checks how the text begins.
    static QByteArray Probe(const QString& path)
    {
        return RunTool(
                   "ffprobe",
                   "-v error -count_frames -of csv=p=0 -show_entries stream=codec_name,width,height,nb_read_frames %1",
                   path)
            .value_or("unreadable");
    }

    // Both helpers are in place before OpenDownloadDlg, which does not return until its dialogs
    // are answered. The transfer itself may still be running when this returns.
    QString Download(QRecordPlayer& player, const QString& folder)
    {
        DownloadDialogAnswerer dialog(folder);
        MessageBoxAnswerer yes(VeskGUI::VeskMessageBox::Yes);
        player.OpenDownloadDlg();
        return folder;
    }

    // The date and time show up as 20240102030405 in the names of downloaded files.
    const QDateTime kStart{QDate(2024, 1, 2), QTime(3, 4, 5)};
    VeskPluginAPI::IMoudleManager& m_modules = m_host.Modules();
    NoticeRecorder m_notices;
    // Declared last and so destroyed first, while the notice recorder and the host it works with
    // still exist.
    std::unique_ptr<QRecordPlayer> m_player;
};

TEST_F(RecordPlayer, DeviceRecordPlaysPausesSeeksAndFinishesOnce)
{
    const QString camera = AddCamera("Gate");
    // The recording lasts 4 seconds and the request covers 2, so here the end of the range
    // finishes the playback and not the end of the data.
    AddRecording(m_host, camera, kStart, {Qt::red, 4});
    QSignalSpy finished(m_player.get(), &QRecordPlayer::SignalPlayFinish);
    QSignalSpy paused(m_player.get(), &QRecordPlayer::SignalPlayPause);

    ASSERT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart.addSecs(2)), 0);
    ASSERT_TRUE(Shows(*m_player, Qt::red));
    EXPECT_FALSE(m_player->GetDownloadState());

    EXPECT_EQ(m_player->PauseWndRecord(true), 0);
    EXPECT_EQ(paused.last()[0].toBool(), true);
    const float held = Bar(*m_player)->GetValue();
    // Long enough for a running playback to move the bar visibly.
    QTest::qWait(200);
    EXPECT_EQ(Bar(*m_player)->GetValue(), held);
    EXPECT_EQ(m_player->PauseWndRecord(false), 0);
    EXPECT_EQ(paused.last()[0].toBool(), false);

    // A click in the middle of the bar plays from the middle of the range.
    QPlaybackPlayerControl* bar = Bar(*m_player);
    // A press and release on the same spot is a drag of no length, which the bar reports just like
    // any other.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 5));
    ASSERT_TRUE(Shows(*m_player, Qt::red));

    ASSERT_TRUE(WaitUntil([&] { return finished.size() > 0; }));
    // Gives a second finish signal time to show up before the count is checked.
    QTest::qWait(300);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(bar->isVisible());

    // Clicks do nothing once it has finished; a new playback starts afresh and finishes again.
    QTest::mouseClick(Video(*m_player), Qt::LeftButton);
    ASSERT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart.addSecs(1)), 0);
    EXPECT_TRUE(bar->isVisible());
    // The spy has counted from the start, so 2 stands for one finish for each of the two
    // playbacks.
    ASSERT_TRUE(WaitUntil([&] { return finished.size() == 2; }));
}

TEST_F(RecordPlayer, TheBarSpansWhatItIsToldAndASeekWhereNothingIsRecordedStopsWithoutAResume)
{
    const QString camera = AddCamera("Gate");
    AddRecording(m_host, camera, kStart, {Qt::red, 4});
    QPlaybackPlayerControl* bar = Bar(*m_player);
    QSignalSpy paused(m_player.get(), &QRecordPlayer::SignalPlayPause);
    QSignalSpy refused(m_player.get(), &QRecordPlayer::SignalSeekRefused);
    QSignalSpy noRecord(m_player.get(), &QRecordPlayer::SignalNoRecord);

    // An hour asked for, of which the bar spans the recording: it follows the picture through the 4 s.
    ASSERT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart.addSecs(3600)), 0);
    // Without this the bar would span the hour asked for, and one second of play would move it by
    // less than a thousandth. Over 4 seconds it moves by a quarter.
    m_player->SetProgressSpan(kStart, kStart.addSecs(4));
    ASSERT_TRUE(Shows(*m_player, Qt::red));
    ASSERT_TRUE(WaitUntil([&] { return m_player->GetPlayTime() >= kStart.addSecs(1); }));
    EXPECT_TRUE(WaitUntil([&] { return bar->GetValue() >= 0.25F; })) << bar->GetValue();

    // Its last quarter plays the recording's last second, and the span holds across the seek.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() * 3 / 4, 5));
    ASSERT_TRUE(WaitUntil([&] { return m_player->GetPlayTime() >= kStart.addSecs(3); }));
    EXPECT_TRUE(WaitUntil([&] { return bar->GetValue() >= 0.75F; })) << bar->GetValue();
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_TRUE(paused.last()[0].toBool() == false);

    // Spanning the hour again, the middle of the bar is half an hour past anything recorded.
    ASSERT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart.addSecs(3600)), 0);
    ASSERT_TRUE(WaitUntil([&] { return m_player->GetPlayTime().isValid(); }));
    // Drops the signals sent when playback began, so the last entry checked below belongs to the
    // failed seek.
    paused.clear();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 5));
    ASSERT_TRUE(WaitUntil([&] { return noRecord.size() == 1; }));
    // Refused at once, it tells where; a search that the host answers late ends the playback as a failure.
    if (!refused.isEmpty()) {
        EXPECT_EQ(refused.first()[0].toDateTime(), kStart.addSecs(1800));
    }
    // Delivers signals that are still queued, so a late resume or a second "no record" would be
    // seen by the checks below.
    QCoreApplication::processEvents();
    // An invalid play time is how the player tells that nothing is playing.
    EXPECT_FALSE(m_player->GetPlayTime().isValid());
    ASSERT_FALSE(paused.isEmpty());
    EXPECT_TRUE(paused.last()[0].toBool()) << "no resume of what does not play";
    EXPECT_EQ(noRecord.size(), 1);
}

// When the data runs out after 2 of the 30 seconds asked for, the player has to report the end by
// itself. It must not take a pause, during which no data moves either, for that end.
TEST_F(RecordPlayer, DataThatEndsBeforeTheRangeFinishesOnceAndIsNoPause)
{
    const QString camera = AddCamera("Gate");
    AddRecording(m_host, camera, kStart, {Qt::red, 2});
    QSignalSpy finished(m_player.get(), &QRecordPlayer::SignalPlayFinish);
    ASSERT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart.addSecs(30)), 0);
    ASSERT_TRUE(WaitUntil([&] { return finished.size() > 0; }));
    EXPECT_EQ(finished.last()[0].toBool(), true);
    QTest::qWait(200);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(m_player->StepFrame(), -1) << "nothing plays after the end";

    // A user's pause is no finish.
    ASSERT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart.addSecs(30)), 0);
    ASSERT_TRUE(Shows(*m_player, Qt::red));
    EXPECT_EQ(m_player->PauseWndRecord(true), 0);
    // Longer than the whole recording, so if the player read the standstill as the end of the
    // data, it would have finished by now.
    QTest::qWait(2500);
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(RecordPlayer, SpeedStaysForWhatPlaysNextAndAStepHoldsThePicture)
{
    const QString camera = AddCamera("Gate");
    AddRecording(m_host, camera, kStart, {Qt::red, 6});
    QSignalSpy finished(m_player.get(), &QRecordPlayer::SignalPlayFinish);
    QSignalSpy paused(m_player.get(), &QRecordPlayer::SignalPlayPause);
    EXPECT_EQ(m_player->StepFrame(), -1);
    // A refused speed leaves the old one in place. The accepted one is set before anything plays
    // and has to last until the next playback starts.
    EXPECT_EQ(m_player->SetPlaySpeed(3), -1) << "not a rate of the speed button";
    EXPECT_EQ(m_player->SetPlaySpeed(8), 0);
    EXPECT_EQ(m_player->GetPlaySpeed(), 8);

    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart.addSecs(6)), 0);
    ASSERT_TRUE(WaitUntil([&] { return finished.size() == 1; }));
    // At eight times the pace the six seconds take 0.75. The limit leaves time for starting up and
    // is still well below six.
    EXPECT_LT(clock.elapsed(), 3000) << "six seconds at eight times their pace";

    ASSERT_EQ(m_player->SetPlaySpeed(1), 0);
    ASSERT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart.addSecs(6)), 0);
    ASSERT_TRUE(Shows(*m_player, Qt::red));
    // Cleared so that the count of 1 below comes from the step alone: stepping while playing
    // pauses first and reports it.
    paused.clear();
    ASSERT_EQ(m_player->StepFrame(), 0);
    ASSERT_EQ(paused.size(), 1);
    EXPECT_EQ(paused.last()[0].toBool(), true);
    // The ports are ordered by number, and the highest one is taken as the port of the playback
    // just started.
    const int port = m_host.Media().Context().ports.All().rbegin()->first;
    const auto painted = [&] { return m_host.Media().Painted(port).frames; };
    // A picture already on its way when the pause came may still be painted; a loaded machine delays it.
    qint64 held = painted();
    QElapsedTimer still;
    still.start();
    // exchange stores the new count and returns the old one, so each newly painted picture
    // restarts the clock. The wait ends after 300 ms without one, and held then has the final
    // count to measure the step against.
    ASSERT_TRUE(WaitUntil([&] {
        if (std::exchange(held, painted()) != held)
            still.restart();
        return still.elapsed() > 300;
    }));
    ASSERT_EQ(m_player->StepFrame(), 0);
    EXPECT_TRUE(WaitUntil([&] { return painted() == held + 1; }));
    EXPECT_EQ(paused.size(), 1) << "already paused";
    // A step paints a single picture. If the stream kept running after it, the count would go on
    // rising during this wait.
    QTest::qWait(200);
    EXPECT_EQ(painted(), held + 1);
    EXPECT_EQ(m_player->PauseWndRecord(false), 0);
    // More than ten further pictures can come only from normal play and not from a step.
    EXPECT_TRUE(WaitUntil([&] { return painted() > held + 10; }));
}

TEST_F(RecordPlayer, PictureKeepsItsShapeWithBlackBarsAroundIt)
{
    const QString camera = AddCamera("Gate");
    AddRecording(m_host, camera, kStart, {Qt::red, 3, {320, 120}});
    ASSERT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart.addSecs(3)), 0);
    QWidget* screen = m_player->findChild<QWidget*>("videoScreen");
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->size(), QSize(320, 240));
    // 320x120 in a screen of 320x240 keeps its size and gets (240 - 120) / 2 = 60 rows of black
    // above and below.
    ASSERT_TRUE(WaitUntil([&] { return Video(*m_player)->geometry() == QRect(0, 60, 320, 120); }))
        << "at " << Video(*m_player)->geometry().y();
    // Grabs the screen behind the video area, because the black bars lie outside the video area
    // itself. Rows 20 and 220 fall into the bars and row 120 into the picture.
    const auto at = [&](QPoint point) { return screen->grab().toImage().pixelColor(point); };
    EXPECT_TRUE(WaitUntil([&] { return LooksLike(at({160, 120}), Qt::red); }));
    EXPECT_TRUE(LooksLike(at({160, 20}), Qt::black));
    EXPECT_TRUE(LooksLike(at({160, 220}), Qt::black));

    // Doubling the width to 640 lets the picture grow to 640x240 and fill the screen. At 960 the
    // height is the limit, so it stays 640 wide with 160 pixels free on each side.
    m_player->resize(640, 250);
    EXPECT_TRUE(WaitUntil([&] { return Video(*m_player)->geometry() == QRect(0, 0, 640, 240); }));
    m_player->resize(960, 250);
    EXPECT_TRUE(WaitUntil([&] { return Video(*m_player)->geometry() == QRect(160, 0, 640, 240); }));
}

TEST_F(RecordPlayer, RequestsThatCannotPlayAreRefused)
{
    const QString camera = AddCamera("Gate");
    AddRecording(m_host, camera, kStart, {Qt::red, 2});
    // A range of no length is refused, and the bar stays visible.
    EXPECT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart), -1);
    EXPECT_TRUE(Bar(*m_player)->isVisible());
    // Keeps the first three parts of the camera id and so makes it incomplete. The next request
    // has a complete id, but of a camera that was not added.
    EXPECT_EQ(m_player->PlaybackDevRecord(camera.section('$', 0, 2), kStart, kStart.addSecs(2)), -1);
    EXPECT_EQ(m_player->PlaybackDevRecord(CameraId(99), kStart, kStart.addSecs(2)), -1);
    // The requests so far are refused by return value alone. A notice appears only for the next
    // one, where the camera is right and nothing was recorded at that time.
    EXPECT_TRUE(m_notices.texts.isEmpty());
    EXPECT_EQ(m_player->PlaybackDevRecord(camera, kStart.addSecs(60), kStart.addSecs(70)), -1);
    EXPECT_TRUE(WaitUntil([&] { return m_notices.texts.contains("Record is not found."); }));
    EXPECT_EQ(m_player->PlaybackLocalRecord(TempPath("missing.mkv")), -1);

    // Without the playback component a file could not be stopped again.
    g_ModuleManager.pPlaybackModule = nullptr;
    auto player = Make();
    EXPECT_EQ(player->PlaybackLocalRecord(MakeClip({Qt::blue, 1})), -1);
    EXPECT_EQ(player->StopPlayback(), -1);
}

TEST_F(RecordPlayer, LocalFileReplacesTheDeviceRecordAndFinishesOnce)
{
    const QString camera = AddCamera("Gate");
    AddRecording(m_host, camera, kStart, {Qt::red, 4});
    ASSERT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart.addSecs(3)), 0);
    ASSERT_TRUE(Shows(*m_player, Qt::red));

    // Created after the device record has started playing. A finish reported for the record being
    // replaced would therefore add to the count, which has to stay at 1 for the file.
    QSignalSpy finished(m_player.get(), &QRecordPlayer::SignalPlayFinish);
    ASSERT_EQ(m_player->PlaybackLocalRecord(MakeClip({Qt::blue, 1})), 0);
    ASSERT_TRUE(Shows(*m_player, Qt::blue));
    ASSERT_TRUE(WaitUntil([&] { return finished.size() > 0; }));
    QTest::qWait(300);
    EXPECT_EQ(finished.size(), 1);
    // Stopping still succeeds after the file has ended on its own.
    EXPECT_EQ(m_player->StopPlayback(), 0);
}

TEST_F(RecordPlayer, DownloadHoldsTheSourceBytesUnderACleanName)
{
    // The slashes and the colon cannot stay in a file name. Each becomes an underscore, so the
    // download stays inside the chosen folder despite the dots.
    const QString camera = AddCamera("Gate/../x:1");
    AddRecording(m_host, camera, kStart, {Qt::red, 3});
    // Through the registry the player also has the SDK's record query, whose answer drives the percent.
    Ambrel::CInterfaceSetManager registry;
    registry.AddResourceManager(&m_host.Services());
    m_player = Make(&registry);
    QSignalSpy percents(m_player.get(), &QRecordPlayer::SignalDownloadProcess);
    ASSERT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart.addSecs(2)), 0);
    m_host.Media().RecordQuery().Flush(); // the query's answer, which the percent follows, is in

    const QString folder = Download(*m_player, TempPath("downloads"));
    // The cleaned name appears twice, followed by the start and end of the two seconds asked for,
    // without the extra time requested from the component.
    const QString name = "Gate_.._x_1_Gate_.._x_1_20240102030405_20240102030407.lav";
    ASSERT_TRUE(WaitUntil([&] { return m_notices.texts.contains(folder + '/' + name); }))
        << m_notices.texts.join(", ").toStdString();
    EXPECT_TRUE(m_notices.titles.contains("Download Finish!"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{name});
    // Each download is a file of its own with a new segment id, so the two are compared as video.
    const QString source = TempPath("source.mkv");
    // The 12 seconds are the 2 asked for plus the 10 past the end that the player requests unless
    // the end is marked as exact. Both files are then cut from the same range.
    WriteFile(source, SourceBytes(camera, kStart.toSecsSinceEpoch(), kStart.toSecsSinceEpoch() + 12));
    EXPECT_EQ(ReadFile(folder + '/' + name).size(), ReadFile(source).size());
    EXPECT_EQ(Probe(folder + '/' + name), Probe(source));
    // Rules out that the two results are equal just because neither file could be read.
    EXPECT_TRUE(Probe(source).startsWith("h264,320,240,")) << Probe(source).toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !percents.isEmpty() && percents.last()[0].toInt() == 100; }));
    bool between = false;
    for (int i = 1; i < percents.size(); ++i) {
        // A percentage is reported only when it changes, so two neighbours in the list are never
        // equal.
        EXPECT_NE(percents[i][0], percents[i - 1][0]);
        between |= percents[i][0].toInt() > 0 && percents[i][0].toInt() != 100;
    }
    // The percentage has to move on its way. Jumping straight to 100 at the end would mean that
    // the query's answer never reached the estimate.
    EXPECT_TRUE(between) << percents.size();
    EXPECT_FALSE(m_player->GetDownloadState());
    // The bar takes no seeks while a download runs and has to become usable again afterwards.
    EXPECT_TRUE(WaitUntil([&] { return Bar(*m_player)->isEnabled(); }));
}

TEST_F(RecordPlayer, DownloadThatCannotBeWrittenSaysSoAndFreesTheBar)
{
    const QString camera = AddCamera("Gate");
    AddRecording(m_host, camera, kStart, {Qt::red, 3});
    ASSERT_EQ(m_player->PlaybackDevRecord(camera, kStart, kStart.addSecs(2)), 0);

    // A plain file stands where the folder's parent would have to be, so the folder cannot be
    // created whatever rights the user has.
    WriteFile(TempPath("file"), "x");
    Download(*m_player, TempPath("file/below"));
    // No waiting here: the file fails to open before any data flows, so the message is there when
    // Download returns.
    EXPECT_TRUE(m_notices.texts.contains("Download failed, the file cannot be written!"));
    EXPECT_FALSE(m_player->GetDownloadState());

    // A full disk: the file is the system's device that is always full.
    const QString full = TempPath("full");
    QDir().mkpath(full);
    // The link must bear exactly the name that the download will choose, made from the camera's
    // name and the range. Opening then succeeds and only writing fails.
    ASSERT_TRUE(QFile::link("/dev/full", full + "/Gate_Gate_20240102030405_20240102030407.lav"));
    Download(*m_player, full);
    // Another text than for a file that cannot be opened, and it comes with the data, so it has to
    // be waited for.
    ASSERT_TRUE(WaitUntil([&] { return m_notices.texts.contains("Download failed!"); }));
    EXPECT_FALSE(m_notices.titles.contains("Download Finish!"));
    EXPECT_FALSE(m_player->GetDownloadState());
    EXPECT_TRUE(WaitUntil([&] { return Bar(*m_player)->isEnabled(); }));
}

TEST_F(RecordPlayer, NewPlaybackStopsTheDownloadAndClosingOnePlayerLeavesTheOther)
{
    const QString gate = AddCamera("Gate");
    const QString yard = AddCamera("Yard");
    // Long enough for the download to be still running when the next playback starts.
    AddRecording(m_host, gate, kStart, {Qt::red, 30});
    AddRecording(m_host, yard, kStart, {Qt::blue, 3});

    ASSERT_EQ(m_player->PlaybackDevRecord(gate, kStart, kStart.addSecs(25)), 0);
    const QString folder = Download(*m_player, TempPath("downloads"));
    ASSERT_TRUE(m_player->GetDownloadState());
    ASSERT_EQ(m_player->PlaybackDevRecord(yard, kStart, kStart.addSecs(2)), 0);
    // Download data belongs to the playback it was started from, so starting another one ends it
    // at once.
    EXPECT_FALSE(m_player->GetDownloadState());

    auto other = Make();
    ASSERT_EQ(other->PlaybackDevRecord(yard, kStart, kStart.addSecs(2)), 0);
    // Closes the first player while the second one is playing. The second must still receive its
    // data and its finish.
    m_player->SetClose();
    Download(*other, folder);
    ASSERT_TRUE(WaitUntil([&] { return m_notices.titles.contains("Download Finish!"); }));
    QTest::qWait(300);
    // The stopped download of the gate used the same folder, so this also shows that its
    // incomplete file was removed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Yard_Yard_20240102030405_20240102030407.lav"});
    // With two players alive a finish could be announced by both, but it must appear once.
    EXPECT_EQ(m_notices.titles.count("Download Finish!"), 1);
}

TEST_F(RecordPlayer, RecordQueryIsAnsweredOnTheSdksThreadWithTheFilesInRange)
{
    const QString camera = AddCamera("Gate");
    AddRecording(m_host, camera, kStart, {Qt::red, 3});
    AddRecording(m_host, camera, kStart.addSecs(100), {Qt::blue, 2});
    auto* module = JorvSdk::FindModule<JorvSdk::IJORVSDKRecord>(m_modules.pJorvSdk);
    ASSERT_TRUE(module);

    // Filled on the SDK's thread and read on the test's, so both sides take the mutex.
    struct Answer
    {
        std::mutex mutex;
        std::vector<std::pair<std::string, std::size_t>> seen;
        bool onOtherThread = false;
    } answer;
    const auto take = [](int, JorvSdk::JORVSDKCBMessage* message, void* user) {
        auto* target = static_cast<Answer*>(user);
        const auto& query = *static_cast<JorvSdk::QueryRecordMsg*>(message);
        const std::lock_guard lock(target->mutex);
        target->onOtherThread = QThread::currentThread() != qApp->thread();
        // 99 marks a query that failed, which keeps it apart from one that succeeded and found no
        // files.
        target->seen.emplace_back(query.channelId, query.result == 0 ? query.files.size() : 99);
        return 0;
    };
    ASSERT_EQ(module->AddMessageCallback(take, &answer), 0);
    const QByteArray channel = (camera + "#" + camera.section('$', 0, 0) + "#0").toUtf8();
    const quint64 from = kStart.toSecsSinceEpoch();
    // The recordings cover seconds 0 to 3 and 100 to 102. The first range touches both, the second
    // lies in the gap between them, and the third ends before it starts and is an error.
    module->QueryRecord(channel, -1, from, from + 101, 1, 0);
    module->QueryRecord(channel, -1, from + 10, from + 20, 1, 0);
    module->QueryRecord(channel, -1, from + 20, from + 10, 1, 0);
    EXPECT_TRUE(WaitUntil([&] {
        const std::lock_guard lock(answer.mutex);
        return answer.seen.size() == 3;
    }));
    // Removed before the answer goes out of scope, as the module holds a bare pointer to it.
    module->RemoveMessageCallback(take, &answer);
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {channel.toStdString(), 2}, {channel.toStdString(), 0}, {channel.toStdString(), 99}};
    // The comparison includes the order, so the answers have to come in the order of the queries.
    EXPECT_EQ(answer.seen, expected);
    EXPECT_TRUE(answer.onOtherThread);
}

/// The host's playback component, except that downloads are refused, or break after they start.
class FailingDownloads : public KWX::IPlaybackComponent
{
public:
    explicit FailingDownloads(KWX::IPlaybackComponent& real)
        : m_real(real)
    {}
    // Destroying a std::thread that has not been joined ends the program.
    ~FailingDownloads() override
    {
        if (m_breaker.joinable())
            m_breaker.join();
    }

    // Keeps the listener so that failures can be sent to it directly, and registers it with the
    // real component too, so that playback works as usual. A later listener replaces the one kept
    // here.
    int AddListener(KWX::IPlaybackListener* listener, bool flag) override
    {
        m_listener = listener;
        return m_real.AddListener(listener, flag);
    }
    int RemoveListener(KWX::IPlaybackListener* listener) override
    {
        // Waits for the failure still being delivered. After this call the listener may be
        // destroyed, and the thread would then call into freed memory.
        if (m_breaker.joinable())
            m_breaker.join();
        return m_real.RemoveListener(listener);
    }
    int PlaybackByTime(const char* channel, quint64 start, quint64 end, KWX::StreamSink sink,
                       KWX::IRenderComponent* render, KWX::IPlaybackListener* listener, int kind, int, int,
                       int) override
    {
        // Notes the end time as it reaches the component, which is the one place where the
        // player's extra seconds can be seen.
        playbackEnds << end;
        return m_real.PlaybackByTime(channel, start, end, sink, render, listener, kind);
    }
    int ClosePlayback(int session) override { return m_real.ClosePlayback(session); }
    int PauseStream(int session) override { return m_real.PauseStream(session); }
    int ResumeStream(int session, double speed) override { return m_real.ResumeStream(session, speed); }
    // Has three outcomes, checked in this order: a negative return value when refusing, a failure
    // reported on the caller's thread before the id is returned, or a failure from another thread
    // around the time of the return. The requester is passed back with the failure, so it can be
    // matched even when its id is not yet known.
    int DownloadByTime(const char*, int, quint64, quint64, KWX::DownloadDataCallback, void*,
                       KWX::IPlaybackListener* requester, int, int, int, int) override
    {
        if (refuse)
            return -3;
        if (failBeforeReturning) {
            m_listener->OnPlayBackFailed(20, 0, 0, kBrokenId, requester);
            return kBrokenId;
        }
        // The failure is reported from the component's own thread, as a broken connection would be.
        m_breaker = std::thread([this, requester] { m_listener->OnPlayBackFailed(20, 0, 0, kBrokenId, requester); });
        return kBrokenId;
    }
    // Not forwarded, because the real component never handed out this id.
    int StopDownload(int id) override
    {
        stopped << id;
        return 0;
    }

    static constexpr int kBrokenId = 77;
    // The switches are read at each download, so a test can move from one kind of failure to the
    // next with the same player.
    bool refuse = true;
    bool failBeforeReturning = false;
    QList<int> stopped;
    QList<quint64> playbackEnds;

private:
    KWX::IPlaybackComponent& m_real;
    KWX::IPlaybackListener* m_listener = nullptr;
    std::thread m_breaker;
};

TEST_F(RecordPlayer, TheComponentIsAskedTenSecondsPastTheEndUnlessTheEndIsExact)
{
    const QString camera = AddCamera("Gate");
    AddRecording(m_host, camera, kStart, {Qt::red, 3});
    // Declared before the player, so it outlives it and the player can still remove its listener
    // on the way out.
    FailingDownloads playback(*m_modules.pPlaybackModule);
    g_ModuleManager.pPlaybackModule = &playback;
    auto player = Make();
    const quint64 end = quint64(kStart.addSecs(2).toSecsSinceEpoch());

    ASSERT_EQ(player->PlaybackDevRecord(camera, kStart, kStart.addSecs(2)), 0);
    // Takes effect with the next playback, which is why the same range is requested again after
    // each change.
    player->SetExactEnd(true);
    ASSERT_EQ(player->PlaybackDevRecord(camera, kStart, kStart.addSecs(2)), 0);
    player->SetExactEnd(false);
    ASSERT_EQ(player->PlaybackDevRecord(camera, kStart, kStart.addSecs(2)), 0);
    player->StopPlayback();
    // The range ends at second 2 after the start, so the component sees 12, then exactly 2, then
    // 12 again.
    EXPECT_EQ(playback.playbackEnds, (QList<quint64>{end + 10, end, end + 10}));
}

TEST_F(RecordPlayer, DownloadThatTheComponentRefusesOrBreaksEndsWithAMessage)
{
    const QString camera = AddCamera("Gate");
    AddRecording(m_host, camera, kStart, {Qt::red, 3});
    FailingDownloads downloads(*m_modules.pPlaybackModule);
    g_ModuleManager.pPlaybackModule = &downloads;
    auto player = Make();
    ASSERT_EQ(player->PlaybackDevRecord(camera, kStart, kStart.addSecs(2)), 0);
    const QString folder = TempPath("downloads");

    Download(*player, folder);
    EXPECT_TRUE(m_notices.texts.contains("Download failed!"));
    EXPECT_FALSE(player->GetDownloadState());
    // The file is opened before the component is asked, so a refusal has to remove it again.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    downloads.refuse = false;
    // The text to wait for is the same in each round. Left in the list, the earlier message would
    // end the wait at once.
    m_notices.texts.clear();
    Download(*player, folder);
    ASSERT_TRUE(WaitUntil([&] { return m_notices.texts.contains("Download failed!"); }));
    EXPECT_FALSE(player->GetDownloadState());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(WaitUntil([&] { return Bar(*player)->isEnabled(); }));

    // A failure reported before the component has even given the download its id.
    downloads.failBeforeReturning = true;
    m_notices.texts.clear();
    Download(*player, folder);
    ASSERT_TRUE(WaitUntil([&] { return m_notices.texts.contains("Download failed!"); }));
    EXPECT_FALSE(player->GetDownloadState());
    // The failure arrives through the same listener call that reports a broken playback. With no
    // download id to compare yet, it must not be taken for the end of what is playing.
    EXPECT_FALSE(m_notices.texts.contains("No record now")) << "the playback goes on";
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(WaitUntil([&] { return Bar(*player)->isEnabled(); }));
    // Destroying the player first brings in whatever it would still announce while closing, so the
    // last check covers that too.
    player.reset();
    EXPECT_FALSE(m_notices.titles.contains("Download Finish!"));
}

} // namespace
