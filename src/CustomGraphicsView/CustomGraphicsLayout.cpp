#include "CustomGraphicsView/CustomGraphicsLayout.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>

namespace {

enum Arrangement
{
    RowsFromTop = 0,
    RowsFromBottom = 1,
    ColumnsFromLeft = 2,
    ColumnsFromRight = 3
};

bool InRows(int type)
{
    return type == RowsFromTop || type == RowsFromBottom;
}

Qt::Alignment AlignmentOf(int type)
{
    switch (type) {
    case RowsFromTop:
        return Qt::AlignTop;
    case RowsFromBottom:
        return Qt::AlignBottom;
    case ColumnsFromRight:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

/// The figures of one layout pass.
struct CustomGraphicsLayout::Grid
{
    int limit = 1;
    int count = 0;
    int w = 0;
    int h = 0;
    int hsp = 0;
    int vsp = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

CustomGraphicsLayout::CustomGraphicsLayout(int iType, QGraphicsView* pView, bool bInsertOrder)
    : VeskGraphicsLayout(pView)
    , m_pView(pView)
    , m_iType(iType)
    , m_bInsertOrder(bInsertOrder)
{
    if (m_pView)
        m_pView->setAlignment(AlignmentOf(iType));
}

CustomGraphicsLayout::~CustomGraphicsLayout()
{
    m_listItems.clear();
    m_members.clear();
}

void CustomGraphicsLayout::Delete(QGraphicsItem* item)
{
    // A card may be dropped from inside its own signal: as a QObject it goes once the event is over.
    if (auto* object = dynamic_cast<QObject*>(item))
        object->deleteLater();
    else
        delete item;
}

CustomGraphicsLayout::Grid CustomGraphicsLayout::Measure() const
{
    Grid grid;
    grid.limit = std::max(1, m_iLimitNum);
    grid.count = int(m_listItems.size());
    if (!m_listItems.isEmpty()) {
        const QRectF first = m_listItems.first()->boundingRect();
        grid.w = int(first.width());
        grid.h = int(first.height());
    }
    grid.hsp = HorizontalSpacing();
    grid.vsp = VerticalSpacing();
    GetScenceMargins(&grid.left, &grid.top, &grid.right, &grid.bottom);
    return grid;
}

QPointF CustomGraphicsLayout::Position(const Grid& g, int k) const
{
    const int stepX = g.w + g.hsp;
    const int stepY = g.h + g.vsp;
    switch (m_iType) {
    case RowsFromTop:
        return QPointF(g.left + stepX * (k % g.limit), g.top + stepY * (k / g.limit));
    case RowsFromBottom:
        return QPointF(g.left + stepX * (k % g.limit), g.bottom + stepY * (k / g.limit));
    case ColumnsFromLeft:
        return QPointF(g.left + stepX * (k / g.limit), g.top + stepY * (k % g.limit));
    default:
        return QPointF(g.right + stepX * (k / g.limit), g.top + stepY * (k % g.limit));
    }
}

bool CustomGraphicsLayout::AppendsInPlace() const
{
    // The newest card is placed last in these arrangements, so the others keep their places.
    return (m_iType == RowsFromTop && m_bInsertOrder) || m_iType == RowsFromBottom ||
           (m_iType != RowsFromTop && m_iType != ColumnsFromLeft);
}

void CustomGraphicsLayout::LayOut(bool onlyTheNewest)
{
    QGraphicsScene* scene = m_pView->scene();
    const Grid g = Measure();
    int width = 0;
    int height = 0;
    // The formula gives the least; the rectangle grows to hold every card and the far margin, or the last row
    // could not be scrolled to.
    const int lines = (g.count + g.limit - 1) / g.limit;
    if (InRows(m_iType)) {
        width = g.left + g.limit * (g.w + g.hsp - 1) + g.right;
        height = g.top + (g.count / g.limit) * (g.h + g.vsp - 1) + g.bottom;
        width = std::max(width, g.left + std::min(g.count, g.limit) * (g.w + g.hsp) - g.hsp + g.right);
        const int origin = m_iType == RowsFromBottom ? g.bottom : g.top;
        height = std::max(height, origin + lines * (g.h + g.vsp) - g.vsp + g.bottom);
    } else {
        width = g.left + (g.count / g.limit + 1) * (g.w + g.hsp - 1) + g.right;
        height = g.top + g.limit * (g.h + g.vsp - 1) + g.bottom;
        const int origin = m_iType == ColumnsFromLeft ? g.left : g.right;
        width = std::max(width, origin + lines * (g.w + g.hsp) - g.hsp + g.right);
        height = std::max(height, g.top + std::min(g.count, g.limit) * (g.h + g.vsp) - g.vsp + g.bottom);
    }
    if (scene->sceneRect() != QRectF(0, 0, width, height))
        scene->setSceneRect(0, 0, width, height);

    const bool newestFirst = (m_iType == RowsFromTop && !m_bInsertOrder) || m_iType == ColumnsFromLeft;
    const int from = onlyTheNewest ? g.count - 1 : 0;
    for (int k = from; k < g.count; ++k) {
        QGraphicsItem* card = m_listItems[newestFirst ? g.count - 1 - k : k];
        card->setPos(Position(g, k));
    }
}

int CustomGraphicsLayout::AddItem(QGraphicsItem* item)
{
    const kalp::DMutexGuard lock(m_mutex);
    if (!item)
        return -1;
    if (m_members.contains(item))
        return IndexOf(item);
    QGraphicsScene* scene = m_pView ? m_pView->scene() : nullptr;
    if (!scene)
        return -1;
    bool dropped = false;
    if (m_listItems.size() >= std::max(1, m_iMaxItemNum)) {
        QGraphicsItem* oldest = m_listItems.takeFirst();
        m_members.remove(oldest);
        scene->removeItem(oldest);
        Delete(oldest);
        dropped = true;
    }
    m_listItems.append(item);
    m_members.insert(item);
    scene->addItem(item);
    LayOut(!dropped && AppendsInPlace());
    return int(m_listItems.size()) - 1;
}

int CustomGraphicsLayout::InsertItem(int, QGraphicsItem*)
{
    return 0;
}

QGraphicsItem* CustomGraphicsLayout::ItemAt(int index) const
{
    return index >= 0 && index < m_listItems.size() ? m_listItems[index] : nullptr;
}

QGraphicsItem* CustomGraphicsLayout::TakeAt(int)
{
    return nullptr;
}

int CustomGraphicsLayout::IndexOf(QGraphicsItem* item) const
{
    return int(m_listItems.indexOf(item));
}

int CustomGraphicsLayout::Count() const
{
    return int(m_listItems.size());
}

QList<QGraphicsItem*> CustomGraphicsLayout::Items() const
{
    return m_listItems;
}

bool CustomGraphicsLayout::SwapItems(int, int)
{
    return true;
}

QRectF CustomGraphicsLayout::ItemRect(int) const
{
    return {};
}

void CustomGraphicsLayout::Clear()
{
    const kalp::DMutexGuard lock(m_mutex);
    QGraphicsScene* scene = m_pView ? m_pView->scene() : nullptr;
    if (!scene)
        return;
    while (!m_listItems.isEmpty()) {
        QGraphicsItem* card = m_listItems.takeFirst();
        m_members.remove(card);
        scene->removeItem(card);
        Delete(card);
    }
}

QGraphicsItem* CustomGraphicsLayout::ItemAtPos(const QPointF& scenePos) const
{
    QGraphicsScene* scene = m_pView ? m_pView->scene() : nullptr;
    if (!scene)
        return nullptr;
    for (QGraphicsItem* item : scene->items(scenePos))
        if (m_members.contains(item))
            return item;
    return nullptr;
}

void CustomGraphicsLayout::ResetScene()
{
    QGraphicsScene* scene = m_pView ? m_pView->scene() : nullptr;
    if (!scene)
        return;
    const Grid g = Measure();
    if (InRows(m_iType))
        scene->setSceneRect(0, 0, g.left + g.limit * (g.w + g.hsp - 1) + g.right, g.top + (g.h + g.vsp - 1) + g.bottom);
    else
        scene->setSceneRect(0, 0, g.left + (g.w + g.hsp - 1) + g.right, g.top + g.limit * (g.h + g.vsp - 1) + g.bottom);
}

void CustomGraphicsLayout::Refresh()
{
    if (m_listItems.isEmpty())
        return;
    const kalp::DMutexGuard lock(m_mutex);
    if (!m_pView || !m_pView->scene())
        return;
    LayOut(false);
}

void CustomGraphicsLayout::SetLimitNum(int limit)
{
    m_iLimitNum = std::max(1, limit);
}

void CustomGraphicsLayout::SetMaxItemNum(int most)
{
    m_iMaxItemNum = std::max(1, most);
}

void CustomGraphicsLayout::GetViewPos(QPoint* pPos, const QPointF& scenePos)
{
    // Every change already leaves the scene laid out; setting it for one row and laying it all out again would end
    // where it began, at the cost of a pass over every card.
    if (pPos && m_pView)
        *pPos = m_pView->mapFromScene(scenePos);
}
