// How long a new one-cell grid takes to reach the screen, and how long its switch to 64 cells takes.

#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "System/qsystem.h"
#include "host/Host.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 15;

class PaintWatch : public QObject
{
public:
    /// Runs the event loop until the widget has been painted and the display has taken the result.
    void Await(QWidget& widget)
    {
        m_painted = false;
        widget.installEventFilter(this);
        while (!m_painted)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::sync();
    }

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_painted |= event->type() == QEvent::Paint;
        return false;
    }

    bool m_painted = false;
};

void Print(const char* key, std::vector<double> times)
{
    std::printf("%s_first_ms=%.1f\n", key, times.front());
    std::sort(times.begin(), times.end());
    std::printf("%s_median_ms=%.1f\n", key, times[times.size() / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox(Sandbox::Display::X11);
    const QApplication application(argc, argv);
    host::Host host;
    QSystem::GetInstance()->InitAmbrel(host.Modules());
    QSystem::GetInstance()->m_SystemSetting.m_iDefaultRealWnd = 1;

    std::vector<double> opening;
    std::vector<double> switching;
    for (int round = 0; round < kRounds; ++round) {
        PaintWatch watch;
        QElapsedTimer timer;
        timer.start();
        QVideoPlayDlg grid;
        grid.resize(1280, 720);
        grid.show();
        grid.GetPlayCtrlHWNDByID(0); // As opening a camera does.
        watch.Await(*grid.GetPlayCtrlVideoWidgetByID(0));
        opening.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        grid.SplitVideoClient(kGridCellCount);
        watch.Await(*grid.GetPlayCtrlVideoWidgetByID(kGridCellCount - 1));
        switching.push_back(timer.nsecsElapsed() / 1e6);
    }
    Print("one_cell_on_screen", opening);
    Print("switch_to_64_cells", switching);
    QSystem::DelInstance();
}
