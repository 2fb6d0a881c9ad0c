/*
 * Opens streams and files on render ports and checks what reaches the window, pixel by pixel, and
 * what the callbacks report. Most tests play a generated picture whose colours have a known place,
 * change one thing about the port and wait for the colour expected at a point. Others cover
 * refused requests, damaged data, sound, recording and closing while a callback is still running.
 * The last one drives the packet queue directly with times of its own, without a port or a window.
 */
#include "KWX/IvsDraw.h"
#include "MediaFixture.h"
#include "host/media/PacketQueue.h"
#include "support/SimulatedAudio.h"

#include <future>
#include <random>

namespace {

class MediaRender : public MediaFixture
{
protected:
    /// Red on the left, blue on the right; 320 x 240.
    static QString TwoColours()
    {
        const QString path = TempPath("halves.mkv");
        // ASSERT_TRUE would not compile here, as it returns without a value and this function
        // gives a path.
        EXPECT_TRUE(RunTool("ffmpeg",
                            "-f lavfi -i color=red:320x240:d=1,drawbox=160:0:160:240:blue:fill -c:v libx264 %1", path));
        return path;
    }
};

TEST_F(MediaRender, LoopedFileCoversTheWindowUntilThePortIsFreed)
{
    EXPECT_TRUE(Shows(kOwnColour));
    Play(MakeClip({Qt::green, 1}));
    EXPECT_TRUE(m_reports.Await("first", m_session));
    EXPECT_TRUE(m_reports.Await("width", m_port, 320));
    // The clip has 25 pictures, so sixty more can only be painted if it starts over.
    EXPECT_TRUE(PaintsMore(60));
    EXPECT_TRUE(Shows(Qt::green));

    int frameRate = 0;
    double bitRate = 0;
    m_render.GetFrameRate(m_port, &frameRate);
    m_render.GetBitRate(m_port, &bitRate);
    EXPECT_EQ(frameRate, 25);
    EXPECT_GT(bitRate, 0);
    EXPECT_NEAR(m_render.GetPlayTime(m_port), QDateTime::currentSecsSinceEpoch(), 60);

    EXPECT_EQ(m_render.FreePort(m_port), KWX::kOk);
    EXPECT_TRUE(Shows(kOwnColour));
    EXPECT_EQ(m_render.FreePort(m_port), KWX::kFailed);
    // Starting over is neither a lost stream nor the end of a playback, and freeing the port
    // reports neither.
    EXPECT_EQ(m_reports.Count("dropped", m_session) + m_reports.Count("over", m_port, 1), 0);
}

TEST_F(MediaRender, CellOfOddSizeShowsThePictureToItsEdges)
{
    // The halves meet at 150.5 in this width. The points keep about five pixels away from there,
    // where scaling may blend the colours, and otherwise lie on the left, bottom, top and right
    // edges.
    m_window.resize(301, 151);
    Play(TwoColours());
    EXPECT_TRUE(Shows(Qt::red, {0, 75}));
    EXPECT_TRUE(Shows(Qt::red, {145, 150}));
    EXPECT_TRUE(Shows(Qt::blue, {156, 0}));
    EXPECT_TRUE(Shows(Qt::blue, {300, 75}));
}

TEST_F(MediaRender, RequestsThatCannotBeMetGiveTheirCodes)
{
    host::Device offline = host::Device::Camera("Yard", "pattern:");
    offline.online = false;
    const QString playlist = TempPath("list.ffconcat");
    MakeClip({}, TempPath("a.mkv"));
    WriteFile(playlist, "ffconcat version 1.0\nfile a.mkv\n");

    // The files behind the last two cases exist, so it is the kind of source that is refused
    // there, not a missing file.
    const std::pair<QString, KWX::StreamResult> cases[] = {
        {"nonsense", KWX::StreamUnknownChannel},
        {CameraId(99), KWX::StreamUnknownChannel},
        {CameraId(m_host.Devices().Add(offline)), KWX::StreamDeviceOffline},
        {AddCamera("A", TempPath("missing.mkv")), KWX::StreamOpenFailed},
        {AddCamera("B", "concat:" + TempPath("a.mkv")), KWX::StreamOpenFailed},
        {AddCamera("C", playlist), KWX::StreamOpenFailed},
    };
    // A request that cannot be met still gives a session; its code arrives with the "first"
    // report.
    for (const auto& [cameraId, result] : cases)
        EXPECT_TRUE(m_reports.Await("first", Request(cameraId, host::media::kRecordSink), result));
}

TEST_F(MediaRender, ZoomSplitAndColourAlsoChangeAPausedPicture)
{
    Play(TwoColours());
    ASSERT_TRUE(Shows(Qt::red, {50, 50}));
    m_render.PausePort(m_port);

    // The region starts at 201, right of the seam at 160, so it is blue throughout; its far end
    // lies well outside the 320 pixels of the picture. An empty region brings the whole picture
    // back.
    m_render.SetRenderRegion(m_port, {201, 11, 5000, 100}, 0, true);
    EXPECT_TRUE(Shows(Qt::blue, {50, 50}));
    m_render.SetRenderRegion(m_port, {}, 0, true);
    EXPECT_TRUE(Shows(Qt::red, {50, 50}));

    EXPECT_EQ(m_render.SetSplitMode(m_port, 3), 0);
    ASSERT_EQ(m_render.SetSplitMode(m_port, 1), KWX::kDone);
    // Each region brings the size that its numbers refer to: 400 of 640 is the same place as 200
    // of 320, in the blue half. The first lies in the red half, and the last has no size to refer
    // to.
    const KWX::DISPLAYRECT_RENDER regions[] = {
        {0, 0, 100, 100, 0, 0, 320, 240}, {400, 0, 640, 100, 0, 0, 640, 480}, {-9, 9, -1, 1, 0, 0, 0, 0}};
    m_render.SetDisplayRegion(m_port, regions);
    EXPECT_TRUE(Shows(Qt::blue, {130, 50}));
    EXPECT_TRUE(Shows(Qt::red, {280, 50}));
    EXPECT_TRUE(Shows(Qt::blue, {20, 200}));

    EXPECT_EQ(m_render.SetColor(m_port, 64, 64, 129, 64), KWX::kFailed);
    // With the third value at 0 only brightness is left, and pure red becomes a grey of 0.299 *
    // 255, about 76.
    m_render.SetColor(m_port, 64, 64, 0, 64);
    EXPECT_TRUE(Shows(QColor(76, 76, 76), {280, 50}));
}

TEST_F(MediaRender, OverlayLinesLieOverThePictureByLayer)
{
    Play("pattern:320x240:black");
    KWX::IIvsDrawComponent* draw = m_modules.pIvsDrawModule;
    ASSERT_EQ(draw->OpenDraw(m_port, m_window.winId(), m_render.GetRenderHandle(m_port), 0), KWX::kOk);
    m_render.SetOverlayDrawer(m_port, draw->GetDrawer(), draw);
    m_render.EnableOverlay(m_port);
    draw->EnableLineDraw(m_port, true);
    // The lines cross at 150, 100. Colours have blue in their high byte, so 0xFF0000 is the blue
    // line and not a red one.
    draw->SetDrawLines(m_port, {{0xFF0000, 4, 9, {{0, 100}, {300, 100}}}, {0x00FF00, 4, 1, {{150, 0}, {150, 200}}}},
                       false);
    EXPECT_TRUE(Shows(Qt::blue));
    EXPECT_TRUE(Shows(Qt::green, {150, 20}));

    draw->CloseDraw(m_port);
    EXPECT_TRUE(Shows(Qt::black));
}

TEST_F(MediaRender, DamageAndAChangeOfSizeDoNotStopThePicture)
{
    QByteArray stream;
    // Raw H.264 streams can simply be joined. A key frame every ten pictures gives the decoder a
    // place to recover after damage.
    for (const QString size : {"320x240", "176x144"}) {
        const QString part = TempPath(size + ".h264");
        ASSERT_TRUE(RunTool("ffmpeg", "-f lavfi -i testsrc2=" + size + ":d=1 -g 10 %1", part));
        stream += ReadFile(part);
    }
    // A fixed seed, so each run damages the same bytes.
    std::mt19937 random(7);
    // The first 2000 bytes stay whole, which keeps the headers that the decoder needs to begin at
    // all.
    for (int i = 0; i < 40; ++i)
        stream[static_cast<int>(2000 + random() % (stream.size() - 2000))] = static_cast<char>(random());
    WriteFile(TempPath("damaged.h264"), stream);

    Play(TempPath("damaged.h264"));
    EXPECT_TRUE(m_reports.Await("width", m_port, 176));
    // A second report of 320 after the 176 means that the player got through the damage to the end
    // and started over.
    EXPECT_TRUE(WaitUntil([&] { return m_reports.Count("width", m_port, 320) >= 2; }));
}

TEST_F(MediaRender, ClosingDoesNotWaitForACallbackAndTheWindowMayDieFirst)
{
    struct Gate
    {
        std::atomic<bool> entered = false;
        std::promise<void> open;
    } gate;
    // Holds the port's callback until the test opens the gate. A promise gives its future once, so
    // this serves a single call.
    const auto block = [](int, char*, long length, void* user) {
        static_cast<Gate*>(user)->entered = length > 0;
        static_cast<Gate*>(user)->open.get_future().wait();
        return 0;
    };

    auto window = std::make_unique<QWidget>();
    ASSERT_EQ(m_render.OpenRender(1, window->winId(), Request(AddCamera("Gate", "pattern:")), &m_port), KWX::kOk);
    // Set late, the callback still runs.
    ASSERT_TRUE(m_reports.Await("width", m_port, 352));
    EXPECT_EQ(m_render.SetFirstIFrameCallback(m_port, block, &gate), KWX::kDone);
    EXPECT_TRUE(WaitUntil([&] { return gate.entered.load(); }));

    window.reset();
    // The callback is still waiting at this point and the gate opens only after both calls, so if
    // either waited for the callback, the test would never end.
    EXPECT_EQ(m_streams.CloseStream(m_session), KWX::kOk);
    EXPECT_EQ(m_render.FreePort(m_port), KWX::kOk);
    gate.open.set_value();
    m_render.RemoveRenderMsgCallback(nullptr, &gate);
}

TEST_F(MediaRender, OnePortIsHeardAndOnlyWithADevice)
{
    const auto audio = UseSimulatedAudio(m_host);
    const QString clip = TempPath("sound.mkv");
    ASSERT_TRUE(RunTool("ffmpeg", "-f lavfi -i color=red:d=1 -f lavfi -i sine=d=1:r=8000 -c:a pcm_alaw %1", clip));
    Play(clip);
    const int first = m_port;
    Play(clip);

    audio->present = false;
    EXPECT_EQ(m_render.OpenSound(first, 0), KWX::kFailed);
    audio->present = true;
    EXPECT_EQ(m_render.OpenSound(first, 0), KWX::kOk);
    EXPECT_TRUE(WaitUntil([&] { return audio->Heard() > 48000; }));
    EXPECT_EQ(m_render.OpenSound(first, 1), KWX::kFailed);

    int heard = -1;
    // Opening the second port takes the sound over from the first, which was not closed. With none
    // open, the port reported is 0.
    m_render.OpenSound(m_port, 0);
    m_render.GetOpenAudioPort(&heard);
    EXPECT_EQ(heard, m_port);
    m_render.CloseSound(m_port, 0);
    m_render.GetOpenAudioPort(&heard);
    EXPECT_EQ(heard, 0);

    const QString recording = TempPath("with-sound.mkv");
    // The port's sound was closed just before, yet the recording has to hold the audio as well, in
    // the clip's own codec.
    ASSERT_TRUE(m_render.StartRecord(m_port, qPrintable(recording), 0));
    ASSERT_TRUE(PaintsMore(30));
    EXPECT_TRUE(m_render.StopRecord(m_port));
    EXPECT_EQ(Probe(recording, "codec_name"), "h264\npcm_alaw");
}

TEST(MediaPacketQueue, StalledDecoderNeverFallsBehindByMoreThanAKeyFrameInterval)
{
    using namespace host::media;
    using namespace std::chrono_literals;

    PacketQueue queue;
    Clock::time_point now;
    // Nothing is taken out while packets come every 40 ms with a key frame each 50, or 2 s. Frame
    // 49 is 1.96 s behind frame 0; frame 50 would make it 2 s, so the older ones have to go when
    // it arrives.
    for (int frame = 0; frame < 1000; ++frame, now += 40ms) {
        const Packet packet{Packet::Kind::Data, Own(av_packet_alloc())};
        packet.data->flags = frame % 50 == 0 ? AV_PKT_FLAG_KEY : 0;
        queue.PushOrSkip(packet, now);
        ASSERT_LT(queue.Delay(now), 2s);
    }
    // What is left has to begin with a key frame, as a decoder cannot start from any other packet.
    EXPECT_TRUE(queue.Pop().IsKeyFrame());
}

} // namespace
