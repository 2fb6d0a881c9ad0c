#include "VeskGUI/VeskViews.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace VeskGUI {

void VeskBaseView::SetColumnResizeToContents(QTreeView& view, int column)
{
    // A view without the column yet takes the mode for every column it will get.
    if (column < view.header()->count())
        view.header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    else
        view.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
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
