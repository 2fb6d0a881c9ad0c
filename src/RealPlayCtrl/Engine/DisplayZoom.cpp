/*
 * Turns wheel steps, selections and drags over a cell into the part of the picture that its render
 * port shows. Operations on a window take `m_mutex`, find the state with `FindSubView`, work out a
 * region in picture pixels and hand it to `Show`. Steps start from `zoomRect`; a drag changes only
 * `shownRect`, until the selection call that ends it commits the region. `StartIfUnzoomed` has to
 * run before levels are read, because it fills the level table. A window must first be made known
 * with `AddWndZoomInfo`.
 */
#include "RealPlayCtrl/Engine/DisplayZoom.h"

#include "Common/ResultCodes.h"
#include "KWX/Render.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"

#include <QCursor>

#include <algorithm>

namespace {

constexpr int kLevelCount = 10;
/// A region must be larger than this many picture pixels, both ways.
constexpr int kSmallestSpan = 30;
const QRect kCancelSelection(QPoint(1, 1), QPoint(1, 1));

/// From edge to edge, which is one less than QRect's size.
QSize Span(const QRect& rect)
{
    // Corners (0, 0) and (1920, 1080) give 1920 x 1080 here, while QRect's own `width()` would
    // give 1921.
    return {rect.right() - rect.left(), rect.bottom() - rect.top()};
}

QRect WithSpan(const QPoint& topLeft, const QSize& span)
{
    return {topLeft, topLeft + QPoint(span.width(), span.height())};
}

bool HasNoArea(const QRect& rect)
{
    return rect.width() == 0 || rect.height() == 0;
}

// Moves a region without resizing it. In a picture 1920 wide, a span of 1728 that starts at 300
// moves to 192 and so ends at the right edge; a start below 1 becomes 0. The span must fit into
// the picture.
QRect PushedInside(const QRect& region, const QSize& picture)
{
    const auto start = [](int from, int span, int limit) { return from < 1 ? 0 : std::min(from, limit - span); };
    const QSize span = Span(region);
    return WithSpan(
        {start(region.left(), span.width(), picture.width()), start(region.top(), span.height(), picture.height())},
        span);
}

/// A region of the new span that keeps the picture point under the cursor in its place.
QRect AroundCursor(const QRect& region, const QSize& span, const QPoint& cursor, const QSize& windowSpan)
{
    // The cursor's share of the window decides how much is cut off before it. When 1920 shrinks to
    // 1728 with the cursor at 480 of 960, the start moves by 96 and picture column 960 stays under
    // the cursor. Zooming out makes `shrink` negative.
    const auto start = [](int from, int shrink, int at, int extent) {
        return int(from + double(float(shrink) * float(at) / float(extent)) + 0.5);
    };
    const QSize shrink = Span(region) - span;
    return WithSpan({start(region.left(), shrink.width(), cursor.x(), windowSpan.width()),
                     start(region.top(), shrink.height(), cursor.y(), windowSpan.height())},
                    span);
}

/// Null when no widget has that id.
QRect ScreenRect(quint64 window)
{
    const QWidget* widget = QWidget::find(WId(window));
    return widget ? QRect(widget->mapToGlobal({0, 0}), widget->size()) : QRect();
}

// Leaves a view alone that already has a region. Otherwise the level table is built anew, as the
// picture size may have changed since an earlier zoom.
void StartIfUnzoomed(WndZoomInfo& view, const QSize& picture)
{
    if (!HasNoArea(view.zoomRect))
        return;
    view.zoomRect = WithSpan({0, 0}, picture);
    view.picWidth = picture.width();
    view.picHeight = picture.height();
    view.level = 0;
    CDisplayZoom::InitLevelSizeMap(picture.width(), picture.height(), view.levelSizes);
}

void Unzoom(WndZoomInfo& view)
{
    view.zoomRect = view.shownRect = QRect();
    view.level = 0;
    view.scaleX = view.scaleY = 1.0;
}

} // namespace

CDisplayZoom::CDisplayZoom() = default;
CDisplayZoom::~CDisplayZoom() = default;

int CDisplayZoom::SetRenderModule(KWX::IRenderComponent* render)
{
    if (!render)
        return ResultCode::Failed;
    const kalp::DMutexGuard guard(m_mutex);
    m_pRender = render;
    return ResultCode::Ok;
}

void CDisplayZoom::SetParentDlg(QVideoPlayDlg* grid)
{
    const kalp::DMutexGuard guard(m_mutex);
    if (grid)
        m_pParentDlg = grid;
}

int CDisplayZoom::AddWndZoomInfo(quint64 window, int port)
{
    const kalp::DMutexGuard guard(m_mutex);
    const auto [entry, added] = m_mapZoom.try_emplace(window);
    if (!added)
        return ResultCode::Failed;
    // The sub-views share one port, which is why `CancelZoomWnd` needs to reset only the first
    // one's.
    for (WndZoomInfo& view : entry->second)
        view.port = port;
    return ResultCode::Ok;
}

int CDisplayZoom::DeleteWndZoomInfo(quint64 window)
{
    const kalp::DMutexGuard guard(m_mutex);
    return m_mapZoom.erase(window) ? ResultCode::Ok : ResultCode::Failed;
}

int CDisplayZoom::ZoomWnd(quint64 window, int cell, bool zoomIn, int subView, bool apply)
{
    const kalp::DMutexGuard guard(m_mutex);
    WndZoomInfo* view = FindSubView(window, subView);
    const QSize picture = view ? PictureSize(*view) : QSize();
    if (picture.isEmpty())
        return ResultCode::Failed;
    StartIfUnzoomed(*view, picture);

    const QRect screen = ScreenRect(window);
    const QPoint cursor = QCursor::pos();
    if (Span(screen).isEmpty() || !screen.contains(cursor))
        return ResultCode::Failed;

    // A picture a few pixels wide has fewer than ten levels, so the limit comes from the table. At
    // a limit the step succeeds without a change.
    const int highest = int(view->levelSizes.size()) - 1;
    if (zoomIn ? view->level >= highest : view->level <= 0)
        return ResultCode::Ok;
    // Capped so that `levelSizes.at` below finds an entry.
    view->level = std::min(view->level + (zoomIn ? 1 : -1), highest);

    // At least 1 each way, because the scales are divided by it.
    const QSize before = Span(view->zoomRect).expandedTo({1, 1});
    const QSize after = Span(view->levelSizes.at(view->level));
    const QRect region = AroundCursor(view->zoomRect, after, cursor - screen.topLeft(), Span(screen));
    // Zooming out can cross an edge: 192 to 1920, widened to a span of 1920 with the cursor at the
    // left border, would end at 2112 and is pushed back to start at 0.
    view->zoomRect = view->shownRect = zoomIn ? region : PushedInside(region, picture);
    view->scaleX = view->scaleX * after.width() / before.width();
    view->scaleY = view->scaleY * after.height() / before.height();
    if (apply)
        Show(window, view->port, view->zoomRect, picture);

    // Comes after `Show`, which still needs the region. Once it is null, the next step starts
    // afresh.
    if (view->level == 0)
        Unzoom(*view);
    ShowFrame(cell, subView, apply, view->level == 0);
    return ResultCode::Ok;
}

int CDisplayZoom::ZoomWndBySelRegion(quint64 window, int cell, int x1, int y1, int x2, int y2, bool, int subView,
                                     bool apply)
{
    const kalp::DMutexGuard guard(m_mutex);
    WndZoomInfo* view = FindSubView(window, subView);
    if (!view)
        return ResultCode::Failed;

    // Only the rows are put in order. With `x2` left of `x1` the span stays negative, and
    // `CheckZoom` refuses the selection.
    const QRect selection(QPoint(x1, std::min(y1, y2)), QPoint(x2, std::max(y1, y2)));
    if (selection == kCancelSelection) {
        // Takes `m_mutex` again on the same thread, so the mutex has to allow nested locking. The
        // other sub-views are reset as well.
        CancelZoomWnd(window, true);
        if (apply)
            ShowFrame(cell, subView, true, true);
        return ResultCode::Ok;
    }

    if (view->level > 0) {
        // Without a drag since the last selection there is nothing to commit.
        if (!view->shownRect.isNull())
            view->zoomRect = view->shownRect;
        if (!apply)
            ShowFrame(cell, subView, false, false);
        return ResultCode::Ok;
    }

    const QSize picture = PictureSize(*view);
    const QSize windowSpan = Span(ScreenRect(window));
    if (picture.isEmpty() || windowSpan.isEmpty())
        return ResultCode::Failed;
    StartIfUnzoomed(*view, picture);
    if (!ZoomToSelection(*view, selection, windowSpan, picture)) {
        if (!apply)
            ShowFrame(cell, subView, false, true);
        return ResultCode::Failed;
    }
    if (apply)
        Show(window, view->port, view->zoomRect, picture);
    ShowFrame(cell, subView, apply, !apply && view->level == 0);
    return ResultCode::Ok;
}

// Changes `view` only if the region is large enough. In a window 960 wide over an unzoomed picture
// 1920 wide, a selection from 240 to 720 becomes 480 to 1440, with `scaleX` 0.5 and level 5.
bool CDisplayZoom::ZoomToSelection(WndZoomInfo& view, const QRect& selection, const QSize& span, const QSize& picture)
{
    const auto toPicture = [&](const QPoint& point) {
        return QPoint(int(view.zoomRect.left() + point.x() * view.scaleX * picture.width() / span.width()),
                      int(view.zoomRect.top() + point.y() * view.scaleY * picture.height() / span.height()));
    };
    // Must be worked out before `zoomRect` and the scales change, since `toPicture` reads them.
    const QRect region(toPicture(selection.topLeft()), toPicture(selection.bottomRight()));
    if (!CheckZoom(region.left(), region.right(), region.top(), region.bottom()))
        return false;

    view.zoomRect = region;
    view.scaleX = view.scaleX * Span(selection).width() / span.width();
    view.scaleY = view.scaleY * Span(selection).height() / span.height();
    view.picWidth = picture.width();
    view.picHeight = picture.height();
    view.level = CheckLevel(view.levelSizes, region.width(), region.height());
    return true;
}

// Dragging right moves the region left: 100 pixels in a window 960 wide shift it by 200 pixels of
// a picture 1920 wide. `shownRect` changes only if `Show` accepts the region.
int CDisplayZoom::DisplayRegionByMouseMove(quint64 window, int xStart, int yStart, int x, int y)
{
    const kalp::DMutexGuard guard(m_mutex);
    WndZoomInfo* view = FindSubView(window, 1);
    const QSize picture = view ? PictureSize(*view) : QSize();
    const QRect screen = ScreenRect(window);
    if (picture.isEmpty() || screen.isEmpty())
        return ResultCode::Failed;
    if (view->zoomRect.isNull())
        return ResultCode::Ok;

    // The picture follows the mouse. `zoomRect` stays, so that every move is measured from the start of the drag.
    const QPoint offset((xStart - x) * picture.width() / screen.width(),
                        (yStart - y) * picture.height() / screen.height());
    const QRect region = PushedInside(WithSpan(view->zoomRect.topLeft() + offset, view->zoomRect.size()), picture);
    if (Show(window, view->port, region, picture))
        view->shownRect = region;
    return ResultCode::Ok;
}

int CDisplayZoom::RestoreWndZoomInfo(quint64 window)
{
    const kalp::DMutexGuard guard(m_mutex);
    const WndZoomInfo* first = FindSubView(window, 1);
    if (!first)
        return ResultCode::Failed;
    // `first` proves that the entry and the render component exist, so `at` cannot throw.
    for (WndZoomInfo& view : m_mapZoom.at(window))
        view.zoomRect = QRect();
    m_pRender->SetRenderRegion(first->port, {}, window, false);
    return ResultCode::Ok;
}

int CDisplayZoom::CancelZoomWnd(quint64 window, bool apply)
{
    const kalp::DMutexGuard guard(m_mutex);
    const auto entry = m_mapZoom.find(window);
    if (entry == m_mapZoom.end())
        return ResultCode::Failed;
    for (WndZoomInfo& view : entry->second)
        Unzoom(view);
    return apply && m_pRender ? m_pRender->SetRenderRegion(entry->second.front().port, {}, window, true)
                              : ResultCode::Ok;
}

bool CDisplayZoom::GetZoomInfo(quint64 window, int, QRect& region, QSize& pictureSize, int subView)
{
    const kalp::DMutexGuard guard(m_mutex);
    const WndZoomInfo* view = FindSubView(window, subView);
    if (!view)
        return false;
    // A drag moves only `shownRect`, so that one takes precedence. With neither set the region is
    // null.
    region = view->shownRect.isNull() ? view->zoomRect : view->shownRect;
    pictureSize = {view->picWidth, view->picHeight};
    return true;
}

int CDisplayZoom::GetRowColumn(quint64 window, int subView, int& x, int& y, float& scale)
{
    const kalp::DMutexGuard guard(m_mutex);
    const WndZoomInfo* view = FindSubView(window, subView);
    if (!view)
        return ResultCode::Failed;
    const QRect& region = view->zoomRect;
    x = std::min(region.left() + region.width() / 2, view->picWidth);
    y = std::min(region.top() + region.height() / 2, view->picHeight);
    // A level above 0 implies that `picWidth` came from a picture that is not empty, so it is not
    // 0 here.
    scale = view->level > 0 ? float(double(region.width()) / view->picWidth) : 1.0f;
    return ResultCode::Ok;
}

// For 1920 x 1080, level 1 is 1728 x 972 and level 9 is 192 x 108. Rounding can repeat a width in
// a tiny picture, and the table ends there: with a width of 8, level 5 repeats the 4 of level 4.
void CDisplayZoom::InitLevelSizeMap(int width, int height, WndZoomInfo::LevelTable& levels)
{
    levels.clear();
    for (int level = 0; level < kLevelCount; ++level) {
        const int tenths = kLevelCount - level;
        levels[level] = WithSpan({0, 0}, {width * tenths / kLevelCount, height * tenths / kLevelCount});
        if (level > 0 && levels[level].width() == levels[level - 1].width())
            break;
    }
}

// A level reaches down to the width of the next one, exclusive. For a picture 1920 wide, 1000 lies
// between 1153 and 961 and gives level 4. A level that is not in the table counts as width 0.
int CDisplayZoom::CheckLevel(const WndZoomInfo::LevelTable& levels, int width, int)
{
    if (levels.empty())
        return 0;
    const auto widthOf = [&](int level) { return levels.count(level) ? levels.at(level).width() : 0; };
    for (int level = 0; level < kLevelCount - 1; ++level) {
        if (widthOf(level + 1) < width && width <= widthOf(level))
            return level;
    }
    return kLevelCount - 1;
}

bool CDisplayZoom::CheckZoom(int left, int right, int top, int bottom)
{
    // Exactly 30 is refused, and so is the negative span of a reversed selection.
    return right - left > kSmallestSpan && bottom - top > kSmallestSpan;
}

/// Null also without a render component.
WndZoomInfo* CDisplayZoom::FindSubView(quint64 window, int subView)
{
    // Callers hold `m_mutex`, which keeps the entry in place while they use the pointer.
    const auto entry = m_mapZoom.find(window);
    if (!m_pRender || entry == m_mapZoom.end() || subView < 1 || subView > kSubViewCount)
        return nullptr;
    return &entry->second[subView - 1];
}

// A failed query gives `QSize()`, which is (-1, -1) and so counts as empty. `view` must come from
// `FindSubView`, which has checked `m_pRender`.
QSize CDisplayZoom::PictureSize(const WndZoomInfo& view) const
{
    QSize size;
    return m_pRender->GetPictureSize(view.port, &size.rwidth(), &size.rheight()) == KWX::kOk ? size : QSize();
}

/// False for a region that leaves the picture.
bool CDisplayZoom::Show(quint64 window, int port, const QRect& region, const QSize& picture)
{
    if (region.left() < 0 || region.top() < 0 || region.right() > picture.width() || region.bottom() > picture.height())
        return false;
    m_pRender->SetRenderRegion(port, {region.left(), region.top(), region.right(), region.bottom()}, window, true);
    return true;
}

/// The grid draws the frame of a selection only over a whole picture.
void CDisplayZoom::ShowFrame(int cell, int subView, bool apply, bool wholePicture)
{
    // The pointer clears itself when the grid is destroyed. The grid counts fisheye sub-views from
    // 0.
    if (!m_pParentDlg)
        return;
    if (apply)
        m_pParentDlg->setDrawLineZoom(cell, wholePicture);
    else
        m_pParentDlg->setDrawLineFish(cell, subView - 1, wholePicture);
}
