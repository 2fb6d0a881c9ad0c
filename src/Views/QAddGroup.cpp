#include "Views/QAddGroup.h"

#include "Common/qcommon.h"
#include "UICommonMdl/Widgets.h"
#include "VeskGUI/VeskMessageBox.h"
#include "Views/QViewCtrlManager.h"
#include "Views/QViewListCtrl.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolTip>

namespace {

constexpr int kFieldHeight = 24;

} // namespace

QAddGroup::QAddGroup(QWidget* parent)
    : VeskCustomDialog(Ok | Cancel | Other, parent)
{
    SetTitle(tr("New Group"));
    SetButtonText(Ok, tr("Save"));
    SetButtonText(Cancel, tr("Cancel"));
    SetButtonText(Other, tr("Save and Continue"));

    auto* form = new QWidget(GetCentralWidget());
    form->setObjectName("QAddGroup");
    form->resize(403, 104);
    form->setWindowTitle("Form");
    auto* verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(36);
    verticalLayout->setContentsMargins(18, 18, 18, 18);
    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(10);
    auto* label = new QLabel(tr("Name:"), form);
    label->setObjectName("label");
    label->setMinimumSize(0, kFieldHeight);
    label->setMaximumSize(QWIDGETSIZE_MAX, kFieldHeight);
    m_pEdtName = new UICommonMdl::VeskLineEditEx(form);
    m_pEdtName->setObjectName("edtName");
    m_pEdtName->setMinimumSize(0, kFieldHeight);
    m_pEdtName->setMaximumSize(QWIDGETSIZE_MAX, kFieldHeight);
    m_pEdtName->setValidator(MakeViewNameValidator(m_pEdtName));
    m_pEdtName->setMaxLength(kMaxNameLength);
    horizontalLayout->addWidget(label);
    horizontalLayout->addWidget(m_pEdtName);
    verticalLayout->addLayout(horizontalLayout);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    AddCentralWidget(form);

    connect(this, &VeskCustomDialog::SignalOkButtonClicked, this, &QAddGroup::OnbtnSave);
    connect(this, &VeskCustomDialog::SignalOtherButtonClicked, this, &QAddGroup::OnbtnSaveAndNew);
    connect(this, &VeskCustomDialog::SignalCancelButtonClicked, this, &QAddGroup::OnClose);
    connect(m_pEdtName, &QLineEdit::textChanged, this, &QAddGroup::OnLineEditTextChanged);
    resize(400, 130);
}

QAddGroup::~QAddGroup() = default;

std::optional<QString> QAddGroup::AcceptedName()
{
    const QString text = m_pEdtName->text();
    if (QCommon::IsQStrEmpty(text)) {
        QToolTip::showText(m_pEdtName->mapToGlobal(QPoint()), tr("please input the group name !"), m_pEdtName);
        return std::nullopt;
    }
    if (!m_pManager)
        return std::nullopt;
    if (m_pManager->CheckGroupName(text, -1) != 0) {
        VeskGUI::VeskMessageBox::ShowInformation(this, tr("Prompt"), tr("Group name is already exit!"), Yes);
        return std::nullopt;
    }
    return text;
}

void QAddGroup::OnbtnSave()
{
    if (const auto name = AcceptedName()) {
        emit NewGroup(*name);
        close();
    }
}

void QAddGroup::OnbtnSaveAndNew()
{
    if (const auto name = AcceptedName()) {
        emit NewGroup(*name);
        m_pEdtName->clear();
    }
}

void QAddGroup::OnClose()
{
    close();
}

void QAddGroup::OnLineEditTextChanged(const QString& text)
{
    // Names are capped in UTF-8 bytes, as the tree's editor caps renames.
    const QString fitted = QCommon::GetValidByteLenString(text, kMaxNameLength);
    if (fitted == text)
        return;
    const int cursor = m_pEdtName->cursorPosition();
    const QSignalBlocker quiet(m_pEdtName);
    m_pEdtName->setText(fitted);
    m_pEdtName->setCursorPosition(std::min(cursor, fitted.size()));
}
