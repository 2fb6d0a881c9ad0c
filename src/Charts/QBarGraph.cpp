/*
 * Draws the chart's data as bars, the series side by side in each slot, and shows the value of the
 * bar under the mouse. The widget and the exported image go through the same Paint, which differs
 * only in colours, label distances and bar shift. BarLayout supplies the bar width and the offset
 * of each series, and checkLight works backwards from them to find a bar. The screen painting and
 * the hit test must therefore use the same shifted layout, or tooltips would appear beside their
 * bars.
 */
#include "Charts/QBarGraph.h"

#include "Charts/private/ChartFrame.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStylePainter>
#include <QToolTip>

#include <cmath>

namespace Ambrel {
namespace {

constexpr QColor kScreenText(238, 238, 238, 255);
constexpr QColor kScreenLegendText(255, 255, 255, 150);
constexpr QColor kImageText(40, 40, 40, 255);
// The free space in a slot, counted in bar widths.
constexpr double kBarGap = 1.3;
constexpr int kScreenLabelOffset = 40;
constexpr int kImageLabelOffset = 25;
constexpr int kLegendRow = 5;
constexpr int kScreenLegendName = 100;
constexpr int kImageLegendName = 120;
constexpr int kFirstSlot = 24;
constexpr int kLegendMarkerPen = 2;

} // namespace

/// Where the bars of each series stand in a slot.
struct QBarGraph::Bars
{
    double width = 0;
    std::vector<double> offsets;
};

QBarGraph::QBarGraph(QWidget* parent)
    : QBaseGraph(parent)
{
    setMouseTracking(true);
    // Queued, so the lookup runs from the event loop after the mouse handler has returned.
    connect(this, &QBarGraph::mouseMove, this, &QBarGraph::checkLight, Qt::QueuedConnection);
}

int QBarGraph::RightValue() const
{
    return m_barXRightValue;
}

void QBarGraph::SetXRightValue(int value)
{
    m_barXRightValue = value;
    update();
}

QBarGraph::Bars QBarGraph::BarLayout(const Charts::FrameGeometry& geometry, bool shifted) const
{
    Bars bars;
    const int n = int(m_chartData.size());
    // With a step of 43 and 3 series a bar is 43 / 4.3 = 10 wide, and the offsets are -10, 0 and
    // 10.
    bars.width = geometry.xStep / (n + kBarGap);
    const double firstOffset = bars.width * (1 - n) / 2;
    // Moves the group right until its first bar starts at the slot's position: offsets -10, 0 and
    // 10 become 0, 10 and 20. A single series has offset 0 and needs no shift.
    const double shift = shifted && firstOffset < 0 ? std::trunc(std::abs(firstOffset)) : 0;
    for (int line = 0; line < n; ++line)
        bars.offsets.push_back(bars.width * (2 * line + 1 - n) / 2 + shift);
    return bars;
}

void QBarGraph::Paint(QPainter& painter, const Charts::FrameGeometry& g, const QRegion* region, bool image)
{
    Charts::FramePainter frame(painter, g, region);
    painter.setPen(image ? kImageText : kScreenText);
    frame.XLabels(image ? kImageLabelOffset : kScreenLabelOffset, !image, m_autoXTitles, m_xTitles);
    frame.YLabels();
    frame.Axes(m_xyColor);
    frame.AxisTexts(m_xLabel, m_yLabel);

    if (frame.Needs(g.plot) && g.slotCount > 0) {
        // Keeps bands, ticks and bars from running over the axes and labels.
        painter.setClipRect(g.plot);
        frame.Bands(m_backgrounds);
        frame.YTicks(m_xyColor);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const Bars bars = BarLayout(g, !image);
        for (int line = 0; line < m_chartData.size(); ++line) {
            const lineChartData& data = m_chartData[line];
            painter.setBrush(data.color);
            painter.setPen(QPen(data.color, 1));
            double x = g.x0 + kFirstSlot;
            for (int k = 0; k < data.points.size(); ++k, x += g.xStep) {
                const lineChartPoint& point = data.points[k];
                // An invalid point leaves its slot empty; x still advances, so later bars keep
                // their places.
                if (!point.valid)
                    continue;
                const int top = g.ValueY(point.value);
                // The bar reaches from the value's height down to the base line at y0.
                painter.drawRect(int(std::trunc(x + bars.offsets[line])), top, int(bars.width), g.y0 - top);
            }
        }
        // Widens the clip again, since the legend drawn next may lie outside the plot.
        painter.setClipRect(image ? QRect(QPoint(), QSize(g.input.width, g.input.height)) : rect());
    }

    if (!m_topRightVisible)
        return;
    const Charts::Legend legend = Charts::MakeLegend(fontMetrics(), m_chartData, g.input.width, kLegendRow,
                                                     image ? kImageLegendName : kScreenLegendName);
    if (!legend.visible || !frame.Needs(legend.area))
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    frame.LegendRows(legend, m_chartData, image ? kImageText : kScreenLegendText, kLegendMarkerPen,
                     legend.rowHeight / 2 - 1);
}

void QBarGraph::paintEvent(QPaintEvent* event)
{
    QStylePainter painter(this);
    const QRegion region = event->region();
    Paint(painter, Geometry(size()), &region, false);
}

void QBarGraph::saveImage(QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    // Laid out for the pixmap's size, so the image need not match the widget.
    Paint(painter, Geometry(pixmap.size()), nullptr, true);
}

void QBarGraph::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    emit mouseMove(event->pos());
}

void QBarGraph::checkLight(QPoint pos)
{
    const Charts::FrameGeometry g = Geometry(size());
    if (!g.plot.contains(pos) || g.slotCount <= 0 || m_chartData.isEmpty())
        return;
    const Bars bars = BarLayout(g, true);
    const int origin = int(std::trunc(g.x0 + kFirstSlot + bars.offsets[0]));
    // Needed because truncation goes toward zero: a point just left of the first bar would
    // otherwise count as slot 0.
    if (pos.x() < origin)
        return;
    const int slot = int(std::trunc((pos.x() - origin) / g.xStep));
    if (slot < 0 || slot >= g.slotCount)
        return;
    // With a step of 43 and bars 10 wide, a distance of 68 is in slot 1 with 25 left over, so
    // series 2. A distance of 80 leaves 37, which gives 3 and falls into the gap after three
    // series.
    const int line = int(std::trunc((pos.x() - origin - std::trunc(g.xStep * slot)) / bars.width));
    // Series may differ in length, so this slot may have no point in the series found.
    if (line < 0 || line >= m_chartData.size() || slot >= m_chartData[line].points.size())
        return;
    const lineChartPoint& point = m_chartData[line].points[slot];
    // Y grows downward, so a smaller y lies above the top of the bar.
    if (!point.valid || pos.y() < g.ValueY(point.value))
        return;
    QToolTip::showText(mapToGlobal(pos),
                       QString("%1\n%2%3").arg(point.tip, QString::number(point.value, 'f', m_precision), m_yLabel),
                       this);
}

} // namespace Ambrel
