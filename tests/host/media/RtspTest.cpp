#include "KWX/RecordAccess.h"
#include "MediaFixture.h"

#include "kalp/DPrintLog.h"
#include "support/LogCapture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <random>

#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

namespace {

class MediaRtsp : public MediaFixture
{
protected:
    static QString LongClip() { return MakeClip({Qt::red, 120, {160, 120}}); }

    QString AddAccountCamera(const RtspServer& server, const std::string& password)
    {
        host::Device device = host::Device::Camera("Gate", server.Address().toStdString());
        device.userName = "guard";
        device.password = password;
        return CameraId(m_host.Devices().Add(device));
    }

    /// What is on the disk so far, as a killed process would leave it.
    int FramesWritten(const QString& path) const
    {
        const QString copy = TempPath("copy.mkv");
        WriteFile(copy, ReadFile(path));
        return Probe(copy, "nb_read_frames").toInt();
    }

    /// An alarm recording of the session's stream, started as the alarm link starts one at its first picture data,
    /// once it has written some frames; 0 if it did not start.
    int RecordAlarm()
    {
        KWX::IRecordAccessComponent& records = *m_modules.pRecordAccessModule;
        const int id = records.CreateAlarmRecord(m_session, "", 1, 5, 1700000000, "door", qPrintable(TempPath("rec")),
                                                 "Gate", "Cam", nullptr, 1);
        if (records.StartLocalRecord(id, true) != KWX::kOk)
            return 0;
        const QString path = QString::fromStdString(records.GetLocalRecordFile(id));
        return WaitUntil([&] { return FramesWritten(path) >= 10; }) ? id : 0;
    }

    /// The frame rate and bit rate that the port reports.
    std::pair<int, double> Rates()
    {
        int frameRate = 0;
        double bitRate = 0;
        m_render.GetFrameRate(m_port, &frameRate);
        m_render.GetBitRate(m_port, &bitRate);
        return {frameRate, bitRate};
    }

    void ExpectMovingPictureAndRecording(const QByteArray& probed)
    {
        ASSERT_TRUE(m_reports.Await("first", m_session));
        ASSERT_TRUE(PaintsMore(1));
        const QImage before = m_window.grab().toImage();
        EXPECT_TRUE(WaitUntil([&] { return m_window.grab().toImage() != before; }));
        // The packets of an RTSP stream carry no decoding times; the rates must come all the same.
        ASSERT_TRUE(PaintsMore(30));
        const auto [frameRate, bitRate] = Rates();
        EXPECT_NEAR(frameRate, 25, 3);
        EXPECT_GT(bitRate, 0);

        const QString path = TempPath("recording.mkv");
        ASSERT_TRUE(m_render.StartRecord(m_port, qPrintable(path), 0));
        ASSERT_TRUE(PaintsMore(30));
        EXPECT_TRUE(m_render.StopRecord(m_port));
        EXPECT_EQ(Probe(path), probed);
    }
};

TEST_F(MediaRtsp, H264MovesAndRecordsWithAPasswordOfOddCharacters)
{
    RtspServer server("h264", LongClip(), {"guard", "p@ss:/%41 +w"});
    ASSERT_TRUE(server.Start());
    Bind(Request(AddAccountCamera(server, "p@ss:/%41 +w")));
    ExpectMovingPictureAndRecording("h264,160,120");
}

TEST_F(MediaRtsp, H265MovesAndRecordsOverUdp)
{
    const QString clip = TempPath("h265.mkv");
    ASSERT_TRUE(RunTool("ffmpeg", "-f lavfi -i testsrc2=160x120:d=30 -c:v libx265 -preset ultrafast -g 25 %1", clip));
    RtspServer server("h265", clip);
    ASSERT_TRUE(server.Start());
    ASSERT_EQ(m_streams.SetProtocolType(KWX::ProtocolUdp, 3), KWX::kOk);
    Play(server.Address());
    ExpectMovingPictureAndRecording("hevc,160,120");
}

TEST_F(MediaRtsp, AStreamSlowerThanUsualWithReorderedFramesShowsItsOwnRate)
{
    // Ten frames a second where the stream claims twenty-five, with frames coded ahead of those shown before them.
    const QString clip = TempPath("slow.mkv");
    ASSERT_TRUE(RunTool(
        "ffmpeg",
        "-f lavfi -i testsrc2=160x120:rate=10:d=30 -c:v libx264 -bf 2 -g 20 -bsf:v h264_metadata=tick_rate=50 %1",
        clip));
    RtspServer server("h264", clip);
    ASSERT_TRUE(server.Start());
    Play(server.Address());
    ASSERT_TRUE(m_reports.Await("first", m_session));
    ASSERT_TRUE(PaintsMore(40));
    const auto [frameRate, bitRate] = Rates();
    EXPECT_NEAR(frameRate, 10, 2);
    const double clipRate = QFileInfo(clip).size() * 8 / 1000.0 / 30;
    EXPECT_NEAR(bitRate, clipRate, clipRate / 2);

    const QString path = TempPath("recording.mkv");
    ASSERT_TRUE(m_render.StartRecord(m_port, qPrintable(path), 0));
    ASSERT_TRUE(PaintsMore(20));
    EXPECT_TRUE(m_render.StopRecord(m_port));
    EXPECT_EQ(Probe(path), "h264,160,120");
}

TEST_F(MediaRtsp, WrongPasswordAndDeadOrSilentAddressGiveTheirCodes)
{
    RtspServer server("h264", MakeClip(), {"guard", "right"});
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(m_reports.Await("got", Request(AddAccountCamera(server, "wrong")), KWX::StreamBadPassword));

    server.Kill();
    EXPECT_TRUE(m_reports.Await("got", Request(AddAccountCamera(server, "right")), KWX::StreamDeviceOffline));

    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    m_streams.SetTimeout(std::chrono::milliseconds(300));
    Request(AddCamera("Mute", QStringLiteral("rtsp://127.0.0.1:%1/").arg(silent.serverPort())));
    EXPECT_TRUE(m_reports.Await("got", m_session, KWX::StreamDeviceOffline));
    EXPECT_EQ(m_reports.Count("timeout", m_session), 1);
}

TEST_F(MediaRtsp, PasswordsReachNeitherTheLogNorStandardError)
{
    const std::string password = "S3cret-of-the-gate";
    const QString logPath = TempPath("media");
    kalp::DPrintLog& log = *kalp::DPrintLog::instance();
    ASSERT_TRUE(log.SetFile(qPrintable(logPath)));
    log.SetLevel(kalp::LogTrace);
    // At its most talkative FFmpeg quotes whole addresses, the account in them included.
    av_log_set_level(AV_LOG_TRACE);
    // FFmpeg writes its own messages, with the addresses it quotes, to standard error.
    const QString errorPath = TempPath("stderr.txt");
    const int savedError = dup(STDERR_FILENO);
    QFile error(errorPath);
    ASSERT_TRUE(error.open(QIODevice::WriteOnly));
    ASSERT_GE(dup2(error.handle(), STDERR_FILENO), 0);

    RtspServer server("h264", MakeClip(), {"guard", "right"});
    const bool started = server.Start();
    const bool refused =
        started && m_reports.Await("got", Request(AddAccountCamera(server, password)), KWX::StreamBadPassword);
    server.Kill();
    const bool offline = m_reports.Await("got", Request(AddAccountCamera(server, password)), KWX::StreamDeviceOffline);

    constexpr char kMark[] = "standard error is caught";
    std::fputs(kMark, stderr);
    std::fflush(stderr);
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    log.SetFile(nullptr);
    ASSERT_TRUE(started);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(offline);
    QFile logFile(logPath + ".log");
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QByteArray logged = logFile.readAll();
    EXPECT_TRUE(logged.contains("No video from camera")) << logged.toStdString();
    QFile errorFile(errorPath);
    ASSERT_TRUE(errorFile.open(QIODevice::ReadOnly));
    const QByteArray printed = errorFile.readAll();
    EXPECT_TRUE(printed.contains(kMark));
    for (const QByteArray& text : {logged, printed})
        EXPECT_FALSE(text.contains(password.c_str())) << text.toStdString();
}

TEST_F(MediaRtsp, KilledServerClearsThePictureAndItsRestartResumesPictureAndRecording)
{
    RtspServer server("h264", LongClip());
    ASSERT_TRUE(server.Start());
    Play(server.Address());
    ASSERT_TRUE(Shows(Qt::red));
    const QString path = TempPath("recording.mkv");
    ASSERT_TRUE(m_render.StartRecord(m_port, qPrintable(path), 0));

    const LogCapture log;
    server.Kill();
    EXPECT_TRUE(m_reports.Await("dropped", m_session));
    EXPECT_TRUE(Shows(kOwnColour));
    // The drop tells the listeners that the camera is offline; the tries that the dead server refuses add nothing.
    EXPECT_TRUE(m_reports.Await("got", m_session, KWX::StreamDeviceOffline));
    ASSERT_TRUE(WaitUntil([&] { return log.Count("No video from camera") >= 4; }));
    EXPECT_EQ(m_reports.Count("got", m_session, KWX::StreamDeviceOffline), 1);
    EXPECT_EQ(m_reports.Count("first", m_session), 1);

    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(m_reports.Await("again", m_session, m_session));
    // The stream's first picture data once more, so that whoever shows it knows the camera is back.
    EXPECT_TRUE(WaitUntil([&] { return m_reports.Count("first", m_session) == 2; }));
    EXPECT_TRUE(PaintsMore(10));
    EXPECT_TRUE(m_render.StopRecord(m_port));
    EXPECT_EQ(Probe(path), "h264,160,120");

    // The next drop tells its reason afresh.
    server.Kill();
    EXPECT_TRUE(WaitUntil([&] { return m_reports.Count("got", m_session, KWX::StreamDeviceOffline) == 2; }));
}

TEST_F(MediaRtsp, AStreamForRecordingThatReturnsStartsNoSecondRecordingAndGoesOnWritingTheFirst)
{
    RtspServer server("h264", LongClip());
    ASSERT_TRUE(server.Start());
    KWX::IRecordAccessComponent& records = *m_modules.pRecordAccessModule;
    Request(AddCamera("Gate", server.Address()), records.GetRecordSink());
    ASSERT_TRUE(m_reports.Await("first", m_session));
    const int id = RecordAlarm();
    ASSERT_NE(id, 0);
    const QString path = QString::fromStdString(records.GetLocalRecordFile(id));

    server.Kill();
    EXPECT_TRUE(m_reports.Await("got", m_session, KWX::StreamDeviceOffline));
    const int beforeReturn = FramesWritten(path);
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(m_reports.Await("again", m_session, m_session));
    EXPECT_TRUE(WaitUntil([&] { return FramesWritten(path) >= beforeReturn + 25; })) << beforeReturn;
    EXPECT_EQ(m_reports.Count("first", m_session), 1);
    EXPECT_EQ(records.StopLocalRecord(id), KWX::kOk);
    EXPECT_EQ(Probe(path), "h264,160,120");
}

TEST_F(MediaRtsp, AStreamAskedForWhileItsCameraIsAwayTriesOnAndReportsAsAFirstOpenWhenItComes)
{
    RtspServer server("h264", LongClip());
    // The camera has an address, and nothing answers there yet.
    ASSERT_TRUE(server.Start());
    server.Kill();
    const LogCapture log;
    const int closed = Request(AddCamera("Yard", server.Address()));
    Play(server.Address());
    for (const int session : {m_session, closed})
        ASSERT_TRUE(m_reports.Await("got", session, KWX::StreamDeviceOffline));
    EXPECT_EQ(m_streams.CloseStream(closed), KWX::kOk);
    // The refused tries say nothing new.
    ASSERT_TRUE(WaitUntil([&] { return log.Count("No video from camera") >= 4; }));
    EXPECT_EQ(m_reports.Count("got", m_session, KWX::StreamDeviceOffline), 1);
    EXPECT_EQ(m_reports.Count("first", m_session), 0);

    ASSERT_TRUE(server.Start());
    // Told as the answer to a request that took long, not as a stream that came back.
    EXPECT_TRUE(m_reports.Await("got", m_session, KWX::StreamOk));
    EXPECT_TRUE(m_reports.Await("first", m_session, KWX::StreamOk));
    EXPECT_TRUE(Shows(Qt::red));
    EXPECT_TRUE(PaintsMore(10));
    EXPECT_EQ(m_reports.Count("again", m_session, m_session), 0);
    EXPECT_EQ(m_reports.Count("got", closed, KWX::StreamOk), 0) << "a closed stream stopped trying";
    EXPECT_EQ(m_reports.Count("first", closed, KWX::StreamOk), 0);

    // From here on it is a stream that has run, and a drop is told as such.
    server.Kill();
    EXPECT_TRUE(m_reports.Await("dropped", m_session));
    EXPECT_TRUE(WaitUntil([&] { return m_reports.Count("got", m_session, KWX::StreamDeviceOffline) == 2; }));
}

TEST_F(MediaRtsp, AStreamForRecordingAskedForWhileItsCameraIsAwayStartsOneRecordingWhenItComes)
{
    RtspServer server("h264", LongClip());
    ASSERT_TRUE(server.Start());
    server.Kill();
    const LogCapture log;
    KWX::IRecordAccessComponent& records = *m_modules.pRecordAccessModule;
    Request(AddCamera("Gate", server.Address()), records.GetRecordSink());
    // A recording waits for the first picture data, so it hears of the failure the same way, and only once.
    ASSERT_TRUE(m_reports.Await("first", m_session, KWX::StreamDeviceOffline));
    ASSERT_TRUE(WaitUntil([&] { return log.Count("No video from camera") >= 3; }));
    EXPECT_EQ(m_reports.Count("first", m_session, KWX::StreamDeviceOffline), 1);

    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(m_reports.Await("first", m_session, KWX::StreamOk));
    const int id = RecordAlarm();
    ASSERT_NE(id, 0);
    const QString path = QString::fromStdString(records.GetLocalRecordFile(id));

    // A return after that is no new first picture data, so no second recording starts.
    server.Kill();
    EXPECT_TRUE(m_reports.Await("got", m_session, KWX::StreamDeviceOffline));
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(m_reports.Await("again", m_session, m_session));
    EXPECT_EQ(m_reports.Count("first", m_session, KWX::StreamOk), 1);
    EXPECT_EQ(records.StopLocalRecord(id), KWX::kOk);
    EXPECT_EQ(Probe(path), "h264,160,120");
}

TEST_F(MediaRtsp, AStreamWhoseCameraComesBackMuteSaysItIsAwayAndLetsGoAtOnceWhenClosed)
{
    RtspServer server("h264", LongClip());
    ASSERT_TRUE(server.Start());
    // Each try would wait minutes for the camera.
    m_streams.SetTimeout(std::chrono::minutes(5));
    Play(server.Address());
    ASSERT_TRUE(m_reports.Await("first", m_session));

    // The camera's address takes a connection and says nothing, as a hung device does.
    server.Kill();
    QTcpServer mute;
    ASSERT_TRUE(
        WaitUntil([&] { return mute.listen(QHostAddress::LocalHost, quint16(QUrl(server.Address()).port())); }));
    ASSERT_TRUE(m_reports.Await("dropped", m_session));
    ASSERT_TRUE(mute.waitForNewConnection(30000));
    QTcpSocket* const waiting = mute.nextPendingConnection();
    EXPECT_TRUE(m_reports.Await("got", m_session, KWX::StreamDeviceOffline));

    EXPECT_EQ(m_streams.CloseStream(m_session), KWX::kOk);
    EXPECT_TRUE(WaitUntil([&] { return waiting->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(MediaRtsp, AStreamWhoseCameraHangsSaysItIsAwayOnceItHasWaitedItsTimeForThePicture)
{
    RtspServer server("h264", LongClip());
    ASSERT_TRUE(server.Start());
    constexpr std::chrono::milliseconds kTimeout{6000};
    m_streams.SetTimeout(kTimeout);
    Play(server.Address());
    ASSERT_TRUE(m_reports.Await("first", m_session));

    server.Freeze();
    // Within its time for a picture and some leeway, rather than after waiting for a try of the hung camera too.
    const QDeadlineTimer deadline(kTimeout + std::chrono::seconds(4));
    const auto reported = [&](const char* what, int value) {
        return WaitUntil([&] { return m_reports.Count(what, m_session, value) > 0; }, int(deadline.remainingTime()));
    };
    EXPECT_TRUE(reported("dropped", 0));
    EXPECT_TRUE(reported("got", KWX::StreamDeviceOffline));
}

TEST_F(MediaRtsp, TwoHundredOpensAndClosesLeaveNothingBehind)
{
    const auto count = [](const char* what) { return QDir(QString("/proc/self/") + what).count(); };
    RtspServer server("h264", LongClip());
    ASSERT_TRUE(server.Start());
    const QString cameraId = AddCamera("Gate", server.Address());

    // The threads that report start with the first report, and stay.
    Bind(Request(cameraId));
    ASSERT_TRUE(m_reports.Await("width", m_port, 160));
    ASSERT_TRUE(PaintsMore(2));
    const uint threads = count("task");
    const uint descriptors = count("fd");
    const int children = m_window.children().size();

    std::mt19937 random(1);
    std::vector<std::function<int()>> closes;
    for (int opened = 1; opened <= 200; ++opened) {
        Bind(Request(cameraId));
        closes.push_back([this, session = m_session] { return m_streams.CloseStream(session); });
        closes.push_back([this, port = m_port] { return m_render.FreePort(port); });
        if (opened % 10 == 0) {
            ASSERT_TRUE(m_reports.Await("width", m_port, 160));
        }
        std::shuffle(closes.begin(), closes.end(), random);
        for (const size_t kept = opened < 200 ? random() % 8 : 0; closes.size() > kept; closes.pop_back())
            ASSERT_EQ(closes.back()(), KWX::kOk);
    }
    EXPECT_TRUE(WaitUntil([&] { return count("task") <= threads; }));
    EXPECT_TRUE(WaitUntil([&] { return count("fd") <= descriptors; }));
    EXPECT_TRUE(WaitUntil([&] { return m_window.children().size() == children; }));
}

} // namespace
