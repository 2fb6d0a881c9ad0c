#include "VeskGUI/VeskViews.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace VeskGUI {

void VeskBaseView::SetColumnResizeToContents(QTreeView& view, int column)
{
    view.header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

VeskTreeView::VeskTreeView(QWidget* parent)
    : QTreeView(parent)
{}

void VeskTreeView::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
    emit SignalClicked(indexAt(event->pos()), static_cast<int>(event->button()));
}

void VeskTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    emit SignalDblClicked(indexAt(event->pos()));
}

} // namespace VeskGUI
