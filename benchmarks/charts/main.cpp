// The charts under large data: a line chart of 10 series x 100,000 points repainted and hovered, a card grid filled
// with 1,000 and 10,000 cards, and 100 cards of 1080p pictures.

#include "Charts/QLineChart.h"
#include "CustomGraphicsView/CustomItemViewWidget.h"
#include "support/Files.h"
#include "support/ProcessFigures.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

double Milliseconds(QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void LineChart()
{
    constexpr int kLines = 10;
    constexpr int kPoints = 100000;
    Ambrel::QLineChart chart;
    chart.resize(1200, 500);
    chart.setYRange(0, 100);
    QList<Ambrel::lineChartData> lines;
    for (int l = 0; l < kLines; ++l) {
        Ambrel::lineChartData line{QColor::fromHsv(l * 36, 200, 220), QString("series %1").arg(l), {}};
        line.points.reserve(kPoints);
        for (int p = 0; p < kPoints; ++p)
            line.points.append({true, 50 + 40 * std::sin(p / 500.0 + l), QString()});
        lines.append(line);
    }
    chart.setChartData(lines);
    QPixmap target(chart.size());
    QElapsedTimer first;
    first.start();
    chart.render(&target);
    std::printf("line_first_paint_ms=%.1f\n", Milliseconds(first));
    double slowest = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        chart.render(&target);
        slowest = std::max(slowest, Milliseconds(timer));
    }
    std::printf("line_repaint_ms=%.1f\n", slowest);

    chart.show();
    QElapsedTimer timer;
    double hover = 0;
    // The first tooltip makes its window: warm up before measuring.
    QMetaObject::invokeMethod(&chart, "checkLight", Qt::DirectConnection, Q_ARG(QPoint, QPoint(50, 250)));
    QCoreApplication::processEvents();
    for (int x = 100; x < 1100; x += 100) {
        // The answer alone; the repaint of a new highlight is the repaint above.
        timer.start();
        QMetaObject::invokeMethod(&chart, "checkLight", Qt::DirectConnection, Q_ARG(QPoint, QPoint(x, 250)));
        hover = std::max(hover, Milliseconds(timer));
        QCoreApplication::processEvents();
    }
    std::printf("line_hover_ms=%.2f\n", hover);
}

double FillGrid(int cards)
{
    Ambrel::CustomItemViewWidget grid;
    grid.InitLayout(0, 120, 80, true, true);
    grid.SetLimitNum(8);
    grid.SetMaxItemNum(cards);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < cards; ++i)
        grid.AddVariantItem(QVariant(i), {}, {}, QString(), 0, i, false);
    return Milliseconds(timer);
}

void Pictures()
{
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    if (!picture.save(TempPath("frame.jpg")))
        std::printf("cards_1080p_error=the picture cannot be written\n");
    const qint64 before = ResidentKb();
    Ambrel::CustomItemViewWidget grid;
    grid.InitLayout(0, 200, 150, true, true);
    grid.SetLimitNum(5);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 100; ++i)
        grid.AddVariantItem(QVariant(i), {{TempPath("frame.jpg"), 200, 120, false, {}}}, {}, QString(), 0, i, false);
    // What the GUI thread spends adding, every picture decoded and scaled within its call.
    std::printf("cards_1080p_add_ms=%.1f\n", Milliseconds(timer));
    const auto loaded = [&grid] {
        int count = 0;
        for (QGraphicsItem* card : grid.GetGraphicsItems())
            count += grid.GetPictureLoadStatus(card) ? 1 : 0;
        return count;
    };
    std::printf("cards_1080p_memory_kb=%lld\n", static_cast<long long>(ResidentKb() - before));
    std::printf("cards_1080p_loaded=%d\n", loaded());
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox;
    const QApplication application(argc, argv);
    // First, so that the heap of the other runs does not hide its growth.
    Pictures();
    LineChart();
    const double small = FillGrid(1000);
    const double large = FillGrid(10000);
    std::printf("cards_1000_ms=%.1f\n", small);
    std::printf("cards_10000_ms=%.1f\n", large);
    std::printf("cards_ratio=%.2f\n", large / small);
    return 0;
}
