#pragma once

#include "Common/Export.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

class QPainter;
struct Ui_TriangleDataBar;

namespace Ambrel {

/// One curve of the spline chart.
struct AMBREL_EXPORT TriangleData
{
    TriangleData();

    QVector<int> vecValue;
    QColor clrLine{"#F55827"};
    /// The skin's background, where the fill meets the x axis.
    QColor clrFillBase;
    QColor clrFillTop{"#FDDADA"};
    bool bFill = false;
    int iLineId = 0;
};

struct AxisData
{
    AxisData() = default;
    AxisData(int xCount, int xStart, int yCount, int yStep)
        : iXCount(xCount)
        , iXStart(xStart)
        , iYCount(yCount)
        , iYStep(yStep)
    {}

    /// Numbers from iXStart when empty.
    QVector<QString> vecXLabel;
    int iXCount = 7;
    int iXStart = 1;
    /// Multiples of iYStep from the bottom up when empty.
    QVector<QString> vecYLabel;
    int iYCount = 4;
    int iYStep = 10;
};

/// Smooth curves over a fixed row of x positions, each point with a horizontal tangent, optionally filled with a
/// gradient; markers and values for the selected curve only, or for all. No axes are drawn, only their labels.
/// GUI thread only.
class AMBREL_EXPORT TriangleDataBar : public QWidget
{
    Q_OBJECT

public:
    explicit TriangleDataBar(QWidget* parent = nullptr);
    ~TriangleDataBar() override;

    void SetTitle(QString title);
    /// Shows at the next repaint.
    void SetTextSize(int size);
    /// Replaces the curve of the same id.
    void SetLineData(const TriangleData& line);
    /// Shows at the next repaint.
    void SetAxisData(const AxisData& axis);

public slots:
    void OnLineSelect(int iLine, bool bSelect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawSpline(QPainter& painter, TriangleData& line, bool bDrawAxis);

    Ui_TriangleDataBar* ui;
    QMap<int, TriangleData> m_mapLine;
    AxisData m_axisData{7, 1, 4, 10};
    QColor m_clrBackground;
    int m_iTextSize = 9;
    int m_iSelectLine = -1;
};

} // namespace Ambrel
