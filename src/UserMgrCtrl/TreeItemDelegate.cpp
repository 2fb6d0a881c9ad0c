#include "UserMgrCtrl/TreeItemDelegate.h"

#include "Common/qcommon.h"
#include "VeskGUI/VeskSkin.h"
#include "VeskGUI/VeskWidgets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegExpValidator>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace Ambrel {
namespace {

struct TextColours
{
    QColor enabled;
    QColor disabled;
};

TextColours TextColoursOfSkin()
{
    if (VeskGUI::GetSkinVersion().contains(QLatin1String("White"), Qt::CaseInsensitive))
        return {QColor(0x4A4A4A), QColor(0xABB2BD)};
    return {QColor(0xDDDDDD), QColor(0x787878)};
}

QStyle* StyleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

QStandardItem* SourceItem(QAbstractItemModel* model, const QModelIndex& index)
{
    QModelIndex source = index;
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(model)) {
        source = proxy->mapToSource(source);
        model = proxy->sourceModel();
    }
    auto* standard = qobject_cast<QStandardItemModel*>(model);
    return standard ? standard->itemFromIndex(source) : nullptr;
}

} // namespace

TreeItemDelegate::TreeItemDelegate(QObject* parent)
    : VeskBaseViewItemDelegate(parent)
    , m_partialClicks(new QList<QPersistentModelIndex>)
{}

TreeItemDelegate::~TreeItemDelegate()
{
    delete m_partialClicks;
}

void TreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const
{
    if (index.column() != 0) {
        VeskBaseViewItemDelegate::paint(painter, given, index);
        return;
    }
    QStyleOptionViewItem option = given;
    initStyleOption(&option, index);
    QStyle* style = StyleOf(option);
    painter->save();
    painter->setClipRect(option.rect);

    const QWidget* widget = option.widget;
    const QRect checkRect = style->proxy()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, widget);
    QRect iconRect = style->proxy()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, widget);
    QRect textRect = style->proxy()->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    style->proxy()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);

    if (m_checkBoxes && option.features.testFlag(QStyleOptionViewItem::HasCheckIndicator)) {
        QStyleOptionViewItem check = option;
        check.rect = checkRect;
        check.state &= ~QStyle::State_HasFocus;
        const QStyle::StateFlag states[] = {QStyle::State_Off, QStyle::State_NoChange, QStyle::State_On};
        check.state |= states[qBound(0, static_cast<int>(option.checkState), 2)];
        style->proxy()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
    }

    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    QIcon::Mode mode = QIcon::Normal;
    if (!enabled)
        mode = QIcon::Disabled;
    else if (option.state.testFlag(QStyle::State_Selected))
        mode = QIcon::Selected;
    const QIcon::State state = option.state.testFlag(QStyle::State_Open) ? QIcon::On : QIcon::Off;
    if (!m_checkBoxes)
        iconRect.translate(-checkRect.width(), 0);
    option.icon.paint(painter, iconRect, option.decorationAlignment, mode, state);

    if (!option.text.isEmpty()) {
        const TextColours colours = TextColoursOfSkin();
        painter->setPen(enabled ? colours.enabled : colours.disabled);
        if (!m_checkBoxes)
            textRect.setLeft(textRect.left() - checkRect.width());
        const QString text = option.fontMetrics.elidedText(option.text, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter->restore();
}

bool TreeItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& given,
                                   const QModelIndex& index)
{
    if (!m_checkBoxes || event->type() != QEvent::MouseButtonRelease)
        return VeskBaseViewItemDelegate::editorEvent(event, model, given, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    QStyleOptionViewItem option = given;
    initStyleOption(&option, index);
    const QRect checkRect =
        StyleOf(option)->proxy()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, option.widget);
    const QStandardItem* item = SourceItem(model, index);
    if (mouse->button() != Qt::LeftButton || !checkRect.contains(mouse->pos()) || !item || !item->isEnabled())
        return VeskBaseViewItemDelegate::editorEvent(event, model, given, index);

    emit SignalDelayUpdate(true);
    auto state = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
    const QPersistentModelIndex remembered(index);
    if (state == Qt::PartiallyChecked) {
        if (m_partialClicks->removeAll(remembered) > 0)
            state = Qt::Checked;
        else
            m_partialClicks->push_back(remembered);
    }
    model->setData(index, state == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    emit SignalDelayUpdate(false);
    emit SignalChecked(index, index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
    if (index.data(Qt::CheckStateRole).toInt() == Qt::PartiallyChecked && !m_partialClicks->contains(remembered))
        m_partialClicks->push_back(remembered);
    return true;
}

QWidget* TreeItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new VeskGUI::VeskLineEdit(parent);
    connect(editor, &QLineEdit::textChanged, this, &TreeItemDelegate::OnTextChanged);
    editor->setValidator(new QRegExpValidator(QRegExp(R"([^\\/:;*?"\<\>\s|,]*)"), editor));
    editor->setMaxLength(kMaxNameBytes);
    return editor;
}

void TreeItemDelegate::OnTextChanged(QString strText)
{
    auto* editor = qobject_cast<QLineEdit*>(sender());
    if (!editor || strText.toUtf8().size() <= editor->maxLength())
        return;
    const int cursor = editor->cursorPosition();
    const QString kept = QCommon::GetValidByteLenString(strText, editor->maxLength());
    const QSignalBlocker blocker(editor);
    editor->setText(kept);
    editor->setCursorPosition(qMin(cursor, kept.size()));
}

void TreeItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::DisplayRole).toString());
}

void TreeItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    if (const auto* line = qobject_cast<QLineEdit*>(editor))
        emit const_cast<TreeItemDelegate*>(this)->SignalEditFinished(index, line->text(),
                                                                     index.data(Qt::DisplayRole).toString());
}

void TreeItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

} // namespace Ambrel
