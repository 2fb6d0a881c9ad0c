/*
 * Keeps the saved views and groups in two lists and mirrors changes to them in the trees and the
 * files. Construction loads the lists, taking over an older file if it has views, and puts
 * ungrouped views into the default group, which is whichever group stands first. Groups refer to
 * views by id, and the order of those ids is the order of the rows. Adding a view writes the files
 * before the lists and trees change; the other edits save last. The edits do not check names, so
 * callers run CheckName or CheckGroupName beforehand.
 */
#include "Views/QViewCtrlManager.h"

#include "Common/FileUtil.h"
#include "Common/Paths.h"
#include "Views/QViewListCtrl.h"
#include "Views/private/ViewFiles.h"
#include "kalp/Log.h"

#include <QDir>

#include <algorithm>

namespace {

constexpr char kOlderViewsFile[] = "View.dat";
constexpr char kViewsFile[] = "ViewItem.dat";
constexpr char kGroupsFile[] = "ViewGroup.dat";
constexpr int kFirstGroupId = 0;
constexpr eModuleIndex kModuleWithoutNewGroup = eModuleIndex(6);

QViewCtrlManager* g_instance = nullptr;

QString FilePath(const char* name)
{
    return QDir(QGetUserConfDirPath()).filePath(name);
}

QString DefaultGroupName()
{
    return QObject::tr("Default Group");
}

template <typename List>
int FirstFreeId(const List& list, int limit)
{
    // Starts from 0 each time, so the id of a removed entry is used again: with 0, 1 and 3 taken,
    // the result is 2.
    for (int id = 0; id < limit; ++id) {
        if (std::none_of(list.begin(), list.end(), [&](const auto& entry) { return entry.first == id; }))
            return id;
    }
    return QViewCtrlManager::kNoFreeId;
}

void DeleteItem(QTreeWidgetItem* item)
{
    // The destructor of an item takes it out of its parent and deletes its children; null is fine,
    // so callers pass search results straight in.
    delete item;
}

} // namespace

QViewCtrlManager* QViewCtrlManager::Instance()
{
    if (!g_instance)
        g_instance = new QViewCtrlManager();
    return g_instance;
}

void QViewCtrlManager::UnInstance()
{
    // The pointer is null before the destructor runs and stays so until the next Instance(), which
    // reads the files anew; trees destroyed meanwhile find no store in Unregister.
    delete std::exchange(g_instance, nullptr);
}

QViewCtrlManager::QViewCtrlManager()
{
    // Adoption compares both lists, so it must follow the loading. What it changes stays in memory
    // until the group file is next saved.
    Migrate(FilePath(kOlderViewsFile));
    AdoptUngroupedViews();
}

// The trees belong to their Qt parents and outlive the store.
QViewCtrlManager::~QViewCtrlManager() = default;

void QViewCtrlManager::Migrate(const QString& olderFile)
{
    ViewList older;
    const ViewFiles::Read read = ViewFiles::LoadViews(olderFile, older);
    // Views in the older file win: the current files are then not read, and the lists built here
    // are saved over them. All the views go into one default group with id 0.
    if (read == ViewFiles::Read::Loaded && !older.isEmpty()) {
        ViewGroupData group{DefaultGroupName(), {}};
        for (const auto& view : std::as_const(older))
            group.viewIds.append(view.first);
        m_views = older;
        m_groups = {{kFirstGroupId, group}};
        // The older file goes only once its views are safe in the current ones; otherwise the next start tries again.
        if (SaveGroupFile() && SaveFile())
            Common::RemoveFile(olderFile);
        return;
    }
    // An older file that loads but holds no views has nothing to carry over and is removed; one
    // that does not load stays where it is.
    if (read == ViewFiles::Read::Loaded)
        Common::RemoveFile(olderFile);
    ViewFiles::LoadViews(FilePath(kViewsFile), m_views);
    ViewFiles::LoadGroups(FilePath(kGroupsFile), m_groups);
}

void QViewCtrlManager::EnsureDefaultGroup()
{
    if (m_groups.isEmpty())
        m_groups.append({kFirstGroupId, {DefaultGroupName(), {}}});
}

void QViewCtrlManager::AdoptUngroupedViews()
{
    // A view that no group lists would keep its name and place while no tree shows it.
    for (const auto& [id, view] : std::as_const(m_views)) {
        const bool grouped = std::any_of(m_groups.begin(), m_groups.end(),
                                         [&](const auto& group) { return group.second.viewIds.contains(id); });
        if (!grouped) {
            EnsureDefaultGroup();
            m_groups.first().second.viewIds.append(id);
        }
    }
}

int QViewCtrlManager::DefaultGroupId() const
{
    // With groups 4 and 7 in the list, the default id is 4; 0 applies only while there is no
    // group.
    return m_groups.isEmpty() ? kFirstGroupId : m_groups.first().first;
}

// Points into m_groups, so the result holds only until that list is changed.
ViewGroupData* QViewCtrlManager::Group(int groupId)
{
    const auto found =
        std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& group) { return group.first == groupId; });
    return found == m_groups.end() ? nullptr : &found->second;
}

const ViewItemData* QViewCtrlManager::View(int viewId) const
{
    const auto found =
        std::find_if(m_views.begin(), m_views.end(), [&](const auto& view) { return view.first == viewId; });
    return found == m_views.end() ? nullptr : &found->second;
}

QViewListCtrl* QViewCtrlManager::CreateView(QWidget* parent, eModuleIndex module)
{
    auto* tree = new QViewListCtrl(parent, module);
    tree->setFocusPolicy(Qt::NoFocus);
    m_trees.append(tree);
    EnsureDefaultGroup();
    FillTree(*tree);
    return tree;
}

void QViewCtrlManager::FillTree(QViewListCtrl& tree)
{
    for (int index = 0; index < m_groups.size(); ++index) {
        const auto& [groupId, group] = m_groups[index];
        // Only the first row gets the default kind, and OnMenu offers no renaming or deletion for
        // that kind.
        QTreeWidgetItem* item = QViewListCtrl::MakeGroupItem(
            groupId, group.name, index == 0 ? ViewTree::DefaultGroupItem : ViewTree::GroupItem);
        for (const int viewId : group.viewIds) {
            // Ids without a view give no row, so row positions can differ from list positions: ids
            // 5, 9 and 2 without a view 9 give rows 5 and 2.
            if (const ViewItemData* view = View(viewId))
                item->addChild(QViewListCtrl::MakeViewItem(viewId, groupId, view->name));
        }
        tree.addTopLevelItem(item);
    }
    if (tree.m_module != kModuleWithoutNewGroup)
        tree.addTopLevelItem(QViewListCtrl::MakeNewGroupEntry());
}

void QViewCtrlManager::ReleaseView(QViewListCtrl* tree)
{
    // A tree from elsewhere is not in the list, so removeAll gives 0 and nothing is deleted. Until
    // then the pointer is only compared, not followed.
    if (m_trees.removeAll(tree))
        delete tree;
}

void QViewCtrlManager::Unregister(QViewListCtrl* tree)
{
    // Going through Instance() here would build a new store while a tree is being torn down.
    if (g_instance)
        g_instance->m_trees.removeAll(tree);
}

int QViewCtrlManager::CheckName(const QString& name, int viewId) const
{
    // The search spans all groups. -1 means another view has the name, -2 the view itself;
    // ViewItem_Add passes -1 as the id, which no new view gets, so a match there counts as taken.
    for (const auto& [id, view] : m_views) {
        if (view.name == name)
            return id == viewId ? -2 : -1;
    }
    return 0;
}

int QViewCtrlManager::CheckGroupName(const QString& name, int groupId) const
{
    const QString wanted = m_trees.isEmpty() ? name : QViewListCtrl::GetFormatString(name);
    for (const auto& [id, group] : m_groups) {
        if (group.name == wanted)
            return id == groupId ? -2 : -1;
    }
    return 0;
}

int QViewCtrlManager::GetNewViewItemID() const
{
    return FirstFreeId(m_views, kMaxViews);
}

int QViewCtrlManager::GetNewGroupID() const
{
    return FirstFreeId(m_groups, kMaxGroups);
}

int QViewCtrlManager::TargetGroupOf(const QString& groupName) const
{
    for (int index = 0; index < m_groups.size(); ++index) {
        // The default group is matched by the translated caption its row shows, since its stored
        // name can differ from that. A name that matches nothing leads to the default group.
        const QString shown = index == 0 ? DefaultGroupName() : m_groups[index].second.name;
        if (shown == groupName)
            return m_groups[index].first;
    }
    return DefaultGroupId();
}

bool QViewCtrlManager::OnItemAdd(const ViewItemData& record, QString groupName)
{
    const int id = GetNewViewItemID();
    // FirstFreeId looks only at 0 to 79, so the size is tested as well: with ids 1 to 80, 0 would
    // be free though the list is full.
    if (id == kNoFreeId || m_views.size() >= kMaxViews)
        return false;
    // Written as it is, it would read back as a damaged file and take every other view with it.
    if (!ViewFiles::IsStorable(record.layout)) {
        KALP_LOG(Warning, "The layout of view \"%s\" is out of bounds and is not saved", qUtf8Printable(record.name));
        return false;
    }
    EnsureDefaultGroup();
    // The default group exists by now, so the id found here belongs to a group in the list and the
    // search below cannot miss.
    const int groupId = TargetGroupOf(groupName);

    // The change is made on copies, so a failed save leaves the views and the trees as they were.
    ViewList views = m_views;
    views.append({id, record});
    ViewGroupList groups = m_groups;
    std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
        return g.first == groupId;
    })->second.viewIds.append(id);
    if (!ViewFiles::Save(FilePath(kViewsFile), ViewFiles::EncodeViews(views)))
        return false;
    if (!ViewFiles::Save(FilePath(kGroupsFile), ViewFiles::EncodeGroups(groups))) {
        // The view file already holds the new view, so m_views, still without it, is written back
        // over it.
        SaveFile();
        return false;
    }
    m_views = views;
    m_groups = groups;
    for (QViewListCtrl* tree : std::as_const(m_trees)) {
        if (QTreeWidgetItem* group = tree->GroupItem(groupId))
            group->addChild(QViewListCtrl::MakeViewItem(id, groupId, record.name));
    }
    return true;
}

void QViewCtrlManager::OnItemRemove(int groupId, int viewId)
{
    // View ids are unique, so the item goes wherever a tree shows it, whatever group the caller named.
    for (QViewListCtrl* tree : std::as_const(m_trees)) {
        for (int index = 0; index < tree->topLevelItemCount(); ++index)
            DeleteItem(QViewListCtrl::ViewItemOf(tree->topLevelItem(index), viewId));
    }
    const auto found =
        std::find_if(m_views.begin(), m_views.end(), [&](const auto& view) { return view.first == viewId; });
    if (found == m_views.end())
        return;
    m_views.erase(found);
    ViewGroupData* group = Group(groupId);
    if (!group || !group->viewIds.removeOne(viewId)) {
        for (auto& other : m_groups) {
            if (other.second.viewIds.removeOne(viewId))
                break;
        }
    }
    SaveFile();
    SaveGroupFile();
}

void QViewCtrlManager::OnItemRename(int groupId, int viewId, const QString& name)
{
    auto found = std::find_if(m_views.begin(), m_views.end(), [&](const auto& view) { return view.first == viewId; });
    if (found == m_views.end())
        return;
    found->second.name = name;
    for (QViewListCtrl* tree : std::as_const(m_trees)) {
        // The row is sought only in the named group, so groupId must be the group the view is in
        // for the trees to follow.
        if (QTreeWidgetItem* item = QViewListCtrl::ViewItemOf(tree->GroupItem(groupId), viewId)) {
            item->setText(0, name);
            item->setToolTip(0, name);
        }
    }
    SaveFile();
}

bool QViewCtrlManager::GetItemInfo(int viewId, ViewItemData& record) const
{
    const ViewItemData* view = View(viewId);
    if (!view)
        return false;
    record = *view;
    return true;
}

bool QViewCtrlManager::SaveFile()
{
    return ViewFiles::Save(FilePath(kViewsFile), ViewFiles::EncodeViews(m_views));
}

bool QViewCtrlManager::SaveGroupFile()
{
    return ViewFiles::Save(FilePath(kGroupsFile), ViewFiles::EncodeGroups(m_groups));
}

bool QViewCtrlManager::OnAddGroup(QString name)
{
    const int id = GetNewGroupID();
    if (id == kNoFreeId || m_groups.size() >= kMaxGroups) {
        KALP_LOG(Warning, "No more than %d view groups can be kept", kMaxGroups);
        return false;
    }
    EnsureDefaultGroup();
    m_groups.append({id, {name, {}}});
    for (QViewListCtrl* tree : std::as_const(m_trees)) {
        QTreeWidgetItem* item = QViewListCtrl::MakeGroupItem(id, name, ViewTree::GroupItem);
        // New groups go above the "New Group" row, which so stays last; trees without that row
        // take them at the end.
        if (QTreeWidgetItem* entry = tree->NewGroupEntry())
            tree->insertTopLevelItem(tree->indexOfTopLevelItem(entry), item);
        else
            tree->addTopLevelItem(item);
    }
    SaveGroupFile();
    return true;
}

void QViewCtrlManager::OnRenameGroup(int groupId, const QString& name)
{
    ViewGroupData* group = Group(groupId);
    if (!group)
        return;
    group->name = name;
    for (QViewListCtrl* tree : std::as_const(m_trees)) {
        QTreeWidgetItem* item = tree->GroupItem(groupId);
        // The default group's row keeps its translated caption, whatever name is stored.
        if (item && item->data(0, ViewTree::KindRole).toInt() == ViewTree::GroupItem) {
            item->setText(0, name);
            item->setToolTip(0, name);
        }
    }
    SaveGroupFile();
}

void QViewCtrlManager::OnRemoveGroup(int groupId)
{
    const auto found =
        std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& group) { return group.first == groupId; });
    // An unknown id and the default group, which lists and trees rely on to be first, are both
    // left alone.
    if (found == m_groups.end() || found == m_groups.begin())
        return;
    // Views that the group still lists go to the default group rather than out of sight.
    const QList<int> orphans = found->second.viewIds;
    m_groups.erase(found);
    m_groups.first().second.viewIds.append(orphans);
    const int defaultId = DefaultGroupId();
    for (QViewListCtrl* tree : std::as_const(m_trees)) {
        QTreeWidgetItem* item = tree->GroupItem(groupId);
        // The group's row takes its view rows with it, so new ones are made under the default
        // group: 1 there plus 4 and 6 from the removed group give 1, 4, 6.
        if (item && item->data(0, ViewTree::KindRole).toInt() == ViewTree::GroupItem)
            DeleteItem(item);
        QTreeWidgetItem* target = tree->GroupItem(defaultId);
        for (const int viewId : orphans) {
            if (const ViewItemData* view = View(viewId); view && target)
                target->addChild(QViewListCtrl::MakeViewItem(viewId, defaultId, view->name));
        }
    }
    SaveGroupFile();
}

void QViewCtrlManager::MoveViewItem(int sourceGroupId, int targetGroupId, int viewId)
{
    ViewGroupData* source = Group(sourceGroupId);
    ViewGroupData* target = Group(targetGroupId);
    if (!source || !target || !source->viewIds.contains(viewId))
        return;
    source->viewIds.removeOne(viewId);
    target->viewIds.append(viewId);
    for (QViewListCtrl* tree : std::as_const(m_trees)) {
        QTreeWidgetItem* item = QViewListCtrl::ViewItemOf(tree->GroupItem(sourceGroupId), viewId);
        QTreeWidgetItem* targetItem = tree->GroupItem(targetGroupId);
        // A new row is made instead of moving the old one, because each view row carries its
        // group's id. It comes before the deletion, as its text is taken from the old row.
        if (item && targetItem)
            targetItem->addChild(QViewListCtrl::MakeViewItem(viewId, targetGroupId, item->text(0)));
        DeleteItem(item);
        tree->setCurrentItem(nullptr);
    }
    SaveGroupFile();
}

void QViewCtrlManager::MoveViewItemInGroup(int groupId, int viewId, int targetViewId)
{
    ViewGroupData* group = Group(groupId);
    if (!group || viewId == targetViewId)
        return;
    const int from = group->viewIds.indexOf(viewId);
    const int onto = group->viewIds.indexOf(targetViewId);
    if (from < 0 || onto < 0)
        return;
    group->viewIds.removeAt(from);
    // The target's index is taken anew because the removal may have shifted it. Moving up lands
    // before the target, moving down after it: in 1, 2, 3, 4, dragging 4 onto 2 gives 1, 4, 2, 3,
    // and dragging 1 onto 3 gives 2, 3, 1, 4.
    const int at = group->viewIds.indexOf(targetViewId);
    const bool up = from > onto;
    group->viewIds.insert(up ? at : at + 1, viewId);
    for (QViewListCtrl* tree : std::as_const(m_trees)) {
        QTreeWidgetItem* groupItem = tree->GroupItem(groupId);
        QTreeWidgetItem* item = QViewListCtrl::ViewItemOf(groupItem, viewId);
        if (!item)
            continue;
        const QString name = item->text(0);
        DeleteItem(item);
        // Trees skip ids without a view, so the place comes from the target's item, not from the list.
        QTreeWidgetItem* targetItem = QViewListCtrl::ViewItemOf(groupItem, targetViewId);
        const int place = targetItem ? groupItem->indexOfChild(targetItem) + (up ? 0 : 1) : groupItem->childCount();
        groupItem->insertChild(place, QViewListCtrl::MakeViewItem(viewId, groupId, name));
        tree->setCurrentItem(nullptr);
    }
    SaveGroupFile();
}

void QViewCtrlManager::MoveViewItemOutGroup(int sourceGroupId, int viewId, int targetGroupId, int targetViewId)
{
    ViewGroupData* source = Group(sourceGroupId);
    ViewGroupData* target = Group(targetGroupId);
    if (!source || !target || !source->viewIds.contains(viewId) || !target->viewIds.contains(targetViewId))
        return;
    source->viewIds.removeOne(viewId);
    // The view lands right after the target: 3 dropped onto 7 in 7, 8 gives 7, 3, 8.
    target->viewIds.insert(target->viewIds.indexOf(targetViewId) + 1, viewId);
    for (QViewListCtrl* tree : std::as_const(m_trees)) {
        QTreeWidgetItem* item = QViewListCtrl::ViewItemOf(tree->GroupItem(sourceGroupId), viewId);
        QTreeWidgetItem* targetGroup = tree->GroupItem(targetGroupId);
        if (item && targetGroup) {
            QTreeWidgetItem* after = QViewListCtrl::ViewItemOf(targetGroup, targetViewId);
            const int place = after ? targetGroup->indexOfChild(after) + 1 : targetGroup->childCount();
            targetGroup->insertChild(place, QViewListCtrl::MakeViewItem(viewId, targetGroupId, item->text(0)));
        }
        DeleteItem(item);
        tree->setCurrentItem(nullptr);
    }
    SaveGroupFile();
}

void QViewCtrlManager::GetAllGroupNames(QStringList& names) const
{
    names.clear();
    // These are the stored names in list order, the default group first, and GetGroupIdByName
    // looks up the same names.
    for (const auto& group : m_groups)
        names.append(group.second.name);
}

int QViewCtrlManager::GetGroupIdByName(QString name) const
{
    const auto found =
        std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& group) { return group.second.name == name; });
    return found == m_groups.end() ? -1 : found->first;
}

int QViewCtrlManager::GetViewItemNum() const
{
    return m_views.size();
}
