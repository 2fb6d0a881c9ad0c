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

} // namespace VeskGUI
