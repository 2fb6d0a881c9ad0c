/*
 * Shows the saved views in a tree of groups and turns clicks, menus, inline edits and drags into
 * calls on the store. The tree does not move or delete rows by itself: the store changes its lists
 * and the registered trees, this one included. Rows carry their kind and, for groups and views, an
 * id; view rows also carry their group's id, and the handlers work from these roles. A rename
 * starts in OnMenu, which makes the row editable, and ends in the delegate's setModelData, which
 * has the store check the name.
 */
#include "Views/QViewListCtrl.h"

#include "Common/qcommon.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskMessageBox.h"
#include "VeskGUI/VeskWidgets.h"
#include "Views/QAddGroup.h"
#include "Views/QViewCtrlManager.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>

namespace {

using VeskGUI::VeskCustomDialog;
using VeskGUI::VeskMessageBox;

constexpr int kIconSize = 24;
constexpr int kDragIconSize = 16;
// One pixel past the 16-pixel icon.
constexpr int kDragTextX = 17;
constexpr int kDragHeight = 16;
constexpr int kDragBaseline = 14;
const QPoint kDragHotSpot(10, 11);
const QRect kViewIconPiece(0, 492, 24, 24);

const char kGroupMenuStyle[] = "QMenu::item:hover{background-color:#29465a;color:#ffffff;}QMenu::item:selected{"
                               "background-color:#29465a;color:#ffffff;}";
const char kViewMenuStyle[] = "QMenu::item:hover{background-color:#29465A;color:#f6f6f6}QMenu::item:selected{"
                              "background-color:#29465A;color:#f6f6f6}";

QViewCtrlManager* Store()
{
    return QViewCtrlManager::Instance();
}

QString SkinFile(const char* file)
{
    return UICommonMdl::CommonFun::GetSkinPath("Ambrel", {}) + file;
}

QIcon GroupIcon()
{
    return QIcon(UICommonMdl::Skin::PictureAt(SkinFile("RealPlayCtrl/Group.png")));
}

QIcon ViewIcon()
{
    return QIcon(UICommonMdl::Skin::PictureAt(SkinFile("all.png")).copy(kViewIconPiece));
}

int Kind(const QTreeWidgetItem* item)
{
    // -1 for no item, so callers can test the kind without a null check.
    return item ? item->data(0, ViewTree::KindRole).toInt() : -1;
}

int Id(const QTreeWidgetItem* item)
{
    // The "New Group" row has no id and reads as 0, which can be a real group's id; look at the
    // kind first.
    return item->data(0, ViewTree::IdRole).toInt();
}

bool Confirm(const QString& text)
{
    return VeskMessageBox::ShowInformation(nullptr, QViewListCtrl::tr("Prompt"), text,
                                           VeskCustomDialog::Ok | VeskCustomDialog::Other) == VeskCustomDialog::Ok;
}

/// The group id and view id that a drag carries; nothing for a payload of another form.
std::optional<std::pair<int, int>> DraggedView(const QMimeData* data)
{
    // "3,12" gives group 3 and view 12; "3" and "3,x" give nothing.
    const QList<QByteArray> parts = data->data(QViewListCtrl::kDragFormat).split(',');
    if (parts.size() != 2)
        return std::nullopt;
    bool groupOk = false;
    bool viewOk = false;
    const int group = parts[0].toInt(&groupOk);
    const int view = parts[1].toInt(&viewOk);
    if (!groupOk || !viewOk)
        return std::nullopt;
    return std::pair{group, view};
}

} // namespace

QValidator* MakeViewNameValidator(QObject* parent)
{
    // Takes the listed ASCII characters and U+0370 to U+9FA5, so "/", "*" and an accented Latin
    // letter such as U+00E9 are refused. The pattern also matches empty text, so the field can be
    // cleared; setModelData turns an empty name down.
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[a-zA-Z0-9._!@()\\[\\]{};',=+&^%~\\-` \\x{0370}-\\x{9FA5}]*$")), parent);
}

QViewListCtrl::QViewListCtrl(QWidget* parent, eModuleIndex module)
    : QTreeWidget(parent)
    , m_module(module)
{
    header()->hide();
    setColumnCount(1);
    setIconSize({kIconSize, kIconSize});
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    // The tree must be the delegate's parent: setModelData and eventFilter cast parent() back to
    // it.
    setItemDelegate(new QViewCtrlDelegate(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemClicked, this, &QViewListCtrl::OnItemClicked);
    connect(this, &QWidget::customContextMenuRequested, this, &QViewListCtrl::OnMenu);
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    setAnimated(true);
    UICommonMdl::CommonFun::SetStyleSheet(this, {}, "QViewListCtrl.css", "Ambrel/ViewListCtrl");
}

QViewListCtrl::~QViewListCtrl()
{
    QViewCtrlManager::Unregister(this);
}

QTreeWidgetItem* QViewListCtrl::MakeGroupItem(int groupId, const QString& name, ViewTree::Kind kind)
{
    auto* item = new QTreeWidgetItem();
    // The default group shows a translated caption in place of its stored name.
    const QString text = kind == ViewTree::DefaultGroupItem ? QObject::tr("Default Group") : name;
    item->setText(0, text);
    item->setToolTip(0, text);
    item->setData(0, ViewTree::IdRole, groupId);
    item->setData(0, ViewTree::KindRole, kind);
    item->setIcon(0, GroupIcon());
    return item;
}

QTreeWidgetItem* QViewListCtrl::MakeViewItem(int viewId, int groupId, const QString& name)
{
    auto* item = new QTreeWidgetItem();
    item->setText(0, name);
    item->setToolTip(0, name);
    item->setData(0, ViewTree::IdRole, viewId);
    item->setData(0, ViewTree::KindRole, ViewTree::ViewItem);
    // Drags, renames and moves read the group from here, so it must match the parent row; the
    // store makes a new row when a view changes groups.
    item->setData(0, ViewTree::GroupRole, groupId);
    item->setIcon(0, ViewIcon());
    return item;
}

QTreeWidgetItem* QViewListCtrl::MakeNewGroupEntry()
{
    auto* item = new QTreeWidgetItem();
    item->setText(0, QObject::tr("New Group"));
    item->setData(0, ViewTree::KindRole, ViewTree::NewGroupEntry);
    item->setIcon(0, QIcon(UICommonMdl::Skin::PictureAt(SkinFile("RealPlayCtrl/NewGroup.png"))));
    return item;
}

QTreeWidgetItem* QViewListCtrl::GroupItem(int groupId) const
{
    for (int index = 0; index < topLevelItemCount(); ++index) {
        QTreeWidgetItem* item = topLevelItem(index);
        const int kind = Kind(item);
        if ((kind == ViewTree::GroupItem || kind == ViewTree::DefaultGroupItem) && Id(item) == groupId)
            return item;
    }
    return nullptr;
}

QTreeWidgetItem* QViewListCtrl::ViewItemOf(const QTreeWidgetItem* group, int viewId)
{
    // With a null group the loop does not start, so the result of GroupItem can be passed
    // unchecked.
    for (int index = 0; group && index < group->childCount(); ++index) {
        if (Id(group->child(index)) == viewId)
            return group->child(index);
    }
    return nullptr;
}

QTreeWidgetItem* QViewListCtrl::NewGroupEntry() const
{
    for (int index = 0; index < topLevelItemCount(); ++index) {
        if (Kind(topLevelItem(index)) == ViewTree::NewGroupEntry)
            return topLevelItem(index);
    }
    return nullptr;
}

void QViewListCtrl::Remember(const QTreeWidgetItem* item)
{
    // Keeps kind and id, not the pointer, because the store deletes and remakes rows. A remembered
    // view may thus be gone, and GetSelectItemInfo then returns false.
    m_rememberedKind = Kind(item);
    m_rememberedId = item && m_rememberedKind != ViewTree::NewGroupEntry ? Id(item) : -1;
}

// Returns 0 when stored, -1 when the limit of 80 views is reached, -2 when the name is taken and
// -3 when the store refuses or cannot save. From the name check on, the caller's record holds the
// trimmed name, also on failure.
int QViewListCtrl::ViewItem_Add(ViewItemData& record, QString groupName)
{
    QViewCtrlManager* store = Store();
    if (store->GetViewItemNum() >= QViewCtrlManager::kMaxViews)
        return -1;
    record.name = GetFormatString(record.name);
    if (store->CheckName(record.name, -1) != 0)
        return -2;
    return store->OnItemAdd(record, groupName) ? 0 : -3;
}

void QViewListCtrl::ViewItem_Remove(int groupId, int viewId)
{
    if (Confirm(QObject::tr("Are you sure to delete this view?")))
        Store()->OnItemRemove(groupId, viewId);
}

int QViewListCtrl::ViewItem_Rename(int groupId, int viewId, const QString& name)
{
    const QString trimmed = GetFormatString(name);
    // -1 from the store means another view has the name. -2 means the name is unchanged, which
    // counts as success without a save.
    switch (Store()->CheckName(trimmed, viewId)) {
    case -1:
        return -1;
    case -2:
        return 0;
    default:
        Store()->OnItemRename(groupId, viewId, trimmed);
        return 0;
    }
}

void QViewListCtrl::ViewGroup_Remove(int groupId)
{
    if (Confirm(QObject::tr("Are you sure to delete this group?")))
        Store()->OnRemoveGroup(groupId);
}

int QViewListCtrl::ViewGroup_Rename(int groupId, const QString& name)
{
    const QString trimmed = GetFormatString(name);
    switch (Store()->CheckGroupName(trimmed, groupId)) {
    case -1:
        return -1;
    case -2:
        return 0;
    default:
        Store()->OnRenameGroup(groupId, trimmed);
        return 0;
    }
}

void QViewListCtrl::MoveViewItem(int sourceGroupId, int targetGroupId, int viewId)
{
    // GetGroupIdByName gives -1 for a name it does not know, and such a move is dropped.
    if (sourceGroupId != -1 && targetGroupId != -1)
        Store()->MoveViewItem(sourceGroupId, targetGroupId, viewId);
}

void QViewListCtrl::MoveViewItemInGroup(int groupId, int viewId, int targetViewId)
{
    if (viewId != -1 && targetViewId != -1)
        Store()->MoveViewItemInGroup(groupId, viewId, targetViewId);
}

void QViewListCtrl::MoveViewItemOutGroup(int sourceGroupId, int viewId, int targetGroupId, int targetViewId)
{
    if (sourceGroupId != -1 && viewId != -1 && targetGroupId != -1 && targetViewId != -1)
        Store()->MoveViewItemOutGroup(sourceGroupId, viewId, targetGroupId, targetViewId);
}

bool QViewListCtrl::GetSelectItemInfo(ViewItemData& record)
{
    return m_rememberedKind == ViewTree::ViewItem && Store()->GetItemInfo(m_rememberedId, record);
}

bool QViewListCtrl::GetViewItemInfoById(int viewId, ViewItemData& record)
{
    return viewId != -1 && Store()->GetItemInfo(viewId, record);
}

void QViewListCtrl::SetSelectedItem(int groupId, int viewId)
{
    QTreeWidgetItem* group = nullptr;
    for (int index = 0; index < topLevelItemCount() && !group; ++index) {
        QTreeWidgetItem* item = topLevelItem(index);
        // isValid() keeps out the "New Group" row, whose missing id would read as 0 and match
        // group 0.
        if (item->data(0, ViewTree::IdRole).isValid() && Id(item) == groupId)
            group = item;
    }
    // If the view is not found, both the current row and the remembered one stay.
    if (QTreeWidgetItem* view = ViewItemOf(group, viewId)) {
        setCurrentItem(view);
        Remember(view);
    }
}

QList<QString> QViewListCtrl::GetViewGroupNames()
{
    QStringList names;
    Store()->GetAllGroupNames(names);
    return names;
}

QString QViewListCtrl::GetFormatString(QString text)
{
    int begin = 0;
    int end = text.size();
    // Only plain spaces at the ends go: " a b " becomes "a b", a tab stays, and a text of nothing
    // but spaces becomes empty.
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

void QViewListCtrl::SetMenuEnabled(bool on)
{
    m_bMenuEnabled = on;
}

void QViewListCtrl::OnItemClicked(QTreeWidgetItem* item, int)
{
    Remember(item);
    if (Kind(item) != ViewTree::NewGroupEntry)
        return;
    QAddGroup dialog(this);
    dialog.SetManager(Store());
    connect(&dialog, qOverload<QString>(&QAddGroup::NewGroup), this, &QViewListCtrl::OnNewGroup);
    dialog.exec();
}

void QViewListCtrl::OnNewGroup(QString name)
{
    // The dialog closes as if the group were made, so a refusal must be said here.
    if (!Store()->OnAddGroup(GetFormatString(name)))
        VeskMessageBox::ShowInformation(this, tr("Prompt"), tr("No more groups can be added!"), VeskCustomDialog::Ok);
}

void QViewListCtrl::OnMenu(const QPoint& position)
{
    QTreeWidgetItem* item = itemAt(position);
    if (!m_bMenuEnabled || !item)
        return;
    // The default group and the "New Group" row match neither branch below and so get no menu.
    const int kind = Kind(item);
    if (kind == ViewTree::GroupItem) {
        VeskGUI::VeskMenu menu(this);
        menu.setStyleSheet(kGroupMenuStyle);
        QAction* rename = menu.addAction(tr("Change Group Name"));
        QAction* remove = menu.addAction(tr("Delete Group"));
        QAction* chosen = menu.exec(QCursor::pos());
        if (chosen == rename) {
            // Rows are not editable by default; the flag is set for this one edit and setModelData
            // clears it again.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            editItem(item, 0);
        } else if (chosen == remove) {
            // The store would move remaining views to the default group, but here only an empty
            // group gets as far as the confirmation.
            if (item->childCount() == 0)
                ViewGroup_Remove(Id(item));
            else
                VeskMessageBox::ShowInformation(
                    nullptr, tr("Prompt"),
                    QObject::tr("Can not delete the group! There are still view(s) in the group!"),
                    VeskCustomDialog::Ok);
        }
    } else if (kind == ViewTree::ViewItem) {
        VeskGUI::VeskMenu menu(this);
        menu.setStyleSheet(kViewMenuStyle);
        QAction* rename = menu.addAction(tr("Modify Name"));
        QAction* remove = menu.addAction(tr("Delete Item"));
        auto* groups = new VeskGUI::VeskMenu(&menu);
        groups->setTitle(tr("Move to Group"));
        const QString ownGroup = item->parent() ? item->parent()->text(0) : QString();
        for (const QString& name : GetViewGroupNames()) {
            if (name != ownGroup)
                groups->addAction(name);
        }
        menu.addMenu(groups);
        QAction* chosen = menu.exec(QCursor::pos());
        const int groupId = item->data(0, ViewTree::GroupRole).toInt();
        if (!chosen) {
            return;
        } else if (chosen == remove) {
            ViewItem_Remove(groupId, Id(item));
        } else if (chosen == rename) {
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            editItem(item, 0);
        } else {
            // Everything else is an entry of the group submenu, whose text is the group's stored
            // name; it is turned back into an id.
            MoveViewItem(groupId, Store()->GetGroupIdByName(chosen->text()), Id(item));
        }
    }
}

void QViewListCtrl::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* item = currentItem();
    if (Kind(item) != ViewTree::ViewItem)
        return;
    auto* data = new QMimeData();
    // View 5 of group 0 travels as "0,5", the form that DraggedView reads.
    data->setData(kDragFormat,
                  QStringLiteral("%1,%2").arg(item->data(0, ViewTree::GroupRole).toInt()).arg(Id(item)).toLatin1());
    const QString text = item->text(0);
    QPixmap picture(fontMetrics().horizontalAdvance(text) + kDragTextX, kDragHeight);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is handed to the drag.
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, item->icon(0).pixmap(kDragIconSize, kDragIconSize));
        painter.setPen(Qt::black);
        painter.setFont(font());
        painter.drawText(kDragTextX, kDragBaseline, text);
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(picture);
    drag->setHotSpot(kDragHotSpot);
    // exec returns after the drop, which may have replaced the dragged row, so item must not be
    // used past this point. The store does the move, so the result is not needed to remove a row
    // here.
    drag->exec(Qt::MoveAction);
}

void QViewListCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    // source() is null for a drag from another application.
    if (event->source() && event->mimeData()->hasFormat(kDragFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QViewListCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasFormat(kDragFormat)) {
        event->ignore();
        return;
    }
    // The row under the pointer becomes current as a marker. The dragged row is then no longer
    // currentItem(), so the drop reads its ids from the payload.
    if (QTreeWidgetItem* item = itemAt(event->pos()))
        setCurrentItem(item);
    event->acceptProposedAction();
}

void QViewListCtrl::dropEvent(QDropEvent* event)
{
    if (!event->source() || !event->mimeData()->hasFormat(kDragFormat)) {
        event->ignore();
        return;
    }
    const auto dragged = DraggedView(event->mimeData());
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!dragged || !item)
        return;
    const auto [sourceGroup, viewId] = *dragged;
    const int kind = Kind(item);
    if (kind == ViewTree::GroupItem || kind == ViewTree::DefaultGroupItem) {
        // Dropping a view on its own group's row changes nothing; on another group's row it goes
        // to the end of that group.
        if (Id(item) == sourceGroup)
            return;
        MoveViewItem(sourceGroup, Id(item), viewId);
    } else if (kind == ViewTree::ViewItem) {
        const int targetGroup = item->data(0, ViewTree::GroupRole).toInt();
        const int targetView = Id(item);
        if (targetGroup == sourceGroup && targetView == viewId)
            return;
        // Across groups the view lands right after the target; within one group the direction of
        // the drag decides between before and after.
        if (targetGroup != sourceGroup)
            MoveViewItemOutGroup(sourceGroup, viewId, targetGroup, targetView);
        else
            MoveViewItemInGroup(sourceGroup, viewId, targetView);
    } else {
        return;
    }
    // The base class is not called: its own handling of a drop would move rows past the store.
    event->accept();
}

QViewCtrlDelegate::QViewCtrlDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{}

QWidget* QViewCtrlDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new VeskGUI::VeskLineEdit(parent);
    editor->SwitchStyleBackgroundPicture();
    connect(editor, &QLineEdit::textChanged, this, &QViewCtrlDelegate::OnTextChanged);
    editor->setValidator(MakeViewNameValidator(editor));
    // The line edit counts characters; OnTextChanged uses the same number as the limit it passes
    // to GetValidByteLenString.
    editor->setMaxLength(kMaxNameBytes);
    return editor;
}

void QViewCtrlDelegate::OnTextChanged(QString text)
{
    auto* editor = qobject_cast<QLineEdit*>(sender());
    if (!editor)
        return;
    const int cursor = editor->cursorPosition();
    const QString fitted = QCommon::GetValidByteLenString(text, editor->maxLength());
    if (fitted == text)
        return;
    // Without the blocker, setText would emit textChanged and enter this slot again.
    const QSignalBlocker quiet(editor);
    editor->setText(fitted);
    // setText puts the cursor at the end, so it goes back to where it was, or to the end of a
    // shorter text.
    editor->setCursorPosition(std::min(cursor, fitted.size()));
}

void QViewCtrlDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

bool QViewCtrlDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        auto* tree = qobject_cast<QTreeWidget*>(parent());
        QWidget* underMouse = QApplication::widgetAt(QCursor::pos());
        // Losing focus would end the edit. With the pointer on the horizontal scroll bar, focus
        // goes back to the editor and the event stops here, so a long row can be scrolled while it
        // is edited.
        if (tree && underMouse && underMouse == tree->horizontalScrollBar()) {
            if (auto* editor = qobject_cast<QLineEdit*>(object))
                editor->setFocus();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void QViewCtrlDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* tree = qobject_cast<QViewListCtrl*>(parent());
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!tree || !line)
        return;
    QTreeWidgetItem* item = tree->itemFromIndex(index);
    if (!item)
        return;
    // Read the text first: a change of the item's flags puts the item's text back into the editor.
    const QString name = QViewListCtrl::GetFormatString(line->text());
    // Cleared before the checks, so it also goes on a refusal and another edit has to start from
    // the menu.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    const auto refuse = [](const QString& text) {
        VeskMessageBox::ShowInformation(nullptr, QViewCtrlDelegate::tr("Prompt"), text, VeskCustomDialog::Yes);
    };
    if (QCommon::IsQStrEmpty(name)) {
        refuse(QObject::tr("The group name of view shouldn't be empty!"));
        return;
    }
    const int kind = Kind(item);
    // The rename itself happens in this condition; the kind test before it keeps a view's id from
    // being used as a group's.
    if (kind == ViewTree::GroupItem && tree->ViewGroup_Rename(Id(item), name) != 0) {
        refuse(QObject::tr("Group name is already exit!"));
        return;
    }
    if (kind == ViewTree::ViewItem &&
        tree->ViewItem_Rename(item->data(0, ViewTree::GroupRole).toInt(), Id(item), name) != 0) {
        refuse(QObject::tr("View name is already exit!"));
        return;
    }
    // Refused names do not get here, so the row keeps its old text. After a rename the store has
    // already set this text in the trees; for an unchanged name it did nothing.
    model->setData(index, name, Qt::EditRole);
    model->setData(index, name, Qt::ToolTipRole);
}
