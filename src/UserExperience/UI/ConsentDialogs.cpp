#include "UserExperience/UI/OpensourceStatement.h"
#include "UserExperience/UI/UserExperience.h"
#include "UserExperience/UI/UserPrivacy.h"

#include "System/qsystem.h"
#include "UserExperience/UI/private/ConsentForms.h"
#include "UserExperience/UI/private/DialogSupport.h"
#include "VeskGUI/VeskWidgets.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using ExperienceDialogs::LoadDocument;

namespace {

constexpr Qt::WindowFlags kDialogFlags = Qt::Window;
constexpr Qt::Alignment kTitleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
constexpr QSize kDocumentSize(560, 390);
constexpr QSize kInvitationSize(400, 260);
constexpr int kInvitationHeight = 170;
constexpr int kElidedWidth = 300;

enum PlanState
{
    Undecided = -1,
    Declined = 0,
    Joined = 1
};

enum Consent
{
    NothingAccepted = 0,
    LicenceAccepted = 1,
    PrivacyAccepted = 2
};

enum Document
{
    LicenceAgreement = 0,
    ReleaseNote = 1,
    PrivacyPolicy = 3
};

tagProductSettings& Product()
{
    return QSystem::GetInstance()->m_stProductSettings;
}

void Save()
{
    QSystem::GetInstance()->WriteKivConfig();
}

void EnableByCheck(QPushButton* button, int checkState)
{
    if (checkState == Qt::Unchecked)
        button->setEnabled(false);
    else if (checkState == Qt::Checked)
        button->setEnabled(true);
}

/// What every dialog of the programme does once its form stands.
void Finish(VeskGUI::VeskDialog* dialog, const char* name)
{
    dialog->setObjectName(name);
    ExperienceDialogs::LoadStyleSheet(dialog);
    ExperienceDialogs::RouteClosingThroughSlot(dialog);
}

} // namespace

// UserExperience

UserExperience::UserExperience(QWidget* parent)
    : VeskDialog(parent, kDialogFlags)
    , ui(std::make_unique<Ui_UserExperience>())
{
    ui->setupUi(GetCentralWidget());
    Finish(this, "UserExperience");
}

UserExperience::~UserExperience() = default;

void UserExperience::InitUI(bool bPrivacy)
{
    ui->btnPrivacy->setVisible(!bPrivacy);
    ui->chbHasRead->setVisible(bPrivacy);
    if (bPrivacy) {
        ui->btnAgree->setText(tr("Agree"));
        ui->btnAgree->setEnabled(false);
        ui->btnDisagree->setText(tr("Disagree"));
        SetTitle(tr("Privacy Policy"));
        SetTitleAlignment(kTitleAlignment);
        setFixedSize(kDocumentSize);
        LoadDocument(ui->labPlanDescr, Product().m_strUserPrivacyFile, true);
        connect(ui->chbHasRead, &QCheckBox::stateChanged, this, &UserExperience::OnIsPrivayAgreeClicked);
        connect(ui->btnAgree, &QPushButton::clicked, this, &UserExperience::OnJoinPlanChecked);
        connect(ui->btnDisagree, &QPushButton::clicked, this, &UserExperience::OnCloseBtmClicked);
    } else {
        ui->btnAgree->setText(tr("Join"));
        ui->btnDisagree->setText(tr("Not Join"));
        SetTitle(tr("Join the user experience plan"));
        SetTitleAlignment(kTitleAlignment);
        setFixedSize(kInvitationSize);
        ui->scrollArea->setFixedHeight(kInvitationHeight);
        ui->labPlanDescr->setFixedHeight(kInvitationHeight);
        ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ui->labPlanDescr->setText(
            "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:4px; margin-right:0px; text-indent:30px;\">" +
            tr("We sincerely invite you to join our user experience improvement plan. It helps us improve the "
               "software's functions and the way you work with it. Only records of how the functions are used are "
               "collected, without anything that identifies you.") +
            "</p>");
        ui->labPlanDescr->setStyleSheet("font:12pt;");
        connect(ui->btnAgree, &QPushButton::clicked, this, &UserExperience::OnJoinPlanChecked);
        connect(ui->btnDisagree, &QPushButton::clicked, this, &UserExperience::OnCloseBtmClicked);
        connect(ui->btnPrivacy, &QPushButton::clicked, this, &UserExperience::OnPrivacyClicked);
    }
    ui->labPlanDescr->setToolTip(QString());
}

void UserExperience::ShowPrivacyOnly()
{
    ui->operateWgt->hide();
    SetTitle(tr("Privacy Policy"));
    SetTitleAlignment(kTitleAlignment);
    setFixedSize(kDocumentSize);
    LoadDocument(ui->labPlanDescr, Product().m_strUserPrivacyFile, true);
}

void UserExperience::OnIsPrivayAgreeClicked(int checkState)
{
    EnableByCheck(ui->btnAgree, checkState);
}

void UserExperience::OnJoinPlanChecked()
{
    if (ui->chbHasRead->isHidden()) {
        Product().m_iPlanState = Joined;
        Save();
    } else if (ui->chbHasRead->isChecked()) {
        Product().m_iLicenseAgreement = PrivacyAccepted;
        Save();
    }
    accept();
}

void UserExperience::OnCloseBtmClicked()
{
    if (Product().m_iPlanState == Undecided && ui->chbHasRead->isHidden()) {
        Product().m_iPlanState = Declined;
        Save();
    }
    reject();
}

void UserExperience::OnPrivacyClicked()
{
    UserExperience privacy(nullptr);
    privacy.ShowPrivacyOnly();
    privacy.exec();
}

// UserPrivacy

UserPrivacy::UserPrivacy(QWidget* parent)
    : VeskDialog(parent, kDialogFlags)
    , ui(std::make_unique<Ui_UserPrivacy>())
{
    ui->setupUi(GetCentralWidget());
    SetTitleAlignment(kTitleAlignment);
    setFixedSize(kDocumentSize);
    ui->btnAgree->setText(tr("Agree"));
    ui->btnDisagree->setText(tr("Disagree"));
    Finish(this, "UserPrivacy");
    ui->labPlanDescr->setToolTip(QString());
    ui->btnAgree->setEnabled(false);
    connect(ui->btnAgree, &QPushButton::clicked, this, &UserPrivacy::OnAgreeLicenseChecked);
    connect(ui->btnDisagree, &QPushButton::clicked, this, &UserPrivacy::OnCloseBtmClicked);
    connect(ui->chbHasRead, &QCheckBox::stateChanged, this, &UserPrivacy::OnIsReadAgreeClicked);
    const QString text = ui->chbHasRead->text();
    ui->chbHasRead->setText(ui->chbHasRead->fontMetrics().elidedText(text, Qt::ElideRight, kElidedWidth));
    ui->chbHasRead->setToolTip(text);
}

UserPrivacy::~UserPrivacy() = default;

void UserPrivacy::HideOperateWidget(bool bHide)
{
    ui->operateWgt->setHidden(bHide);
}

void UserPrivacy::ShowDocument(int iType)
{
    const struct
    {
        int type;
        const char* title;
        QString path;
    } documents[] = {
        {LicenceAgreement, QT_TR_NOOP("Software license agreement"), Product().m_strLicenseAgreementFile},
        {ReleaseNote, QT_TR_NOOP("Release Note"), Product().m_strReleaseNote},
        {PrivacyPolicy, QT_TR_NOOP("Privacy Policy"), Product().m_strUserPrivacyFile},
    };
    for (const auto& document : documents) {
        if (document.type != iType)
            continue;
        SetTitle(tr(document.title));
        LoadDocument(ui->labPlanDescr, document.path, true);
    }
}

void UserPrivacy::OnIsReadAgreeClicked(int checkState)
{
    EnableByCheck(ui->btnAgree, checkState);
}

void UserPrivacy::OnAgreeLicenseChecked()
{
    if (ui->chbHasRead->isChecked()) {
        Product().m_iLicenseAgreement = LicenceAccepted;
        Save();
    }
    accept();
}

void UserPrivacy::OnCloseBtmClicked()
{
    if (Product().m_iLicenseAgreement == NothingAccepted) {
        Product().m_iLicenseAgreement = NothingAccepted;
        Save();
    }
    reject();
}

// OpensourceStatement

OpensourceStatement::OpensourceStatement(QWidget* parent)
    : VeskDialog(parent, kDialogFlags)
    , ui(std::make_unique<Ui_OpensourceStatement>())
{
    ui->setupUi(GetCentralWidget());
    SetTitle(tr("Opensource Statement"));
    SetTitleAlignment(kTitleAlignment);
    setFixedSize(kDocumentSize);
    Finish(this, "OpensourceStatement");
    LoadDocument(ui->labPlanDescr, Product().m_strOpenSourceStatementFile, false);
}

OpensourceStatement::~OpensourceStatement() = default;

void OpensourceStatement::OnCloseBtmClicked()
{
    reject();
}
