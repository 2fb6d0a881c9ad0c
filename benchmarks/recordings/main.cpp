// How long a playback takes to begin, on the caller's thread, in a camera's folder of short recordings a minute apart:
// the search that finds the recordings of the span, at the folder's end, where every file begun before it is looked
// at. The first search after the files are made, and the median of those that follow, for a span at the end and for
// one at the start.
// usage: bench_recordings [RECORDINGS], 300 by default

#include "Common/DeviceLookup.h"
#include "KWX/Playback.h"
#include "host/Host.h"
#include "support/Clips.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>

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

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox;
    const QApplication application(argc, argv);
    const int recordings = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : kRecordings;
    host::Host host;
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
    return first > 0 && atEnd > 0 && atStart > 0 ? 0 : 1;
}
