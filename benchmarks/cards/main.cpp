// How adding query result cards scales: the time for 5,000 cards against that for 500.

#include "KWX/NetTime.h"
#include "Playback/QueryResultsShowView.h"
#include "Playback/ResultCards.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Five rounds, an odd number, so that the sorted times have one middle element, times[2], and the
// median needs no averaging.
constexpr int kRounds = 5;

double FillMs(int count)
{
    std::vector<KWX::RecordFileInfo> records(count);
    const QDateTime start(QDate(2024, 5, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        // Record i covers 59 seconds of its own minute, so none overlap: record 0 runs from
        // 08:00:00 to 08:00:59, record 1 from 08:01:00.
        records[i].startTime = KWX::ToNetTime(start.addSecs(60 * i));
        records[i].endTime = KWX::ToNetTime(start.addSecs(60 * i + 59));
    }
    QueryResultsShowView view;
    view.resize(220, 600);
    view.show();
    auto* layout = new GraphicsVerticalLayout(GraphicsVerticalLayout::kListMode, &view);
    view.SetGraphicsLayout(layout);
    // Drains the events that showing the view raised, so that they are not counted with the cards.
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        auto* card = new DeviceRecordItem(0, 0, 180, 100, nullptr, nullptr);
        card->UpdateItemSize();
        layout->AddItem(card);
        card->SetChannelName("Gate Cam");
        card->SetChannelId("1$1$0$0");
        // The card gets a pointer into `records`, which is sized once and never grows. Declared
        // before the view, the vector also outlives it.
        card->SetRecordInfo(&records[i]);
        card->SetChecked(false);
    }
    view.SetChannelFilter("1$1$0$0");
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

double MedianMs(int count)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round)
        times.push_back(FillMs(count));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox(Sandbox::Display::X11);
    const QApplication application(argc, argv);
    const double small = MedianMs(500);
    const double large = MedianMs(5000);
    std::printf("add_500_cards_median_ms=%.1f\n", small);
    std::printf("add_5000_cards_median_ms=%.1f\n", large);
    std::printf("ratio=%.2f\n", large / small);
    // Ten times the cards may take up to twelve times as long: linear cost gives about 10,
    // quadratic about 100.
    return large <= 12 * small ? 0 : 1;
}
