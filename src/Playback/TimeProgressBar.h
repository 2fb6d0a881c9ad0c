#pragma once

#include "Common/Export.h"
#include "Playback/RecordSegment.h"

#include <QDateTime>
#include <QFrame>

class TimeProgressScene;

/// The frame of a time line: keeps its scene along the top edge, forwards to it and relays its signals.
/// GUI thread only.
class AMBREL_EXPORT TimeProgressBar : public QFrame
{
    Q_OBJECT
public:
    TimeProgressBar(const QDateTime& start, const QDateTime& end, QWidget* parent = nullptr);
    /// Without a range yet; such a bar relays clicks only.
    explicit TimeProgressBar(QWidget* parent = nullptr);
    ~TimeProgressBar() override;

    void SetTimeRange(const QDateTime& start, const QDateTime& end, uint showStart, uint showEnd, uint rangeStart,
                      uint rangeEnd, bool bShowRange);
    void GetShowRange(uint* showStart, uint* showEnd);
    void SetRecordList(const RecordSegmentList& records, bool bDstAdjust);
    void SetCutState(bool bCut);
    void SetShowPlayPos(bool bShow);
    void SetPlayPos(const QDateTime& time);
    void SetScaleEnable(bool bEnable);
    void SetDragNotify(bool bNotify);
    void GetCutRange(TimeCutInfo* info);

    /// As high as the scene, and wide enough for a day's hour labels to stand apart. A layout can give it more
    /// height, which stays empty under the scene.
    QSize sizeHint() const override;
    /// As high as the scene, and as wide as the widest thing it draws.
    QSize minimumSizeHint() const override;

signals:
    void SignalClicked(uint iPos);
    void SignalScaleChanged(uint iShowStartPos, uint iShowEndPos);
    void SignalExitCutState();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TimeProgressScene* m_scene;
};
