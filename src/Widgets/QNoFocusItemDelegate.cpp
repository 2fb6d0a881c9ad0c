#include "Widgets/QNoFocusItemDelegate.h"

void QNoFocusItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem unfocused(option);
    unfocused.state.setFlag(QStyle::State_HasFocus, false);
    QStyledItemDelegate::paint(painter, unfocused, index);
}
