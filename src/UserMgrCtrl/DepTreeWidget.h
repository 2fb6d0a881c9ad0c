#pragma once

#include "Common/Export.h"
#include "ULVOModel/Department.h"

#include <QModelIndex>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QStandardItem;

namespace ULVOModel {
class ACSUserDataManager;
class DepTreeModel;
class DepTreeProxyModel;
} // namespace ULVOModel
namespace UICommonMdl {
class ZelAddGroup;
}
namespace VeskGUI {
class VeskSearchEdit;
class VeskTreeView;
} // namespace VeskGUI

namespace Ambrel {

class DepCheckStates;
class TreeItemDelegate;

/// The department tree of the access-control persons: search, add, rename and delete departments, and, with check
/// boxes, pick departments and persons. It keeps no department data of its own: every change goes to the person
/// store, and the tree re-reads it. GUI thread only.
class AMBREL_EXPORT DepTreeWidget : public QWidget
{
    Q_OBJECT
public:
    enum DepTreeDlgType_e
    {
        DepTreeDlg_Management = 0, ///< names with person counts
        DepTreeDlg_Select = 1      ///< names alone
    };

    /// Removes the door-group links of a department; true on success. Set once at start.
    using DoorGroupLinkRemover = std::function<bool(unsigned long departmentId)>;
    static void SetDoorGroupLinkRemover(DoorGroupLinkRemover remover);

    explicit DepTreeWidget(QWidget* parent = nullptr);
    ~DepTreeWidget() override;

    /// The manager is borrowed and must outlive the widget or be replaced first.
    void InitDepTreeDlg(ULVOModel::ACSUserDataManager* manager, DepTreeDlgType_e type);
    /// Takes effect at the next rebuild.
    void SetSearchBar(bool show) { m_searchBar = show; }

    /// The store's text of the current department, or of the root index without one; empty without either.
    QString GetCurSelDepartment();
    /// The current department, or the first row's without a current index; 0 for none.
    unsigned long GetCurSelDepID();
    /// The current department; 0 without a current index.
    unsigned long GetCurClickDepID();
    void GetCurSelStuDep(ULVOModel::Department_NodeInfo_t& out) const { out = m_current; }
    void SetSelDefaultDep();
    void GetDeptInfoByID(unsigned long id, ULVOModel::Department_NodeInfo_t& out) const;
    /// The store's text of the department; empty for one that the tree does not hold.
    QString GetDepartmentText(unsigned long id) const;
    /// Makes the department's row current; false when the tree does not show it.
    bool SelectDepartment(unsigned long id);
    bool GetDeptInfoByIndex(const QModelIndex& proxyIndex, ULVOModel::Department_NodeInfo_t& out) const;
    QStandardItem* GetItem(const QModelIndex& proxyIndex) const;
    void ExpandItem(const QModelIndex& proxyIndex);
    /// Reads one department's count again, and those above it when it changed.
    void RefreshDepNode(unsigned long id);
    /// Deletes the department after the user confirms; refused while it holds persons.
    void RemoveDepartment(unsigned long id);
    /// Renames the current department (not `id`): with an empty name in the row's editor.
    void ModifyDeptName(unsigned long id, QString name);

    void SetDefaultCheck(int state);
    void EnablePerson(bool show);
    void ShowPersonOnly(bool only);
    void ShowPersonNoCard(bool show);
    void ShowNodePerson(const std::set<qint64>& ids);
    void ShowByDesignated(bool on);

    // Check boxes.
    void EnableCheckBox(bool enable);
    /// While off, a click changes only the clicked row.
    void Enablelinkage(bool enable) { m_linkage = enable; }
    void UpdateSelectedState(QStandardItem* item, bool checked, bool skipParents);
    void UpdateSelectedStateEx(QStandardItem* item, bool checked);
    void SetParentCheckState(int kind, QStandardItem* item);
    void SetCheckState(QStandardItem* item);
    void UpdateDepCheckState(QStandardItem* item);
    void UncheckAllItem();
    /// The collections append, in the view's order, what the view shows.
    void GetAllCheckedItem(std::vector<QStandardItem*>& items) const;
    void GetCheckedItem(const QModelIndex& proxyIndex, std::vector<QStandardItem*>& items) const;
    void GetAllUnCheckedItem(std::vector<QStandardItem*>& items) const;
    void GetUnCheckedItem(const QModelIndex& proxyIndex, std::vector<QStandardItem*>& items) const;
    void GetAllVisibleItem(std::vector<QStandardItem*>& items) const;
    void GetVisibleItem(const QModelIndex& proxyIndex, std::vector<QStandardItem*>& items) const;
    void GetVisibleItem(const QStandardItem* item, std::vector<QStandardItem*>& items) const;

    /// What a name from the add dialog creates: a top-level department when set, else a child of the reported one.
    void SetRootAdd(bool root) { m_rootAdd = root; }
    VeskGUI::VeskTreeView* TreeView() const { return m_view; }
    UICommonMdl::ZelAddGroup* AddDialog() const { return m_addDialog; }

signals:
    /// The department that the user picked, 0 for none.
    void sgnClickDepItem(unsigned long uDepID);
    /// After a rename: the record now, the record before.
    void sgnUpdateDep(ULVOModel::Department_NodeInfo_t now, ULVOModel::Department_NodeInfo_t before);
    void SignalUpdatePersonSize(unsigned long iPersonSize);
    void SignalClicked(QModelIndex iIndex, int iMouseButton);
    void SignalChecked(QModelIndex iIndex, bool bCheck);
    void SignalClearResult();

public slots:
    /// Adds a child under the department `parentId`, up to the fifth level.
    void OnAddDepartment(unsigned long parentId, QString strName);
    /// Asks for a name with the add dialog.
    void OnAddDepartment(QStandardItem* pClickItem);
    void OnNewDepartment(qint64 iParentID, QString strName);
    void OnSaveAndNewDepartment(qint64 iUniqueID, QString strName);
    void OnClickDepartmentTreeSeartchBtn(QString& strKeyword);
    void OnClickClearTreeSeartchBtn();
    void OnClicked(QModelIndex index, int button);
    void OnChecked(QModelIndex index, bool bChecked);
    void OnItemExpanded(QStandardItem* item);
    void OnEditingFinished(QModelIndex index, QString strNewText, QString strOldText);
    void OnAddDep(unsigned long id);
    void OnModifyDep(unsigned long id);
    void OnRemoveDep(unsigned long id);
    void OnDepPersonChange(unsigned long id);
    void AddTextNotification(QString strMsg);

private:
    void ConnectManager(bool connected);
    void CreateTree(bool keepCurrent);
    void InitDisplay();
    QString RemoveBracketAndGetCount(const QString& text, int& count) const;
    QString RemoveBracket(const QString& text) const;
    int SetDepNodeName(QStandardItem* item, const QString& name);
    void SetAllChildNodeName(QStandardItem* item);
    void AddRootDepartment(const QString& name);
    void AddChildDepartment(QStandardItem* parent, const QString& name);
    bool ChkOneLevelDepartmentExist(const QString& name) const;
    bool bSameChildItem(const QStandardItem* parent, const QString& name) const;
    bool bSameBrotherItem(const QStandardItem* item, const QString& name) const;
    bool Shown(const QStandardItem& item) const;
    QModelIndex ProxyIndexOf(const QStandardItem* item) const;
    void Collect(const QModelIndex& proxyIndex, std::vector<QStandardItem*>& items, int state) const;
    void EmitRootDepartment();

    QWidget* m_frame;
    VeskGUI::VeskSearchEdit* m_searchEdit;
    VeskGUI::VeskTreeView* m_view;
    ULVOModel::DepTreeModel* m_model;
    ULVOModel::DepTreeProxyModel* m_proxy;
    TreeItemDelegate* m_delegate;
    bool m_rootAdd = false;
    ULVOModel::Department_NodeInfo_t m_current;
    UICommonMdl::ZelAddGroup* m_addDialog;
    bool m_searchBar = true;
    ULVOModel::ACSUserDataManager* m_manager = nullptr;
    QString m_nameBeforeEdit;
    bool m_swallowNext = false;
    int m_totalPersons = 0;
    int m_type = DepTreeDlg_Management;
    bool m_linkage = true;
    std::unique_ptr<DepCheckStates> m_checks;
};

} // namespace Ambrel
