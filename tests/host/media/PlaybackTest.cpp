/*
 * Lays short coloured clips at known seconds of a simulated camera's day, then asks for them by
 * time and checks what is found, played, downloaded or still being written. A query or a playback
 * answers through callbacks on the fixture, which put their numbers into m_reports, and a test
 * waits there before it looks at anything else. What a port plays is judged by the colour in the
 * window, by the play time in whole seconds and by the count of pictures painted. Times are mostly
 * given as seconds from kStart, so At(100) is the moment the blue clip begins. The last test
 * records a live stream of its own and follows the file from empty to finished.
 */
#include "JorvSdk/MediaFunction.h"
#include "KWX/NetTime.h"
#include "KWX/Query.h"
#include "KWX/RecordAccess.h"
#include "MediaFixture.h"
#include "host/media/Camera.h"
#include "host/media/Context.h"
#include "host/media/Muxer.h"
#include "host/media/Recordings.h"

#include <QElapsedTimer>

namespace {

/// A camera with recordings at seconds 0 to 3 (red) and 100 to 102 (blue, and smaller).
class MediaPlayback : public MediaFixture, public KWX::IPlaybackListener, public KWX::IQuerySubsscriber
{
protected:
    // Three seconds from 0 and two from 100 leave a gap of 97 seconds, which several tests play
    // across. The second path is kept because one test deletes that file under a running session.
    MediaPlayback()
    {
        AddRecording(m_host, m_camera, kStart, {Qt::red, 3});
        m_lastFile = AddRecording(m_host, m_camera, kStart.addSecs(100), {Qt::blue, 2, {160, 120}});
        m_playback.AddListener(this, false);
    }

    // The playback holds this object as a listener and the queries name it as their subscriber, so
    // both let go of it here, while its members and the reports of its base still exist.
    ~MediaPlayback() override
    {
        m_playback.RemoveListener(this);
        m_modules.pQueryModule->RemoveSubscriber(this);
    }

    qint64 At(int second) const { return kStart.toSecsSinceEpoch() + second; }
    QByteArray Channel() const { return (m_camera + "#1#0").toUtf8(); }
    // Gives the session that a port is then bound to, or a negative number where no recording
    // reaches into the range. Both ends are seconds from kStart.
    int PlayBack(int from, int to)
    {
        return m_playback.PlaybackByTime(Channel(), At(from), At(to), 0, nullptr, this, 1);
    }

    // Turns the times back into seconds from kStart, so the blue clip is reported as "found" 100,
    // 102. "files" comes last on purpose: a test that has awaited it can count the "found" reports
    // without waiting again.
    int QueryInfoNotify(KWX::QueryRecFileSet* records, int, bool) override
    {
        const KWX::QueryRecFileList& list = *records->lists;
        for (int i = 0; i < list.fileCount; ++i) {
            m_reports.Add("found", kStart.secsTo(KWX::ToDateTime(list.files[i].startTime)),
                          kStart.secsTo(KWX::ToDateTime(list.files[i].endTime)));
        }
        return m_reports.Add("files", list.fileCount);
    }

    // Kept with its session, so that a test can tell that its own session had no failure of a
    // given kind.
    long OnPlayBackFailed(unsigned int error, int, unsigned int, quint64 session, IPlaybackListener*) override
    {
        return m_reports.Add("failed", session, error);
    }

    // These initialisers run before the constructor's body, which already needs the start, the
    // camera and the playback.
    const QDateTime kStart{QDate(2024, 5, 1), QTime(8, 30)};
    const QString m_camera = AddCamera("Gate");
    KWX::IPlaybackComponent& m_playback = *m_modules.pPlaybackModule;
    QString m_lastFile;
    // Filled by the download's callback; to be read only after "done" was reported, when no more
    // chunks are appended.
    QByteArray m_downloaded;
};

TEST_F(MediaPlayback, QueryFindsWhatReachesIntoTheRange)
{
    const auto query = [&](int from, int to) {
        KWX::QueryRecMsg request;
        qstrcpy(request.cameraId, qPrintable(m_camera));
        request.startTime = At(from);
        request.endTime = At(to);
        request.subscriber = this;
        m_modules.pQueryModule->QueryRecordKiv(&request, 1);
    };
    // The red clip ends at 3, after the range begins, and the blue one begins at 100, before it
    // ends. Both are reported with their full times, not cut to the range.
    query(2, 101);
    ASSERT_TRUE(m_reports.Await("files", 2));
    EXPECT_EQ(m_reports.Count("found", 0, 3) + m_reports.Count("found", 100, 102), 2);
    // Touching is not reaching into: red ends exactly where this range begins and blue begins
    // exactly where it ends. A playback of the same range therefore has nothing to play and gets
    // no session.
    query(3, 100);
    EXPECT_TRUE(m_reports.Await("files", 0));
    EXPECT_FALSE(m_modules.pQueryModule->IsQueryBusy());
    EXPECT_LT(PlayBack(3, 100), 0);
}

TEST_F(MediaPlayback, TheClientsOwnRecordingsOfTheCameraAreServedFromItsDayFolders)
{
    const QString root = TempPath("client");
    m_host.Media().Context().SetClientRecordFolder(root);
    // The device's number is the part of the camera's id before the first '$'; the day folders
    // carry it after the '@'.
    const qint64 device = m_camera.section('$', 0, 0).toLongLong();
    // The start time stands in the file's name, so a clip made now can lie at any second of the
    // day under test.
    const auto clip = [&](const QString& folder, int second, const Clip& what) {
        const QString name = "Gate_Gate_main_" + kStart.addSecs(second).toString(host::media::kFileNameTime);
        return MakeClip(what, root + '/' + folder + '/' + name + host::media::Muxer::kExtension);
    };
    const QString day = kStart.toString("yyyyMMdd");
    // A local recording (the device's day folder) and an alarm recording (the channel's).
    clip(QString("Gate_%1@%2").arg(day).arg(device), 200, {Qt::green, 2});
    clip(QString("Gate_Gate_%1@%2").arg(day).arg(device), 300, {Qt::yellow, 2});
    // Neither another device's nor another day's, nor what is no recording.
    clip(QString("Gate_%1@%2").arg(day).arg(device + 1), 250, {Qt::cyan, 2});
    // Only the folder is of another day here; the time in the file's name, second 260, is still
    // inside the range asked for.
    clip(QString("Gate_%1@%2").arg(kStart.addDays(3).toString("yyyyMMdd")).arg(device), 260, {Qt::cyan, 2});
    // Right folder, right name and a second inside the range, so nothing but its being a .jpg can
    // keep it out.
    WriteFile(root + QString("/Gate_%1@%2/Gate_Gate_main_%3.jpg")
                         .arg(day)
                         .arg(device)
                         .arg(kStart.addSecs(270).toString(host::media::kFileNameTime)),
              "picture");

    KWX::QueryRecMsg request;
    qstrcpy(request.cameraId, qPrintable(m_camera));
    // From 150 on, the fixture's own clips at 0 and 100 are out of range, which leaves the
    // client's files alone to be counted.
    request.startTime = At(150);
    request.endTime = At(400);
    request.subscriber = this;
    m_modules.pQueryModule->QueryRecordKiv(&request, 1);
    ASSERT_TRUE(m_reports.Await("files", 2));
    EXPECT_EQ(m_reports.Count("found", 200, 202) + m_reports.Count("found", 300, 302), 2);

    // The same for the record module and the playback, and with the camera offline.
    host::Device offline = *m_host.Devices().Find(device);
    // The copy keeps the device's id and differs only in being offline.
    offline.online = false;
    m_host.Devices().Add(offline);
    // This range starts at 0 and so takes in the red and blue clips too; two results mean that
    // those were left out, as they come from the device.
    const auto found = host::media::FindRecordings(m_host.Media().Context(), m_camera.toStdString(), At(0), At(400));
    ASSERT_EQ(found.size(), 2u) << "the device's own are out of reach";
    Bind(PlayBack(301, 302));
    EXPECT_TRUE(Shows(Qt::yellow));

    // A device of several channels keeps their recordings in one day folder; the names tell them apart.
    host::Device recorder{"NVR"};
    recorder.AddChannels(UnitType::Video, 2);
    const qint64 nvr = m_host.Devices().Add(recorder);
    const QString folder = root + QString("/NVR_%1@%2/").arg(day).arg(nvr);
    // The two clips share the folder and differ in channel name and second, so the start found
    // below shows which of them was taken.
    for (const auto& [channel, second] : {std::pair{"Channel 1", 10}, {"Channel 2", 20}})
        MakeClip({Qt::green, 1}, folder + QString("NVR_%1_main_").arg(channel) +
                                     kStart.addSecs(second).toString(host::media::kFileNameTime) +
                                     host::media::Muxer::kExtension);
    const auto first =
        host::media::FindRecordings(m_host.Media().Context(), CameraId(nvr, 0).toStdString(), At(0), At(100));
    ASSERT_EQ(first.size(), 1u);
    // A recording's start is counted in media units, kSecond to the second, while At gives plain
    // seconds.
    EXPECT_EQ(first[0].start / host::media::kSecond, At(10));
}

TEST_F(MediaPlayback, OverlappingRecordingsPlayEachMomentOnce)
{
    // Two recordings of one moment, as a cell's and the alarm linkage's are.
    const QString root = TempPath("client");
    m_host.Media().Context().SetClientRecordFolder(root);
    const QString name = "Gate_Gate_main_" + kStart.addSecs(1).toString(host::media::kFileNameTime);
    MakeClip({Qt::green, 4}, root +
                                 QString("/Gate_%1@%2/").arg(kStart.toString("yyyyMMdd"), m_camera.section('$', 0, 0)) +
                                 name + host::media::Muxer::kExtension);
    // Red covers 0 to 3 and green 1 to 5. Red should play to its end and green go on from 3,
    // without its first two seconds being shown again.
    Bind(PlayBack(0, 5));
    ASSERT_TRUE(Shows(Qt::red));
    qint64 last = 0;
    bool backwards = false;
    // The play time is sampled at each poll until the end is reported. Had green been played from
    // its own start, the time would have dropped from second 2 to second 1.
    ASSERT_TRUE(WaitUntil([&] {
        const qint64 now = m_render.GetPlayTime(m_port);
        backwards = backwards || now < last;
        last = std::max(last, now);
        return m_reports.Count("over", m_port, 1) > 0;
    }));
    EXPECT_FALSE(backwards);
    EXPECT_TRUE(Shows(Qt::green)) << "the later one goes on where the first ended";
    // The last green picture begins at 4.96, and the play time is given in whole seconds.
    EXPECT_EQ(m_render.GetPlayTime(m_port), At(4));
}

TEST_F(MediaPlayback, SpeedChangesThePaceAndAStepShowsOnePictureMore)
{
    AddRecording(m_host, m_camera, kStart.addSecs(10), {Qt::green, 4});
    Bind(PlayBack(10, 14));
    // A tenth is below the slowest speed, an eighth, and 16 is too fast where 8 is still taken.
    EXPECT_EQ(m_render.SetPlaySpeed(m_port, 0.1), KWX::kFailed);
    EXPECT_EQ(m_render.SetPlaySpeed(m_port, 16), KWX::kFailed);
    EXPECT_EQ(m_render.SetPlaySpeed(m_port + 100, 2), KWX::kFailed);
    ASSERT_EQ(m_render.SetPlaySpeed(m_port, 8), KWX::kOk);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(m_reports.Await("over", m_port, 1));
    EXPECT_LT(clock.elapsed(), 2000) << "four seconds at eight times their pace";

    // A step holds the picture after the one shown.
    m_render.FreePort(m_port);
    Bind(PlayBack(10, 14));
    ASSERT_TRUE(PaintsMore(1));
    ASSERT_EQ(m_render.PausePort(m_port), KWX::kOk);
    const auto painted = [&] { return m_host.Media().Painted(m_port).frames; };
    qint64 held = painted();
    // A picture may still be on its way when the pause is set, so this waits until a poll finds
    // the count unchanged since the poll before. The steps are then counted from a number that
    // stands still.
    ASSERT_TRUE(WaitUntil([&] { return std::exchange(held, painted()) == painted(); }));
    const qint64 time = m_render.GetPlayTime(m_port);
    for (int step = 1; step <= 3; ++step) {
        ASSERT_EQ(m_render.StepFrame(m_port), KWX::kOk);
        ASSERT_TRUE(WaitUntil([&] { return painted() == held + step; }));
    }
    // At 25 pictures a second, a port that had started to run again would paint about five in this
    // time.
    QTest::qWait(200);
    EXPECT_EQ(painted(), held + 3) << "still held";
    // Three steps are 120 ms, which can cross one boundary between whole seconds but not two.
    EXPECT_LE(m_render.GetPlayTime(m_port) - time, 1);
    m_render.ResumePort(m_port);
    EXPECT_TRUE(m_reports.Await("over", m_port, 1));
}

TEST_F(MediaPlayback, ARecordingsLastPictureShowsForItsOwnTimeBeforeAGapIsSteppedOverAndBeforeTheEnd)
{
    // Two of one picture each, of a twenty-fifth of a second, at an eighth of its pace: each shows for 320 ms.
    AddRecording(m_host, m_camera, kStart.addSecs(20), {Qt::green, 0, {320, 240}, 1});
    AddRecording(m_host, m_camera, kStart.addSecs(25), {Qt::yellow, 0, {320, 240}, 1});
    // The port is set up by hand here, because the speed has to be in place before the session
    // starts to play, and the clock has to run before the first picture can show.
    const int session = PlayBack(20, 27);
    ASSERT_EQ(m_render.SetPlayParam(1, m_window.winId(), &m_port), KWX::kOk);
    ASSERT_EQ(m_render.SetPlaySpeed(m_port, KWX::kSlowestPlaySpeed), KWX::kOk);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(m_render.SetPlaySession(m_port, session), KWX::kOk);
    ASSERT_TRUE(WaitUntil([&] { return m_render.GetPlayTime(m_port) == At(25); }));
    // Two pictures of 40 ms at an eighth of the pace take 320 ms each, 640 in all; the limits of
    // 310 and 630 allow 10 ms for the timers.
    EXPECT_GE(clock.elapsed(), 310) << "the gap was stepped over while the picture before it was due to show";
    ASSERT_TRUE(m_reports.Await("over", m_port, 1));
    EXPECT_GE(clock.elapsed(), 630) << "the end came while the last picture was due to show";
    EXPECT_TRUE(Shows(Qt::yellow));
    EXPECT_EQ(m_render.GetPlayTime(m_port), At(25));
}

TEST_F(MediaPlayback, PlaysFromTheStartOverTheGapToTheEnd)
{
    // Pausing the port before it gets its session holds the very first picture, so the start can
    // be checked at leisure. It has to be second 2, inside the red clip, and not that clip's
    // beginning.
    const int session = PlayBack(2, 101);
    m_render.SetPlayParam(1, m_window.winId(), &m_port);
    m_render.PausePort(m_port);
    m_render.SetPlaySession(m_port, session);
    ASSERT_TRUE(Shows(Qt::red));
    EXPECT_EQ(m_render.GetPlayTime(m_port), At(2));

    m_render.ResumePort(m_port);
    ASSERT_TRUE(m_reports.Await("over", m_port, 1));
    EXPECT_TRUE(Shows(Qt::blue));
    // The range ends at 101, in the middle of the blue clip, so the last picture shown belongs to
    // second 100.
    EXPECT_EQ(m_render.GetPlayTime(m_port), At(100));
}

TEST_F(MediaPlayback, FullPortAsksToHoldAndAVanishedFileIsPassedOver)
{
    AddRecording(m_host, m_camera, kStart.addSecs(10), {Qt::green, 10});
    // The order matters: the session is made while the last file still exists, and the file goes
    // before a port starts to play it.
    const int session = PlayBack(10, 102);
    QFile::remove(m_lastFile);
    Bind(session);
    EXPECT_TRUE(m_reports.Await("hold", m_port, true));
    EXPECT_TRUE(m_reports.Await("hold", m_port, false));
    EXPECT_TRUE(m_reports.Await("over", m_port, 1));
    EXPECT_EQ(m_reports.Count("failed", session, KWX::OpenNoData), 0);
    // The green clip runs from 10 to 20, and its last picture begins at 19.96.
    EXPECT_EQ(m_render.GetPlayTime(m_port), At(19)) << "the last picture of the one before";
}

TEST_F(MediaPlayback, DownloadIsOnePlayableFileEndedByAnEmptyChunk)
{
    // It captures nothing, since it is passed as a plain function; the test comes back through the
    // user pointer. An empty chunk marks the end and is reported with the download's id.
    const auto receive = [](unsigned int id, JorvSdk::jorvsdk_media_func_e, const char*, int, char* data, int length,
                            void* user) {
        auto& test = *static_cast<decltype(this)>(user);
        test.m_downloaded.append(data, length);
        return length == 0 ? static_cast<int>(test.m_reports.Add("done", id)) : 0;
    };
    const int id = m_playback.DownloadByTime(Channel(), 0, At(1), At(101), receive, this, this, 1);
    ASSERT_TRUE(m_reports.Await("done", id));
    WriteFile(TempPath("download.lav"), m_downloaded);
    // Seconds 1 to 3 of red give 50 pictures and second 100 to 101 of blue gives 25.
    EXPECT_EQ(Probe(TempPath("download.lav"), "nb_read_frames"), "75");
}

TEST_F(MediaPlayback, LocalFileSeeksWhilePausedAndEnds)
{
    const QString path = TempPath("local.mp4");
    // Ten seconds, red up to second 8 and blue from there, so the colour tells on which side of it
    // a seek has landed.
    ASSERT_TRUE(RunTool("ffmpeg", "-f lavfi -i color=red:d=10,drawbox=c=blue:t=fill:enable='gte(t,8)' %1", path));
    m_render.SetFilePlayParam(1, m_window.winId(), &m_port);
    // A file that cannot be opened leaves the port usable: the next one is opened on the same
    // port.
    EXPECT_EQ(m_render.OpenFile(m_port, qPrintable(TempPath("missing.mkv"))), KWX::kFailed);
    m_render.PausePort(m_port);
    ASSERT_EQ(m_render.OpenFile(m_port, qPrintable(path)), KWX::kOk);
    ASSERT_TRUE(Shows(Qt::red));

    // The position is a share of the file's length, so 0.9 is second 9, in the blue part. The port
    // stays paused, and the picture has to change all the same.
    EXPECT_EQ(m_render.SetFilePlayPos(m_port, 0.9f), KWX::kOk);
    EXPECT_TRUE(Shows(Qt::blue));
    EXPECT_NEAR(m_render.GetFilePlayPos(m_port), 0.9, 0.01);
    m_render.ResumePort(m_port);
    EXPECT_TRUE(m_reports.Await("over", m_port, 1));
    EXPECT_EQ(m_render.GetFilePlayPos(m_port), 1);
}

} // namespace

TEST_F(MediaPlayback, AFileTheRecorderHasOpenIsStillComingHoweverLittleItHolds)
{
    host::media::Context& context = m_host.Media().Context();
    const QDateTime began = QDateTime::currentDateTime();
    const QString camera = AddCamera("Door", "pattern:");
    // Searches a minute either side of the start. The list is cleared first, so that it holds what
    // this one search found.
    const auto find = [&](QStringList* coming) {
        if (coming)
            coming->clear();
        return host::media::FindRecordings(context, camera.toStdString(), quint64(began.toSecsSinceEpoch() - 60),
                                           quint64(began.toSecsSinceEpoch() + 60), coming);
    };

    // Created, and so far empty: not a recording to play yet, but one to wait for while its writer has it.
    const QString just = ClientRecordingPath(m_host, camera, began);
    WriteFile(just, {});
    QStringList coming;
    EXPECT_TRUE(find(&coming).empty());
    EXPECT_TRUE(coming.isEmpty()) << "nobody writes it";
    // The same empty file, found by the same search, counts as coming only for as long as it is
    // marked as written.
    context.SetWritten(just, true);
    EXPECT_TRUE(find(&coming).empty());
    EXPECT_EQ(coming, QStringList{just});
    context.SetWritten(just, false);
    // Taken away so that the recording made below is the only one the later searches can find.
    ASSERT_TRUE(QFile::remove(just));

    // The record component has its file written from before it exists until it is finished.
    const int session = Request(camera);
    Bind(session);
    ASSERT_TRUE(PaintsMore(1));
    KWX::IRecordAccessComponent& records = *m_modules.pRecordAccessModule;
    const host::media::Camera names = host::media::Camera::Find(m_host.Devices(), camera.toStdString());
    ASSERT_TRUE(names.channel);
    // Given the day folder of the file removed above, so the recorder writes where the search
    // looks.
    const int id = records.CreateAlarmRecord(session, qPrintable(camera), KWX::StreamMain, 1, began.toSecsSinceEpoch(),
                                             qPrintable(camera), qPrintable(QFileInfo(just).path()),
                                             names.device->name.c_str(), names.channel->name.c_str(), nullptr, 0);
    ASSERT_EQ(records.StartLocalRecord(id, true), KWX::kOk);
    const QString path = QString::fromStdString(records.GetLocalRecordFile(id));
    EXPECT_TRUE(context.IsWritten(path));
    // Listed once it holds a picture, still written.
    std::vector<host::media::Recording> found;
    // The recorder needs time to get a first picture into the file, so the search is repeated, and
    // its last result is kept for the checks.
    ASSERT_TRUE(WaitUntil([&] { return !(found = find(nullptr)).empty(); }));
    EXPECT_TRUE(found.front().written);
    EXPECT_FALSE(found.front().finished);
    ASSERT_EQ(records.StopLocalRecord(id), KWX::kOk);
    // Checked without waiting: once the stop has returned, the file is no longer written, and the
    // next search has to call it finished.
    EXPECT_FALSE(context.IsWritten(path));
    found = find(&coming);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found.front().written);
    EXPECT_TRUE(found.front().finished);
    EXPECT_TRUE(coming.isEmpty());
}
