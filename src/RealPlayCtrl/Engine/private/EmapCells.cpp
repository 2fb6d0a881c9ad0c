/*
 * Puts a map view into a grid cell and records it there, so that the other methods find it again
 * through ViewOf. Open creates the view on the cell's surface, has the caller load the map, and
 * marks the record as a map last. Close schedules the view's deletion and clears the pointer. A
 * cell without a record or a view is passed over by the navigation and window methods.
 */
#include "RealPlayCtrl/Engine/private/EmapCells.h"

#include "RealPlayCtrl/Engine/QRealPlayFunction.h"

#include <QEvent>

namespace LiveEngine {

using Ambrel::EmapCellView;

namespace {

/// Keeps a view as large as its parent, without the constraints that a layout would put on the cell.
class ParentFiller : public QObject
{
public:
    // The view must already have a parent. As a child of the view, the filter is deleted with it,
    // and Qt then removes it from the parent.
    explicit ParentFiller(QWidget* view)
        : QObject(view)
        , m_view(view)
    {
        view->resize(view->parentWidget()->size());
        view->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_view->resize(m_view->parentWidget()->size());
        // Lets the parent handle the event as well.
        return false;
    }

private:
    QWidget* m_view;
};

} // namespace

EmapCells::EmapCells(EngineContext& context)
    : m_context(context)
{}

int EmapCells::Open(long cell, quint64 window, const QString& mapId, const std::function<void(EmapCellView&)>& load)
{
    if (!m_context.grid)
        return PlayError::Unavailable;
    const auto record = m_context.records.Find(cell);
    if (!record)
        return PlayError::NoRecord;
    QWidget* surface = QWidget::find(WId(window));
    // Null if the window id belongs to no widget, if no factory is set, or if the factory gives no
    // view.
    EmapCellView* view = surface && EmapCellView::GetFactory() ? EmapCellView::GetFactory()(surface) : nullptr;
    if (!view)
        return PlayError::Unavailable;

    // Video is closed only once a view exists, so a failed creation leaves the cell playing as
    // before.
    if (record->nPlayState != PlayState::Idle)
        m_context.engine.CloseVideoByWnd(int(cell), false);
    new ParentFiller(view);
    load(*view);
    view->show();
    m_context.records.Update(cell, [&](Play_Wnd_Info& stored) {
        stored.nPlayState = PlayState::Emap;
        stored.nWndIndex = int(cell);
        stored.hWnd = window;
        stored.strCameraID = mapId.toStdString();
        stored.pEmapView = view;
    });
    return ResultCode::Ok;
}

int EmapCells::Close(int cell)
{
    // The view itself may have asked for the close.
    if (EmapCellView* view = ViewOf(cell))
        view->deleteLater();
    // Only the pointer is cleared; the play state, the window and the map id stay in the record.
    return m_context.records.Set(cell, &Play_Wnd_Info::pEmapView, nullptr) ? ResultCode::Ok : ResultCode::Failed;
}

bool EmapCells::HasParent(int cell) const
{
    const EmapCellView* view = ViewOf(cell);
    return view && view->getParentMap() != EmapCellView::kNoMap;
}

void EmapCells::GotoParent(int cell)
{
    // HasParent is false without a view, which makes the two lookups after it valid.
    if (HasParent(cell))
        ViewOf(cell)->onGotoMap(ViewOf(cell)->getParentMap());
}

void EmapCells::FollowMainWindow(bool minimum)
{
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        if (EmapCellView* view = ViewOf(cell)) {
            view->WindowMinimumorRestore(minimum);
            // The wall is shown while the main window is, and hidden while it is minimised.
            if (view->tvWallOpened())
                view->OnTVWallForMapShow(!minimum);
        }
    }
}

EmapCellView* EmapCells::ViewOf(int cell) const
{
    const auto record = m_context.records.Find(cell);
    return record ? record->pEmapView.data() : nullptr;
}

} // namespace LiveEngine
