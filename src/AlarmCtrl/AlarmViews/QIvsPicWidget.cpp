/*
 * Paints one album picture and, on request, the object boxes of its rule file over it. SetPath
 * only stores the paths; SetImage parses the rule file when boxes are wanted, unless SetParsedRule
 * has already supplied the record, so the order is SetPath, then SetParsedRule if used, then
 * SetImage. The widget owns both the parser and the QIvsRuleDraw that reads it, and paintEvent
 * hands them the widget's rectangle each time.
 */
#include "AlarmCtrl/AlarmViews/QIvsPicWidget.h"

#include "AlarmCtrl/AlarmViews/QIvsRuleParser.h"

#include <QLineF>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

const QColor kGround(123, 136, 160);
const QColor kFrame(70, 255, 40);
const QColor kBoxPen(255, 0, 0);
const QColor kLinePen(0, 0, 255);
constexpr double kPenWidth = 3.0;
constexpr int kLineCrossing = 302;
constexpr int kBarHalf = 20;
constexpr int kHeadHalf = 5;

QPen RulePen(const QColor& colour)
{
    return QPen(QBrush(colour, Qt::SolidPattern), kPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

QIvsRuleDraw::QIvsRuleDraw() = default;
QIvsRuleDraw::~QIvsRuleDraw() = default;

// Scales in double, so nothing is lost to integer division, and adds 0.5 so that the cast rounds
// to nearest. With left 0 and width 400, x = 1000 gives 48.8 + 0.5 and thus 49. 8192 gives 400,
// one past the last pixel.
QPoint QIvsRuleDraw::Map(QPoint point) const
{
    const double x = m_left + double(point.x()) * m_width / kRuleSpace + 0.5;
    const double y = m_top + double(point.y()) * m_height / kRuleSpace + 0.5;
    return {int(x), int(y)};
}

QRect QIvsRuleDraw::Map(const QRect& rect) const
{
    return QRect(Map(rect.topLeft()), Map(rect.bottomRight()));
}

void QIvsRuleDraw::Draw(QIvsRuleParser* parser, QPainter* painter, QRect target)
{
    // Stored even when null, which also turns DrawLines off. The parser is borrowed and must
    // outlive later DrawLines calls.
    m_parser = parser;
    if (!parser || !painter)
        return;
    m_alarmType = parser->GetAlarmType();
    // Map works from these members, so they must be set before the first box is mapped.
    m_left = target.left();
    m_top = target.top();
    m_width = target.width();
    m_height = target.height();
    painter->setPen(RulePen(kBoxPen));
    // The count is the file's; only the stored objects are drawn.
    const int count = std::min(parser->GetObjectCount(), QIvsRuleParser::kMaxObjects);
    for (int i = 0; i < count; ++i) {
        IvsObjectInfo object;
        if (parser->GetObject(i, object) != 0)
            continue;
        const QRect box = Map(object.rect);
        // Corners are inclusive, so a box whose corners fall on one pixel has width 1 and is
        // skipped: at width 400, x from 100 to 110 maps to 5 and 5. Reversed corners are dropped
        // too.
        if (box.width() > 1 && box.height() > 1)
            painter->drawRect(box);
    }
}

// Relies on an earlier Draw for the parser, the alarm type and the target rectangle.
void QIvsRuleDraw::DrawLines(QPainter* painter)
{
    if (!m_parser || !painter)
        return;
    const int count = std::min(m_parser->GetPointCount(), QIvsRuleParser::kMaxPoints);
    if (count < 2)
        return;
    painter->setPen(RulePen(kLinePen));
    QVector<QPoint> points;
    for (int i = 0; i < count; ++i)
        points << Map(m_parser->GetPoint(i));
    // Any type but line crossing is a closed outline: three points give three segments, against
    // two for a crossing line.
    if (m_alarmType != kLineCrossing)
        points << points.first();
    const int direction = m_parser->GetDirection();
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QPoint a = points[i];
        const QPoint b = points[i + 1];
        painter->drawLine(a, b);
        // The segment runs from b to a, so (ux, uy) points back towards a and (-uy, ux) is
        // perpendicular to it. For a = (0, 0) and b = (100, 0), the bar goes from (50, -20) to
        // (50, 20).
        const QLineF segment(b, a);
        // A segment of no length has no direction to mark.
        if (direction == -1 || segment.length() == 0)
            continue;
        const double ux = segment.dx() / segment.length();
        const double uy = segment.dy() / segment.length();
        const QPointF middle((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
        painter->drawLine(middle + QPointF(-uy, ux) * kBarHalf, middle - QPointF(-uy, ux) * kBarHalf);
        // Values other than -1, 0 and 1 get the bar without an arrow.
        if (direction != 0 && direction != 1)
            continue;
        // In the example above, direction 0 puts the tip at (50, 20) and direction 1 at (50, -20).
        // The head's strokes end at (45, 10) and (55, 10) for direction 0.
        const QPointF tip =
            direction == 0 ? middle + QPointF(uy, -ux) * kBarHalf : middle + QPointF(-uy, ux) * kBarHalf;
        painter->drawLine(middle, tip);
        const QPointF half = (middle + tip) / 2;
        painter->drawLine(tip, half + QPointF(ux, uy) * kHeadHalf);
        painter->drawLine(tip, half - QPointF(ux, uy) * kHeadHalf);
    }
}

QIvsPicWidget::QIvsPicWidget(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

QIvsPicWidget::~QIvsPicWidget() = default;

void QIvsPicWidget::SetPath(QString rulePath, QString picturePath)
{
    m_rulePath = std::move(rulePath);
    m_picPath = std::move(picturePath);
}

void QIvsPicWidget::SetImage(QImage image, int displayMode, bool showRule)
{
    m_image = std::move(image);
    m_displayMode = displayMode;
    m_showRule = showRule;
    if (showRule) {
        if (!m_parser) {
            m_parser = std::make_unique<QIvsRuleParser>();
            m_overlay = std::make_unique<QIvsRuleDraw>();
        }
        // A null m_parsedPath means that nothing was parsed yet. It needs its own test because Qt
        // compares a null string equal to an empty one.
        if (m_parsedPath != m_rulePath || m_parsedPath.isNull()) {
            m_parser->Parse(m_rulePath.toStdString().c_str());
            // Set whatever Parse returned, so a failed file is not tried again until the path
            // changes.
            m_parsedPath = m_rulePath.isNull() ? QStringLiteral("") : m_rulePath;
        }
    }
    repaint();
}

// Copies the record, so the caller's object need not live on. Does not repaint.
void QIvsPicWidget::SetParsedRule(const QIvsRuleParser& rule)
{
    if (!m_parser) {
        m_parser = std::make_unique<QIvsRuleParser>();
        m_overlay = std::make_unique<QIvsRuleDraw>();
    }
    *m_parser = rule;
    m_parsedPath = m_rulePath.isNull() ? QStringLiteral("") : m_rulePath;
}

void QIvsPicWidget::SetSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void QIvsPicWidget::mousePressEvent(QMouseEvent*)
{
    // Sent on the press, for any mouse button; the index is -1 until SetIndex is called.
    emit sgnClicked(m_index);
}

void QIvsPicWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    emit sgnDblClicked(m_index);
}

void QIvsPicWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_displayMode == Centred) {
        painter.setPen(kGround);
        painter.setBrush(QBrush(kGround, Qt::SolidPattern));
        painter.drawRect(rect());
        // A picture larger than the widget gets a negative origin and is cropped evenly: 150
        // pixels in a width of 130 start at -10.
        painter.drawImage(QRect((width() - m_image.width()) / 2, (height() - m_image.height()) / 2, m_image.width(),
                                m_image.height()),
                          m_image);
        // Without this, the object boxes would be filled with the ground colour and hide the
        // picture.
        painter.setBrush(Qt::NoBrush);
    } else if (m_displayMode == Stretched) {
        painter.drawImage(rect(), m_image);
    }
    if (m_showRule && m_overlay)
        m_overlay->Draw(m_parser.get(), &painter, rect());
    if (m_selected) {
        painter.setPen(QPen(kFrame, 1));
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the width and height, so the
        // right and bottom edges would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
