/*
 * Swaps the content of a combo box between one summary item and a list of check box rows. Both
 * live in the model of m_list, so the rows are thrown away and rebuilt, while m_names, m_order and
 * m_selected outlast them. Opening calls OnBeginOper to build the rows from these; a click goes
 * through OnChecked to Tick, which changes m_selected; closing calls OnFinishOper to replace the
 * rows with the summary.
 */
#include "Widgets/QCheckableComboBox.h"

#include "Common/TextFixProperty.h"
#include "Widgets/QNoFocusItemDelegate.h"

#include <QListWidget>

#include <algorithm>

namespace {

constexpr int kFewestRoles = 2;
constexpr int kRowHeight = 20;
constexpr int kIndicatorRoom = 40;
constexpr int kPaddingBlanks = 100; // makes the whole row clickable

} // namespace

QCheckableComboBox::QCheckableComboBox(QWidget* parent)
    : QSkinCombox(parent)
    , m_list(new QListWidget(this))
{
    m_list->setItemDelegate(new QNoFocusItemDelegateEx(this));
    // The model goes in before the view: setView would otherwise give the list widget a foreign
    // model, which QListWidget does not allow.
    setModel(m_list->model());
    setView(m_list);
    addItem(tr("None"));
}

void QCheckableComboBox::AddRole(int role, const QString& name)
{
    if (!m_names.contains(role))
        m_order.append(role);
    m_names.insert(role, name);
    ShowText(m_names.value(m_noneRole, tr("None")));
}

void QCheckableComboBox::SetNoneRole(int role)
{
    m_noneRole = role;
}

void QCheckableComboBox::SetSelectAllRole(int role)
{
    m_selectAllRole = role;
}

void QCheckableComboBox::ClearAllRole()
{
    m_names.clear();
    m_order.clear();
    m_selected.clear();
    clear();
}

void QCheckableComboBox::SetCurrentRole(int role)
{
    ShowText(m_names.value(role));
}

void QCheckableComboBox::SetSelectedRoles(const QList<int>& roles)
{
    m_selected = roles;
}

void QCheckableComboBox::GetSelectedCheckBox(QList<int>& out) const
{
    out = m_selected;
}

void QCheckableComboBox::showPopup()
{
    if (m_names.size() < kFewestRoles)
        return;
    OnBeginOper();
    QSkinCombox::showPopup();
}

void QCheckableComboBox::hidePopup()
{
    if (m_names.size() >= kFewestRoles)
        OnFinishOper();
    // Even with too few roles: they may have been cleared while the list was open.
    QSkinCombox::hidePopup();
}

void QCheckableComboBox::OnChecked(bool checked)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (BoxAt(row) == sender())
            Tick(RoleAt(row), checked);
    }
    // The other boxes follow m_selected, since one click on the select-all role can change many.
    // setChecked emits toggled but not clicked, so this does not re-enter the slot.
    for (int row = 0; row < m_list->count(); ++row) {
        if (QCheckBox* box = BoxAt(row))
            box->setChecked(m_selected.contains(RoleAt(row)));
    }
}

void QCheckableComboBox::OnBeginOper()
{
    // Removes the summary item, which would otherwise stand as a row without a check box.
    clear();
    int listWidth = width();
    for (int role : qAsConst(m_order)) {
        if (role == m_noneRole)
            continue;
        listWidth = qMax(listWidth, fontMetrics().boundingRect(m_names.value(role)).width() + kIndicatorRoom);
        AddRow(role);
    }
    m_list->setFixedWidth(listWidth);
    // A combo box makes the first row added to an empty model current; this undoes it.
    setCurrentIndex(-1);
}

void QCheckableComboBox::OnFinishOper()
{
    ShowText(Summary());
}

void QCheckableComboBox::AddRow(int role)
{
    auto* box = new VeskGUI::VeskCheckBox(m_names.value(role) + QString(kPaddingBlanks, ' '), this);
    box->setProperty(Ambrel::kSkipTextFixProperty, true);
    box->setChecked(m_selected.contains(role));
    connect(box, &QCheckBox::clicked, this, &QCheckableComboBox::OnChecked);

    auto* row = new QListWidgetItem(m_list);
    row->setFlags(Qt::ItemIsEnabled);
    row->setData(Qt::UserRole, role);
    row->setSizeHint({width(), kRowHeight});
    // The list takes over the box and deletes it with its row, so clear() frees both.
    m_list->setItemWidget(row, box);
}

int QCheckableComboBox::RoleAt(int row) const
{
    return m_list->item(row)->data(Qt::UserRole).toInt();
}

QCheckBox* QCheckableComboBox::BoxAt(int row) const
{
    return qobject_cast<QCheckBox*>(m_list->itemWidget(m_list->item(row)));
}

void QCheckableComboBox::Tick(int role, bool checked)
{
    if (role == m_selectAllRole) {
        m_selected = checked ? m_names.keys() : QList<int>();
        m_selected.removeAll(m_noneRole);
        return;
    }
    m_selected.removeAll(role);
    // The select-all role comes off first and returns below if the selection is complete. With
    // ordinary roles 1, 2, 3 and select-all 0, ticking 3 after 1 and 2 gives 1, 2, 3, 0; unticking
    // 2 then gives 1, 3.
    m_selected.removeAll(m_selectAllRole);
    if (checked)
        m_selected.append(role);
    if (m_names.contains(m_selectAllRole) && m_selectAllRole != m_noneRole && AreAllSelected())
        m_selected.append(m_selectAllRole);
}

bool QCheckableComboBox::IsOrdinary(int role) const
{
    return role != m_noneRole && role != m_selectAllRole;
}

bool QCheckableComboBox::AreAllSelected() const
{
    return std::all_of(m_order.begin(), m_order.end(),
                       [this](int role) { return !IsOrdinary(role) || m_selected.contains(role); });
}

QString QCheckableComboBox::Summary() const
{
    QList<int> ordinary;
    std::copy_if(m_selected.begin(), m_selected.end(), std::back_inserter(ordinary),
                 [this](int role) { return IsOrdinary(role); });
    // Must precede the next test, which also holds when there are no ordinary roles at all.
    if (ordinary.isEmpty())
        return m_names.value(m_noneRole);
    if (AreAllSelected())
        return m_names.value(m_selectAllRole, tr("All"));
    // Names the role ticked first: Beta ticked before Alpha reads "Beta ...".
    return m_names.value(ordinary.first()) + (ordinary.size() > 1 ? " ..." : "");
}

void QCheckableComboBox::ShowText(const QString& text)
{
    clear();
    addItem(text);
}
