/*
 * Computes the layout of a chart's frame and paints the parts round the data. MakeFrame turns the
 * sizes and ranges of its input into rectangles, pixel steps and label spacing; ValueY and YLabels
 * convert values with that result, and FramePainter draws from it without measuring again. The
 * text methods set neither pen nor font, so they use what the painter holds, and a call after
 * YTicks or XTicks would write in the tick colour. The legend is measured separately, from the
 * line names and the device width.
 */
#include "Charts/private/ChartFrame.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Ambrel::Charts {
namespace {

constexpr int kTopStrip = 40;
constexpr int kLabelArea = 35;
constexpr int kLabelSpacing = 50;
constexpr int kMostLabels = 24;
constexpr int kFirstSlot = 24;
constexpr int kLabelBox = 40;
// However small the step, a paint draws no more labels than a screen could hold.
constexpr int kMostYLabels = 1000;
constexpr int kLegendPad = 18;
constexpr int kLegendNameGap = 12;
constexpr int kLegendMarkerGap = 6;
constexpr int kLongTick = 6;
constexpr int kShortTick = 3;
constexpr int kYTickLength = 3;

// Cuts towards zero, so -2.7 becomes -2. Infinity and NaN, as from a floating-point division by
// zero, become 0, and the limits keep the conversion within the range of int.
int Trunc(double value)
{
    return std::isfinite(value) ? int(std::trunc(std::clamp(value, -1e9, 1e9))) : 0;
}

} // namespace

FrameGeometry MakeFrame(const FrameInput& in)
{
    FrameGeometry g;
    g.input = in;
    const int W = in.width;
    const int H = in.height;
    const int R = in.right;
    g.yTitleStrip = QRect(0, kTopStrip, in.yTitleWidth - 2, H - kTopStrip);
    g.xTitleStrip = QRect(in.yTitleWidth, H - in.xTitleHeight + 2, W - R - in.yTitleWidth, in.xTitleHeight - 2);
    g.yAxisBar = QRect(in.yTitleWidth, kTopStrip, in.xyWidth, H - kTopStrip - in.xTitleHeight);
    g.xAxisBar = QRect(in.yTitleWidth + in.xyWidth, H - in.xTitleHeight - in.xyWidth,
                       W - in.yTitleWidth - R - in.xyWidth, in.xyWidth);
    g.xLabelBox = QRect(W - R, H - in.xTitleHeight - (in.xyWidth + kLabelBox) / 2, R, kLabelBox);
    g.yLabelBox = QRect(in.yTitleWidth - (R - in.xyWidth) / 2, 0, R, kLabelBox);
    g.plot = QRect(in.yTitleWidth + in.xyWidth, kTopStrip, W - in.yTitleWidth - in.xyWidth - R,
                   H - kTopStrip - in.xTitleHeight - in.xyWidth);
    // y0 is the first row below the plot and x0 the last column left of it, while yZero is the
    // middle of the x axis bar, where the labels start.
    g.y0 = H - in.xTitleHeight - in.xyWidth;
    g.x0 = g.plot.left() - 1;
    g.yZero = (H - in.xTitleHeight) - in.xyWidth / 2;
    // Whole pixels per axis step. With height 400, title height 30 and axis width 4, yZero is 368;
    // a step of 10 on a range of 100 gives 328 * 10 / 100 = 32.8, kept as 32.
    g.yStepPx = Trunc((g.yZero - kTopStrip) * in.yStep / (in.yMaximum - in.yMinimum));

    g.slotCount = in.slotCount;
    const int stripWidth = g.xTitleStrip.width();
    g.xStep = g.slotCount > 0 ? double(stripWidth - kLabelArea - in.xyWidth) / g.slotCount : 0;
    // At least 1, so that the halving below ends before the count reaches zero.
    const int maxLabels = std::max(1, (stripWidth - kLabelArea - in.yTitleWidth - in.xyWidth) / kLabelSpacing);
    int labelCount = kMostLabels;
    // Halves 24 until the labels fit: with room for 8 it goes 24, 12, 6. For 48 slots every 8th is
    // then labelled, and with fewer slots than labels each one is.
    while (labelCount > maxLabels)
        labelCount /= 2;
    g.labelEvery = std::max(1, labelCount > 0 ? g.slotCount / labelCount : 1);
    g.labelWidth = Trunc(g.xStep * g.labelEvery);
    return g;
}

int FrameGeometry::ValueY(double value) const
{
    // Uses the same whole-pixel step as the labels, so points and labels keep one scale. With y0
    // 366, minimum 0 and 32 pixels per step of 10, the value 25 lies at 366 - 80 = 286.
    return Trunc(y0 - (value - input.yMinimum) * yStepPx / input.yStep);
}

std::vector<std::pair<int, double>> FrameGeometry::YLabels() const
{
    std::vector<std::pair<int, double>> labels;
    double value = input.yMinimum;
    int y = yZero;
    // Runs from the bottom label upwards. The cap on the count also ends the loop for a step of
    // zero, which would never pass the maximum.
    for (int drawn = 0; value <= input.yMaximum && drawn < kMostYLabels; ++drawn) {
        labels.emplace_back(y, value);
        value += input.yStep;
        y -= yStepPx;
    }
    return labels;
}

Legend MakeLegend(const QFontMetrics& metrics, const QList<lineChartData>& lines, int deviceWidth, int rowExtra,
                  int nameCap)
{
    Legend legend;
    legend.rowHeight = metrics.height() + rowExtra;
    int nameWidth = 0;
    for (const lineChartData& line : lines)
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(line.name));
    nameWidth = std::min(nameWidth, nameCap);
    // If no line has a name, the legend stays without area; only its row height is set.
    if (nameWidth <= 0)
        return legend;
    legend.visible = true;
    // One row height is reserved as a square for the marker. A 60 pixel name with 20 pixel rows
    // gives 98, of which NameRect skips 32 before the text starts.
    legend.width = nameWidth + legend.rowHeight + kLegendPad;
    legend.area = QRect(deviceWidth - legend.width, 0, legend.width, legend.rowHeight * int(lines.size()));
    return legend;
}

QRect Legend::NameRect(int row, int deviceWidth) const
{
    return QRect(deviceWidth - width + rowHeight + kLegendNameGap, row * rowHeight, width, rowHeight);
}

QPoint Legend::MarkerCentre(int row, int deviceWidth) const
{
    return QPoint(deviceWidth - width + rowHeight / 2 + kLegendMarkerGap, row * rowHeight + rowHeight / 2);
}

FramePainter::FramePainter(QPainter& painter, const FrameGeometry& geometry, const QRegion* region)
    : m_painter(painter)
    , m_geometry(geometry)
    , m_region(region)
{}

void FramePainter::XLabels(int offset, bool keepOnScreen, bool numbered, const QStringList& titles)
{
    const FrameGeometry& g = m_geometry;
    if (g.slotCount <= 0 || !Needs(g.xTitleStrip))
        return;
    // Centres the first label on the left edge of the strip, moved by the offset.
    double x = g.xTitleStrip.left() - g.labelWidth / 2 + offset;
    if (keepOnScreen && x < 0)
        x = kLabelSpacing;
    // x advances for skipped slots too, so the labels stay above their own slot positions.
    for (int i = 0; i < g.slotCount; ++i, x += g.xStep) {
        if (i % g.labelEvery != 0)
            continue;
        const QRect box(Trunc(x), g.xTitleStrip.top(), g.labelWidth, g.input.xTitleHeight - 2);
        if (!Needs(box))
            continue;
        // Numbers count from 1, so with every 8th slot labelled they read 1, 9, 17. A missing
        // title gives an empty text.
        const QString text = numbered ? QString::number(i + 1) : titles.value(i);
        m_painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
    }
}

void FramePainter::YLabels()
{
    const FrameGeometry& g = m_geometry;
    if (!Needs(g.yTitleStrip))
        return;
    for (const auto& [y, value] : g.YLabels()) {
        // One step high and centred on the label's row, so neighbouring boxes meet without
        // covering each other.
        const QRect box(0, y - g.yStepPx / 2, g.yTitleStrip.width(), g.yStepPx);
        if (Needs(box))
            m_painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(value, 'f', 0));
    }
}

void FramePainter::Axes(const QColor& color)
{
    for (const QRect& bar : {m_geometry.yAxisBar, m_geometry.xAxisBar})
        if (Needs(bar))
            m_painter.fillRect(bar, color);
}

void FramePainter::AxisTexts(const QString& xLabel, const QString& yLabel)
{
    if (Needs(m_geometry.xLabelBox))
        m_painter.drawText(m_geometry.xLabelBox, Qt::AlignCenter, xLabel);
    if (Needs(m_geometry.yLabelBox))
        m_painter.drawText(m_geometry.yLabelBox, Qt::AlignCenter, yLabel);
}

void FramePainter::Bands(const QList<GraphBackground>& bands)
{
    const FrameGeometry& g = m_geometry;
    const int halfStep = Trunc(g.xStep / 2);
    // The position of slot 0, the same one XTicks starts from, so bands line up with the ticks.
    const double base = g.x0 + kFirstSlot;
    for (const GraphBackground& band : bands) {
        // The half flags widen a band by half a slot on their side. With base 67 and slots of 20,
        // slots 2 to 4 span 107 to 147; with both flags they span 97 to 157, three full slots.
        const int xs = Trunc(base + band.startIndex * g.xStep - (band.startHalf ? halfStep : 0));
        const int xe = band.endHalf ? Trunc(base + (band.endIndex + 1) * g.xStep - halfStep)
                                    : Trunc(base + band.endIndex * g.xStep);
        const QRect area = QRect(xs, g.plot.top(), xe - xs, g.plot.height()).intersected(g.plot);
        // A band wholly outside the plot leaves an invalid rectangle and is skipped.
        if (area.isValid())
            m_painter.fillRect(area, band.color);
    }
}

void FramePainter::YTicks(const QColor& color)
{
    m_painter.setPen(QPen(color, 1));
    for (const auto& label : m_geometry.YLabels())
        m_painter.drawLine(m_geometry.plot.left(), label.first, m_geometry.plot.left() + kYTickLength, label.first);
}

void FramePainter::XTicks(const QColor& color)
{
    const FrameGeometry& g = m_geometry;
    m_painter.setPen(QPen(color, 1));
    double x = g.x0 + kFirstSlot;
    for (int k = 0; k < g.slotCount; ++k, x += g.xStep) {
        // Uses the same test as XLabels, so the long ticks mark the slots that carry a label.
        const int length = k % g.labelEvery == 0 ? kLongTick : kShortTick;
        // Starts on the last row of the plot and runs upwards, so the tick is length pixels high.
        m_painter.drawLine(Trunc(x), g.y0 - 1, Trunc(x), g.y0 - length);
    }
}

} // namespace Ambrel::Charts
