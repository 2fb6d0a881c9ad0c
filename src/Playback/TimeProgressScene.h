#pragma once

#include "Common/Export.h"
#include "Playback/RecordSegment.h"

#include <QDateTime>
#include <QWidget>

class QPainter;

namespace TimeLine {
struct View;
}

/// The playback time line: 40 pixels high, over a range of at least a day. It shows the recorded segments coloured
/// by type, a scale that follows the zoom, the play position with a date-time bubble, an optional highlighted range
/// and the cut range. It turns clicks into play times, the wheel and drags in its top strip into a zoomed or panned
/// window, and handle drags into a cut range. Times given and emitted are real; inside they are display times, an
/// hour later during daylight-saving time while the compensation is on. GUI thread only.
class AMBREL_EXPORT TimeProgressScene : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    /// The widest thing drawn at a size of its own, the cut tip beside its line: a narrower scene clips it.
    static constexpr int kMinimumWidth = 168;

    TimeProgressScene(const QDateTime& start, const QDateTime& end, QWidget* parent = nullptr);
    explicit TimeProgressScene(QWidget* parent = nullptr);
    ~TimeProgressScene() override;

    void SetTimeRange(const QDateTime& start, const QDateTime& end, uint showStart, uint showEnd, uint rangeStart,
                      uint rangeEnd, bool bShowRange);
    void GetShowRange(uint* showStart, uint* showEnd);
    void SetRecordList(const RecordSegmentList& records, bool bDstAdjust);
    void SetCutState(bool bCut);
    void SetShowPlayPos(bool bShow);
    void SetScaleEnable(bool bEnable);
    void SetPlayPos(const QDateTime& time);
    void SetDragNotify(bool bNotify);
    void GetCutRange(TimeCutInfo* info);

signals:
    void SignalClicked(uint iPos);
    void SignalScaleChanged(uint iShowStartPos, uint iShowEndPos);
    void SignalExitCutState();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool IsDaylightTime(quint32 time) const;
    quint32 ToDisplayTime(quint32 time) const;
    quint32 ToRealTime(quint32 time) const;
    /// The shift of a whole range, taken at the visible start.
    quint32 RangeOffset() const;
    /// Recorded seconds of the raw segments between two real times, overlaps counted once.
    quint32 GetRecordSeconds(quint32 from, quint32 to) const;
    TimeLine::View View() const;
    void SetDayRange(const QDateTime& start, const QDateTime& end);
    void EmitScale();
    bool InTopStrip(int y) const;

    void PaintSegments(QPainter& painter, const TimeLine::View& view);
    void PaintScale(QPainter& painter, const TimeLine::View& view);
    void PaintLabels(QPainter& painter, const TimeLine::View& view);
    void PaintHighlight(QPainter& painter, const TimeLine::View& view);
    void PaintPlayLayer(QPainter& painter, const TimeLine::View& view);
    void PaintCutTip(QPainter& painter, int startX, int endX);

    quint32 m_dayStart = 0;
    quint32 m_dayEnd = 0;
    quint32 m_visibleStart = 0;
    quint32 m_visibleEnd = 0;
    quint32 m_cutStart = 0;
    quint32 m_cutEnd = 0;
    quint32 m_highlightStart = 0;
    quint32 m_highlightEnd = 0;
    quint32 m_playPos = 0;
    quint32 m_savedPos = 0;
    quint32 m_recordedSeconds = 0;
    RecordSegmentList m_rawSegments;
    RecordSegmentList m_displaySegments;
    qint32 m_activeCutHandle = -1;
    qint32 m_scaleLevel = 0;
    qint32 m_width = 0;
    qint32 m_panAnchor = 0;
    bool m_draggingPosition = false;
    bool m_panning = false;
    bool m_showPlayPos = true;
    bool m_cutState = false;
    bool m_draggingCutHandle = false;
    bool m_notifyWhileDragging = true;
    bool m_scaleEnabled = true;
    bool m_positionHeld = false;
    bool m_highlightValid = false;
    bool m_daylightCompensation = true;
    QRect m_bubbleArea;
    QRectF m_startHandleArea{0, 0, -1, -1};
    QRectF m_endHandleArea{0, 0, -1, -1};
};
