#include "VeskGUI/VeskGraphicsLayout.h"

namespace VeskGUI {

VeskGraphicsLayout::VeskGraphicsLayout(QGraphicsView* view, QObject* parent)
    : QObject(parent)
    , m_view(view)
{}

void VeskGraphicsLayout::SetScenceMargins(int left, int top, int right, int bottom)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
}

void VeskGraphicsLayout::GetScenceMargins(int* left, int* top, int* right, int* bottom) const
{
    int* const outputs[] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i)
        if (outputs[i])
            *outputs[i] = m_margins[i];
}

int VeskGraphicsLayout::AddItem(QGraphicsItem*)
{
    return -1;
}

int VeskGraphicsLayout::InsertItem(int, QGraphicsItem*)
{
    return -1;
}

QGraphicsItem* VeskGraphicsLayout::ItemAt(int) const
{
    return nullptr;
}

QGraphicsItem* VeskGraphicsLayout::RemoveAt(int)
{
    return nullptr;
}

QGraphicsItem* VeskGraphicsLayout::TakeAt(int)
{
    return nullptr;
}

int VeskGraphicsLayout::IndexOf(QGraphicsItem*) const
{
    return -1;
}

int VeskGraphicsLayout::Count() const
{
    return 0;
}

QList<QGraphicsItem*> VeskGraphicsLayout::Items() const
{
    return {};
}

bool VeskGraphicsLayout::SwapItems(int, int)
{
    return false;
}

QRectF VeskGraphicsLayout::ItemRect(int) const
{
    return {};
}

void VeskGraphicsLayout::UpdateLayout() {}

void VeskGraphicsLayout::Clear() {}

QGraphicsItem* VeskGraphicsLayout::ItemAtPos(const QPointF&) const
{
    return nullptr;
}

void VeskGraphicsLayout::ResetScene() {}

} // namespace VeskGUI
