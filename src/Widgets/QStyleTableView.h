#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskWidgets.h"

/// The kit's table view with a "Copy" menu for the current cell, and slots that repaint only what a removal of rows
/// or columns, or a change of data, touches. The view connects none of these slots itself. GUI thread only.
class AMBREL_EXPORT QStyleTableView : public VeskGUI::VeskTableView
{
    Q_OBJECT
public:
    explicit QStyleTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

protected slots:
    void OnRowsRemoved(const QModelIndex& parent, int start, int end);
    void OnColumnRemoved(const QModelIndex& parent, int start, int end);
    void OnDataChanged(const QModelIndex& indexTopLeft, const QModelIndex& indexBottomRight);
    /// Offers to copy the current cell's text, wherever the pointer is.
    void OnRightMenu(const QPoint& point);

protected:
    /// Repaints `rect` of the viewport when the scrolled rectangle meets the view.
    void UpdateViewport(const QRect& rect);

private:
    int SectionSize() const;
};
