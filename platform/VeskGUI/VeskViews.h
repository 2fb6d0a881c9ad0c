#pragma once

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

/// The kit's item views and models, under the class names by which the skins style them. GUI thread only.
namespace VeskGUI {

/// What the kit's views share.
class VeskBaseView
{
public:
    /// The column follows the width of its contents.
    static void SetColumnResizeToContents(QTreeView& view, int column);
};

/// A tree that reports which button pressed a row.
class VeskTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit VeskTreeView(QWidget* parent = nullptr);

    void SetColumnResizeToContents(int column) { VeskBaseView::SetColumnResizeToContents(*this, column); }

signals:
    /// After a press on a row (an invalid index for the empty area); the button is a Qt::MouseButton value.
    void SignalClicked(QModelIndex index, int mouseButton);
    void SignalDblClicked(QModelIndex index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class VeskBaseViewItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
};

class VeskStandardItemModel : public QStandardItemModel
{
    Q_OBJECT
public:
    using QStandardItemModel::QStandardItemModel;
};

class VeskSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
};

} // namespace VeskGUI
