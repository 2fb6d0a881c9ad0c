#include "ULVOModel/DepTreeModel.h"

#include "ULVOModel/ACSUserDataManager.h"

#include <unordered_map>

namespace ULVOModel {

DepTreeModel::DepTreeModel(QObject* parent)
    : VeskStandardItemModel(parent)
{}

void DepTreeModel::SetUserManager(ACSUserDataManager* manager)
{
    m_manager = manager;
}

void DepTreeModel::SetTreeType(int type)
{
    m_type = type;
}

void DepTreeModel::SetDefaultCheck(int state)
{
    m_defaultCheck = static_cast<Qt::CheckState>(qBound(0, state, 2));
}

void DepTreeModel::EnablePersonShow(bool show)
{
    m_showPersons = show;
}

void DepTreeModel::ShowPersonOnly(bool only)
{
    m_personOnly = only;
}

void DepTreeModel::ShowPersonNoCard(bool show)
{
    m_showNoCard = show;
}

QString DepTreeModel::DisplayText(const Department_NodeInfo_t& department) const
{
    if (m_type != kManagementTree || !m_manager)
        return department.name;
    return QStringLiteral("%1(%2)").arg(department.name).arg(m_manager->GetPersonDepSzie(department.id));
}

QStandardItem* DepTreeModel::MakeDepartmentItem(const Department_NodeInfo_t& department) const
{
    auto* item = new QStandardItem(DisplayText(department));
    item->setEditable(false);
    item->setData(static_cast<qint64>(department.id), DepTreeRole::Id);
    item->setData(m_type == kManagementTree ? department.level : NodeKind::Department, DepTreeRole::LevelOrKind);
    item->setData(NodeKind::Department, DepTreeRole::Kind);
    item->setCheckState(m_defaultCheck);
    return item;
}

void DepTreeModel::InitDepTree(bool)
{
    clear();
    m_items.clear();
    if (!m_manager)
        return;
    std::unordered_map<quint32, std::vector<PersonBrief>> persons;
    if (m_showPersons)
        for (PersonBrief& person : m_manager->GetPersonBriefs())
            if (m_showNoCard || person.hasCard)
                persons[person.departmentId].push_back(std::move(person));

    std::map<unsigned long, Department_NodeInfo_t> records;
    m_manager->GetMapDepartmentInfo(records);
    // Depth first, each department's items made before its children are appended.
    struct Pending
    {
        quint32 id;
        QStandardItem* parent;
    };
    std::vector<Pending> pending;
    const std::vector<quint32> top = m_manager->GetChildDepartments(0);
    for (auto id = top.rbegin(); id != top.rend(); ++id)
        pending.push_back({*id, nullptr});
    std::vector<std::pair<QStandardItem*, QList<QStandardItem*>>> rows;
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const auto record = records.find(next.id);
        if (record == records.end() || (m_personOnly && m_manager->GetPersonDepSzie(next.id) == 0))
            continue;
        QStandardItem* item = MakeDepartmentItem(record->second);
        m_items.insert(next.id, item);
        (next.parent ? next.parent : invisibleRootItem())->appendRow(item);
        const std::vector<quint32> children = m_manager->GetChildDepartments(next.id);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back({*child, item});
        if (const auto found = persons.find(next.id); found != persons.end()) {
            QList<QStandardItem*> personItems;
            for (const PersonBrief& person : found->second) {
                auto* personItem = new QStandardItem(person.name);
                personItem->setEditable(false);
                personItem->setData(static_cast<qint64>(person.code), DepTreeRole::Id);
                personItem->setData(m_type == kManagementTree ? record->second.level + 1 : NodeKind::Person,
                                    DepTreeRole::LevelOrKind);
                personItem->setData(NodeKind::Person, DepTreeRole::Kind);
                personItem->setCheckState(m_defaultCheck);
                personItems.push_back(personItem);
            }
            rows.emplace_back(item, std::move(personItems));
        }
    }
    // Persons after the sub-departments, which the walk above appended first.
    for (auto& [item, personItems] : rows)
        for (QStandardItem* personItem : personItems)
            item->appendRow(personItem);
}

int DepTreeModel::GetPersonSize() const
{
    return m_manager ? m_manager->GetPersonCount() : 0;
}

QStandardItem* DepTreeModel::GetItem(unsigned long id) const
{
    return m_items.value(static_cast<quint32>(id), nullptr);
}

bool DepTreeModel::GetDepInfo(const QModelIndex& index, Department_NodeInfo_t& department) const
{
    const QStandardItem* item = itemFromIndex(index);
    if (!item || item->data(DepTreeRole::Kind).toInt() != NodeKind::Department)
        return false;
    return GetDepInfo(item->data(DepTreeRole::Id).toULongLong(), department);
}

bool DepTreeModel::GetDepInfo(unsigned long id, Department_NodeInfo_t& department) const
{
    return m_manager && m_items.contains(static_cast<quint32>(id)) && m_manager->GetDepartmentByDepID(id, department);
}

bool DepTreeModel::AddDep(unsigned long parentId, const QString& name)
{
    QStandardItem* parent = parentId == 0 ? invisibleRootItem() : GetItem(parentId);
    if (!m_manager || !parent)
        return false;
    const quint32 id = m_manager->AddDepartment(static_cast<quint32>(parentId), name);
    Department_NodeInfo_t record;
    if (id == 0 || !m_manager->GetDepartmentByDepID(id, record))
        return false;
    QStandardItem* item = MakeDepartmentItem(record);
    m_items.insert(id, item);
    // Before the parent's persons, as a rebuild would place it.
    int row = 0;
    while (row < parent->rowCount() && parent->child(row)->data(DepTreeRole::Kind).toInt() == NodeKind::Department)
        ++row;
    parent->insertRow(row, item);
    return true;
}

void DepTreeModel::Forget(QStandardItem* item)
{
    for (int row = 0; row < item->rowCount(); ++row)
        Forget(item->child(row));
    if (item->data(DepTreeRole::Kind).toInt() == NodeKind::Department)
        m_items.remove(static_cast<quint32>(item->data(DepTreeRole::Id).toULongLong()));
}

bool DepTreeModel::DelDep(unsigned long id)
{
    QStandardItem* item = GetItem(id);
    if (!m_manager || !item || !m_manager->DeleteDepartment(static_cast<quint32>(id)))
        return false;
    Forget(item);
    QStandardItem* parent = item->parent() ? item->parent() : invisibleRootItem();
    parent->removeRow(item->row());
    return true;
}

bool DepTreeModel::ModifyDep(unsigned long id, const QString& name)
{
    QStandardItem* item = GetItem(id);
    if (!m_manager || !item || !m_manager->ModifyDepartment(static_cast<quint32>(id), name))
        return false;
    RefreshDepNode(id);
    return true;
}

void DepTreeModel::RefreshDepNode(unsigned long id)
{
    QStandardItem* item = GetItem(id);
    Department_NodeInfo_t record;
    if (item && m_manager && m_manager->GetDepartmentByDepID(id, record))
        item->setText(DisplayText(record));
}

DepTreeProxyModel::DepTreeProxyModel(QObject* parent)
    : VeskSortFilterProxyModel(parent)
{
    setRecursiveFilteringEnabled(true);
    // The filter reads names, which change only through the tree, and Search() filters anew; a check state
    // changing on every row must not re-filter each of them.
    setDynamicSortFilter(false);
}

void DepTreeProxyModel::Search(const QString& keyword)
{
    m_keyword = keyword;
    invalidateFilter();
}

void DepTreeProxyModel::ShowNodePerson(const std::set<qint64>& ids)
{
    m_designated = ids;
    invalidateFilter();
}

void DepTreeProxyModel::ShowByDesignated(bool on)
{
    m_byDesignated = on;
    invalidateFilter();
}

bool DepTreeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const bool person = index.data(DepTreeRole::Kind).toInt() == NodeKind::Person;
    if (person && m_byDesignated && !m_designated.count(index.data(DepTreeRole::Id).toLongLong()))
        return false;
    if (m_keyword.isEmpty())
        return !m_byDesignated || person;
    QString name = index.data(Qt::DisplayRole).toString();
    // The management tree's count is no part of the name.
    if (const auto* model = qobject_cast<const DepTreeModel*>(sourceModel());
        model && !person && model->TreeType() == DepTreeModel::kManagementTree) {
        const int bracket = name.lastIndexOf('(');
        if (bracket >= 0)
            name.truncate(bracket);
    }
    return name.contains(m_keyword, Qt::CaseInsensitive);
}

} // namespace ULVOModel
