/*
 * Declares the interface and the starting state of a gauge widget. The getters return the stored
 * fields unchanged, while the setters and the painting are only declared here. The protected
 * virtuals receive the painter, the rectangles and the value as arguments, so a subclass can
 * override one of them without reaching the private fields.
 */
#pragma once

#include "Common/Export.h"

#include <QColor>
#include <QPair>
#include <QVector>
#include <QWidget>

namespace Ambrel {

/// A value of a range as a round gauge: a base circle, a sector or arc clockwise from the null position, an inner
/// disc and a text from a format with "%v", "%p" and "%m". Colours come from the palette. GUI thread only.
class AMBREL_EXPORT QRoundProgressBar : public QWidget
{
    Q_OBJECT

public:
    enum BarStyle
    {
        StyleRing = 0,
        StyleSector = 1,
        StyleArc = 2
    };

    // Degrees counted counterclockwise from 3 o'clock, as Qt's arc functions count them, which is
    // why the bottom is -90.
    static const int PositionLeft = 180;
    static const int PositionTop = 90;
    static const int PositionRight = 0;
    static const int PositionBottom = -90;

    explicit QRoundProgressBar(QWidget* parent = nullptr);
    ~QRoundProgressBar() override;

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double value() const { return m_value; }
    double nullPosition() const { return m_nullPosition; }
    BarStyle barStyle() const { return m_barStyle; }
    double outlinePenWidth() const { return m_outlinePenWidth; }
    double dataPenWidth() const { return m_dataPenWidth; }
    QString format() const { return m_format; }
    int decimals() const { return m_decimals; }

    void setNullPosition(double position);
    void setBarStyle(BarStyle style);
    void setOutlinePenWidth(double width);
    void setDataPenWidth(double width);
    /// Positions from 0 to 1 along the sweep.
    void setDataColors(const QVector<QPair<double, QColor>>& stops);
    void setFormat(const QString& format);
    void resetFormat();
    /// A negative count is ignored.
    void setDecimals(int count);

public slots:
    void setRange(double min, double max);
    void setMinimum(double min);
    void setMaximum(double max);
    void setValue(double val);
    // Gives string-based connections a slot that matches a signal with an int argument. Because of
    // the overload, a connection by member pointer has to name the signature it wants.
    void setValue(int val);

protected:
    // Separate bits, so that a set of them fits in m_textFlags: value and percent together are 1 |
    // 2 = 3.
    static const int UF_VALUE = 1;
    static const int UF_PERCENT = 2;
    static const int UF_MAX = 4;

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void paintEvent(QPaintEvent* event) override;

    virtual void drawBackground(QPainter& painter, const QRectF& baseRect);
    virtual void drawBase(QPainter& painter, const QRectF& baseRect);
    virtual void drawValue(QPainter& painter, const QRectF& baseRect, double value, double arcLength);
    // Returns its results through the last two parameters, in the form drawInnerBackground and
    // drawText take them.
    virtual void calculateInnerRect(const QRectF& baseRect, double outerRadius, QRectF& innerRect, double& innerRadius);
    virtual void drawInnerBackground(QPainter& painter, const QRectF& innerRect);
    virtual void drawText(QPainter& painter, const QRectF& innerRect, double innerRadius, double value);
    virtual QString valueToText(double value) const;
    virtual void valueFormatChanged();

    void rebuildDataBrushIfNeeded();

private:
    double m_minimum = 0;
    double m_maximum = 100;
    double m_value = 25;
    double m_nullPosition = PositionTop;
    BarStyle m_barStyle = StyleRing;
    double m_outlinePenWidth = 1;
    double m_dataPenWidth = 1;
    QVector<QPair<double, QColor>> m_dataColors;
    bool m_dataBrushDirty = false;
    QString m_format = QStringLiteral("%p%");
    int m_decimals = 1;
    // Matches the default format, whose only placeholder is "%p"; the two defaults have to change
    // together.
    int m_textFlags = UF_PERCENT;
};

} // namespace Ambrel
