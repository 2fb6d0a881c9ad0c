/*
 * Paints a round progress display as a ring, a sector or an arc, with optional text in the middle.
 * Setters store their value, mark the colour gradient for rebuilding where needed and ask for a
 * repaint. paintEvent then draws background, base, value, inner disc and text, in that order, into
 * a square image that it copies to the widget. The value's colours travel through the widget's
 * palette: the gradient becomes the highlight brush, which has to be in place before the value is
 * drawn.
 */
#include "Charts/QRoundProgressBar.h"

#include <QConicalGradient>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Ambrel {
namespace {

// QPainter::drawArc counts angles in sixteenths of a degree, whereas QPainterPath::arcTo takes
// whole degrees.
constexpr int kSixteenths = 16;
constexpr double kFullTurn = 360.0;
constexpr double kInnerShare = 0.75;
constexpr QSize kLeastSize(32, 32);

QPen SolidPen(const QColor& color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

QRoundProgressBar::QRoundProgressBar(QWidget* parent)
    : QWidget(parent)
{}

QRoundProgressBar::~QRoundProgressBar() = default;

// Keeps minimum <= value <= maximum: reversed bounds are swapped and the current value is pulled
// into the new range.
void QRoundProgressBar::setRange(double min, double max)
{
    m_minimum = min;
    m_maximum = max;
    if (m_minimum > m_maximum)
        std::swap(m_minimum, m_maximum);
    if (m_value < m_minimum)
        m_value = m_minimum;
    else if (m_value > m_maximum)
        m_value = m_maximum;
    if (!m_dataColors.isEmpty())
        m_dataBrushDirty = true;
    update();
}

// Goes through setRange, so a minimum above the maximum swaps the two: with a range of 0 to 30,
// passing 50 gives 30 to 50.
void QRoundProgressBar::setMinimum(double min)
{
    setRange(min, m_maximum);
}

void QRoundProgressBar::setMaximum(double max)
{
    setRange(m_minimum, max);
}

void QRoundProgressBar::setValue(double val)
{
    if (val == m_value)
        return;
    m_value = val < m_minimum ? m_minimum : val > m_maximum ? m_maximum : val;
    update();
}

void QRoundProgressBar::setValue(int val)
{
    // The cast selects the double overload; without it the function would call itself without end.
    setValue(double(val));
}

// The angle in degrees at which the value starts, counted as Qt does: 0 is at three o'clock and 90
// at the top. The gradient starts at the same angle, so it has to be rebuilt too.
void QRoundProgressBar::setNullPosition(double position)
{
    if (position == m_nullPosition)
        return;
    m_nullPosition = position;
    if (!m_dataColors.isEmpty())
        m_dataBrushDirty = true;
    update();
}

void QRoundProgressBar::setBarStyle(BarStyle style)
{
    if (style == m_barStyle)
        return;
    m_barStyle = style;
    update();
}

void QRoundProgressBar::setOutlinePenWidth(double width)
{
    if (width == m_outlinePenWidth)
        return;
    m_outlinePenWidth = width;
    update();
}

void QRoundProgressBar::setDataPenWidth(double width)
{
    if (width == m_dataPenWidth)
        return;
    m_dataPenWidth = width;
    update();
}

void QRoundProgressBar::setDataColors(const QVector<QPair<double, QColor>>& stops)
{
    if (stops == m_dataColors)
        return;
    m_dataColors = stops;
    m_dataBrushDirty = true;
    update();
}

void QRoundProgressBar::setFormat(const QString& format)
{
    if (format == m_format)
        return;
    m_format = format;
    valueFormatChanged();
}

// With an empty format drawText draws nothing.
void QRoundProgressBar::resetFormat()
{
    m_format = QString();
    valueFormatChanged();
}

void QRoundProgressBar::setDecimals(int count)
{
    if (count < 0 || count == m_decimals)
        return;
    m_decimals = count;
    valueFormatChanged();
}

QSize QRoundProgressBar::minimumSizeHint() const
{
    return kLeastSize;
}

bool QRoundProgressBar::hasHeightForWidth() const
{
    return true;
}

int QRoundProgressBar::heightForWidth(int width) const
{
    // Asks for a square; in any other shape paintEvent uses the shorter side and draws from the
    // top left corner.
    return width;
}

void QRoundProgressBar::paintEvent(QPaintEvent*)
{
    const double outer = std::min(width(), height());
    const QRectF baseRect(1, 1, outer - 2, outer - 2);
    const int side = int(outer);
    // The image starts with undefined pixels, so drawBackground has to fill it first. Its square
    // shape also matters for the gradient, whose centre is given relative to the paint device and
    // so falls on the centre of the bar.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Has to precede the drawing steps, which read the palette.
    rebuildDataBrushIfNeeded();
    drawBackground(painter, image.rect());
    drawBase(painter, baseRect);
    // The arc follows the value's place in the range, as the text does; an empty range shows none.
    const double range = m_maximum - m_minimum;
    // In a range of 50 to 150 the value 75 gives 360 / 100 * 25 = 90 degrees.
    const double arcLength = range > 0 ? kFullTurn / range * (m_value - m_minimum) : 0;
    drawValue(painter, baseRect, m_value, arcLength);
    double innerRadius = 0;
    QRectF innerRect;
    calculateInnerRect(baseRect, outer, innerRect, innerRadius);
    drawInnerBackground(painter, innerRect);
    drawText(painter, innerRect, innerRadius, m_value);
    painter.end();

    QPainter widget(this);
    widget.fillRect(baseRect, palette().window());
    widget.drawImage(0, 0, image);
}

void QRoundProgressBar::drawBackground(QPainter& painter, const QRectF& baseRect)
{
    painter.fillRect(baseRect, palette().window());
}

void QRoundProgressBar::drawBase(QPainter& painter, const QRectF& baseRect)
{
    switch (m_barStyle) {
    case StyleRing:
        painter.setPen(SolidPen(palette().shadow().color(), m_outlinePenWidth));
        painter.setBrush(palette().base());
        painter.drawEllipse(baseRect);
        break;
    case StyleSector:
        painter.setPen(SolidPen(palette().base().color(), m_outlinePenWidth));
        painter.setBrush(palette().base());
        painter.drawEllipse(baseRect);
        break;
    case StyleArc: {
        // A stroke lies half on each side of its path, so moving in by half the pen keeps its
        // outer edge on baseRect. drawValue uses the same inset, so both arcs share one centre
        // line whatever the data pen's width.
        const double inset = m_outlinePenWidth / 2;
        painter.setPen(SolidPen(palette().base().color(), m_outlinePenWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(baseRect.adjusted(inset, inset, -inset, -inset));
        break;
    }
    }
}

void QRoundProgressBar::drawValue(QPainter& painter, const QRectF& baseRect, double value, double arcLength)
{
    // A sector of zero length would still have its outline drawn, as a line from the centre to the
    // rim.
    if (value == m_minimum)
        return;
    if (m_barStyle == StyleArc) {
        const double inset = m_outlinePenWidth / 2;
        painter.setPen(SolidPen(palette().highlight().color(), m_dataPenWidth));
        painter.setBrush(Qt::NoBrush);
        // Qt counts positive angles counterclockwise, so the minus sign makes the value grow
        // clockwise. A quarter turn becomes -1440.
        painter.drawArc(baseRect.adjusted(inset, inset, -inset, -inset), int(m_nullPosition * kSixteenths),
                        int(-arcLength * kSixteenths));
        return;
    }
    QPainterPath path;
    path.moveTo(baseRect.center());
    // arcTo first joins the centre to the start of the arc; the lineTo below closes the wedge.
    path.arcTo(baseRect, m_nullPosition, -arcLength);
    path.lineTo(baseRect.center());
    path.setFillRule(Qt::WindingFill);
    painter.setBrush(palette().highlight());
    painter.setPen(SolidPen(palette().shadow().color(), m_dataPenWidth));
    painter.drawPath(path);
}

// Here innerRadius is the side of the inner square, not half of it. A ring of 100 gives 75 with an
// edge of 12.5; an arc of 100 with an outline of 10 gives 90 with an edge of 5.
void QRoundProgressBar::calculateInnerRect(const QRectF&, double outerRadius, QRectF& innerRect, double& innerRadius)
{
    innerRadius = m_barStyle == StyleArc ? outerRadius - m_outlinePenWidth : outerRadius * kInnerShare;
    const double edge = (outerRadius - innerRadius) / 2;
    innerRect = QRectF(edge, edge, innerRadius, innerRadius);
}

void QRoundProgressBar::drawInnerBackground(QPainter& painter, const QRectF& innerRect)
{
    if (m_barStyle != StyleRing)
        return;
    // Only the brush is set: the outline keeps the pen left by drawValue, or by drawBase when the
    // value is at the minimum.
    painter.setBrush(palette().alternateBase());
    painter.drawEllipse(innerRect);
}

void QRoundProgressBar::drawText(QPainter& painter, const QRectF& innerRect, double innerRadius, double value)
{
    if (m_format.isEmpty())
        return;
    QFont font(this->font());
    // More decimals need smaller digits: none gives 0.35 of the inner side and one gives 0.27, so
    // a side of 75 yields 20 pixels. From four on, the floor of 0.05 applies.
    font.setPixelSize(int(std::max(0.05, 0.35 - 0.08 * m_decimals) * innerRadius));
    painter.setFont(font);
    painter.setPen(palette().highlight().color());
    painter.drawText(innerRect, Qt::AlignCenter, valueToText(value));
}

// Fills in the placeholders found by valueFormatChanged. In a range of 50 to 150 the value 75
// gives 25 for %p, and an empty range gives 0 instead of dividing by zero.
QString QRoundProgressBar::valueToText(double value) const
{
    QString text = m_format;
    if (m_textFlags & UF_VALUE)
        text.replace("%v", QString::number(value, 'f', m_decimals));
    if (m_textFlags & UF_PERCENT) {
        const double range = m_maximum - m_minimum;
        const double percent = range > 0 ? (value - m_minimum) / range * 100 : 0;
        text.replace("%p", QString::number(percent, 'f', m_decimals));
    }
    if (m_textFlags & UF_MAX)
        text.replace("%m", QString::number(m_maximum - m_minimum + 1, 'f', m_decimals));
    return text;
}

// Has to run after every change of m_format, since valueToText replaces only the placeholders
// flagged here.
void QRoundProgressBar::valueFormatChanged()
{
    m_textFlags = 0;
    if (m_format.contains("%v"))
        m_textFlags |= UF_VALUE;
    if (m_format.contains("%p"))
        m_textFlags |= UF_PERCENT;
    if (m_format.contains("%m"))
        m_textFlags |= UF_MAX;
    update();
}

void QRoundProgressBar::rebuildDataBrushIfNeeded()
{
    if (!m_dataBrushDirty)
        return;
    // Cleared before setPalette, which can itself ask for another repaint; that one then finds
    // nothing to rebuild.
    m_dataBrushDirty = false;
    QConicalGradient gradient(0.5, 0.5, m_nullPosition);
    gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
    // A conical gradient runs counterclockwise but the value grows clockwise, so positions are
    // mirrored: a stop at 0.25 goes to 0.75, a quarter turn clockwise from the start.
    for (const auto& [position, color] : m_dataColors)
        gradient.setColorAt(1 - position, color);
    QPalette changed = palette();
    changed.setBrush(QPalette::Highlight, QBrush(gradient));
    setPalette(changed);
}

} // namespace Ambrel
