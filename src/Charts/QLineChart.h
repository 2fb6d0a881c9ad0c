#pragma once

#include "Charts/QBaseGraph.h"

#include <QPoint>
#include <QRect>
#include <QVector>

#include <vector>

namespace Ambrel {

namespace Charts {
struct FrameGeometry;
}

/// The line chart: each line a polyline through its valid points with a hollow dot on each. One line at a time may be
/// highlighted, drawn wider and on top; the highlight follows the mouse over a legend row, a dot or a segment.
/// Exported images show no highlight. GUI thread only.
class AMBREL_EXPORT QLineChart : public QBaseGraph
{
    Q_OBJECT

public:
    explicit QLineChart(QWidget* parent = nullptr);

    void setLineWidth(unsigned int width);
    void setDotsize(unsigned int size);
    void setDotLineWidth(unsigned int width);
    unsigned int getLineWidth();
    unsigned int getDotsize();
    unsigned int getDotLineWidth();
    /// An index out of range clears the highlight.
    void lightLine(int index);
    void clearLight();
    void SetXRightValue(int value);
    void saveImage(QPixmap& pixmap) override;

signals:
    void mouseMove(QPoint pos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void checkLight(QPoint pos);

private:
    void Paint(QPainter& painter, const Charts::FrameGeometry& geometry, const QRegion* region, bool image);
    void DrawLine(QPainter& painter, const Charts::FrameGeometry& geometry, int line, int lineWidth,
                  int dotWidth) const;
    /// The line whose dot in that slot lies under the position; -1 for none.
    int DotAt(const Charts::FrameGeometry& geometry, int slot, QPoint pos, QPoint& centre) const;
    /// The line whose segment between the two slots lies under the position; -1 for none.
    int SegmentAt(const Charts::FrameGeometry& geometry, int slot, int next, QPoint pos) const;

    /// A dense line reduced to the pixel columns of one frame: a band of spans and the dots that stay apart.
    struct Decimated
    {
        QVector<QRect> spans;
        QVector<QPoint> dots;
    };
    const Decimated& DecimatedLine(const Charts::FrameGeometry& geometry, int line, int lineWidth) const;

    int m_lightLine = -1;
    mutable std::vector<Decimated> m_decimated;
    mutable quint64 m_decimatedVersion = ~quint64(0);
    mutable QRect m_decimatedPlot;
    mutable int m_decimatedLineWidth = 0;
    unsigned int m_lineWidth = 4;
    unsigned int m_dotSize = 8;
    unsigned int m_dotLineWidth = 4;
};

} // namespace Ambrel
