#pragma once

#include "Common/Export.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace Ambrel {

struct lineChartPoint
{
    /// Only valid points are drawn and found by the hover tests; an invalid one leaves a gap.
    bool valid = false;
    double value = 0;
    /// The first line of the point's tooltip.
    QString tip;
};

/// One line of the line chart, one series of the bar chart: element k of `points` belongs to slot k.
struct lineChartData
{
    QColor color;
    QString name;
    QList<lineChartPoint> points;
};

/// A coloured background band over the slots from `startIndex` to `endIndex`.
struct GraphBackground
{
    bool startHalf = false;
    bool endHalf = false;
    int startIndex = 0;
    int endIndex = 0;
    QColor color;
};

namespace Charts {
struct FrameGeometry;
}

/// The shared part of the bar and the line chart: lines, bands, the Y range and step, X titles, the sizes and colours
/// of the frame and the legend's visibility. Setters repaint only what their change moves. GUI thread only.
class AMBREL_EXPORT QBaseGraph : public QWidget
{
    Q_OBJECT

public:
    explicit QBaseGraph(QWidget* parent = nullptr);
    ~QBaseGraph() override;

    /// Renders the chart into the pixmap, laid out for the pixmap's size.
    virtual void saveImage(QPixmap& pixmap) = 0;

    void setPrecision(int precision);
    void setXLabel(const QString& label);
    void setYLabel(const QString& label);
    /// False, and no change, unless min < max and both are finite.
    bool setYRange(double min, double max);
    /// False, and no change, unless the step is positive and finite.
    bool setYStepSize(double step);
    /// The labels of the slots from now on; `count` is the least number of slots.
    void setXTitles(const QStringList& titles, int count);
    void setXYWidth(unsigned int width);
    void setXYColor(const QColor& color);
    void setTopTextColor(const QColor& color);
    void setAxisTextColor(const QColor& color);
    void setTopRightVisable(bool visible);
    void setBackgroundColor(const QColor& color);
    void setYTitleWidth(unsigned int width);
    void setXTitleHeight(unsigned int height);
    void setBackground(const QList<GraphBackground>& backgrounds);
    void setChartData(const QList<lineChartData>& lines);
    /// Nothing for a line or point index out of range.
    void updatePoint(int line, int index, int valid, float value);
    /// The index of the new line.
    int addLineData(const lineChartData& line);
    /// Nothing is removed for an index out of range.
    void removeLine(int index);
    void clearChartData();

    const QList<lineChartData> getChartData();
    const QString& getXLabel();
    const QString& getYLabel();
    const QStringList& getXTitles();
    QColor getXYColor();
    unsigned int getXYWidth();
    unsigned int getYTitleWidth();
    unsigned int getXTitleHeight();
    double getYMaximum();
    double getYMinimun();
    double getYStepSize();

protected:
    /// Repaints the plot area.
    virtual void updateChartRect();
    /// The width of the chart's right margin, which holds the X label.
    virtual int RightValue() const;
    /// The frame of this chart on a device of that size.
    Charts::FrameGeometry Geometry(const QSize& size) const;
    /// The slots: the least count, or the longest line.
    int SlotCount() const;

    bool m_autoXTitles = true;
    bool m_topRightVisible = true;
    double m_yMaximum = 30.0;
    double m_yMinimum = 0.0;
    double m_yStepSize = 10.0;
    int m_precision = 1;
    int m_xRightValue = 50;
    int m_xCount = 1;
    unsigned int m_yTitleWidth = 45;
    unsigned int m_xTitleHeight = 20;
    unsigned int m_xyWidth = 3;
    QString m_xLabel;
    QString m_yLabel;
    QColor m_topTextColor{0, 0, 0, 255};
    QColor m_backgroundColor{58, 62, 67, 255};
    QColor m_xyColor{40, 40, 40, 255};
    QColor m_axisTextColor{0, 0, 0, 255};
    QStringList m_xTitles;
    QList<lineChartData> m_chartData;
    QList<GraphBackground> m_backgrounds;
    /// Counts every change of the lines or of the scale, so that a chart may keep what it derives from them.
    quint64 m_dataVersion = 0;

private:
    /// The legend area that the base repaints: every legend the charts draw lies in it.
    QRect LegendRepaintArea() const;
    QRect XTitleRepaintStrip() const;
    QRect YTitleStrip() const;
};

} // namespace Ambrel
