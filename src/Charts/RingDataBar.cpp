/*
 * Paints a percentage as a ring and tells apart presses on its filled and its remaining part.
 * SetData stores the numbers and passes the percentage to SetValue, which requests a repaint;
 * paintEvent then derives the centre and the end angle of the arc and runs the drawing steps from
 * back to front. The mouse handlers reuse that centre and angle, so they work with the state of
 * the last paint. The setters for sizes, colours and expand titles only store their value, so call
 * them before SetValue or SetData, or request an update afterwards.
 */
#include "Charts/RingDataBar.h"

#include "Charts/private/Percent.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Stands outside the namespace because the header declares it there. The widgets and layouts it
// points to belong to the form through Qt's parent chain, so the struct itself frees none of them.
struct Ui_RingDataBar
{
    QVBoxLayout* verticalLayout_5;
    QWidget* wgtInfo;
    QVBoxLayout* verticalLayout_2;
    QLabel* labData;
    QLabel* labTitle;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName("RingDataBar");
        form->resize(237, 257);
        form->setWindowTitle("RingDataBar");
        form->setLayoutDirection(Qt::LeftToRight);
        verticalLayout_5 = new QVBoxLayout(form);
        verticalLayout_5->setSpacing(0);
        verticalLayout_5->setContentsMargins(0, 0, 0, 0);
        // The expanding spacer takes the spare height and pushes the labels to the bottom, which
        // leaves the upper part free for the painted ring.
        verticalLayout_5->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        wgtInfo = new QWidget(form);
        wgtInfo->setObjectName("wgtInfo");
        wgtInfo->setMinimumSize(0, 0);
        // The width is Qt's largest widget size, so in effect only the height is limited.
        wgtInfo->setMaximumSize(16777215, 60);
        verticalLayout_2 = new QVBoxLayout(wgtInfo);
        verticalLayout_2->setSpacing(9);
        verticalLayout_2->setContentsMargins(11, 11, 11, 11);
        labData = new QLabel(wgtInfo);
        labData->setObjectName("labData");
        labData->setAlignment(Qt::AlignCenter);
        verticalLayout_2->addWidget(labData);
        labTitle = new QLabel(wgtInfo);
        labTitle->setObjectName("labTitle");
        labTitle->setLayoutDirection(Qt::LeftToRight);
        labTitle->setAlignment(Qt::AlignCenter);
        verticalLayout_2->addWidget(labTitle);
        verticalLayout_5->addWidget(wgtInfo);
    }
};

namespace Ambrel {
namespace {

// Qt measures pie angles in sixteenths of a degree from 3 o'clock counterclockwise, so 12 o'clock
// is 90 * 16 = 1440.
constexpr int kTwelveOClock = 1440;
constexpr int kSixteenths = 16;
constexpr int kFullTurn = 360;
constexpr int kHoverAlpha = 215;
constexpr int kLeaderLength = 60;
constexpr int kLeaderLabelGap = 9;
constexpr int kLeaderLabelRise = 35;
constexpr int kLeaderLabelHeight = 40;
constexpr int kSmallArcValue = 3;

QColor WithAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

/// A clockwise pie from 12 o'clock in the square of that radius round the origin.
void DrawPie(QPainter* painter, int radius, double angle)
{
    // The negative span makes the pie run clockwise: 190 degrees become -3040 sixteenths.
    painter->drawPie(QRect(-radius, -radius, 2 * radius, 2 * radius), kTwelveOClock, int(-angle * kSixteenths));
}

} // namespace

RingDataBar::RingDataBar(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_RingDataBar)
{
    // Needed for the enum to travel through queued connections of SignalMouseClicked.
    qRegisterMetaType<RingAreaType>();
    ui->setupUi(this);
    // A provisional centre for mouse events that arrive before the first paint; paintEvent
    // replaces both coordinates.
    m_iCenterX = width() / 2;
    m_iCenterY = height() / 3;
    // Without tracking, move events arrive only while a button is held, and the hover state would
    // not follow the pointer.
    setMouseTracking(true);
    UICommonMdl::CommonFun::SetStyleSheet(this, "CustomChart", QString(), "Ambrel");
    const bool light = UICommonMdl::Skin::IsLight();
    m_clrBackground = QColor(light ? "#FFFFFF" : "#2e3236");
    m_clrRing = QColor(light ? "#E4E7EC" : "#454548");
}

RingDataBar::~RingDataBar()
{
    // Frees only the struct of pointers; the base class destructor deletes the child widgets.
    delete ui;
}

void RingDataBar::SetValue(int value)
{
    // The limits keep the arc angle within 0 to 360 degrees, which the leader line code relies on.
    m_iValue = std::clamp(value, 0, 100);
    update();
}

void RingDataBar::SetData(int count, int total, bool showText)
{
    // Both numbers are kept as given, since the labels show them directly; only the percentage is
    // limited, in SetValue.
    m_iCount = count;
    m_iTotal = total;
    if (showText) {
        const QString text = QString("%1/%2").arg(count).arg(total);
        ui->labData->setText(text);
        ui->labData->setProperty("MyToolTip", text);
        ui->labData->show();
    } else {
        ui->labData->hide();
    }
    // In whole integers, so that 53 of 100 reads 53 %.
    SetValue(total == 0 ? 0 : Charts::Percent(count, total));
}

void RingDataBar::SetTitle(QString title)
{
    ui->labTitle->setText(title);
    ui->labTitle->setProperty("MyToolTip", title);
    ui->labTitle->show();
}

void RingDataBar::SetExpandTitle(QString title1, QString title2)
{
    m_strExpandTitle1 = title1;
    m_strExpandTitle2 = title2;
}

void RingDataBar::SetNumInRadius(bool inRadius)
{
    m_bNumInRadius = inRadius;
}

void RingDataBar::SetRadiusWidth(int width)
{
    m_iRadiusWidth = width;
}

void RingDataBar::SetShadowWidth(int width)
{
    m_iShadowWidth = width;
}

void RingDataBar::SetRadius(int radius)
{
    m_iRadius = radius;
}

void RingDataBar::SetTextColor(const QColor& color)
{
    m_clrText = color;
}

void RingDataBar::SetShadowColor(const QColor& color)
{
    m_clrShadow = color;
}

void RingDataBar::SetBackgroundColor(const QColor& color)
{
    m_clrBackground = color;
}

void RingDataBar::SetExpand(bool expand)
{
    m_bExpand = expand;
}

void RingDataBar::paintEvent(QPaintEvent*)
{
    // Members rather than locals, because the mouse handlers measure the pointer against the same
    // centre.
    m_iCenterX = width() / 2;
    m_iCenterY = (2 * height()) / 5;
    // Cut to whole degrees: a value of 53 gives 190.8 and is stored as 190.
    m_iAngle = int(m_iValue / 100.0 * 360.0);
    QPainter painter(this);
    painter.translate(m_iCenterX, m_iCenterY);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The order matters: the track's inner disc would cover the arc's inner shadow and the text if
    // it came later.
    drawArcBackground(&painter, m_iRadius, kFullTurn);
    drawArc(&painter, m_iRadius, m_iAngle);
    drawText(&painter);
    drawDataLine(&painter);
}

void RingDataBar::drawArcBackground(QPainter* painter, int radius, double angle)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_clrRing);
    DrawPie(painter, radius, angle);
    painter->setBrush(m_clrBackground);
    // The smaller disc turns the full one into a ring. With the defaults, radius 45 and width 9,
    // it has radius 36 and leaves a band of 9 pixels.
    DrawPie(painter, radius - m_iRadiusWidth, angle);
}

void RingDataBar::drawArc(QPainter* painter, int radius, double angle)
{
    if (angle == 0)
        return;
    const int inner = radius - m_iRadiusWidth;
    const int outer = radius + m_iShadowWidth;
    const int innerShadow = inner - m_iShadowWidth;
    QColor band = m_clrShadow;
    // The stored pointer angle lies before the end of the arc, so the pointer is on the value part
    // and the band is drawn slightly transparent.
    if (m_bHover && angle > m_iMouseAngle)
        band.setAlpha(kHoverAlpha);
    // Gradient stops are fractions of the outer radius. With radius 45, width 9 and shadow 2,
    // outer is 47: the colour is transparent up to 34, rises to half at 36, is full from 37 to 44,
    // falls to half at 45 and vanishes at 47. The transparent middle keeps the disc below visible
    // although a whole pie is painted. Band and shadow width together must not exceed the radius,
    // or a stop falls below 0.
    QRadialGradient gradient(0, 0, outer);
    gradient.setColorAt(0, WithAlpha(m_clrShadow, 0));
    gradient.setColorAt(double(innerShadow) / outer, WithAlpha(m_clrShadow, 0));
    gradient.setColorAt(double(inner) / outer, WithAlpha(m_clrShadow, 0.5));
    gradient.setColorAt(double(inner + 1) / outer, band);
    gradient.setColorAt(double(radius - 1) / outer, band);
    gradient.setColorAt(double(radius) / outer, WithAlpha(m_clrShadow, 0.5));
    gradient.setColorAt(1.0, WithAlpha(m_clrShadow, 0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    DrawPie(painter, outer, angle);
}

void RingDataBar::drawText(QPainter* painter)
{
    // With no arc to match, the text takes the colour of the empty track.
    painter->setPen(m_iValue == 0 ? m_clrRing : m_clrText);
    QFont font;
    font.setBold(true);
    const int r = m_iRadius;
    const QString percent = QString::number(m_iValue) + "%";
    if (!m_bNumInRadius) {
        font.setPointSize(16);
        painter->setFont(font);
        painter->drawText(QRect(-r, -r, 2 * r, 2 * r), Qt::AlignCenter, percent);
        return;
    }
    font.setPointSize(14);
    painter->setFont(font);
    // Two boxes meeting at the centre line, the total above and the percentage below. For radius
    // 45 each is 72 wide and 27 high; the outer corners at (36, 27) lie exactly on the circle,
    // since 36, 27 and 45 form a right triangle.
    const QRect upper(-4 * r / 5, -3 * r / 5, 8 * r / 5, 3 * r / 5);
    const QRect lower(-4 * r / 5, 0, 8 * r / 5, 3 * r / 5);
    painter->drawText(lower, Qt::AlignCenter, percent);
    // Long totals get a smaller font to fit the box: 10000 still uses 14 points, 10001 uses 12 and
    // 100001 uses 10.
    font.setPointSize(m_iTotal > 100000 ? 10 : m_iTotal > 10000 ? 12 : 14);
    painter->setFont(font);
    painter->drawText(upper, Qt::AlignCenter, QString::number(m_iTotal));
}

void RingDataBar::drawDataLine(QPainter* painter)
{
    if (!m_bExpand || m_iAngle <= 0)
        return;
    // The middle of the value arc. It is at most 180 degrees, so this leader starts on the right
    // half and runs to the right.
    const float a1 = m_iAngle / 2.0f;
    int x1 = 0;
    int y1 = 0;
    GetExpandPonitByAngle(a1, x1, y1);
    painter->setPen(m_clrText);
    painter->drawLine(x1, y1, x1 + kLeaderLength, y1);
    // The middle of the remainder, measured counterclockwise from 12 o'clock. For an arc of 190 it
    // is 85, which is 275 clockwise; the point is computed on the right half and mirrored by
    // negating x.
    const float a2 = (kFullTurn - m_iAngle) / 2.0f;
    int x2 = 0;
    int y2 = 0;
    // A full ring has no remainder and so gets neither the second leader nor its label.
    if (a2 > 0) {
        GetExpandPonitByAngle(a2, x2, y2);
        painter->setPen(m_clrRing);
        painter->drawLine(-x2, y2, -x2 - kLeaderLength, y2);
    }
    QFont font;
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(QColor(UICommonMdl::Skin::IsLight() ? "#000000" : "#ffffff"));
    const QFontMetrics metrics(font);
    const QString count = QString::number(m_iCount);
    // The box is as wide as the longer of its two lines, so that neither is cut off.
    const int width1 = std::max(metrics.horizontalAdvance(m_strExpandTitle1), metrics.horizontalAdvance(count));
    painter->drawText(QRect(x1 + kLeaderLabelGap, y1 - kLeaderLabelRise, width1, kLeaderLabelHeight), Qt::AlignRight,
                      m_strExpandTitle1 + "\n" + count);
    if (a2 > 0) {
        const QString rest = QString::number(m_iTotal - m_iCount);
        const int width2 = std::max(metrics.horizontalAdvance(m_strExpandTitle2), metrics.horizontalAdvance(rest));
        painter->drawText(QRect(-x2 - kLeaderLength, y2 - kLeaderLabelRise, width2, kLeaderLabelHeight), Qt::AlignLeft,
                          m_strExpandTitle2 + "\n" + rest);
    }
}

// Turns a clockwise angle from 12 o'clock into a point on the ring relative to the centre. In each
// quadrant t is the angle to the horizontal axis: for 30 degrees and radius 45, t is 60 and the
// result is (22, -38). An angle outside the range above 0 up to 360 leaves x and y untouched, so
// callers must initialise them.
void RingDataBar::GetExpandPonitByAngle(float angle, int& x, int& y)
{
    const float r = float(m_iRadius);
    const auto radians = [](float degrees) { return float(degrees * M_PI / 180); };
    float t = 0;
    bool leftHalf = false;
    if (angle > 0 && angle <= 90) {
        t = radians(90 - angle);
        x = int(std::abs(r * std::cos(t)));
        y = int(r * std::sin(t));
    } else if (angle > 90 && angle <= 180) {
        t = radians(angle - 90);
        x = int(std::abs(r * std::cos(t)));
        y = int(std::abs(r * std::sin(t)));
    } else if (angle > 180 && angle <= 270) {
        t = radians(270 - angle);
        x = int(r * std::cos(t));
        y = int(std::abs(r * std::sin(t)));
        leftHalf = true;
    } else if (angle > 270 && angle <= 360) {
        t = radians(angle - 270);
        x = int(r * std::cos(t));
        y = int(r * std::sin(t));
        leftHalf = true;
    } else {
        return;
    }
    if (leftHalf && x > 0)
        x = -x;
    // Screen y grows downwards, so points above the centre need a negative y; the result is never
    // positive.
    if (y > 0)
        y = -y;
}

int RingDataBar::GetMouseAngle(int dx, int dy)
{
    // Also keeps the division below from meeting a zero dx.
    if (dx == 0 || dy == 0)
        return m_iMouseAngle;
    // The angle between the pointer's direction and the horizontal axis, added to or taken from 90
    // or 270 by quadrant. For dx 10 and dy -17 it is 59, so the result is 90 - 59 = 31; with dx
    // -10 it is 270 + 59 = 329.
    const int t = int(std::atan(std::abs(double(dy) / dx)) * 180 / M_PI);
    if (dx < 0)
        return dy < 0 ? 270 + t : 270 - t;
    return dy > 0 ? 90 + t : 90 - t;
}

void RingDataBar::mouseMoveEvent(QMouseEvent* event)
{
    const int dx = event->x() - m_iCenterX;
    const int dy = event->y() - m_iCenterY;
    const int angle = GetMouseAngle(dx, dy);
    bool repaint = false;
    // The stored angle changes only when the pointer crosses the end of the arc, because only then
    // does the highlight change. With the arc at 190 and 0 stored, a move to 200 stores 200 and
    // repaints; a further move to 210 does neither.
    if ((angle < m_iAngle && m_iAngle < m_iMouseAngle) || (m_iMouseAngle < m_iAngle && m_iAngle < angle)) {
        m_iMouseAngle = angle;
        repaint = true;
    }
    // The hover area is the square round the ring, not the circle itself.
    const bool inside = std::abs(dx) <= m_iRadius && std::abs(dy) <= m_iRadius;
    if (inside != m_bHover) {
        m_bHover = inside;
        repaint = true;
    }
    setCursor(inside ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (repaint)
        update();
}

void RingDataBar::mousePressEvent(QMouseEvent* event)
{
    // The flag comes from mouseMoveEvent, so a press counts only after a move within the square.
    if (!m_bHover)
        return;
    int dx = event->x() - m_iCenterX;
    const int dy = event->y() - m_iCenterY;
    // A very small arc lies right of 12 o'clock: a press straight above or below counts there.
    if (m_iValue > 0 && m_iValue < kSmallArcValue && (dx == 0 || dx == -1))
        dx = 1;
    // For a value of 1 the arc ends at 3 degrees. A press 40 pixels straight above the centre is
    // read as dx 1, which gives 90 - 88 = 2 and so the value part. A press exactly at the end
    // angle belongs to the remainder.
    emit SignalMouseClicked(GetMouseAngle(dx, dy) < m_iAngle ? RingArea_Value : RingArea_Remainder);
}

} // namespace Ambrel
