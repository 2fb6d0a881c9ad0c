#pragma once

#include "Common/Export.h"
#include "Common/ModuleIndex.h"
#include "Views/ViewItemData.h"

#include <QStyledItemDelegate>
#include <QTreeWidget>

class QViewCtrlManager;

/// The tree in which the user sees the saved views by group and works on them, and the host's door to the store:
/// `ViewItem_Add` saves a grid as a view, `GetSelectItemInfo` and `GetViewItemInfoById` read one back. Made by
/// `QViewCtrlManager::CreateView`; every change goes through the store, which keeps all trees in step. GUI thread only.
class AMBREL_EXPORT QViewListCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr const char* kDragFormat = "View-Dragdrop";

    explicit QViewListCtrl(QWidget* parent = nullptr, eModuleIndex module = eModuleIndex(0));
    ~QViewListCtrl() override;

    /// 0 when added; -1 when 80 views are stored; -2 when a view has the name; -3 when it could not be written,
    /// also because its layout is out of bounds.
    /// The name is trimmed in the caller's record too.
    int ViewItem_Add(ViewItemData& record, QString groupName);
    /// Asks for confirmation first.
    void ViewItem_Remove(int groupId, int viewId);
    /// -1 when another view has the name, else 0.
    int ViewItem_Rename(int groupId, int viewId, const QString& name);
    /// Asks for confirmation first.
    void ViewGroup_Remove(int groupId);
    /// -1 when another group has the name, else 0.
    int ViewGroup_Rename(int groupId, const QString& name);
    void MoveViewItem(int sourceGroupId, int targetGroupId, int viewId);
    void MoveViewItemInGroup(int groupId, int viewId, int targetViewId);
    void MoveViewItemOutGroup(int sourceGroupId, int viewId, int targetGroupId, int targetViewId);
    /// The record of the view last clicked or chosen; false, with the record untouched, when that was no view or the
    /// view is gone.
    bool GetSelectItemInfo(ViewItemData& record);
    /// False, with the record untouched, when no view has the id.
    bool GetViewItemInfoById(int viewId, ViewItemData& record);
    void SetSelectedItem(int groupId, int viewId);
    QList<QString> GetViewGroupNames();
    /// Without blanks at either end.
    static QString GetFormatString(QString text);
    void SetMenuEnabled(bool on);

signals:
    void sgnPlayBack(int groupId, int viewId);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private slots:
    void OnMenu(const QPoint& position);
    void OnItemClicked(QTreeWidgetItem* item, int column);
    void OnNewGroup(QString name);

private:
    friend class QViewCtrlManager;
    friend class QViewCtrlDelegate;

    static QTreeWidgetItem* MakeGroupItem(int groupId, const QString& name, ViewTree::Kind kind);
    static QTreeWidgetItem* MakeViewItem(int viewId, int groupId, const QString& name);
    static QTreeWidgetItem* MakeNewGroupEntry();
    QTreeWidgetItem* GroupItem(int groupId) const;
    static QTreeWidgetItem* ViewItemOf(const QTreeWidgetItem* group, int viewId);
    QTreeWidgetItem* NewGroupEntry() const;
    void Remember(const QTreeWidgetItem* item);

    bool m_bMenuEnabled = true;
    eModuleIndex m_module;
    // The item last clicked, by what it stands for: items are freed when their view leaves.
    int m_rememberedKind = -1;
    int m_rememberedId = -1;
};

/// The tree's in-place name editor.
class QViewCtrlDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kMaxNameBytes = 30;

    explicit QViewCtrlDelegate(QObject* parent);

    bool eventFilter(QObject* object, QEvent* event) override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private slots:
    void OnTextChanged(QString text);
};

/// The validator of view and group names.
QValidator* MakeViewNameValidator(QObject* parent);
