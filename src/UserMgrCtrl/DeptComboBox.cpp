/*
 * Lets a user pick one department from a tree that drops down under an editable field. A press on
 * the field toggles the pop-up, and a click on a tree row, or a programmatic selection, ends in
 * Choose, which fills the field, closes the pop-up, stores text and id, and then signals both. The
 * tree must be bound to a manager through RefreshDep before it has departments to offer. In
 * check-box mode neither clicks nor SetCurDepID reach Choose.
 */
#include "UserMgrCtrl/DeptComboBox.h"

#include "UICommonMdl/Skin.h"
#include "UICommonMdl/ZelComboBox.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "UserMgrCtrl/DepTreeWidget.h"

#include <QCursor>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Ambrel {
namespace {

/// Where a press in the picker's coordinates only opens or closes a tree row.
constexpr int kArrowFrom = 2;
constexpr int kArrowTo = 30;

} // namespace

DepTreeDlg::DepTreeDlg(QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DepComboxTree"));
    resize(327, 267);
    setAttribute(Qt::WA_TranslucentBackground, false);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("wgtDepTree"));
    outer->addWidget(frame);
    auto* inner = new QVBoxLayout(frame);
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    inner->setSpacing(0);
    inner->setContentsMargins(1, 1, 1, 1);
    m_tree = new DepTreeWidget(frame);
    m_tree->setObjectName(QStringLiteral("deptreeDepartment"));
    m_tree->setProperty("lineWidth", 0);
    inner->addWidget(m_tree);
    // The rules carry no selector, so they cascade to the tree inside the frame as well.
    frame->setStyleSheet(UICommonMdl::Skin::IsLight()
                             ? QStringLiteral("border:1px solid #cccccc;background:#f6f6f6;")
                             : QStringLiteral("border: 1px solid rgb(128,128,128);background:rgb(42, 46, 51);"));
}

DeptComboBox::DeptComboBox(QWidget* parent)
    : QWidget(parent)
    , m_field(nullptr)
    , m_popup(new DepTreeDlg(this))
{
    m_popup->hide();
    m_field = new UICommonMdl::ZelComboBox(this);
    m_field->setEditable(true);
    m_field->lineEdit()->setPlaceholderText(tr("Pull down selection"));
    m_field->setGeometry(0, 0, width(), height());
    connect(m_field, &UICommonMdl::ZelComboBox::SignalMousePress, this, &DeptComboBox::OnClickDepartCombox);
    connect(m_popup->GetDepTreeCtrl(), &DepTreeWidget::sgnClickDepItem, this, &DeptComboBox::OnClickDepartTreeItem);
    DepTreeWidget* tree = m_popup->GetDepTreeCtrl();
    tree->SetSearchBar(false);
    tree->EnableCheckBox(false);
    tree->EnablePerson(false);
}

DeptComboBox::~DeptComboBox()
{
    // Cutting the connections first keeps signals sent during teardown from reaching a
    // half-destroyed picker. Deleting the pop-up also takes it off the child list, so QWidget does
    // not delete it again; the field is left to that list.
    disconnect(m_field, nullptr, this, nullptr);
    disconnect(m_popup->GetDepTreeCtrl(), nullptr, this, nullptr);
    delete m_popup;
}

void DeptComboBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the field, so it has to follow the widget's size by hand.
    m_field->setGeometry(0, 0, width(), height());
}

DepTreeWidget* DeptComboBox::GetDepTreeCtrl() const
{
    return m_popup->GetDepTreeCtrl();
}

void DeptComboBox::RefreshDep(ULVOModel::ACSUserDataManager* manager, bool showSearchBar)
{
    m_field->setEditText(QString());
    m_field->setGeometry(0, 0, width(), height());
    DepTreeWidget* tree = GetDepTreeCtrl();
    // Must precede InitDepTreeDlg, since the flag only counts at the next rebuild.
    tree->SetSearchBar(showSearchBar);
    tree->InitDepTreeDlg(manager, DepTreeWidget::DepTreeDlg_Select);
    tree->SetSelDefaultDep();
    m_popup->hide();
}

// Forgets the choice without emitting SignalDepartChange; the tree's current row stays as it was.
void DeptComboBox::ResetValue()
{
    m_field->setEditText(QString());
    m_popup->hide();
    m_text.clear();
    m_id = 0;
}

void DeptComboBox::ShowPopup()
{
    // The pop-up is a window of its own, so it needs screen coordinates, taken afresh at each
    // opening because the picker may have moved. With the field's bottom row at y = 129, the
    // pop-up starts at 134.
    const QPoint corner = m_field->mapToGlobal(m_field->rect().bottomLeft());
    m_popup->setGeometry(corner.x(), corner.y() + kPopupGap, width(), kPopupHeight);
    m_popup->show();
}

void DeptComboBox::SetTreeVisble(bool visible)
{
    if (visible)
        ShowPopup();
    else
        m_popup->hide();
}

void DeptComboBox::OnClickDepartCombox()
{
    if (!isEnabled())
        return;
    if (m_popup->isVisible())
        m_popup->hide();
    else
        ShowPopup();
}

void DeptComboBox::Choose(unsigned long id, const QString& text)
{
    m_field->setEditText(text);
    m_popup->hide();
    // Stored before the signals, so that a slot asking for the current department gets the new
    // one.
    m_text = text;
    m_id = id;
    emit SignalDepartChange(text);
    emit SignalDepartChange(id);
}

void DeptComboBox::OnClickDepartTreeItem(unsigned long id)
{
    if (m_checkBoxMode)
        return;
    const int x = mapFromGlobal(QCursor::pos()).x();
    // Both bounds count as arrow area: x = 30 is ignored, x = 31 chooses.
    if (x >= kArrowFrom && x <= kArrowTo)
        return;
    Choose(id, GetDepTreeCtrl()->GetCurSelDepartment());
}

void DeptComboBox::SetCurDepID(unsigned long id, bool apply)
{
    // Without `apply`, or in check-box mode, just the id changes: the text stays and nothing is
    // signalled.
    m_id = id;
    if (!apply || m_checkBoxMode)
        return;
    // The text is that of the department asked for, whatever row the tree has current, and wherever the pointer is.
    DepTreeWidget* tree = GetDepTreeCtrl();
    tree->SelectDepartment(id);
    Choose(id, tree->GetDepartmentText(id));
}

void DeptComboBox::EnableCheckBox(bool enable)
{
    GetDepTreeCtrl()->EnableCheckBox(enable);
    // Switching the boxes directly on the tree would leave this flag behind, and clicks would be
    // handled for the wrong mode.
    m_checkBoxMode = enable;
}

void DeptComboBox::EnablePerson(bool show)
{
    GetDepTreeCtrl()->EnablePerson(show);
}

CustomComboBox::CustomComboBox(QWidget* parent)
    : VeskCustomComboBox(parent)
{}

} // namespace Ambrel
