// The alarm list under a storm: 2,000 alarms a second for 60 s into a display that shows 1,000 rows, with the view
// scrolled and a remark editor open; then an IVS album of 1,000 alarms with 1080p pictures scrolled from top to
// bottom and back.

#include "AlarmCtrl/AlarmViews/AlarmEventDisplay.h"
#include "AlarmCtrl/AlarmViews/IvsAlbumDialog.h"
#include "AlarmCtrl/AlarmViews/IvsAlbumStrip.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventView.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "System/qsystem.h"
#include "host/Host.h"
#include "host/common/Allocator.h"
#include "support/Files.h"
#include "support/ProcessFigures.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int kMotion = 3;
constexpr int kLineCrossing = 302;
constexpr int kTickMs = 5;

/// The longest gap between ticks of a short GUI-thread timer while it lives, and how many ticks came.
class StallMeter
{
public:
    // Ticks come only while this thread processes events, so anything that keeps the thread busy
    // widens the gap between two of them. The meter therefore has to be created on the GUI thread,
    // and the loop has to be pumped while it lives.
    StallMeter()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0)
                m_worstNs = std::max(m_worstNs, now - m_last);
            m_last = now;
            ++m_ticks;
        });
        m_timer.start(kTickMs);
    }

    // The normal interval is part of the gap, so an idle loop reads about 5 ms, not 0.
    double WorstMs() const { return double(m_worstNs) / 1e6; }
    int Ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    // Negative until the first tick, which only sets the starting point: the wait before it is not
    // counted as a gap.
    qint64 m_last = -1;
    qint64 m_worstNs = 0;
    int m_ticks = 0;
};

// Polls instead of blocking: processEvents returns as soon as nothing is pending, so the loop
// spins until the time is up. One slow handler can carry it past the limit.
void RunFor(double seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void Storm(host::Host&, double rate, double seconds)
{
    AlarmEventDisplay display;
    display.InitComponent(AlarmEventManager::Instance(), AlarmSchemeManager::Instance());
    QAlarmEventModel* model = display.GetModel();
    model->SetRowsPerPage(QAlarmEventModel::kMostRows);
    // How long the model's own update of a batch takes, and the view's handling of it.
    QElapsedTimer step;
    qint64 modelWorstNs = 0;
    qint64 buttonsWorstNs = 0;
    QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, [&] { step.start(); });
    // The validity check covers a count signal that comes before any layout change has started the
    // clock.
    QObject::connect(model, &QAlarmEventModel::SignalHandleCountChanged,
                     [&] { modelWorstNs = std::max(modelWorstNs, step.isValid() ? step.nsecsElapsed() : 0); });
    // Slots run in the order they were connected. This one restarts the clock before setModel is
    // called and the slot that reads it is connected after, so whatever the view hooks to this
    // signal is timed between them. Keep the three in this order.
    QObject::connect(model, &QAlarmEventModel::SignalRowCountChanged, [&] { step.restart(); });
    QAlarmEventView view;
    view.setModel(model);
    QObject::connect(model, &QAlarmEventModel::SignalRowCountChanged,
                     [&] { buttonsWorstNs = std::max(buttonsWorstNs, step.nsecsElapsed()); });
    view.resize(1400, 600);
    view.show();

    // Fill the list first, then scroll to its middle and open a remark editor there.
    std::atomic<bool> stop{false};
    // Raised on the sending thread and read by the GUI loop, hence atomic. It runs on from the
    // fill into the storm, so ids do not repeat.
    std::atomic<int> sent{0};
    const auto send = [&](int count, double perSecond) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count && !stop; ++i) {
            AlarmEvent event;
            const int n = sent++;
            // Spreads the alarms over 100 sources: n = 0 gives "1$1$0$0", n = 250 gives
            // "51$1$0$0".
            event.typeInfo = AlarmTypeInfo(QString("%1$1$0$0").arg(1 + n % 100), kMotion);
            event.strSdkChannelID = event.typeInfo.strEventSource;
            event.nAlarmStat = AlarmState::Occurring;
            // One second further ahead for each alarm, so later alarms also carry later times,
            // however fast they are sent.
            event.dtAlarmTime = QDateTime::currentDateTime().addSecs(n);
            event.nAlarmTime = event.dtAlarmTime.toSecsSinceEpoch();
            event.nUniqueID = n;
            display.OnEventOccur(event);
            // Each deadline is counted from the start, not from the previous alarm, so a slow call
            // is caught up instead of lowering the rate. At 2,000 a second the first deadline is
            // 500 µs and the second 1,000 µs.
            std::this_thread::sleep_until(start + std::chrono::microseconds(qint64((i + 1) * 1e6 / perSecond)));
        }
    };
    std::thread fill([&] { send(1000, 20000); });
    // Pumps events while the other thread sends. The rows must be in the model before the scroll
    // and the edit below, which needs row 500.
    RunFor(2.5);
    fill.join();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    view.edit(model->index(500, QAlarmEventModel::ColHandleRemark));

    // Drops the figures of the fill, so that only the storm is reported.
    modelWorstNs = 0;
    buttonsWorstNs = 0;
    const int total = int(rate * seconds);
    const int before = sent;
    StallMeter meter;
    QElapsedTimer clock;
    clock.start();
    std::thread producer([&] { send(total, rate); });
    // joinable() stays true until join(), so the count is what ends this loop. The count rises
    // before the alarm is delivered, so the join still waits for the last one.
    while (producer.joinable() && sent - before < total)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    producer.join();
    // The meter is still running, so stalls from work left over after the last alarm count too.
    RunFor(1.5);
    std::printf("list_alarms_sent=%d\n", sent.load() - before);
    std::printf("list_alarms_per_s=%.0f\n", (sent - before) / (clock.elapsed() / 1000.0));
    std::printf("list_rows=%d\n", model->GetUnHandledCount() + model->GetHandledCount());
    std::printf("list_gui_stall_max_ms=%.1f\n", meter.WorstMs());
    std::printf("list_batch_model_max_ms=%.1f\n", double(modelWorstNs) / 1e6);
    std::printf("list_batch_buttons_max_ms=%.1f\n", double(buttonsWorstNs) / 1e6);
    stop = true;
}

QByteArray Jpeg1080p(int seed)
{
    // Steps the hue by 37 degrees and wraps at 360: seed 1 gives 37, seed 10 gives 10. The 16
    // seeds used by Album all give different hues.
    return JpegOf({1920, 1080}, QColor::fromHsv(seed * 37 % 360, 160, 200), 85);
}

void Album(double seconds)
{
    const QString folder = TempPath("album");
    QDir().mkpath(folder);
    // Taken before the dialog exists, so the growth printed at the end includes the dialog itself
    // as well as its alarms.
    const qint64 memoryBefore = ResidentKb();
    QIvsAlarmAtlasDlg album(1);
    constexpr int kAlarms = 1000;
    for (int i = 0; i < kAlarms; ++i) {
        const QString picture = QString("%1/%2.jpg").arg(folder).arg(i);
        const QString rule = QString("%1/%2.xml").arg(folder).arg(i);
        WriteFile(picture, Jpeg1080p(i % 16));
        // The type in the rule is the number of kLineCrossing written out; change both together.
        WriteFile(rule, "<IvsRule version=\"1.1\"><AlarmType>302</AlarmType><Objects count=\"1\"><Object>"
                        "<Rect left=\"1000\" top=\"1000\" right=\"5000\" bottom=\"5000\"/></Object></Objects>"
                        "</IvsRule>");
        album.OnIvsAlarmNotify(kLineCrossing, 1714550000 + i, "Gate one", rule, picture, false);
    }
    album.show();
    album.OnUpdatePos();
    // Lets the dialog open and settle before the meter starts, so that opening it is not counted
    // as a scrolling stall.
    RunFor(1);

    QScrollBar* bar = album.findChild<QScrollArea*>()->verticalScrollBar();
    StallMeter meter;
    int repaints = 0;
    QTimer scroller;
    int direction = 1;
    QObject::connect(&scroller, &QTimer::timeout, [&] {
        // A fast wheel: 120 pixels every frame.
        int next = bar->value() + direction * 120;
        // Turns round at either end, and the clamp keeps the value in range. With a maximum of
        // 1000 and the bar at 960, next is 1080: the bar stops at 1000 and the following tick goes
        // to 880.
        if (next >= bar->maximum() || next <= 0)
            direction = -direction;
        bar->setValue(std::clamp(next, 0, bar->maximum()));
        // repaint() paints at once, where update() could merge several requests into one, so each
        // count stands for a finished paint.
        album.Strip()->repaint();
        ++repaints;
    });
    QElapsedTimer clock;
    clock.start();
    // A 16 ms interval caps the repaint figure at about 62 a second; a lower result means that
    // ticks came late.
    scroller.start(16);
    RunFor(seconds);
    scroller.stop();
    std::printf("album_thumbnails=%d\n", album.Strip()->Count());
    std::printf("album_repaints_per_s=%.1f\n", repaints / (clock.elapsed() / 1000.0));
    std::printf("album_gui_stall_max_ms=%.1f\n", meter.WorstMs());
    std::printf("album_memory_mb=%.0f\n", ResidentKb() / 1024.0);
    std::printf("album_memory_growth_mb=%.0f\n", (ResidentKb() - memoryBefore) / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    // As a host does before its threads start, so that memory is measured as a host would see it.
    host::KeepFewAllocatorArenas();
    const Sandbox sandbox;
    const QApplication application(argc, argv);
    host::Host host;
    host.Users().LogIn(host::UserStore::kAdministrator);
    QSystem::GetInstance()->InitAmbrel(host.Modules());
    AlarmEventManager::Instance()->Init(&host.Sdk());

    // Optional arguments are alarms per second, storm seconds and album seconds: "500 10 5" sends
    // 5,000 alarms over 10 s, then scrolls for 5 s.
    const double rate = argc > 1 ? std::atof(argv[1]) : 2000;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 60;
    Storm(host, rate, seconds);
    Album(argc > 3 ? std::atof(argv[3]) : 20);
    // The display that was given both managers is local to Storm and already gone here, while the
    // host whose Sdk was passed to Init is still alive.
    AlarmEventManager::FreeInstance();
    AlarmSchemeManager::FreeInstance();
    return 0;
}
