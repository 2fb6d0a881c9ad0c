#pragma once

#include "ULVOModel/Department.h"
#include "VeskGUI/VeskViews.h"

#include <QHash>

#include <set>

namespace ULVOModel {

class ACSUserDataManager;

/// The item data of the department tree's items.
namespace DepTreeRole {
constexpr int Id = Qt::UserRole + 801; ///< 1057: a department id, or a person code on a person item
/// 1058: in the management tree (type 0) the department's level, 1 at the top; in any other tree the node kind,
/// NodeKind::Department or NodeKind::Person.
constexpr int LevelOrKind = Qt::UserRole + 802;
constexpr int Kind = Qt::UserRole + 803; ///< The node kind in every tree type.
} // namespace DepTreeRole

namespace NodeKind {
constexpr int Department = 0;
constexpr int Person = 1;
} // namespace NodeKind

/// The departments of a person store, and optionally their persons, as items: one column, departments in the
/// store's order and persons after the sub-departments. It changes only when told to. GUI thread only.
class DepTreeModel : public VeskGUI::VeskStandardItemModel
{
    Q_OBJECT
public:
    static constexpr int kManagementTree = 0;

    explicit DepTreeModel(QObject* parent = nullptr);

    /// Borrowed; it must outlive the model or be replaced first.
    void SetUserManager(ACSUserDataManager* manager);
    /// kManagementTree shows each department as "name(count)"; any other type shows names alone.
    void SetTreeType(int type);
    int TreeType() const { return m_type; }
    /// The check state that items start with.
    void SetDefaultCheck(int state);
    void EnablePersonShow(bool show);
    /// Only departments that hold a person, or have one below them.
    void ShowPersonOnly(bool only);
    /// Whether persons without a card are shown.
    void ShowPersonNoCard(bool show);

    /// Builds every item again.
    void InitDepTree(bool keepCurrent);
    /// Every person in a department.
    int GetPersonSize() const;
    /// Null for an unknown department.
    QStandardItem* GetItem(unsigned long id) const;
    bool GetDepInfo(const QModelIndex& index, Department_NodeInfo_t& department) const;
    bool GetDepInfo(unsigned long id, Department_NodeInfo_t& department) const;

    /// Each stores the change and, on success, changes the items to match. Parent 0 adds a top-level department.
    bool AddDep(unsigned long parentId, const QString& name);
    bool DelDep(unsigned long id);
    bool ModifyDep(unsigned long id, const QString& name);
    /// Reads the department's name and count again.
    void RefreshDepNode(unsigned long id);

private:
    /// The text that an item of the department shows in this tree type.
    QString DisplayText(const Department_NodeInfo_t& department) const;
    QStandardItem* MakeDepartmentItem(const Department_NodeInfo_t& department) const;
    void Forget(QStandardItem* item);

    ACSUserDataManager* m_manager = nullptr;
    int m_type = kManagementTree;
    Qt::CheckState m_defaultCheck = Qt::Unchecked;
    bool m_showPersons = false;
    bool m_personOnly = false;
    bool m_showNoCard = true;
    QHash<quint32, QStandardItem*> m_items;
};

/// Filters the department tree by a keyword and by designated persons. GUI thread only.
class DepTreeProxyModel : public VeskGUI::VeskSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit DepTreeProxyModel(QObject* parent = nullptr);

    void SetModel(QAbstractItemModel* model) { setSourceModel(model); }
    /// Shows the rows whose name holds the keyword in any letter case, with the rows above them; empty shows all.
    void Search(const QString& keyword);
    /// The persons that the designated view shows.
    void ShowNodePerson(const std::set<qint64>& ids);
    /// While on, persons that were not designated are hidden.
    void ShowByDesignated(bool on);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_keyword;
    std::set<qint64> m_designated;
    bool m_byDesignated = false;
};

} // namespace ULVOModel
