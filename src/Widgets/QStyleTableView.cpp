#include "Widgets/QStyleTableView.h"

#include "Widgets/private/TableRepaint.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>

QStyleTableView::QStyleTableView(QWidget* parent)
    : VeskTableView(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &QStyleTableView::OnRightMenu);
}

void QStyleTableView::setModel(QAbstractItemModel* model)
{
    QTreeView::setModel(model);
}

void QStyleTableView::OnRowsRemoved(const QModelIndex&, int start, int)
{
    if (isHidden() || !model())
        return;
    const int size = SectionSize();
    const QModelIndex root = rootIndex();
    const QRect first = visualRect(model()->index(start, 0, root));
    const QRect last = visualRect(model()->index(start, model()->columnCount(root) - 1, root));
    const QSize area = viewport() ? viewport()->size() : QSize(0, 0);
    UpdateViewport(Ambrel::TableRepaint::RowsRemoved(first, last, start, size, model()->rowCount(root), area));
}

void QStyleTableView::OnColumnRemoved(const QModelIndex&, int start, int)
{
    if (isHidden() || !model())
        return;
    const int size = SectionSize();
    const QModelIndex root = rootIndex();
    const QRect first = visualRect(model()->index(0, start, root));
    const QRect last = visualRect(model()->index(model()->rowCount(root) - 1, start, root));
    const QSize area = viewport() ? viewport()->size() : QSize(0, 0);
    UpdateViewport(Ambrel::TableRepaint::ColumnsRemoved(first, last, start, size, model()->columnCount(root), area));
}

void QStyleTableView::OnDataChanged(const QModelIndex& indexTopLeft, const QModelIndex& indexBottomRight)
{
    if (isHidden())
        return;
    const QRect topLeft = visualRect(indexTopLeft);
    const QRect bottomRight = visualRect(indexBottomRight);
    if (topLeft.isValid() && bottomRight.isValid())
        UpdateViewport(topLeft.united(bottomRight));
}

void QStyleTableView::OnRightMenu(const QPoint&)
{
    if (!model())
        return;
    const QString text = currentIndex().data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    VeskGUI::VeskMenu menu(this);
    const QAction* copy = menu.addAction(tr("Copy"));
    if (menu.exec(QCursor::pos()) == copy)
        QApplication::clipboard()->setText(text);
}

void QStyleTableView::UpdateViewport(const QRect& rect)
{
    const QRect shifted = rect.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    if (viewport() && this->rect().intersects(shifted))
        viewport()->update(rect);
}

int QStyleTableView::SectionSize() const
{
    return header() ? header()->defaultSectionSize() : 0;
}
