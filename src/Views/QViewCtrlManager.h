#pragma once

#include "Common/Export.h"
#include "Common/ModuleIndex.h"
#include "Views/ViewItemData.h"

#include <QStringList>

class QViewListCtrl;
class QWidget;

/// The process-wide store of saved views and view groups. It reads "ViewItem.dat" and "ViewGroup.dat" once, keeps
/// both lists, fills the views trees it hands out and carries every change into the lists, into every tree and into
/// the files. GUI thread only.
class AMBREL_EXPORT QViewCtrlManager
{
public:
    static constexpr int kMaxViews = 80;
    static constexpr int kMaxGroups = 80;
    static constexpr int kNoFreeId = 2147483647;

    /// Built from its files on the first call.
    static QViewCtrlManager* Instance();
    /// Deletes the store; trees stay with their Qt parents.
    static void UnInstance();

    /// A new tree, filled and kept in step with the others until it is released or destroyed.
    QViewListCtrl* CreateView(QWidget* parent, eModuleIndex module);
    /// Deletes a tree made by CreateView; any other is left alone.
    void ReleaseView(QViewListCtrl* tree);

    /// 0 when the name is free; -1 when another group has it; -2 when this group already has exactly this name.
    int CheckGroupName(const QString& name, int groupId) const;

private:
    friend class QViewListCtrl;

    QViewCtrlManager();
    ~QViewCtrlManager();
    Q_DISABLE_COPY(QViewCtrlManager)

    int CheckName(const QString& name, int viewId) const;
    /// False, with nothing changed, when the files cannot be written or no view id is free.
    bool OnItemAdd(const ViewItemData& record, QString groupName);
    void OnItemRemove(int groupId, int viewId);
    void OnItemRename(int groupId, int viewId, const QString& name);
    /// False, with the record untouched, for an id that no view has.
    bool GetItemInfo(int viewId, ViewItemData& record) const;
    int GetNewViewItemID() const;
    int GetNewGroupID() const;
    bool SaveFile();
    bool SaveGroupFile();
    /// False when all group ids are taken.
    bool OnAddGroup(QString name);
    void OnRenameGroup(int groupId, const QString& name);
    /// The default group stays.
    void OnRemoveGroup(int groupId);
    void MoveViewItem(int sourceGroupId, int targetGroupId, int viewId);
    void MoveViewItemInGroup(int groupId, int viewId, int targetViewId);
    void MoveViewItemOutGroup(int sourceGroupId, int viewId, int targetGroupId, int targetViewId);
    void GetAllGroupNames(QStringList& names) const;
    int GetGroupIdByName(QString name) const;
    int GetViewItemNum() const;

    /// Called by a tree that is being destroyed; nothing when there is no store.
    static void Unregister(QViewListCtrl* tree);
    void Migrate(const QString& olderFile);
    void EnsureDefaultGroup();
    void AdoptUngroupedViews();
    int TargetGroupOf(const QString& groupName) const;
    ViewGroupData* Group(int groupId);
    const ViewItemData* View(int viewId) const;
    int DefaultGroupId() const;
    void FillTree(QViewListCtrl& tree);

    QList<QViewListCtrl*> m_trees;
    ViewList m_views;
    ViewGroupList m_groups;
};
