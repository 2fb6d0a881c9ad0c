/*
 * Wraps a TimeProgressScene in a frame: calls go straight down to the scene and its signals come
 * back up as the bar's own. The scene is a child widget, so Qt deletes it with the bar and the
 * destructor has nothing to do. The bar holds no time state; it only decides the size, asking for
 * a preferred width and stretching the scene on every resize.
 */
#include "Playback/TimeProgressBar.h"

#include "Playback/TimeProgressScene.h"
#include "Playback/private/TimeLineMath.h"

#include <algorithm>

namespace {

/// A whole day at its widest scale, with a label's room between two hour labels.
int PreferredWidth()
{
    // A view of one pixel makes StepFor choose for the tightest scale. With a label every hour
    // this gives 24 labels, each allowed two label widths.
    const TimeLine::View day{0, TimeLine::kDay, 0, TimeLine::kDay, 1};
    const int labels = int(TimeLine::kDay / TimeLine::StepFor(day).label);
    return labels * 2 * TimeLine::kLabelWidth;
}

} // namespace

TimeProgressBar::TimeProgressBar(const QDateTime& start, const QDateTime& end, QWidget* parent)
    : QFrame(parent)
    , m_scene(new TimeProgressScene(start, end, this))
{
    connect(m_scene, &TimeProgressScene::SignalClicked, this, &TimeProgressBar::SignalClicked);
    connect(m_scene, &TimeProgressScene::SignalScaleChanged, this, &TimeProgressBar::SignalScaleChanged);
    connect(m_scene, &TimeProgressScene::SignalExitCutState, this, &TimeProgressBar::SignalExitCutState);
}

TimeProgressBar::TimeProgressBar(QWidget* parent)
    : QFrame(parent)
    , m_scene(new TimeProgressScene(this))
{
    connect(m_scene, &TimeProgressScene::SignalClicked, this, &TimeProgressBar::SignalClicked);
}

TimeProgressBar::~TimeProgressBar() = default;

void TimeProgressBar::SetTimeRange(const QDateTime& start, const QDateTime& end, uint showStart, uint showEnd,
                                   uint rangeStart, uint rangeEnd, bool bShowRange)
{
    m_scene->SetTimeRange(start, end, showStart, showEnd, rangeStart, rangeEnd, bShowRange);
}

void TimeProgressBar::GetShowRange(uint* showStart, uint* showEnd)
{
    m_scene->GetShowRange(showStart, showEnd);
}

void TimeProgressBar::SetRecordList(const RecordSegmentList& records, bool bDstAdjust)
{
    m_scene->SetRecordList(records, bDstAdjust);
}

void TimeProgressBar::SetCutState(bool bCut)
{
    m_scene->SetCutState(bCut);
}

void TimeProgressBar::SetShowPlayPos(bool bShow)
{
    m_scene->SetShowPlayPos(bShow);
}

void TimeProgressBar::SetPlayPos(const QDateTime& time)
{
    m_scene->SetPlayPos(time);
}

void TimeProgressBar::SetScaleEnable(bool bEnable)
{
    m_scene->SetScaleEnable(bEnable);
}

void TimeProgressBar::SetDragNotify(bool bNotify)
{
    m_scene->SetDragNotify(bNotify);
}

void TimeProgressBar::GetCutRange(TimeCutInfo* info)
{
    m_scene->GetCutRange(info);
}

QSize TimeProgressBar::sizeHint() const
{
    // The larger of the two widths, so the hint cannot fall below minimumSizeHint.
    return {std::max(PreferredWidth(), TimeProgressScene::kMinimumWidth), TimeProgressScene::kHeight};
}

QSize TimeProgressBar::minimumSizeHint() const
{
    return {TimeProgressScene::kMinimumWidth, TimeProgressScene::kHeight};
}

void TimeProgressBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // No layout manages the scene, so its width comes from here alone; at width 0 it neither
    // paints nor accepts presses.
    m_scene->setGeometry(0, 0, width(), TimeProgressScene::kHeight);
}
