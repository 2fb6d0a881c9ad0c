#pragma once

#include "Common/Export.h"

#include <QStyledItemDelegate>

/// Paints items without the focus frame.
class AMBREL_EXPORT QNoFocusItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// The same, under the name that the drop-down of QCheckableComboBox uses.
class AMBREL_EXPORT QNoFocusItemDelegateEx : public QNoFocusItemDelegate
{
    Q_OBJECT
public:
    using QNoFocusItemDelegate::QNoFocusItemDelegate;
};
