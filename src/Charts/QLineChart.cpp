/*
 * Draws the data lines of the chart with their dots and works out which line lies under the mouse.
 * Painting runs from paintEvent or saveImage through Paint to DrawLine, which takes a reduced form
 * of the line from DecimatedLine when slots are narrower than a pixel. A mouse move emits a signal
 * that reaches checkLight later through the event loop; it tries the legend, then dots, then
 * segments, and passes the hit to lightLine or clearLight. Those two change m_lightLine and ask
 * for a repaint. Drawing and hit tests compute positions from the same frame geometry, so a change
 * to the layout of the points has to be made in both.
 */
#include "Charts/QLineChart.h"

#include "Charts/private/ChartFrame.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QStylePainter>
#include <QToolTip>

#include <climits>
#include <cmath>
#include <optional>

namespace Ambrel {
namespace {

constexpr int kLabelOffset = 25;
constexpr int kLegendRow = 8;
constexpr int kScreenLegendName = 100;
constexpr int kImageLegendName = 120;
constexpr int kLegendRadius = 5;
constexpr int kLegendOutline = 2;
constexpr int kHighlightExtra = 2;
// Distance from the Y axis origin to the first slot. DecimatedLine, DrawLine, DotAt, SegmentAt and
// checkLight all add it, so that a dot reacts to the mouse where it is drawn.
constexpr int kFirstSlot = 24;
constexpr int kHoverNameMargin = 10;

// Rounds toward zero, so both 0.9 and -0.9 give 0; callers for which negative input matters have
// to rule it out first, as checkLight does.
int Trunc(double value)
{
    return int(std::trunc(value));
}

} // namespace

QLineChart::QLineChart(QWidget* parent)
    : QBaseGraph(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would
    // highlight nothing.
    setMouseTracking(true);
    // Queued, so the hit test runs from the event loop after the mouse event has been handled. The
    // data or the size may have changed by then, which is why checkLight reads both afresh.
    connect(this, &QLineChart::mouseMove, this, &QLineChart::checkLight, Qt::QueuedConnection);
}

void QLineChart::setLineWidth(unsigned int width)
{
    m_lineWidth = width;
    updateChartRect();
}

void QLineChart::setDotsize(unsigned int size)
{
    m_dotSize = size;
    updateChartRect();
}

void QLineChart::setDotLineWidth(unsigned int width)
{
    m_dotLineWidth = width;
    updateChartRect();
}

unsigned int QLineChart::getLineWidth()
{
    return m_lineWidth;
}

unsigned int QLineChart::getDotsize()
{
    return m_dotSize;
}

unsigned int QLineChart::getDotLineWidth()
{
    return m_dotLineWidth;
}

void QLineChart::lightLine(int index)
{
    if (index < 0 || index >= m_chartData.size()) {
        clearLight();
        return;
    }
    // Hovering calls this on every move, so an unchanged line must not cause a repaint.
    if (index == m_lightLine)
        return;
    m_lightLine = index;
    updateChartRect();
}

void QLineChart::clearLight()
{
    if (m_lightLine < 0)
        return;
    m_lightLine = -1;
    updateChartRect();
}

void QLineChart::SetXRightValue(int value)
{
    m_xRightValue = value;
    // Repaints the whole widget, not only the plot area. checkLight also reads this value to cap
    // the width of the legend names.
    update();
}

// Returns the cached reduction of one line, building it on first use. The reference points into
// m_decimated and holds only until a call with a different key reassigns that vector, so use it up
// before asking for another line.
const QLineChart::Decimated& QLineChart::DecimatedLine(const Charts::FrameGeometry& g, int index, int lineWidth) const
{
    // A change of data, plot rectangle, line count or pen width drops the entries of all lines at
    // once; each is then rebuilt when it is next asked for.
    if (m_decimatedVersion != m_dataVersion || m_decimatedPlot != g.plot ||
        m_decimated.size() != size_t(m_chartData.size()) || m_decimatedLineWidth != lineWidth) {
        m_decimated.assign(size_t(m_chartData.size()), Decimated{});
        m_decimatedVersion = m_dataVersion;
        m_decimatedPlot = g.plot;
        m_decimatedLineWidth = lineWidth;
    }
    Decimated& cached = m_decimated[size_t(index)];
    // Empty means not built yet. A line without valid points stays empty and is simply scanned
    // again.
    if (!cached.spans.isEmpty() || !cached.dots.isEmpty())
        return cached;

    // Each column takes the span of its points and of the join from the column before, widened by the pen; the
    // spans make one band. Dots closer than their own width make one band too, so one dot a diameter stays.
    const QList<lineChartPoint>& points = m_chartData[index].points;
    const int half = std::max(1, lineWidth / 2);
    const int dotSpan = std::max(1, 2 * int(m_dotSize));
    int column = INT_MIN;
    int low = 0;
    int high = 0;
    int last = 0;
    int lastDot = INT_MIN;
    const auto closeColumn = [&] {
        if (column != INT_MIN)
            cached.spans.append(QRect(column, low - half, 1, high - low + 2 * half));
    };
    double x = g.x0 + kFirstSlot;
    for (const lineChartPoint& point : points) {
        const double here = x;
        // Advances before the validity test, so that an invalid point still uses up its slot and
        // later points keep their places.
        x += g.xStep;
        if (!point.valid)
            continue;
        const int pixel = Trunc(here);
        const int y = g.ValueY(point.value);
        if (pixel != column) {
            closeColumn();
            // Starting at the last y of the previous column closes the vertical gap between them.
            // If that column ended at 40 and this one begins at 90, the span covers 40 to 90, and
            // with a pen of 4 it fills rows 38 to 91. The first column has nothing to join and
            // starts at its own y.
            low = high = column == INT_MIN ? y : last;
            column = pixel;
        }
        low = std::min(low, y);
        high = std::max(high, y);
        last = y;
        if (pixel - lastDot >= dotSpan) {
            cached.dots.append(QPoint(pixel, y));
            lastDot = pixel;
        }
    }
    // The loop closes a column only when the next one begins, so the last is still open here.
    closeColumn();
    return cached;
}

// Draws one line in two passes, segments first and dots second, so that no segment of the line
// crosses its own dots. The dots are filled with the brush that Paint has set to the background
// colour, which makes them look hollow.
void QLineChart::DrawLine(QPainter& painter, const Charts::FrameGeometry& g, int index, int lineWidth,
                          int dotWidth) const
{
    const lineChartData& line = m_chartData[index];
    QPen pen = painter.pen();
    pen.setColor(line.color);
    pen.setWidth(lineWidth);
    painter.setPen(pen);
    if (g.xStep < 1.0) {
        // More points than pixel columns: the repaint costs the width of the chart, not the length of the data.
        const Decimated& reduced = DecimatedLine(g, index, lineWidth);
        // Whole-pixel rectangles look the same without antialiasing, which would send each through the rasteriser.
        const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const QRect& span : reduced.spans)
            painter.fillRect(span, line.color);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        pen.setWidth(dotWidth);
        painter.setPen(pen);
        for (const QPoint& dot : reduced.dots)
            painter.drawEllipse(dot, int(m_dotSize), int(m_dotSize));
        return;
    }

    std::optional<QPoint> previous;
    double x = g.x0 + kFirstSlot;
    for (const lineChartPoint& point : line.points) {
        const double here = x;
        x += g.xStep;
        if (!point.valid)
            continue;
        const QPoint at(Trunc(here), g.ValueY(point.value));
        if (previous)
            painter.drawLine(*previous, at);
        // Only valid points get here, so a run of invalid ones is bridged by a straight segment
        // between its valid neighbours; SegmentAt searches for the same pair.
        previous = at;
    }
    pen.setWidth(dotWidth);
    painter.setPen(pen);
    x = g.x0 + kFirstSlot;
    for (const lineChartPoint& point : line.points) {
        const double here = x;
        x += g.xStep;
        if (point.valid)
            painter.drawEllipse(QPoint(Trunc(here), g.ValueY(point.value)), int(m_dotSize), int(m_dotSize));
    }
}

// Shared by screen and export. For an image the region is null, ticks are drawn and the highlight
// is left out. The legend comes last because it may lie over the plot.
void QLineChart::Paint(QPainter& painter, const Charts::FrameGeometry& g, const QRegion* region, bool image)
{
    Charts::FramePainter frame(painter, g, region);
    painter.setPen(m_axisTextColor);
    frame.XLabels(kLabelOffset, false, m_autoXTitles, m_xTitles);
    frame.YLabels();
    frame.Axes(m_xyColor);
    frame.AxisTexts(m_xLabel, m_yLabel);

    const QRect device(QPoint(), QSize(g.input.width, g.input.height));
    if (frame.Needs(g.plot)) {
        painter.setClipRect(g.plot);
        frame.Bands(m_backgrounds);
        if (image) {
            frame.XTicks(m_xyColor);
            frame.YTicks(m_xyColor);
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(m_backgroundColor);
        // -1 matches no line, so the loop below then draws them all at normal width.
        const int light = image ? -1 : m_lightLine;
        for (int line = 0; line < m_chartData.size(); ++line)
            if (line != light)
                DrawLine(painter, g, line, int(m_lineWidth), int(m_dotLineWidth));
        // Drawn last to lie on top. The upper bound matters when the list has become shorter than
        // the highlighted index: the loop above has then drawn every line already.
        if (light >= 0 && light < m_chartData.size())
            DrawLine(painter, g, light, int(m_lineWidth) + kHighlightExtra, int(m_dotLineWidth) + kHighlightExtra);
        // Lifts the plot clip, which would otherwise cut off legend parts outside the plot.
        painter.setClipRect(device);
    }

    if (!m_topRightVisible)
        return;
    const Charts::Legend legend = Charts::MakeLegend(fontMetrics(), m_chartData, g.input.width, kLegendRow,
                                                     image ? kImageLegendName : kScreenLegendName);
    if (!legend.visible || !frame.Needs(legend.area))
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Width 0 is Qt's cosmetic pen, one pixel wide, not a missing outline.
    painter.setPen(QPen(m_backgroundColor, image ? 0 : kLegendOutline));
    painter.setBrush(m_backgroundColor);
    painter.drawRoundedRect(legend.area, kLegendRadius, kLegendRadius, Qt::AbsoluteSize);
    frame.LegendRows(legend, m_chartData, m_topTextColor, int(m_dotLineWidth),
                     legend.rowHeight / 2 - int(m_dotLineWidth) - 1);
}

void QLineChart::paintEvent(QPaintEvent* event)
{
    QStylePainter painter(this);
    const QRegion region = event->region();
    Paint(painter, Geometry(size()), &region, false);
}

void QLineChart::saveImage(QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    // A new pixmap has undefined content, and the painting below does not cover every pixel.
    pixmap.fill(m_backgroundColor);
    QPainter painter(&pixmap);
    Paint(painter, Geometry(pixmap.size()), nullptr, true);
}

void QLineChart::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // The position travels by value, since the event is gone when the queued slot runs.
    emit mouseMove(event->pos());
}

void QLineChart::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    clearLight();
}

// Searches from the last line to the first, because later lines are painted over earlier ones.
// `centre` is written only on a hit.
int QLineChart::DotAt(const Charts::FrameGeometry& g, int slot, QPoint pos, QPoint& centre) const
{
    const double dotX = g.x0 + kFirstSlot + g.xStep * slot;
    for (int line = int(m_chartData.size()) - 1; line >= 0; --line) {
        const QList<lineChartPoint>& points = m_chartData[line].points;
        if (slot >= points.size() || !points[slot].valid)
            continue;
        const int dotY = g.ValueY(points[slot].value);
        // The default sizes give a reach of 8 + 4 = 12 pixels, and 13 for the highlighted line.
        const double reach = m_dotSize + m_dotLineWidth + (line == m_lightLine ? 1 : 0);
        if (reach >= QLineF(QPointF(pos), QPointF(dotX, dotY)).length()) {
            centre = QPoint(Trunc(dotX), dotY);
            return line;
        }
    }
    return -1;
}

int QLineChart::SegmentAt(const Charts::FrameGeometry& g, int slot, int next, QPoint pos) const
{
    for (int line = int(m_chartData.size()) - 1; line >= 0; --line) {
        const QList<lineChartPoint>& points = m_chartData[line].points;
        const int count = int(points.size());
        // Widens the pair outward to the nearest valid points, so a segment across a gap can be
        // hit. An empty line gives a = -1, and a line ending before `next` gives b >= count; both
        // are skipped.
        int a = std::min(slot, count - 1);
        while (a >= 0 && !points[a].valid)
            --a;
        int b = next;
        while (b < count && !points[b].valid)
            ++b;
        if (a < 0 || b >= count)
            continue;
        const double xa = g.x0 + kFirstSlot + a * g.xStep;
        const int ya = g.ValueY(points[a].value);
        const double va = points[a].value;
        const double vb = points[b].value;
        // Height of the segment at the cursor's x minus the cursor's y. For values 20 and 10, a Y
        // step of 10 drawn 40 pixels high and slots 30 apart, a cursor 15 right of the first point
        // and 15 below it gives 20 - 15 = 5.
        const int dyAtCursor =
            Trunc((va - vb) * g.yStepPx * (pos.x() - xa) / (g.xStep * g.input.yStep * (b - a)) + ya - pos.y());
        const int dx = Trunc((b - a) * g.xStep);
        const int dy = Trunc((va - vb) * g.yStepPx / g.input.yStep);
        const int lengthSquared = dx * dx + dy * dy;
        // A flat segment less than a pixel long has no length to divide by.
        if (lengthSquared == 0)
            continue;
        // Turns the vertical offset into the distance at right angles to the segment. In the
        // example above dx is 30, dy 40 and the length 50, so 5 becomes 3, just within the
        // tolerance of a normal line of width 4.
        const int distance = Trunc(dyAtCursor * dx / std::sqrt(lengthSquared));
        const int tolerance = line == m_lightLine ? 2 : int(m_lineWidth) / 2 + 1;
        if (-tolerance <= distance && distance <= tolerance)
            return line;
    }
    return -1;
}

void QLineChart::checkLight(QPoint pos)
{
    const QSize area = size();
    if (m_topRightVisible) {
        const QFontMetrics metrics = fontMetrics();
        const int rowHeight = metrics.height() + kLegendRow;
        int nameWidth = 0;
        for (const lineChartData& line : m_chartData)
            nameWidth = std::max(nameWidth, metrics.horizontalAdvance(line.name));
        // A margin below 10 would make the cap negative, so the names then stay uncapped. The
        // default margin of 50 caps them at 40.
        if (m_xRightValue >= kHoverNameMargin)
            nameWidth = std::min(nameWidth, m_xRightValue - kHoverNameMargin);
        if (nameWidth > 0) {
            const int legendWidth = nameWidth + rowHeight + 18;
            const QRect legend(area.width() - legendWidth, 0, legendWidth, rowHeight * int(m_chartData.size()));
            if (legend.contains(pos)) {
                for (int row = 0; row < m_chartData.size(); ++row) {
                    if (QRect(area.width() - legendWidth, row * rowHeight, legendWidth, rowHeight).contains(pos)) {
                        lightLine(row);
                        QToolTip::showText(mapToGlobal(pos), QString("%1").arg(m_chartData[row].name), this);
                        return;
                    }
                }
            }
        }
    }

    const Charts::FrameGeometry g = Geometry(area);
    const double firstX = g.x0 + kFirstSlot;
    // The test against firstX has to precede the division below, where truncation would count a
    // position just left of the first dot as slot 0.
    if (!g.plot.contains(pos) || g.slotCount <= 0 || pos.x() < firstX) {
        clearLight();
        return;
    }
    const int slot = Trunc((pos.x() - firstX) / g.xStep);
    if (slot >= g.slotCount) {
        clearLight();
        return;
    }
    QPoint centre;
    // The cursor lies between two slots and either dot may reach it: 75 pixels past the first dot
    // with a step of 30 gives slot 2, so dots 2 and 3 are tried. In the last slot only its own dot
    // can be hit, as no segment starts there.
    for (const int tried : {slot, slot + 1}) {
        if (tried >= g.slotCount) {
            clearLight();
            return;
        }
        const int line = DotAt(g, tried, pos, centre);
        if (line >= 0) {
            lightLine(line);
            const lineChartPoint& point = m_chartData[line].points[tried];
            // Anchored to the dot, not the cursor, so the tooltip stays put while the mouse moves
            // within the dot. The one call to arg fills all places together, so a percent sign in
            // the tip is not taken for a placeholder.
            QToolTip::showText(
                mapToGlobal(centre),
                QString("%1\n[%2%3]").arg(point.tip, QString::number(point.value, 'f', m_precision), m_yLabel), this);
            return;
        }
    }
    const int line = SegmentAt(g, slot, slot + 1, pos);
    if (line >= 0)
        lightLine(line);
    else
        clearLight();
}

} // namespace Ambrel
