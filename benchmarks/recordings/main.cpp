// How long a playback takes to begin, on the caller's thread, in a camera's folder of short recordings a minute apart:
// the search that finds the recordings of the span, at the folder's end, where every file begun before it is looked
// at. The first search after the files are made, and the median of those that follow, for a span at the end and for
// one at the start.
// Then a day of the viewer's playback page: a short recording and, right after it, two hours still being written,
// left as a recorder leaves a file it still writes (no length stated), which grows a second before each try: the
// longest stop of the GUI thread at a click into the long one, and at the join from the short one into it, each the
// longest of several tries.
// usage: bench_recordings [RECORDINGS [HOURS]], 300 recordings and 2 hours by default

#include "Common/ClientLogCtrl.h"
#include "Common/DeviceLookup.h"
#include "Common/ModuleManager.h"
#include "KWX/Playback.h"
#include "Playback/QRecordPlayer.h"
#include "PlaybackPage.h"
#include "System/qsystem.h"
#include "host/Host.h"
#include "host/media/Context.h"
#include "host/media/Muxer.h"
#include "host/media/Pattern.h"
#include "host/media/Recordings.h"
#include "support/Clips.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRecordings = 300;
constexpr int kApart = 60;
constexpr int kRounds = 15;

double PlaybackMs(KWX::IPlaybackComponent& playback, const QByteArray& channel, qint64 start)
{
    QElapsedTimer timer;
    timer.start();
    const int session =
        playback.PlaybackByTime(channel, quint64(start), quint64(start + kApart), 0, nullptr, nullptr, 1);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (session > 0)
        playback.ClosePlayback(session);
    return session > 0 ? elapsed : -1;
}

double MedianMs(KWX::IPlaybackComponent& playback, const QByteArray& channel, qint64 start)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round)
        times.push_back(PlaybackMs(playback, channel, start));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

using host::media::kSecond;
using host::media::Packet;

/// A recording as a recorder leaves it while it still writes: copies of one second of pictures, small, a second at a
/// time, the file never finished.
class GrowingRecording
{
public:
    explicit GrowingRecording(const QString& path)
        : m_file(path)
    {
        QDir().mkpath(QFileInfo(path).path());
        host::media::Pattern pattern;
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || pattern.Open({64, 48}, Qt::darkCyan) != 0)
            qFatal("Cannot write %s", qUtf8Printable(path));
        m_muxer.emplace(m_file, true);
        for (Packet packet; int(m_second.size()) < host::media::Pattern::kFrameRate && pattern.Read(packet) == 0;)
            m_second.push_back(packet);
    }

    void Add(qint64 seconds)
    {
        for (const qint64 end = m_seconds + seconds; m_seconds < end; ++m_seconds) {
            for (const Packet& original : m_second) {
                Packet copy = original;
                copy.data = host::media::Own(av_packet_clone(original.data.get()));
                copy.Shift(m_seconds * kSecond);
                if (!m_muxer->Write(copy))
                    qFatal("Cannot write %s", qUtf8Printable(m_file.fileName()));
            }
        }
    }

private:
    QFile m_file;
    std::optional<host::media::Muxer> m_muxer;
    std::vector<Packet> m_second;
    qint64 m_seconds = 0;
};

/// The longest time between two turns of the event loop while it runs until the condition holds; -1 if it never does.
template <typename Condition>
double LongestStallMs(Condition condition, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.callOnTimeout([&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - std::exchange(last, now));
    });
    tick.start(1);
    const bool held = QTest::qWaitFor([&] { return bool(condition()); }, timeoutMs);
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    return held ? longest / 1e6 : -1;
}

struct Stalls
{
    double click = 0;
    double join = 0;
    double search = 0; ///< The search of the day after a second's growth, wherever it runs.
};

Stalls GrowingDay(host::Host& host, int hours)
{
    constexpr int kTries = 5;
    const QString camera =
        Ambrel::MakeChannelId(host.Devices().Add(host::Device::Camera("Yard", "")), UnitType::Video, 0, 0);
    const QDateTime start(QDate(2024, 5, 2), QTime(6, 0));
    const QDateTime shortOne = start.addSecs(-2);
    AddClientRecording(host, camera, shortOne, {Qt::red, 2, {64, 48}});
    GrowingRecording growing(ClientRecordingPath(host, camera, start));
    growing.Add(qint64(hours) * 3600);

    viewer::PlaybackPage page(host.Modules().pJorvSdk);
    page.resize(800, 600);
    page.show();
    page.SetCameras({camera}, {"Yard"});
    page.ShowDay(camera, start.date());
    if (!QTest::qWaitFor([&] { return page.Recordings().size() == 2; }, 120000))
        qFatal("No list of the day");
    page.SetSpeed(8);
    auto* player = page.findChild<Ambrel::QRecordPlayer*>();

    Stalls stalls;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        growing.Add(1);
        QElapsedTimer searching;
        searching.start();
        const auto found = host::media::FindRecordings(host.Media().Context(), camera.toStdString(),
                                                       quint64(shortOne.toSecsSinceEpoch()),
                                                       quint64(start.addSecs(qint64(hours) * 3600).toSecsSinceEpoch()));
        stalls.search = std::max(stalls.search, searching.nsecsElapsed() / 1e6);
        if (found.size() != 2)
            qFatal("The search found %d recordings", int(found.size()));
    }
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // The click: the whole of it runs on the GUI thread, and so do the turns of the loop until the picture shows.
        growing.Add(1);
        QElapsedTimer clock;
        clock.start();
        const QDateTime at = start.addSecs(qint64(hours) * 1800);
        if (!page.PlayFrom(at))
            qFatal("The click was refused");
        const double call = clock.nsecsElapsed() / 1e6;
        const double after = LongestStallMs([&] { return player->GetPlayTime() >= at; });
        stalls.click = std::max({stalls.click, call, after});

        // The join: from the short one into the long one, which grows once the short one plays.
        if (!page.PlayFrom(shortOne))
            qFatal("The short one was refused");
        growing.Add(1);
        stalls.join = std::max(stalls.join, LongestStallMs([&] { return player->GetPlayTime() >= start.addSecs(3); }));
    }
    page.Stop();
    return stalls;
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox;
    const QApplication application(argc, argv);
    const int recordings = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : kRecordings;
    const int hours = argc > 2 ? std::max(1, QString(argv[2]).toInt()) : 2;
    host::Host host;
    host.Users().LogIn(host::UserStore::kAdministrator);
    QSystem::GetInstance()->InitAmbrel(host.Modules());
    host.Media().Context().SetClientRecordFolder(Sandbox::Folder() + "/client");
    const QString camera =
        Ambrel::MakeChannelId(host.Devices().Add(host::Device::Camera("Gate", "")), UnitType::Video, 0, 0);
    const QDateTime day(QDate(2024, 5, 1), QTime(0, 0));
    for (int index = 0; index < recordings; ++index)
        AddRecording(host, camera, day.addSecs(qint64(index) * kApart), {Qt::red, 2, {64, 48}});

    KWX::IPlaybackComponent& playback = *host.Modules().pPlaybackModule;
    const QByteArray channel = (camera + "#1#0").toUtf8();
    const qint64 last = day.addSecs(qint64(recordings - 1) * kApart).toSecsSinceEpoch();
    const double first = PlaybackMs(playback, channel, last);
    const double atEnd = MedianMs(playback, channel, last);
    const double atStart = MedianMs(playback, channel, day.toSecsSinceEpoch());
    std::printf("recordings=%d\n", recordings);
    std::printf("first_search_at_end_ms=%.2f\n", first);
    std::printf("search_at_end_median_ms=%.2f\n", atEnd);
    std::printf("search_at_start_median_ms=%.2f\n", atStart);
    std::fflush(stdout);

    const Stalls stalls = GrowingDay(host, hours);
    std::printf("growing_recording_hours=%d\n", hours);
    std::printf("growing_click_longest_gui_stall_ms=%.2f\n", stalls.click);
    std::printf("growing_join_longest_gui_stall_ms=%.2f\n", stalls.join);
    std::printf("growing_search_after_a_second_longest_ms=%.2f\n", stalls.search);
    QSystem::DelInstance();
    ClientLogCtrl::DelInstance();
    g_ModuleManager = {};
    return first > 0 && atEnd > 0 && atStart > 0 && stalls.click > 0 && stalls.join > 0 ? 0 : 1;
}
