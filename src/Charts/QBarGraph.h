#pragma once

#include "Charts/QBaseGraph.h"

namespace Ambrel {

namespace Charts {
struct FrameGeometry;
}

/// The bar chart: each line a series of bars, one per valid point, the series side by side in each slot. Light texts
/// on whatever background the widget's style gives it; a tooltip with the value of the bar under the mouse; exported
/// images on white. GUI thread only.
class AMBREL_EXPORT QBarGraph : public QBaseGraph
{
    Q_OBJECT

public:
    explicit QBarGraph(QWidget* parent = nullptr);

    /// The width of the right margin that holds the X label.
    void SetXRightValue(int value);
    void saveImage(QPixmap& pixmap) override;

signals:
    void mouseMove(QPoint pos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    int RightValue() const override;

private slots:
    void checkLight(QPoint pos);

private:
    struct Bars;
    Bars BarLayout(const Charts::FrameGeometry& geometry, bool shifted) const;
    void Paint(QPainter& painter, const Charts::FrameGeometry& geometry, const QRegion* region, bool image);

    int m_barXRightValue = 50;
};

} // namespace Ambrel
