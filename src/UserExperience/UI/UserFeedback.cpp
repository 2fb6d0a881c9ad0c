#include "UserExperience/UI/UserFeedback.h"

#include "Common/Paths.h"
#include "System/qsystem.h"
#include "UserExperience/DataManager/ExperienceReport.h"
#include "UserExperience/DataManager/UserExperienceDBParser.h"
#include "UserExperience/UI/private/DialogSupport.h"
#include "UserExperience/UI/private/FeedbackForm.h"
#include "UserMgrCtrl/UserRoleCommon.h"
#include "VeskGUI/VeskMessageBox.h"
#include "VeskGUI/VeskMessageNotify.h"
#include "VeskGUI/VeskWidgets.h"
#include "kalp/Log.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QRegExpValidator>
#include <QTextEdit>
#include <QThread>

#include <cstdio>

namespace {

constexpr QSize kDialogSize(600, 400);
constexpr int kMostCharacters = 200;
constexpr int kMostContactCharacters = 40;
constexpr int kEmailContact = 3;
constexpr int kUseSuggestion = 1001;
constexpr int kOtherProblem = 1002;
constexpr int kJoined = 1;
constexpr int kKilobyte = 1024;
constexpr int kIconSize = 32;
constexpr int kSuffixLength = 4;
constexpr int kInformationButton = 0x4000;
constexpr char kFileTimeFormat[] = "yyyy-MM-dd hh_mm_ss_zzz";
constexpr char kEmailRule[] = "^[0-9a-zA-Z\\-\\_\\@\\.]*$";

enum AffixType
{
    JpegPicture = 0,
    PngPicture = 1,
    ZipFile = 2
};

VeskGUI::VeskMessageNotify* Notices()
{
    return VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance();
}

void Prompt(const char* text)
{
    VeskGUI::VeskMessageBox::ShowInformation(nullptr, QObject::tr("Prompt"), QObject::tr(text),
                                             VeskGUI::VeskMessageBox::StandardButtons(kInformationButton));
}

/// From the last "." on, at most four characters.
QString SuffixOf(const QString& path)
{
    const int dot = path.lastIndexOf('.');
    return dot < 0 ? QString() : path.mid(dot, kSuffixLength);
}

bool RemoveCopy(const QString& path)
{
    return std::remove(QFile::encodeName(path).constData()) == 0;
}

} // namespace

/// The two attachments differ only in these facts.
struct UserFeedback::Attachment
{
    bool picture;
    const char* startFolder;
    const char* filter;
    int limitKb;
    const char* sizeNotice;
    int noticeLimit;
    const char* prefix;
    const char* failure;
    const char* addText;
    const char* deleteText;
};

UserFeedback::UserFeedback(QWidget* parent)
    : VeskDialog(parent, Qt::Window)
    , ui(std::make_unique<Ui_UserFeedback>())
{
    ui->setupUi(GetCentralWidget());
    SetTitle(tr("Feedback"));
    SetTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFixedSize(kDialogSize);
    m_strFeedbackDir = QGetUserDataDirPath() + "Feedback/";
    if (!QDir(m_strFeedbackDir).exists())
        QDir().mkdir(m_strFeedbackDir);
    setObjectName("UserFeedback");
    ExperienceDialogs::LoadStyleSheet(this);
    // Every way out deletes the copies, or they would stay behind.
    ExperienceDialogs::RouteClosingThroughSlot(this);
}

UserFeedback::~UserFeedback() = default;

void UserFeedback::InitFeedback(QMap<int, QString> solutions, UserExperienceDBParser* pDBParser,
                                ExperienceReport* pReport)
{
    m_pDBParser = pDBParser;
    m_pReport = pReport;
    connect(ui->btnSubmit, &QPushButton::clicked, this, &UserFeedback::OnSubmitClicked);
    connect(ui->btnAddPic, &QPushButton::clicked, this, &UserFeedback::OnAddPictureClicked);
    connect(ui->btnAddAffix, &QPushButton::clicked, this, &UserFeedback::OnAddAffixClicked);
    connect(ui->cbSolutionType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &UserFeedback::OnCurrentSolutionTypeSelected);
    connect(ui->cbContactType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &UserFeedback::OnCurrentContractTypeSelected);
    connect(ui->userFeedbackInfo, &QTextEdit::textChanged, this, &UserFeedback::OnTextEditChanged);

    ui->cbSolutionType->clear();
    SetTitle(tr("Feedback"));
    for (auto solution = solutions.cbegin(); solution != solutions.cend(); ++solution)
        ui->cbSolutionType->addItem(solution.value(), solution.key());
    ui->cbSolutionType->addItem(tr("Use suggest"), kUseSuggestion);
    ui->cbSolutionType->addItem(tr("Other problem"), kOtherProblem);

    ui->cbContactType->clear();
    ui->cbContactType->addItem(tr("Email"), kEmailContact);
    ui->contactInfo->setValidator(new QRegExpValidator(QRegExp(kEmailRule), this));
    ui->contactInfo->setMaxLength(kMostContactCharacters);

    const bool joined = QSystem::GetInstance()->m_stProductSettings.m_iPlanState == kJoined;
    ui->chbDeviceInfo->setChecked(joined);
    ui->chbResourceWarn->setChecked(joined);
    ui->userFeedbackInfo->setPlaceholderText(tr("You can enter up to %1 characters").arg(kMostCharacters));
}

void UserFeedback::OnCurrentSolutionTypeSelected(int)
{
    m_feedbackInfo.nSolutionType = ui->cbSolutionType->currentData().toInt();
}

void UserFeedback::OnCurrentContractTypeSelected(int)
{
    const int type = ui->cbContactType->currentData().toInt();
    if (type == m_feedbackInfo.nContactType)
        return;
    ui->contactInfo->clear();
    ui->contactInfo->setValidator(new QRegExpValidator(QRegExp(kEmailRule), this));
    m_feedbackInfo.nContactType = type;
}

void UserFeedback::OnTextEditChanged()
{
    auto* box = qobject_cast<QTextEdit*>(sender());
    if (box != ui->userFeedbackInfo)
        return;
    const QString text = box->toPlainText().trimmed();
    QString& remembered = m_feedbackInfo.szMsg;
    if (text.isEmpty() || text == remembered)
        return;
    if (text.size() <= kMostCharacters) {
        m_feedbackCursor = box->textCursor();
        if (m_feedbackCursor.position() == 0) {
            m_feedbackCursor.setPosition(remembered.size(), QTextCursor::MoveAnchor);
            if (remembered.size() > 0)
                box->setTextCursor(m_feedbackCursor);
        }
        remembered = text;
        return;
    }
    if (remembered.size() < kMostCharacters) {
        remembered = text.left(kMostCharacters).trimmed();
        box->setText(text.left(kMostCharacters));
    } else {
        box->setText(remembered);
    }
    m_feedbackCursor = box->textCursor();
    m_feedbackCursor.setPosition(qMin(remembered.size(), box->toPlainText().size()));
    box->setTextCursor(m_feedbackCursor);
}

void UserFeedback::Toggle(const Attachment& kind)
{
    QString& copy = kind.picture ? m_strPicturePath : m_strAffixPath;
    QPushButton* button = kind.picture ? ui->btnAddPic : ui->btnAddAffix;
    QLabel* preview = kind.picture ? ui->labPicture : ui->labAffix;
    if (!copy.isEmpty()) {
        if (!RemoveCopy(copy))
            KALP_LOG(Error, "remove file failed!");
        copy.clear();
        button->setText(tr(kind.addText));
        preview->setPixmap(QPixmap());
        return;
    }

    const QString chosen = QFileDialog::getOpenFileName(this, tr("Select File"), tr(kind.startFolder), tr(kind.filter));
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).size() / kKilobyte > kind.limitKb) {
        Notices()->AddTextNotification(tr(kind.sizeNotice).arg(kind.noticeLimit));
        return;
    }
    const QString target =
        m_strFeedbackDir + kind.prefix + QDateTime::currentDateTime().toString(kFileTimeFormat) + SuffixOf(chosen);
    if (!CopyFileToPath(chosen, target)) {
        Notices()->AddTextNotification(tr(kind.failure));
        return;
    }
    copy = target;
    button->setText(tr(kind.deleteText));
    preview->setAlignment(Qt::AlignCenter);
    if (kind.picture) {
        const QImage image(chosen);
        if (!image.isNull())
            preview->setPixmap(QPixmap::fromImage(
                image.scaled(preview->width(), preview->height(), Qt::KeepAspectRatio, Qt::FastTransformation)));
    } else {
        preview->setPixmap(QFileIconProvider().icon(QFileInfo(chosen)).pixmap(kIconSize, kIconSize));
    }
}

void UserFeedback::OnAddPictureClicked()
{
    static const Attachment picture{true,
                                    QT_TR_NOOP("Picture"),
                                    QT_TR_NOOP("Picture files (*.jpg *.png)"),
                                    kKilobyte,
                                    QT_TR_NOOP("Picture file size: 0~%1(kb)"),
                                    kKilobyte,
                                    "FeedbackPicture",
                                    QT_TR_NOOP("Add Picture failed"),
                                    QT_TR_NOOP("Add Picture"),
                                    QT_TR_NOOP("Delete Picture")};
    Toggle(picture);
}

void UserFeedback::OnAddAffixClicked()
{
    constexpr int kZipLimitMb = 5;
    static const Attachment affix{false,
                                  QT_TR_NOOP("Affix"),
                                  QT_TR_NOOP("zip files (*.zip)"),
                                  kZipLimitMb * kKilobyte,
                                  QT_TR_NOOP("Affix file size: 0~%1(MB)"),
                                  kZipLimitMb,
                                  "FeedbackAffix",
                                  QT_TR_NOOP("Add Affix file failed"),
                                  QT_TR_NOOP("Add Affix"),
                                  QT_TR_NOOP("Delete Affix")};
    Toggle(affix);
}

bool UserFeedback::CopyFileToPath(QString strSrc, QString strDst)
{
    strDst.replace('\\', '/');
    if (strSrc == strDst)
        return true;
    if (!QFile::exists(strSrc))
        return false;
    if (QFile::exists(strDst))
        return true;
    return QFile::copy(strSrc, strDst);
}

QString UserFeedback::FileToBase64(QString strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll().toBase64());
}

bool UserFeedback::CollectAffixes()
{
    m_feedbackInfo.affixes.clear();
    const auto add = [this](const QString& path, int type) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        m_feedbackInfo.affixes.append({type, path, QString::fromLatin1(file.readAll().toBase64())});
        return file.error() == QFileDevice::NoError;
    };
    if (!m_strPicturePath.isEmpty()) {
        const QString suffix = SuffixOf(m_strPicturePath).toLower();
        const int type = suffix == ".png" ? PngPicture : JpegPicture;
        if (!add(m_strPicturePath, type))
            return false;
    }
    return m_strAffixPath.isEmpty() || add(m_strAffixPath, ZipFile);
}

void UserFeedback::OnSubmitClicked()
{
    m_feedbackInfo.szUserName = UserRoleCommon::LogInUserName();
    m_feedbackInfo.szOperateTime = QDateTime::currentDateTime().toString(kExperienceTimeFormat);
    m_feedbackInfo.szContact = ui->contactInfo->text();
    m_feedbackInfo.nContactType = ui->cbContactType->currentData().toInt();
    m_feedbackInfo.nSolutionType = ui->cbSolutionType->currentData().toInt();
    m_feedbackInfo.szMsg = ui->userFeedbackInfo->toPlainText().trimmed();
    // An attachment that cannot be read must not go out empty as if it had been sent.
    const bool attached = CollectAffixes();

    if (m_feedbackInfo.szMsg.isEmpty()) {
        ui->userFeedbackInfo->setFocus();
        Prompt(QT_TR_NOOP("Please enter a suggestion or problem description"));
        return;
    }

    bool reported = false;
    if (attached && m_pReport) {
        Notices()->ShowModalProgressBar(true);
        ui->btnSubmit->setEnabled(false);
        // The posts run beside the GUI thread, which keeps painting under the busy bar.
        UserFeedbackInfo record = m_feedbackInfo;
        const bool sendDevice = ui->chbDeviceInfo->isChecked();
        const bool sendWarnings = ui->chbResourceWarn->isChecked();
        QEventLoop waiting;
        std::unique_ptr<QThread> poster(
            QThread::create([&] { reported = m_pReport->ReportFeedbackData(record, sendDevice, sendWarnings); }));
        connect(poster.get(), &QThread::finished, &waiting, &QEventLoop::quit);
        poster->start();
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
        poster->wait();
        ui->btnSubmit->setEnabled(true);
        Notices()->ShowModalProgressBar(false);
    }

    if (!reported) {
        Prompt(QT_TR_NOOP("submit failed, please try again"));
        return;
    }
    if (m_pDBParser) {
        QVector<UserFeedbackInfo> stored{m_feedbackInfo};
        m_pDBParser->InsertUserFeedbacks(stored);
    }
    Notices()->AddTextNotification(tr("submit success!"));
    accept();
}

void UserFeedback::OnCloseBtmClicked()
{
    for (QString* copy : {&m_strPicturePath, &m_strAffixPath}) {
        if (!copy->isEmpty() && !RemoveCopy(*copy))
            KALP_LOG(Error, "remove file failed!");
        copy->clear();
    }
    reject();
}
