// How long a time line of 10,000 segments takes to repaint, over the whole day and zoomed in.

#include "Playback/TimeProgressScene.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSegments = 10000;
constexpr int kRounds = 30;
constexpr quint32 kDay = 86400;

/// Segments of 6 seconds, 8.64 seconds apart, of every type in turn.
RecordSegmentList Segments(quint32 dayStart)
{
    RecordSegmentList segments;
    for (int i = 0; i < kSegments; ++i) {
        // Multiplying before dividing spreads the segments over the whole day: 86400 / 10000 alone
        // would give 8 and leave the last hours empty. The division drops fractions, so i = 1, 2,
        // 3 start at 8, 17 and 25 seconds, 8 or 9 apart.
        const quint32 start = dayStart + quint32(qint64(i) * kDay / kSegments);
        segments.append({start, start + 6, i % 6});
    }
    return segments;
}

double MedianMs(TimeProgressScene& scene)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // repaint() paints before it returns, so the timer spans the whole paint; update() would
        // only queue one.
        scene.repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 30 rounds this is index 15, the upper of the two middle times.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox(Sandbox::Display::X11);
    const QApplication application(argc, argv);
    const QDateTime start(QDate(2024, 1, 15), QTime(0, 0));
    const quint32 dayStart = quint32(start.toSecsSinceEpoch());

    TimeProgressScene scene(start, start.addDays(1));
    scene.resize(1920, TimeProgressScene::kHeight);
    scene.show();
    scene.SetRecordList(Segments(dayStart), false);
    scene.SetPlayPos(start.addSecs(kDay / 2));
    // Handles the events pending from showing and filling the scene, so that they don't fall into
    // the first timing.
    QApplication::processEvents();

    double worst = 0;
    const struct
    {
        const char* name;
        quint32 span;
    } zooms[] = {{"day", kDay}, {"hour", 3600}, {"ten_minutes", 600}, {"minute", 60}};
    for (const auto& zoom : zooms) {
        // Centres each range on noon, where the play position stands: the hour runs from 11:30 to
        // 12:30.
        const quint32 from = dayStart + kDay / 2 - zoom.span / 2;
        scene.SetTimeRange(start, start.addDays(1), from, from + zoom.span, 0, 0, false);
        const double median = MedianMs(scene);
        worst = std::max(worst, median);
        std::printf("repaint_%s_median_ms=%.2f\n", zoom.name, median);
    }
    // The scene still shows the minute, the last zoom of the loop.
    scene.SetCutState(true);
    const double cut = MedianMs(scene);
    std::printf("repaint_cut_median_ms=%.2f\n", cut);
    std::printf("repaint_worst_median_ms=%.2f\n", std::max(worst, cut));
    return std::max(worst, cut) <= 16.0 ? 0 : 1;
}
