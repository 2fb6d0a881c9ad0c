#include "UserMgrCtrl/DepTreeWidget.h"

#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/ZelAddGroup.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "ULVOModel/DepTreeModel.h"
#include "UserMgrCtrl/TreeItemDelegate.h"
#include "UserMgrCtrl/private/DepCheckStates.h"
#include "VeskGUI/VeskMessageBox.h"
#include "VeskGUI/VeskMessageNotify.h"
#include "VeskGUI/VeskViews.h"
#include "VeskGUI/VeskWidgets.h"

#include <QCursor>
#include <QVBoxLayout>

namespace Ambrel {
namespace {

using ULVOModel::Department_NodeInfo_t;
namespace Role = ULVOModel::DepTreeRole;

/// The deepest level under which a department may be added.
constexpr int kMaxLevel = 5;
constexpr int kMaxNameLength = 20;
constexpr int kSearchBarHeight = 24;
/// The department that is expanded after every rebuild.
constexpr unsigned long kExpandedDepartment = 1;

/// Per level, the part of a row left of its text where a click only opens or closes the row.
struct ArrowZone
{
    int level;
    int from;
    int to;
};
constexpr ArrowZone kArrowZones[] = {{1, 2, 20}, {2, 22, 40}, {3, 45, 60}, {4, 64, 80}};
constexpr int kIndentPerLevel = 20;
constexpr int kIndentSlack = 15;

DepTreeWidget::DoorGroupLinkRemover& LinkRemover()
{
    static DepTreeWidget::DoorGroupLinkRemover remover;
    return remover;
}

} // namespace

void DepTreeWidget::SetDoorGroupLinkRemover(DoorGroupLinkRemover remover)
{
    LinkRemover() = std::move(remover);
}

DepTreeWidget::DepTreeWidget(QWidget* parent)
    : QWidget(parent)
    , m_frame(new QWidget(this))
    , m_searchEdit(new VeskGUI::VeskSearchEdit(m_frame))
    , m_view(new VeskGUI::VeskTreeView(m_frame))
    , m_model(new ULVOModel::DepTreeModel(this))
    , m_proxy(new ULVOModel::DepTreeProxyModel(this))
    , m_delegate(nullptr)
    , m_addDialog(nullptr)
    , m_checks(std::make_unique<DepCheckStates>([this](const QStandardItem& item) { return Shown(item); }))
{
    setObjectName(QStringLiteral("DepTreeWidget"));
    resize(201, 864);
    m_frame->setObjectName(QStringLiteral("wgtBk"));
    m_searchEdit->setObjectName(QStringLiteral("m_pSearchTreeBar"));
    m_view->setObjectName(QStringLiteral("treeDepartment"));
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    auto* inner = new QVBoxLayout(m_frame);
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    inner->setSpacing(10);
    inner->setContentsMargins(0, 0, 0, 0);
    m_searchEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_searchEdit->setFixedHeight(kSearchBarHeight);
    inner->addWidget(m_searchEdit);
    inner->addWidget(m_view);

    m_proxy->SetModel(m_model);
    m_view->SetColumnResizeToContents(0);
    m_view->setHeaderHidden(true);
    m_view->setAcceptDrops(true);
    m_view->setDragEnabled(true);
    m_view->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_view->setDropIndicatorShown(true);
    m_view->setAutoScroll(false);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setModel(m_proxy);
    m_view->setAnimated(true);
    m_view->setFocusPolicy(Qt::NoFocus);

    connect(m_view, &VeskGUI::VeskTreeView::SignalClicked, this, &DepTreeWidget::OnClicked);
    m_searchEdit->ClearTextContent();
    connect(m_searchEdit, &VeskGUI::VeskSearchEdit::SignalSearchBtnClicked, this,
            &DepTreeWidget::OnClickDepartmentTreeSeartchBtn);

    m_addDialog = new UICommonMdl::ZelAddGroup(this);
    m_addDialog->SetTitle(tr("New Department"));
    m_addDialog->SetToolTip(tr("Please input the department name!"));
    m_addDialog->SetIsCloseAfterSave(false);
    m_addDialog->SetMaxLen(kMaxNameLength);
    m_addDialog->SetNameRegExp(QRegExp(R"([^\\/:;*?"\<\>|]*)", Qt::CaseSensitive));
    m_addDialog->SetLenCheckType(0);
    m_addDialog->hide();
    connect(m_addDialog, &UICommonMdl::ZelAddGroup::SignalNewName, this, &DepTreeWidget::OnNewDepartment);
    connect(m_addDialog, &UICommonMdl::ZelAddGroup::SignalSaveAndNew, this, &DepTreeWidget::OnSaveAndNewDepartment);

    m_delegate = new TreeItemDelegate(this);
    m_view->setItemDelegate(m_delegate);
    connect(m_delegate, &TreeItemDelegate::SignalEditFinished, this, &DepTreeWidget::OnEditingFinished);
    connect(m_delegate, &TreeItemDelegate::SignalChecked, this, &DepTreeWidget::OnChecked);

    UICommonMdl::CommonFun::SetStyleSheet(this, QStringLiteral("UserManager"), QString(),
                                          QStringLiteral("PersonManagerUI"));
}

DepTreeWidget::~DepTreeWidget()
{
    ConnectManager(false);
    delete m_addDialog;
    m_view->setModel(nullptr);
    delete m_proxy;
    delete m_model;
}

void DepTreeWidget::ConnectManager(bool connected)
{
    if (!m_manager)
        return;
    using Manager = ULVOModel::ACSUserDataManager;
    if (connected) {
        connect(m_manager, &Manager::SignalInsertDep, this, &DepTreeWidget::OnAddDep, Qt::UniqueConnection);
        connect(m_manager, &Manager::SignalDepPersonChange, this, &DepTreeWidget::OnDepPersonChange,
                Qt::UniqueConnection);
        connect(m_manager, &Manager::SignalModifyDep, this, &DepTreeWidget::OnModifyDep, Qt::UniqueConnection);
        connect(m_manager, &Manager::SignalRemoveDep, this, &DepTreeWidget::OnRemoveDep, Qt::UniqueConnection);
    } else {
        disconnect(m_manager, &Manager::SignalInsertDep, this, &DepTreeWidget::OnAddDep);
        disconnect(m_manager, &Manager::SignalDepPersonChange, this, &DepTreeWidget::OnDepPersonChange);
        disconnect(m_manager, &Manager::SignalModifyDep, this, &DepTreeWidget::OnModifyDep);
        disconnect(m_manager, &Manager::SignalRemoveDep, this, &DepTreeWidget::OnRemoveDep);
    }
}

void DepTreeWidget::InitDepTreeDlg(ULVOModel::ACSUserDataManager* manager, DepTreeDlgType_e type)
{
    ConnectManager(false);
    m_manager = manager;
    ConnectManager(true);
    m_model->SetUserManager(manager);
    m_model->SetTreeType(type == DepTreeDlg_Management ? 0 : 1);
    m_type = type;
    m_nameBeforeEdit.clear();
    m_swallowNext = false;
    m_searchEdit->ClearTextContent();
    CreateTree(false);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    InitDisplay();
}

void DepTreeWidget::CreateTree(bool keepCurrent)
{
    m_swallowNext = false;
    m_model->InitDepTree(keepCurrent);
    m_totalPersons = m_model->GetPersonSize();
    if (!keepCurrent && m_proxy->rowCount() > 0)
        m_view->setCurrentIndex(m_proxy->index(0, 0));
    m_searchEdit->setVisible(m_searchBar);
    emit SignalUpdatePersonSize(static_cast<unsigned long>(m_totalPersons));
}

void DepTreeWidget::InitDisplay()
{
    OnItemExpanded(m_model->GetItem(kExpandedDepartment));
}

void DepTreeWidget::OnItemExpanded(QStandardItem* item)
{
    if (item)
        m_view->expand(m_proxy->mapFromSource(item->index()));
}

void DepTreeWidget::OnAddDep(unsigned long)
{
    CreateTree(false);
}

void DepTreeWidget::OnModifyDep(unsigned long)
{
    CreateTree(false);
}

void DepTreeWidget::OnRemoveDep(unsigned long)
{
    CreateTree(false);
}

void DepTreeWidget::OnDepPersonChange(unsigned long id)
{
    RefreshDepNode(id);
}

void DepTreeWidget::AddTextNotification(QString strMsg)
{
    VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance()->AddTextNotification(strMsg);
}

QString DepTreeWidget::RemoveBracketAndGetCount(const QString& text, int& count) const
{
    count = 0;
    if (m_type != DepTreeDlg_Management)
        return text;
    const int bracket = text.lastIndexOf('(');
    if (bracket < 0)
        return text;
    bool number = false;
    const int value = text.mid(bracket + 1, text.size() - bracket - 2).toInt(&number);
    count = number ? value : 0;
    return text.left(bracket);
}

QString DepTreeWidget::RemoveBracket(const QString& text) const
{
    int count = 0;
    return RemoveBracketAndGetCount(text, count);
}

int DepTreeWidget::SetDepNodeName(QStandardItem* item, const QString& name)
{
    if (!item)
        return 0;
    if (m_type != DepTreeDlg_Management) {
        item->setText(name);
        return 0;
    }
    const int count = m_manager ? m_manager->GetPersonDepSzie(item->data(Role::Id).toULongLong()) : 0;
    item->setText(QStringLiteral("%1(%2)").arg(name).arg(count));
    return count;
}

void DepTreeWidget::SetAllChildNodeName(QStandardItem* item)
{
    if (!item)
        return;
    SetDepNodeName(item, RemoveBracket(item->text()));
    for (int row = 0; row < item->rowCount(); ++row) {
        QStandardItem* child = item->child(row);
        // Persons carry no count.
        if (!child || child->data(Role::Kind).toInt() != ULVOModel::NodeKind::Department)
            continue;
        if (child->hasChildren())
            SetAllChildNodeName(child);
        else
            SetDepNodeName(child, RemoveBracket(child->text()));
    }
}

void DepTreeWidget::RefreshDepNode(unsigned long id)
{
    int oldCount = 0;
    if (const QStandardItem* shown = m_model->GetItem(id))
        RemoveBracketAndGetCount(shown->text(), oldCount);
    m_model->RefreshDepNode(id);
    QStandardItem* item = m_model->GetItem(id);
    if (!item) {
        InitDisplay();
        return;
    }
    if (m_type == DepTreeDlg_Management) {
        const int newCount = SetDepNodeName(item, RemoveBracket(item->text()));
        if (newCount != oldCount) {
            for (QStandardItem* parent = item->parent(); parent; parent = parent->parent())
                SetDepNodeName(parent, RemoveBracket(parent->text()));
            SetAllChildNodeName(item);
            m_totalPersons += newCount - oldCount;
            emit SignalUpdatePersonSize(static_cast<unsigned long>(m_totalPersons));
        }
    }
    InitDisplay();
}

QStandardItem* DepTreeWidget::GetItem(const QModelIndex& proxyIndex) const
{
    return m_model->itemFromIndex(m_proxy->mapToSource(proxyIndex));
}

void DepTreeWidget::ExpandItem(const QModelIndex& proxyIndex)
{
    m_view->expand(proxyIndex);
}

QString DepTreeWidget::GetCurSelDepartment()
{
    QModelIndex index = m_view->currentIndex();
    if (!index.isValid())
        index = m_view->rootIndex();
    Department_NodeInfo_t record;
    if (!index.isValid() || !m_model->GetDepInfo(m_proxy->mapToSource(index), record) || !m_manager)
        return QString();
    m_current = record;
    return m_manager->ChangeDepStuToString(record);
}

unsigned long DepTreeWidget::GetCurSelDepID()
{
    QModelIndex index = m_view->currentIndex();
    if (!index.isValid() && m_proxy->rowCount() > 0)
        index = m_proxy->index(0, 0);
    Department_NodeInfo_t record;
    if (!index.isValid() || !m_model->GetDepInfo(m_proxy->mapToSource(index), record))
        return 0;
    m_current = record;
    return record.id;
}

unsigned long DepTreeWidget::GetCurClickDepID()
{
    const QModelIndex index = m_view->currentIndex();
    Department_NodeInfo_t record;
    if (!index.isValid() || !m_model->GetDepInfo(m_proxy->mapToSource(index), record))
        return 0;
    m_current = record;
    return record.id;
}

void DepTreeWidget::SetSelDefaultDep()
{
    if (m_view->rootIndex().isValid() && m_view->currentIndex().isValid())
        m_view->setCurrentIndex(m_view->rootIndex());
}

void DepTreeWidget::GetDeptInfoByID(unsigned long id, Department_NodeInfo_t& out) const
{
    m_model->GetDepInfo(id, out);
}

QString DepTreeWidget::GetDepartmentText(unsigned long id) const
{
    Department_NodeInfo_t record;
    return m_manager && m_model->GetDepInfo(id, record) ? m_manager->ChangeDepStuToString(record) : QString();
}

bool DepTreeWidget::SelectDepartment(unsigned long id)
{
    const QModelIndex index = ProxyIndexOf(m_model->GetItem(id));
    if (index.isValid())
        m_view->setCurrentIndex(index);
    return index.isValid();
}

bool DepTreeWidget::GetDeptInfoByIndex(const QModelIndex& proxyIndex, Department_NodeInfo_t& out) const
{
    return proxyIndex.isValid() && m_model->GetDepInfo(m_proxy->mapToSource(proxyIndex), out);
}

void DepTreeWidget::OnClicked(QModelIndex index, int button)
{
    if (m_swallowNext) {
        m_swallowNext = false;
        return;
    }
    const QStandardItem* item = GetItem(index);
    const unsigned long id = item ? item->data(Role::Id).toULongLong() : 0;
    const int level = item ? item->data(Role::LevelOrKind).toInt() : 0;
    const int x = mapFromGlobal(QCursor::pos()).x();
    for (const ArrowZone& zone : kArrowZones)
        if (level == zone.level && x >= zone.from && x <= zone.to)
            return;
    m_view->setCurrentIndex(index);
    if (item) {
        Department_NodeInfo_t record;
        m_manager && m_manager->GetDepartmentByDepID(id, record);
        if (x >= 2 && x <= (record.level - 1) * kIndentPerLevel + kIndentSlack)
            return;
        emit sgnClickDepItem(id);
    } else {
        emit sgnClickDepItem(0);
    }
    emit SignalClicked(index, button);
}

void DepTreeWidget::EmitRootDepartment()
{
    Department_NodeInfo_t record;
    const QModelIndex root = m_view->rootIndex();
    if (root.isValid() && m_model->GetDepInfo(m_proxy->mapToSource(root), record))
        emit sgnClickDepItem(record.id);
}

void DepTreeWidget::OnClickDepartmentTreeSeartchBtn(QString& strKeyword)
{
    strKeyword = strKeyword.trimmed();
    if (strKeyword.isEmpty()) {
        OnClickClearTreeSeartchBtn();
        return;
    }
    m_swallowNext = false;
    m_proxy->Search(QString());
    m_proxy->Search(strKeyword);
    m_view->expandAll();
    EmitRootDepartment();
    emit SignalClearResult();
}

void DepTreeWidget::OnClickClearTreeSeartchBtn()
{
    m_swallowNext = false;
    m_proxy->Search(QString());
    EmitRootDepartment();
}

void DepTreeWidget::OnAddDepartment(unsigned long parentId, QString strName)
{
    Department_NodeInfo_t parent;
    m_model->GetDepInfo(parentId, parent);
    if (parent.level < kMaxLevel)
        AddChildDepartment(m_model->GetItem(parentId), strName);
    else
        AddTextNotification(tr("The department level exceeds the maximum number!"));
}

void DepTreeWidget::OnAddDepartment(QStandardItem* pClickItem)
{
    if (pClickItem && pClickItem->data(Role::LevelOrKind).toInt() >= kMaxLevel) {
        AddTextNotification(tr("There are most 5 levels."));
        return;
    }
    m_addDialog->SetGroupId(pClickItem ? pClickItem->data(Role::Id).toLongLong() : 0);
    m_addDialog->EmptyEditLine();
    m_addDialog->exec();
}

void DepTreeWidget::OnNewDepartment(qint64 iParentID, QString strName)
{
    if (m_rootAdd)
        AddRootDepartment(strName);
    else
        AddChildDepartment(m_model->GetItem(static_cast<unsigned long>(iParentID)), strName);
}

void DepTreeWidget::OnSaveAndNewDepartment(qint64 iUniqueID, QString strName)
{
    if (m_rootAdd) {
        AddRootDepartment(strName);
        return;
    }
    if (QStandardItem* parent = m_model->GetItem(static_cast<unsigned long>(iUniqueID)))
        AddChildDepartment(parent, strName);
}

void DepTreeWidget::AddRootDepartment(const QString& name)
{
    if (ChkOneLevelDepartmentExist(name)) {
        AddTextNotification(tr("The department already exists."));
        return;
    }
    m_addDialog->CanCloseDialog();
    ConnectManager(false);
    m_model->AddDep(0, name);
    ConnectManager(true);
}

void DepTreeWidget::AddChildDepartment(QStandardItem* parent, const QString& name)
{
    if (!parent)
        return;
    if (bSameChildItem(parent, name)) {
        AddTextNotification(tr("The department already exists."));
        return;
    }
    m_addDialog->CanCloseDialog();
    if (parent->data(Role::LevelOrKind).toInt() > kMaxLevel)
        return;
    const unsigned long parentId = parent->data(Role::Id).toULongLong();
    ConnectManager(false);
    const bool added = m_model->AddDep(parentId, name);
    ConnectManager(true);
    if (added)
        AddTextNotification(tr("Add department successful!"));
}

bool DepTreeWidget::ChkOneLevelDepartmentExist(const QString& name) const
{
    if (!m_manager)
        return false;
    std::map<unsigned long, Department_NodeInfo_t> departments;
    m_manager->GetMapDepartmentInfo(departments);
    const QString wanted = name.toUpper();
    for (const auto& [id, department] : departments)
        if (department.name.toUpper() == wanted)
            return true;
    return false;
}

bool DepTreeWidget::bSameChildItem(const QStandardItem* parent, const QString& name) const
{
    if (!parent)
        return false;
    const QString wanted = name.toUpper();
    for (int row = 0; row < parent->rowCount(); ++row)
        if (const QStandardItem* child = parent->child(row); child && RemoveBracket(child->text().toUpper()) == wanted)
            return true;
    return false;
}

bool DepTreeWidget::bSameBrotherItem(const QStandardItem* item, const QString& name) const
{
    const QStandardItem* parent = item ? item->parent() : nullptr;
    if (!parent)
        return false;
    const QString wanted = name.toUpper();
    for (int row = 0; row < parent->rowCount(); ++row) {
        const QStandardItem* sibling = parent->child(row);
        if (sibling && sibling != item && RemoveBracket(sibling->text().toUpper()) == wanted)
            return true;
    }
    return false;
}

void DepTreeWidget::ModifyDeptName(unsigned long, QString name)
{
    const QModelIndex current = m_view->currentIndex();
    QStandardItem* item = GetItem(current);
    if (!item) {
        AddTextNotification(tr("Please select department"));
        return;
    }
    m_nameBeforeEdit = RemoveBracket(item->text());
    if (name.isEmpty()) {
        item->setText(m_nameBeforeEdit);
        m_view->edit(current);
    } else {
        item->setText(name);
        OnEditingFinished(current, name, m_nameBeforeEdit);
    }
}

void DepTreeWidget::OnEditingFinished(QModelIndex index, QString strNewText, QString strOldText)
{
    if (!index.isValid())
        return;
    if (m_swallowNext) {
        m_swallowNext = false;
        return;
    }
    QStandardItem* item = GetItem(index);
    if (!item)
        return;
    const QString name = strNewText.trimmed();
    const auto refuse = [&](const QString& notice) {
        m_swallowNext = true;
        if (!notice.isEmpty())
            AddTextNotification(notice);
        SetDepNodeName(item, strOldText);
    };
    if (name.isEmpty() || strNewText == strOldText) {
        refuse(name.isEmpty() ? tr("Please input department.") : QString());
        return;
    }
    if (item->data(Role::LevelOrKind).toInt() == 1) {
        if (ChkOneLevelDepartmentExist(name)) {
            refuse(tr("The one level department already exists."));
            return;
        }
    } else if (bSameBrotherItem(item, name)) {
        refuse(tr("The department already exists."));
        return;
    }
    const unsigned long id = item->data(Role::Id).toULongLong();
    Department_NodeInfo_t before;
    m_model->GetDepInfo(id, before);
    ConnectManager(false);
    const bool renamed = m_model->ModifyDep(id, name);
    if (renamed)
        emit sgnUpdateDep(m_current, before);
    ConnectManager(true);
    // A rename that the store refused must not look done.
    SetDepNodeName(item, renamed ? name : strOldText);
    m_current = before;
}

void DepTreeWidget::RemoveDepartment(unsigned long id)
{
    if (GetCurSelDepID() == 0) {
        AddTextNotification(tr("Please select department"));
        return;
    }
    if (VeskGUI::VeskMessageBox::ShowInformation(
            parentWidget(), tr("Prompt"), tr("Are you sure to delete the department?"),
            VeskGUI::VeskCustomDialog::Ok | VeskGUI::VeskCustomDialog::Other) != VeskGUI::VeskCustomDialog::Ok)
        return;
    if (m_manager && m_manager->CheckPersonIsExist(id)) {
        AddTextNotification(tr("Can't delete the department because there are persons."));
        return;
    }
    ConnectManager(false);
    // The links go only with the department, so that a refused deletion leaves both as they were.
    if (m_model->DelDep(id)) {
        if (LinkRemover())
            LinkRemover()(id);
        Department_NodeInfo_t record;
        const QModelIndex current = m_view->currentIndex();
        if (current.isValid())
            emit sgnClickDepItem(m_model->GetDepInfo(m_proxy->mapToSource(current), record) ? record.id : 0);
        else
            emit sgnClickDepItem(0);
        AddTextNotification(tr("Delete department successful!"));
    }
    ConnectManager(true);
}

void DepTreeWidget::SetDefaultCheck(int state)
{
    m_model->SetDefaultCheck(state);
}

void DepTreeWidget::EnablePerson(bool show)
{
    m_model->EnablePersonShow(show);
}

void DepTreeWidget::ShowPersonOnly(bool only)
{
    m_model->ShowPersonOnly(only);
}

void DepTreeWidget::ShowPersonNoCard(bool show)
{
    m_model->ShowPersonNoCard(show);
}

void DepTreeWidget::ShowNodePerson(const std::set<qint64>& ids)
{
    m_proxy->ShowNodePerson(ids);
}

void DepTreeWidget::ShowByDesignated(bool on)
{
    m_proxy->ShowByDesignated(on);
}

void DepTreeWidget::EnableCheckBox(bool enable)
{
    m_delegate->EnableCheckBox(enable);
    m_view->viewport()->update();
}

bool DepTreeWidget::Shown(const QStandardItem& item) const
{
    return m_proxy->mapFromSource(item.index()).isValid();
}

QModelIndex DepTreeWidget::ProxyIndexOf(const QStandardItem* item) const
{
    return item ? m_proxy->mapFromSource(item->index()) : QModelIndex();
}

void DepTreeWidget::OnChecked(QModelIndex index, bool bChecked)
{
    QStandardItem* item = GetItem(index);
    if (!item)
        return;
    if (m_linkage) {
        if (index.row() == 0 && index.column() == 0 && !item->parent())
            UpdateSelectedStateEx(item, bChecked);
        else
            UpdateSelectedState(item, bChecked, DepCheckStates::Kind(*item) == DepCheckStates::kDepartment);
    }
    emit SignalChecked(index, bChecked);
}

void DepTreeWidget::UpdateSelectedState(QStandardItem* item, bool checked, bool skipParents)
{
    m_checks->UpdateSelectedState(item, checked, skipParents);
}

void DepTreeWidget::UpdateSelectedStateEx(QStandardItem* item, bool checked)
{
    m_checks->UpdateSelectedStateEx(item, checked);
}

void DepTreeWidget::SetParentCheckState(int kind, QStandardItem* item)
{
    m_checks->SetParentCheckState(kind, item);
}

void DepTreeWidget::SetCheckState(QStandardItem* item)
{
    m_checks->SetCheckState(item);
}

void DepTreeWidget::UpdateDepCheckState(QStandardItem* item)
{
    m_checks->UpdateDepCheckState(item);
}

void DepTreeWidget::UncheckAllItem()
{
    if (QStandardItem* first = m_model->item(0, 0)) {
        first->setCheckState(Qt::Unchecked);
        m_checks->UpdateSelectedStateEx(first, false);
    }
}

void DepTreeWidget::Collect(const QModelIndex& proxyIndex, std::vector<QStandardItem*>& items, int state) const
{
    if (QStandardItem* item = GetItem(proxyIndex); item && (state < 0 || item->checkState() == state))
        items.push_back(item);
    if (!GetItem(proxyIndex))
        return;
    for (int row = 0; row < m_proxy->rowCount(proxyIndex); ++row)
        Collect(m_proxy->index(row, 0, proxyIndex), items, state);
}

void DepTreeWidget::GetAllCheckedItem(std::vector<QStandardItem*>& items) const
{
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        GetCheckedItem(m_proxy->index(row, 0), items);
}

void DepTreeWidget::GetCheckedItem(const QModelIndex& proxyIndex, std::vector<QStandardItem*>& items) const
{
    Collect(proxyIndex, items, Qt::Checked);
}

void DepTreeWidget::GetAllUnCheckedItem(std::vector<QStandardItem*>& items) const
{
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        GetUnCheckedItem(m_proxy->index(row, 0), items);
}

void DepTreeWidget::GetUnCheckedItem(const QModelIndex& proxyIndex, std::vector<QStandardItem*>& items) const
{
    Collect(proxyIndex, items, Qt::Unchecked);
}

void DepTreeWidget::GetAllVisibleItem(std::vector<QStandardItem*>& items) const
{
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        GetVisibleItem(m_proxy->index(row, 0), items);
}

void DepTreeWidget::GetVisibleItem(const QModelIndex& proxyIndex, std::vector<QStandardItem*>& items) const
{
    Collect(proxyIndex, items, -1);
}

void DepTreeWidget::GetVisibleItem(const QStandardItem* item, std::vector<QStandardItem*>& items) const
{
    const QModelIndex index = ProxyIndexOf(item);
    if (index.isValid())
        Collect(index, items, -1);
}

} // namespace Ambrel
