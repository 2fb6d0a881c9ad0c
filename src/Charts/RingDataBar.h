#pragma once

#include "Common/Export.h"

#include <QColor>
#include <QString>
#include <QWidget>

struct Ui_RingDataBar;

namespace Ambrel {

enum RingAreaType
{
    RingArea_Value = 0,
    RingArea_Remainder = 1
};

/// One proportion as a ring: a track, a value arc clockwise from 12 o'clock, the percentage in the middle, and
/// optionally leader lines with titles and numbers. A press reports which part of the ring the pointer's direction
/// falls on. GUI thread only.
class AMBREL_EXPORT RingDataBar : public QWidget
{
    Q_OBJECT

public:
    explicit RingDataBar(QWidget* parent = nullptr);
    ~RingDataBar() override;

    /// Limited to 0 to 100.
    void SetValue(int value);
    void SetData(int count, int total, bool showText);
    void SetTitle(QString title);
    void SetExpandTitle(QString title1, QString title2);
    void SetNumInRadius(bool inRadius);
    void SetRadiusWidth(int width);
    void SetShadowWidth(int width);
    void SetRadius(int radius);
    void SetTextColor(const QColor& color);
    void SetShadowColor(const QColor& color);
    void SetBackgroundColor(const QColor& color);
    void SetExpand(bool expand);

signals:
    void SignalMouseClicked(Ambrel::RingAreaType area);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    void drawArcBackground(QPainter* painter, int radius, double angle);
    void drawArc(QPainter* painter, int radius, double angle);
    void drawText(QPainter* painter);
    void drawDataLine(QPainter* painter);
    void GetExpandPonitByAngle(float angle, int& x, int& y);
    /// The pointer's direction in degrees clockwise from 12 o'clock; the stored one on an axis.
    int GetMouseAngle(int dx, int dy);

private:
    int m_iRadiusWidth = 9;
    int m_iShadowWidth = 2;
    int m_iRadius = 45;
    int m_iValue = 0;
    int m_iTotal = 0;
    int m_iCount = 0;
    QColor m_clrText{"#4285F4"};
    QColor m_clrShadow{"#4285F4"};
    QColor m_clrBackground;
    QColor m_clrRing;
    int m_iCenterX = 0;
    int m_iCenterY = 0;
    int m_iMouseAngle = 0;
    int m_iAngle = 0;
    bool m_bHover = false;
    bool m_bNumInRadius = false;
    bool m_bExpand = false;
    QString m_strExpandTitle1;
    QString m_strExpandTitle2;
    Ui_RingDataBar* ui;
};

} // namespace Ambrel

Q_DECLARE_METATYPE(Ambrel::RingAreaType)
