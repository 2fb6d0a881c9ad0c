/*
 * Keeps a day range, a visible window, recorded segments, a play position and a cut range in
 * seconds, and converts between pixels and times through a TimeLine::View built from them. Setters
 * and mouse handlers change this state and ask for a repaint, and paintEvent draws it in layers.
 * Painting also serves the gestures: the bubble and handle areas stored while drawing are what the
 * next press is tested against. A gesture runs from press through move to release; its flags are
 * set in the first two and cleared in the last.
 */
#include "Playback/TimeProgressScene.h"

#include "Common/FontFit.h"

#include "Playback/private/TimeLineMath.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskTimeFormat.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <array>

namespace {

constexpr quint32 kDaylightShift = 3600;
constexpr int kBandTop = 27;
constexpr int kTopStrip = 5;
constexpr int kBubbleWidth = 130;
constexpr int kBubbleHeight = 15;
constexpr int kBubbleRadius = 8;
constexpr int kTipWidth = 165;
constexpr int kTipGap = 3;
// Ties the public minimum width to the tip's own sizes, 3 + 165 = 168, and makes sure the bubble
// is not the wider of the two.
static_assert(TimeProgressScene::kMinimumWidth == kTipGap + kTipWidth && kBubbleWidth < kTipWidth);
constexpr int kHandle = 6;
const QColor kGrey(219, 219, 219);
const QColor kRed(255, 0, 0);

// Narrows to unsigned 32 bits, the form in which all times are held here, which reaches from 1970
// to early 2106.
quint32 Seconds(const QDateTime& time)
{
    return static_cast<quint32>(time.toSecsSinceEpoch());
}

QString LocalText(quint32 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(VeskGUI::kShownTimeFormat);
}

} // namespace

TimeProgressScene::TimeProgressScene(const QDateTime& start, const QDateTime& end, QWidget* parent)
    : TimeProgressScene(parent)
{
    SetDayRange(start, end);
    m_visibleStart = Seconds(start);
    m_visibleEnd = Seconds(end);
    // One test at the start shifts all four values together, so the day and the window keep their
    // lengths even if the clocks change before the end.
    if (IsDaylightTime(m_dayStart)) {
        m_dayStart += kDaylightShift;
        m_dayEnd += kDaylightShift;
        m_visibleStart += kDaylightShift;
        m_visibleEnd += kDaylightShift;
    }
}

TimeProgressScene::TimeProgressScene(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QStringLiteral("timeprogress.css"),
                                          QStringLiteral("MonitorUI"));
}

TimeProgressScene::~TimeProgressScene() = default;

bool TimeProgressScene::IsDaylightTime(quint32 time) const
{
    return m_daylightCompensation && QDateTime::fromSecsSinceEpoch(qint64(time)).isDaylightTime();
}

quint32 TimeProgressScene::ToDisplayTime(quint32 time) const
{
    return IsDaylightTime(time) ? time + kDaylightShift : time;
}

quint32 TimeProgressScene::ToRealTime(quint32 time) const
{
    return IsDaylightTime(time) ? time - kDaylightShift : time;
}

quint32 TimeProgressScene::RangeOffset() const
{
    return IsDaylightTime(m_visibleStart) ? kDaylightShift : 0;
}

quint32 TimeProgressScene::GetRecordSeconds(quint32 from, quint32 to) const
{
    return TimeLine::RecordedSeconds(m_rawSegments, from, to);
}

TimeLine::View TimeProgressScene::View() const
{
    return {m_dayStart, m_dayEnd, m_visibleStart, m_visibleEnd, m_width};
}

void TimeProgressScene::SetDayRange(const QDateTime& start, const QDateTime& end)
{
    m_dayStart = Seconds(start);
    const quint32 length = Seconds(end) - m_dayStart;
    // A range shorter than a day is widened from its start: 6 hours become 24, while 30 hours stay
    // 30.
    m_dayEnd = length >= TimeLine::kDay ? Seconds(end) : m_dayStart + TimeLine::kDay;
}

void TimeProgressScene::SetTimeRange(const QDateTime& start, const QDateTime& end, uint showStart, uint showEnd,
                                     uint rangeStart, uint rangeEnd, bool bShowRange)
{
    SetDayRange(start, end);
    // A zero at either end means that no window was given. The window is then the range as passed
    // in, not the day it may have been widened to.
    if (showStart != 0 && showEnd != 0) {
        m_visibleStart = showStart;
        m_visibleEnd = showEnd;
    } else {
        m_visibleStart = Seconds(start);
        m_visibleEnd = Seconds(end);
    }
    if (IsDaylightTime(m_dayStart)) {
        m_dayStart += kDaylightShift;
        m_dayEnd += kDaylightShift;
    }
    // The window is tested apart from the day, because the clocks can change between the two
    // starts. Only the window may then move, possibly past the end of the day.
    if (IsDaylightTime(m_visibleStart)) {
        m_visibleStart += kDaylightShift;
        m_visibleEnd += kDaylightShift;
        // Falls back to the last second of the day, so that the span stays at 1 and not 0. With a
        // day ending at 90000, a window moved to 91000 becomes 89999 to 90000.
        if (m_visibleStart > m_dayEnd) {
            m_visibleStart = m_dayEnd - 1;
            m_visibleEnd = m_dayEnd;
        }
    }
    // A highlight equal to the requested window is dropped. The comparison uses the arguments as
    // passed in, before any shift, since both pairs are real times.
    m_highlightValid = bShowRange && rangeStart != 0 && rangeEnd != 0 && rangeStart < rangeEnd &&
                       (rangeStart != showStart || rangeEnd != showEnd);
    // RangeOffset reads m_visibleStart, so the window must be settled before this point.
    m_highlightStart = m_highlightValid ? rangeStart + RangeOffset() : 0;
    m_highlightEnd = m_highlightValid ? rangeEnd + RangeOffset() : 0;
    update();
}

void TimeProgressScene::GetShowRange(uint* showStart, uint* showEnd)
{
    if (showStart)
        *showStart = ToRealTime(m_visibleStart);
    if (showEnd)
        *showEnd = ToRealTime(m_visibleEnd);
}

void TimeProgressScene::SetRecordList(const RecordSegmentList& records, bool bDstAdjust)
{
    // Must be set before the loop, because ToDisplayTime reads it. A range or play position set
    // earlier is not converted again.
    m_daylightCompensation = bDstAdjust;
    m_rawSegments.clear();
    m_displaySegments.clear();
    m_rawSegments.reserve(records.size());
    m_displaySegments.reserve(records.size());
    // A type without a colour is no recording this scene can show, so it is neither drawn nor chosen nor counted.
    for (const RecordSegment& segment : records) {
        if (!TimeLine::ColourOf(segment.type))
            continue;
        // The two lists hold the same segments in the same order: the raw one is for counting
        // recorded seconds, the display one for painting and for testing whether a pointer time is
        // recorded.
        m_rawSegments.append(segment);
        m_displaySegments.append({ToDisplayTime(segment.start), ToDisplayTime(segment.end), segment.type});
    }
    update();
}

void TimeProgressScene::SetCutState(bool bCut)
{
    m_cutState = bCut;
    if (bCut) {
        m_activeCutHandle = 1;
        // The cut is derived from the current play position and the end of the day, both already
        // display times. Handle 1 is the end, 0 the start and -1 none.
        std::tie(m_cutStart, m_cutEnd) = TimeLine::CutRangeFrom(m_playPos, m_dayEnd);
    } else {
        m_activeCutHandle = -1;
        m_cutStart = 0;
        m_cutEnd = 0;
        m_recordedSeconds = 0;
    }
    update();
}

void TimeProgressScene::SetShowPlayPos(bool bShow)
{
    if (m_showPlayPos == bShow)
        return;
    m_showPlayPos = bShow;
    update();
}

void TimeProgressScene::SetScaleEnable(bool bEnable)
{
    m_scaleEnabled = bEnable;
}

void TimeProgressScene::SetPlayPos(const QDateTime& time)
{
    // The user holds the marker; the player's position would snatch it from under the pointer.
    if (m_positionHeld)
        return;
    m_playPos = ToDisplayTime(Seconds(time));
    // The saved position is where the marker returns when a gesture ends on a time without a
    // recording.
    m_savedPos = m_playPos;
    update();
}

void TimeProgressScene::SetDragNotify(bool bNotify)
{
    m_notifyWhileDragging = bNotify;
}

void TimeProgressScene::GetCutRange(TimeCutInfo* info)
{
    if (!info)
        return;
    // Both ends go back by one common offset, so the length of the cut is the same in real time as
    // on screen.
    info->start = m_cutStart - RangeOffset();
    info->end = m_cutEnd - RangeOffset();
    // Counted by PaintCutTip while it draws the tip, not here.
    info->recordedSeconds = m_recordedSeconds;
}

void TimeProgressScene::EmitScale()
{
    emit SignalScaleChanged(ToRealTime(m_visibleStart), ToRealTime(m_visibleEnd));
}

bool TimeProgressScene::InTopStrip(int y) const
{
    return y < kTopStrip;
}

// Gestures

void TimeProgressScene::mousePressEvent(QMouseEvent* event)
{
    // Every conversion divides by the width, which is unknown until the first resize.
    if (!View().IsUsable())
        return;
    const QPoint point = event->pos();
    // In the top strip a press on the bubble takes hold of the play marker, and a press elsewhere
    // sets the anchor from which a pan is measured.
    if (InTopStrip(point.y()) || m_panning) {
        if (m_bubbleArea.contains(point)) {
            m_draggingPosition = true;
            m_positionHeld = true;
        } else {
            m_panAnchor = point.x();
        }
        m_draggingCutHandle = false;
    } else if (m_cutState && m_startHandleArea.contains(point)) {
        // Handle areas are those of the last cut overlay; outside the cut state they are stale.
        m_activeCutHandle = 0;
        m_draggingCutHandle = true;
    } else if (m_cutState && m_endHandleArea.contains(point)) {
        // Tested after the start handle, so where the two areas overlap the start handle wins.
        m_activeCutHandle = 1;
        m_draggingCutHandle = true;
    } else {
        m_draggingCutHandle = false;
        // Remembered before the marker jumps to the pointer, so that a release over an unrecorded
        // time can undo the jump.
        m_savedPos = m_playPos;
        m_playPos = TimeLine::TimeAt(View(), point.x());
        m_positionHeld = true;
        update();
    }
    // Only the flag is dropped here. The cut times stay until SetCutState(false), so a receiver of
    // the signal can still read them through GetCutRange.
    if (m_cutState && event->button() == Qt::RightButton) {
        m_cutState = false;
        emit SignalExitCutState();
    }
    setCursor(Qt::OpenHandCursor);
}

void TimeProgressScene::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->pos();
    if (!View().IsUsable() || point.x() < 0 || point.x() > width())
        return;
    // Once a pan has begun, m_panning keeps it a pan until the release, even when the pointer
    // leaves the top strip.
    if (!m_panning && ((m_bubbleArea.contains(point) && m_draggingPosition) || !InTopStrip(point.y()))) {
        const quint32 time = TimeLine::TimeAt(View(), point.x());
        if (m_cutState && m_draggingCutHandle) {
            // A move that would make the cut empty or reversed is ignored. With a cut from 100 to
            // 200, dragging the end to 90 leaves it at the last accepted time.
            if (m_activeCutHandle == 1 && m_cutStart < time)
                m_cutEnd = time;
            else if (m_activeCutHandle == 0 && time < m_cutEnd)
                m_cutStart = time;
        } else {
            m_playPos = time;
            if (m_notifyWhileDragging)
                emit SignalClicked(ToRealTime(m_playPos));
        }
        // Set for handle drags too. It keeps a drag that strays into the top strip from turning
        // into a pan, which needs this flag to be false.
        m_draggingPosition = true;
        update();
        return;
    }
    if (!m_draggingPosition && m_scaleEnabled) {
        // Pans by the distance since the previous move, which is why the anchor follows the
        // pointer: a press at 100 and moves to 110 and 115 pan by 10 and then by 5.
        std::tie(m_visibleStart, m_visibleEnd) = TimeLine::Pan(View(), point.x() - m_panAnchor);
        m_panning = true;
        m_panAnchor = point.x();
        EmitScale();
    }
    update();
}

void TimeProgressScene::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->pos();
    if (View().IsUsable() && point.x() >= 0 && point.x() <= width()) {
        const quint32 time = TimeLine::TimeAt(View(), point.x());
        const bool recorded = TimeLine::IsTimeInRecord(m_displaySegments, time);
        if (!InTopStrip(point.y()) && !m_panning) {
            // Over an unrecorded time the marker goes back and nothing is emitted. Over a recorded
            // one it settles there, unless a cut handle was dragged, which must not start a seek.
            if (!recorded) {
                m_playPos = m_savedPos;
            } else if (!m_draggingCutHandle) {
                m_playPos = time;
                m_savedPos = time;
                emit SignalClicked(ToRealTime(m_playPos));
            }
        } else if (m_bubbleArea.contains(point)) {
            // In the top strip only a release on the bubble counts as choosing a time; elsewhere
            // there the play position is left alone.
            if (recorded) {
                m_playPos = time;
                m_savedPos = time;
                emit SignalClicked(ToRealTime(m_playPos));
            } else {
                m_playPos = m_savedPos;
            }
        }
    }
    // Runs for a release outside the scene as well. If m_positionHeld stayed set, SetPlayPos would
    // go on ignoring the player.
    m_panning = false;
    m_draggingPosition = false;
    m_draggingCutHandle = false;
    m_positionHeld = false;
    setCursor(Qt::ArrowCursor);
    update();
}

void TimeProgressScene::wheelEvent(QWheelEvent* event)
{
    if (!m_scaleEnabled)
        return;
    const auto zoomed = TimeLine::Zoom(View(), event->position().toPoint().x(), event->angleDelta().y());
    // An empty result means no new window, so nothing is emitted or repainted.
    if (!zoomed)
        return;
    std::tie(m_visibleStart, m_visibleEnd) = *zoomed;
    EmitScale();
    update();
}

void TimeProgressScene::resizeEvent(QResizeEvent*)
{
    // The only place that sets the width used by View, so painting and gestures work with the size
    // of the last resize.
    m_width = width();
}

// Painting

void TimeProgressScene::paintEvent(QPaintEvent*)
{
    if (m_width == 0)
        return;
    QPainter painter(this);
    // The band takes rows 27 to 39; the scale lines end at row 26 above it, and the label text
    // sits on a baseline at 15.
    const QRect band(0, kBandTop, width(), height() - kBandTop);
    if (UICommonMdl::Skin::IsLight()) {
        painter.fillRect(rect(), QColor("#F6F6F6"));
        painter.fillRect(band, QColor("#E4E7EC"));
    } else {
        painter.fillRect(rect(), QColor(39, 40, 44));
        painter.fillRect(band, QColor(16, 16, 16));
    }
    const TimeLine::View view = View();
    // A span of 0, as before any range is set, would be a divisor in every layer below, so only
    // the background is drawn.
    if (m_visibleEnd == m_visibleStart)
        return;
    // The order matters: the highlight's grey must cover segments, scale and labels, and the play
    // layer must stay on top of that grey.
    PaintSegments(painter, view);
    PaintScale(painter, view);
    PaintLabels(painter, view);
    PaintHighlight(painter, view);
    PaintPlayLayer(painter, view);
}

void TimeProgressScene::PaintSegments(QPainter& painter, const TimeLine::View& view)
{
    // Each segment covers at least the pixel column it starts in; segments of one type whose columns touch are
    // drawn as one rectangle, so that a day of short recordings repaints as fast as one long recording.
    std::array<QVector<QRect>, TimeLine::kRecordTypes> rects;
    const double perSecond = double(view.width) / view.Span();
    for (const RecordSegment& segment : m_displaySegments) {
        // Beyond skipping unseen work, this ensures that the unsigned subtractions below cannot
        // wrap.
        if (segment.end < view.visibleStart || segment.start > view.visibleEnd)
            continue;
        const quint32 left = segment.start > view.visibleStart ? segment.start - view.visibleStart : 0;
        const quint32 right = std::min(segment.end, view.visibleEnd) - view.visibleStart;
        // At 864 pixels for 86400 seconds a second is 0.01 pixel. A segment from 1050 to 1250
        // seconds into the window covers columns 10 to 12; one from 1310 to 1340 covers only
        // column 13, touches the first and is merged into 10 to 13.
        const int first = int(left * perSecond);
        const int last = std::max(first, int(right * perSecond));
        // Indexing by type, and dereferencing its colour below, rely on SetRecordList having
        // dropped types without a colour.
        QVector<QRect>& list = rects[segment.type];
        // Compares with the last rectangle of the type only, so segments in time order merge best;
        // others merely add rectangles.
        if (!list.isEmpty() && first <= list.last().right() + 1 && last >= list.last().left() - 1) {
            QRect& merged = list.last();
            merged.setLeft(std::min(merged.left(), first));
            merged.setRight(std::max(merged.right(), last));
        } else {
            list.append(QRect(QPoint(first, kBandTop), QPoint(last, kHeight - 1)));
        }
    }
    painter.setPen(Qt::NoPen);
    // Types are painted in ascending order, so where segments overlap the higher type covers the
    // lower.
    for (int type = 0; type < TimeLine::kRecordTypes; ++type) {
        if (rects[type].isEmpty())
            continue;
        painter.setBrush(*TimeLine::ColourOf(type));
        painter.drawRects(rects[type]);
    }
}

void TimeProgressScene::PaintScale(QPainter& painter, const TimeLine::View& view)
{
    const TimeLine::ScaleStep& step = TimeLine::StepFor(view);
    m_scaleLevel = step.level;
    const double perSecond = double(view.width) / view.Span();
    const double major = step.major * perSecond;
    const double minor = step.minor * perSecond;
    // Distance to the next multiple of the step. With a step of 3600 and a window starting at
    // 5000, the remainder is 1400 and the first line stands 2200 seconds in, at 7200. A start
    // exactly on a multiple gives a whole step.
    const double firstMajor = (step.major - view.visibleStart % step.major) * perSecond;
    const double firstMinor = (step.minor - view.visibleStart % step.minor) * perSecond;

    QVector<QLineF> lines;
    const quint32 majors = TimeLine::kDay / step.major;
    for (quint32 i = 0; i < majors; ++i) {
        const double x = firstMajor + i * major;
        // The extra step is for the short lines, which can stand to the left of their long one.
        // The first long line is at most one step in, so past this limit even the short lines are
        // out of view.
        if (x > view.width + major)
            break; // the rest lies beyond the right edge
        lines.append(QLineF(x, 18, x, 26));
        for (int j = 0; j < step.minorsPerMajor; ++j) {
            // Counted from the first short step in the window and not from the long line, so the
            // stretch before the first long line is marked too.
            const double minorX = firstMinor + i * major + j * minor;
            lines.append(QLineF(minorX, 22, minorX, 26));
        }
    }
    painter.setPen(QPen(QColor(125, 126, 127), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawLines(lines);
}

void TimeProgressScene::PaintLabels(QPainter& painter, const TimeLine::View& view)
{
    // Taken back to real time first, because the conversion to local time adds the daylight hour
    // itself and it would otherwise count twice.
    const QTime local = QDateTime::fromSecsSinceEpoch(qint64(view.visibleStart - RangeOffset())).time();
    const auto labels = TimeLine::Labels(view, TimeLine::StepFor(view), local.msecsSinceStartOfDay() / 1000);
    // The light grey of the dark skin cannot be read on the light one, which takes its own text colour for hints.
    painter.setPen(UICommonMdl::Skin::IsLight() ? QColor("#6E7783") : QColor(185, 185, 185));
    // A label held back at an edge can land on its neighbour; it is left out rather than drawn over it.
    double drawnUpTo = -1;
    for (const TimeLine::Label& label : labels) {
        // A label left out does not move drawnUpTo, so the next one is measured against the last
        // label really drawn.
        if (label.x < drawnUpTo)
            continue;
        painter.drawText(QPointF(label.x, 15), label.text);
        drawnUpTo = label.x + painter.fontMetrics().horizontalAdvance(label.text);
    }
}

void TimeProgressScene::PaintHighlight(QPainter& painter, const TimeLine::View& view)
{
    if (!m_highlightValid || m_highlightStart == 0 || m_highlightEnd == 0 || m_highlightEnd <= m_highlightStart)
        return;
    const double a = TimeLine::ClampedOffset(view, m_highlightStart) * double(view.width) / view.Span();
    const double b = TimeLine::ClampedOffset(view, m_highlightEnd) * double(view.width) / view.Span();
    const QColor grey(160, 160, 160, 120);
    // The highlighted range is the part left unshaded: grey covers what lies before and after it.
    painter.fillRect(QRectF(QPointF(0, 0), QPointF(a, kHeight)), grey);
    painter.fillRect(QRectF(QPointF(b, 0), QPointF(width(), kHeight)), grey);
}

void TimeProgressScene::PaintPlayLayer(QPainter& painter, const TimeLine::View& view)
{
    // This also hides the cut overlay, not just the play marker.
    if (!m_showPlayPos)
        return;
    if (m_cutState) {
        const double xa = TimeLine::ClampedOffset(view, m_cutStart) * double(view.width) / view.Span();
        const double xb = TimeLine::ClampedOffset(view, m_cutEnd) * double(view.width) / view.Span();
        const QColor shade(20, 20, 20, 150);
        painter.fillRect(QRectF(QPointF(0, 0), QPointF(xa, kHeight)), shade);
        painter.fillRect(QRectF(QPointF(xb, 0), QPointF(width(), kHeight)), shade);
        painter.setPen(kRed);
        painter.drawLine(QLineF(xa, 1, xa, 39));
        if (m_cutEnd != 0)
            painter.drawLine(QLineF(xb, 1, xb, 39));
        PaintCutTip(painter, int(xa), int(xb));
        painter.fillRect(QRectF(xa - kHandle, 36, kHandle, 4), kRed);
        painter.fillRect(QRectF(xb, 36, kHandle, 4), kRed);
        // The areas to grab are larger than the red blocks: for a start line at 100 the block
        // spans 94 to 100, the area 94 to 106 over the full height.
        m_startHandleArea = QRectF(xa - kHandle, 0, 2 * kHandle, kHeight);
        m_endHandleArea = QRectF(xb - kHandle, 0, 2 * kHandle, kHeight);
    }

    const double x = TimeLine::XOf(view, m_playPos);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0, 0, 255));
    painter.drawLine(QLineF(x, 0, x, kHeight));

    if (m_cutState || m_playPos <= view.visibleStart || m_playPos >= view.visibleEnd)
        return;
    const float centre = float(width()) * float(m_playPos - view.visibleStart) / float(view.Span()) + 0.5f;
    const int x0 = int(centre - 65);
    // The box stops at the edges while its pointer below keeps using x0. In a scene 400 wide with
    // the marker at 390, x0 is 325 and the box starts at 270, but the tip still points at 325 + 65
    // = 390. The inner max keeps the clamp bounds in order when the scene is narrower than the
    // bubble.
    const int left = std::clamp(x0, 0, std::max(0, width() - kBubbleWidth));
    m_bubbleArea = QRect(left, 0, kBubbleWidth, kBubbleHeight);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::black);
    painter.setBrush(kGrey);
    painter.drawRoundedRect(m_bubbleArea, kBubbleRadius, kBubbleRadius);
    QFont font = painter.font();
    font.setBold(false);
    const QString text = LocalText(ToRealTime(m_playPos));
    // The bubble keeps its size, which the gestures rely on; the text shrinks into it, clear of the round ends.
    painter.setFont(Common::FontFitting(font, {text}, kBubbleWidth - kBubbleRadius));
    painter.drawText(m_bubbleArea, Qt::AlignCenter, text);
    painter.setPen(Qt::NoPen);
    const QPointF pointer[] = {QPointF(x0 + 62, 14), QPointF(x0 + 65, 18), QPointF(x0 + 68, 14)};
    painter.drawPolygon(pointer, 3);
}

void TimeProgressScene::PaintCutTip(QPainter& painter, int startX, int endX)
{
    int boxX = endX + 3;
    int offset = endX;
    // The tip moves to the left of the start line only if it would pass the right edge and has
    // room there. At width 800 with lines at 300 and 700, 703 + 165 exceeds 800, so the box spans
    // 132 to 297. With room on neither side it stays on the right and is clipped.
    if (boxX + kTipWidth > m_width && startX - 3 > kTipWidth) {
        boxX = startX - 168;
        offset = startX - 170;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGrey);
    painter.drawRoundedRect(QRect(boxX, 2, kTipWidth, 36), 5, 20, Qt::RelativeSize);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    const quint32 shift = RangeOffset();
    // The raw segments are in real time, so the cut is shifted back before counting. The result is
    // kept for GetCutRange.
    m_recordedSeconds = GetRecordSeconds(m_cutStart - shift, m_cutEnd - shift);
    const QString captions[] = {tr("Start:"), tr("End:"), tr("Range:")};
    // QTime stands in for a duration counted from midnight: 3725 seconds read 01:02:05.
    const QString values[] = {LocalText(m_cutStart - shift), LocalText(m_cutEnd - shift),
                              QTime(0, 0).addSecs(int(m_recordedSeconds % TimeLine::kDay)).toString("hh:mm:ss")};
    for (int row = 0; row < 3; ++row) {
        // Three rows of 12 pixels from row 2 fill the 36-pixel height of the box exactly.
        painter.drawText(QRect(offset + 10, 2 + row * 12, 50, 12), 0, captions[row]);
        painter.drawText(QRect(offset + 60, 2 + row * 12, 115, 12), Qt::AlignLeft, values[row]);
    }
}
