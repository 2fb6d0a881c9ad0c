/*
 * Holds the data, ranges, margins and colours that the charts share, and turns them into frame
 * geometry for a given size. Where a setter repaints, it asks for the plot, the legend, a title
 * strip or the whole widget, depending on what the change can move. Setters that replace or remove
 * lines measure the old legend and slot count first, because both depend on the data about to
 * change. Changes to data or layout also raise m_dataVersion, in several setters even when the
 * input is then refused.
 */
#include "Charts/QBaseGraph.h"

#include "Charts/private/ChartFrame.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace Ambrel {
namespace {

constexpr QSize kMinimumSize(100, 80);
constexpr int kTopStrip = 40;
// Every legend that the charts draw lies inside the one measured so.
constexpr int kWidestLegendRow = 8;
constexpr int kWidestLegendName = 120;
constexpr int kLegendPad = 18;

// Lines may differ in length; without lines the result is 0.
int LongestLine(const QList<lineChartData>& lines)
{
    int longest = 0;
    for (const lineChartData& line : lines)
        longest = std::max(longest, int(line.points.size()));
    return longest;
}

} // namespace

QBaseGraph::QBaseGraph(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(kMinimumSize);
}

QBaseGraph::~QBaseGraph() = default;

int QBaseGraph::RightValue() const
{
    return m_xRightValue;
}

// The count given with the titles can add slots but never hides points: a count of 5 with a
// longest line of 8 gives 8 slots.
int QBaseGraph::SlotCount() const
{
    return std::max(m_xCount, LongestLine(m_chartData));
}

// Built afresh from the current fields on each call, so the same code serves the widget and an
// image of another size. The right margin comes from the virtual RightValue, which lets a derived
// chart use its own.
Charts::FrameGeometry QBaseGraph::Geometry(const QSize& size) const
{
    Charts::FrameInput input;
    input.width = size.width();
    input.height = size.height();
    input.right = RightValue();
    input.yTitleWidth = int(m_yTitleWidth);
    input.xTitleHeight = int(m_xTitleHeight);
    input.xyWidth = int(m_xyWidth);
    input.yMinimum = m_yMinimum;
    input.yMaximum = m_yMaximum;
    input.yStep = m_yStepSize;
    input.slotCount = SlotCount();
    return Charts::MakeFrame(input);
}

void QBaseGraph::updateChartRect()
{
    // The plot of this chart's own right margin, so a wider margin leaves no stale pixels.
    update(Geometry(size()).plot);
}

// Without a visible legend the rectangle is empty, and updating it repaints nothing.
QRect QBaseGraph::LegendRepaintArea() const
{
    const Charts::Legend legend =
        Charts::MakeLegend(fontMetrics(), m_chartData, width(), kWidestLegendRow, kWidestLegendName);
    return legend.visible ? legend.area : QRect();
}

QRect QBaseGraph::XTitleRepaintStrip() const
{
    return QRect(int(m_yTitleWidth), height() - int(m_xTitleHeight), width() - int(m_yTitleWidth), int(m_xTitleHeight));
}

// Leaves out the top strip and the last two pixels of the margin: a title width of 60 and a height
// of 300 give x 0, y 40, width 58 and height 260.
QRect QBaseGraph::YTitleStrip() const
{
    return QRect(0, kTopStrip, int(m_yTitleWidth) - 2, height() - kTopStrip);
}

void QBaseGraph::setPrecision(int precision)
{
    m_precision = precision;
    updateChartRect();
}

void QBaseGraph::setXLabel(const QString& label)
{
    m_xLabel = label;
    update(Geometry(size()).xLabelBox);
}

void QBaseGraph::setYLabel(const QString& label)
{
    m_yLabel = label;
    update(Geometry(size()).yLabelBox);
}

bool QBaseGraph::setYRange(double min, double max)
{
    ++m_dataVersion;
    // A range that is empty, reversed or not finite is refused, and the old one stays in force.
    if (!std::isfinite(min) || !std::isfinite(max) || min >= max)
        return false;
    m_yMinimum = min;
    m_yMaximum = max;
    update();
    return true;
}

bool QBaseGraph::setYStepSize(double step)
{
    ++m_dataVersion;
    // A step that is zero, negative or not finite is refused, and the old one stays.
    if (!std::isfinite(step) || step <= 0)
        return false;
    m_yStepSize = step;
    // The labels move, and every value with them.
    update(YTitleStrip());
    updateChartRect();
    return true;
}

void QBaseGraph::setXTitles(const QStringList& titles, int count)
{
    ++m_dataVersion;
    m_autoXTitles = false;
    m_xTitles = titles;
    // Taken before m_xCount changes, for the comparison below. With a longest line of 8, going
    // from a count of 5 to 7 keeps 8 slots, and the plot needs no repaint.
    const int slotCount = SlotCount();
    m_xCount = count;
    update(XTitleRepaintStrip());
    // A new slot count moves every bar, dot and band.
    if (SlotCount() != slotCount)
        updateChartRect();
}

void QBaseGraph::setXYWidth(unsigned int width)
{
    ++m_dataVersion;
    m_xyWidth = width;
    update();
}

void QBaseGraph::setXYColor(const QColor& color)
{
    m_xyColor = color;
    const Charts::FrameGeometry geometry = Geometry(size());
    update(geometry.yAxisBar);
    update(geometry.xAxisBar);
}

void QBaseGraph::setTopTextColor(const QColor& color)
{
    m_topTextColor = color;
}

void QBaseGraph::setAxisTextColor(const QColor& color)
{
    m_axisTextColor = color;
}

void QBaseGraph::setTopRightVisable(bool visible)
{
    m_topRightVisible = visible;
    update(LegendRepaintArea());
}

void QBaseGraph::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update(LegendRepaintArea());
}

void QBaseGraph::setYTitleWidth(unsigned int width)
{
    ++m_dataVersion;
    m_yTitleWidth = width;
    update();
}

void QBaseGraph::setXTitleHeight(unsigned int height)
{
    ++m_dataVersion;
    m_xTitleHeight = height;
    update();
}

void QBaseGraph::setBackground(const QList<GraphBackground>& backgrounds)
{
    m_backgrounds = backgrounds;
    updateChartRect();
}

void QBaseGraph::setChartData(const QList<lineChartData>& lines)
{
    ++m_dataVersion;
    // Measured while the old lines are still there, as the space their legend leaves must be
    // repainted too.
    const QRect oldLegend = LegendRepaintArea();
    const int oldSlots = SlotCount();
    m_chartData = lines;
    const int newSlots = SlotCount();

    const QFontMetrics metrics = fontMetrics();
    const int rowHeight = metrics.height() + kWidestLegendRow;
    int widest = 0;
    for (const lineChartData& line : m_chartData)
        widest = std::max(widest, metrics.horizontalAdvance(line.name));
    // Never narrower than the old legend. With a row height of 24 and a widest name of 50 the new
    // one needs 50 + 24 + 18 = 92; an old width of 80 gives way to that, and two lines make an
    // area 93 wide and 49 high.
    const int w = std::max(oldLegend.isValid() ? oldLegend.width() : 0, widest + rowHeight + kLegendPad);
    QRect newLegend;
    if (w > 0)
        newLegend = QRect(width() - w - 1, 0, w + 1, rowHeight * int(m_chartData.size()) + 1);

    updateChartRect();
    // Covers both legends, so a shorter list leaves no remains of the longer one.
    update(oldLegend.united(newLegend));
    if (newSlots != oldSlots)
        update(XTitleRepaintStrip());
}

void QBaseGraph::updatePoint(int line, int index, int valid, float value)
{
    // A line or index out of range changes nothing, not even the data version.
    if (line < 0 || line >= m_chartData.size() || index < 0 || index >= m_chartData[line].points.size())
        return;
    lineChartPoint& point = m_chartData[line].points[index];
    point.valid = valid != 0;
    point.value = value;
    ++m_dataVersion;
    updateChartRect();
}

int QBaseGraph::addLineData(const lineChartData& line)
{
    ++m_dataVersion;
    const int oldSlots = SlotCount();
    m_chartData.append(line);
    // Only a line longer than the old slot count adds slots and moves the X labels.
    if (line.points.size() > oldSlots)
        update(XTitleRepaintStrip());
    updateChartRect();
    update(LegendRepaintArea());
    // The new line's index, as updatePoint and removeLine expect it. Removing an earlier line
    // moves it down by one.
    return int(m_chartData.size()) - 1;
}

void QBaseGraph::removeLine(int index)
{
    ++m_dataVersion;
    // Taken before the removal, since the legend shrinks with the line and its old area needs
    // repainting.
    const QRect legend = LegendRepaintArea();
    const int oldSlots = SlotCount();
    // An index out of range removes nothing, though the version has gone up and the repaint still
    // follows.
    if (index >= 0 && index < m_chartData.size())
        m_chartData.removeAt(index);
    updateChartRect();
    update(legend);
    // Removing the longest line takes slots away and moves the X labels.
    if (SlotCount() != oldSlots)
        update(XTitleRepaintStrip());
}

void QBaseGraph::clearChartData()
{
    ++m_dataVersion;
    // Once the lines are gone there is no legend left to measure, so its area is kept from before.
    const QRect legend = LegendRepaintArea();
    const int oldSlots = SlotCount();
    m_chartData.clear();
    updateChartRect();
    update(legend);
    if (oldSlots > 1)
        update(XTitleRepaintStrip());
}

// Returns the list by value; Qt shares its storage until one side changes, so the call is cheap
// and the caller's copy does not follow later updates.
const QList<lineChartData> QBaseGraph::getChartData()
{
    return m_chartData;
}

// Refers to the member itself, so it shows later changes and is valid only as long as the chart
// exists.
const QString& QBaseGraph::getXLabel()
{
    return m_xLabel;
}

const QString& QBaseGraph::getYLabel()
{
    return m_yLabel;
}

const QStringList& QBaseGraph::getXTitles()
{
    return m_xTitles;
}

QColor QBaseGraph::getXYColor()
{
    return m_xyColor;
}

unsigned int QBaseGraph::getXYWidth()
{
    return m_xyWidth;
}

unsigned int QBaseGraph::getYTitleWidth()
{
    return m_yTitleWidth;
}

unsigned int QBaseGraph::getXTitleHeight()
{
    return m_xTitleHeight;
}

double QBaseGraph::getYMaximum()
{
    return m_yMaximum;
}

double QBaseGraph::getYMinimun()
{
    return m_yMinimum;
}

double QBaseGraph::getYStepSize()
{
    return m_yStepSize;
}

} // namespace Ambrel
