#pragma once

#include "Charts/QBaseGraph.h"

#include <QColor>
#include <QRect>
#include <QRegion>

#include <vector>

class QFontMetrics;
class QPainter;

// The frame that the bar and the line chart share: one geometry for a device of a given size, drawn by one painter
// on the screen and into exported images, and read by the hover tests.
namespace Ambrel::Charts {

/// The figures of a chart that the frame follows. Widths are signed here, so that a tiny device gives an empty
/// frame rather than one that wraps round.
struct FrameInput
{
    int width = 0;
    int height = 0;
    int right = 50;
    int yTitleWidth = 45;
    int xTitleHeight = 20;
    int xyWidth = 3;
    double yMinimum = 0;
    double yMaximum = 30;
    double yStep = 10;
    int slotCount = 1;
};

struct FrameGeometry
{
    FrameInput input;
    QRect yTitleStrip;
    QRect xTitleStrip;
    QRect yAxisBar;
    QRect xAxisBar;
    QRect xLabelBox;
    QRect yLabelBox;
    QRect plot;
    /// The baseline of bars and values.
    int y0 = 0;
    int x0 = 0;
    /// The middle of the X axis bar, where the first Y label is centred.
    int yZero = 0;
    int yStepPx = 0;
    int slotCount = 0;
    double xStep = 0;
    int labelEvery = 1;
    int labelWidth = 0;

    /// The position of slot i.
    double SlotX(int i) const { return x0 + 24 + i * xStep; }
    int ValueY(double value) const;
    /// The y of each Y label, from the minimum up, with its value.
    std::vector<std::pair<int, double>> YLabels() const;
};

FrameGeometry MakeFrame(const FrameInput& input);

/// Where the legend lies: rows of `rowHeight` from the top right corner; none when no line has a name.
struct Legend
{
    bool visible = false;
    int rowHeight = 0;
    int width = 0;
    QRect area;

    QRect NameRect(int row, int deviceWidth) const;
    QPoint MarkerCentre(int row, int deviceWidth) const;
};

/// `rowExtra` is added to the font's height for a row, and names are measured up to `nameCap`.
Legend MakeLegend(const QFontMetrics& metrics, const QList<lineChartData>& lines, int deviceWidth, int rowExtra,
                  int nameCap);

/// Draws the parts of the frame. With a region, only the parts that meet it (the screen); without, all (an image).
class FramePainter
{
public:
    FramePainter(QPainter& painter, const FrameGeometry& geometry, const QRegion* region);

    bool Needs(const QRect& area) const { return !m_region || m_region->intersects(area); }

    /// `offset` is where the first label box starts relative to the strip, the screen and the image differ in it;
    /// `keepOnScreen` moves a first box that would start left of 0 to x = 50.
    void XLabels(int offset, bool keepOnScreen, bool numbered, const QStringList& titles);
    void YLabels();
    void Axes(const QColor& color);
    void AxisTexts(const QString& xLabel, const QString& yLabel);
    /// Under the data, clipped to the plot area by the caller.
    void Bands(const QList<GraphBackground>& bands);
    void YTicks(const QColor& color);
    /// Six pixels high at the labelled slotCount, three elsewhere.
    void XTicks(const QColor& color);

private:
    QPainter& m_painter;
    const FrameGeometry& m_geometry;
    const QRegion* m_region;
};

} // namespace Ambrel::Charts
