/*
 * Lets the user choose the download folder and keeps the confirmed settings. The folder lives in
 * one process-wide string; the format code and the player option belong to each dialog. Browsing
 * changes just the path field and the free space, OK copies the controls into the stored values,
 * and closing or cancelling writes stored values back into the controls. The mode setters lock or
 * free the format box; since a change of its index runs OnComboxChanged, which can enable controls
 * again, locking has to come after selecting.
 */
#include "Playback/QDownloadSetting.h"

#include "Common/FileUtil.h"
#include "Playback/private/Ui_QDownloadSetting.h"
#include "System/qsystem.h"
#include "UICommonMdl/Skin.h"
#include "UICommonMdl/Widgets.h"
#include "VeskGUI/VeskWidgets.h"
#include "Widgets/PixmapButtonEx.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QResizeEvent>

namespace Ambrel {

namespace {

// Place of the raw entry in the box, not its code: the constructor adds ASF, AVI, MP4 and then
// raw, and this has to follow when an entry is added before it.
constexpr int kRawIndex = 3;
constexpr int kRecordModeRawOnly = 1;
constexpr qint64 kBytesPerMB = 1024 * 1024;

// Empty until the first constructor sets it. After that OnBtnOKClicked is the only place that
// changes it, and the value ends in a slash.
QString g_downloadFolder;

/// The folder with "/" separators and one at its end.
QString AsFolder(QString path)
{
    path.replace('\\', '/');
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

} // namespace

QDownloadSetting::QDownloadSetting(QWidget* parent)
    : QDlgSkin(parent)
    , m_ui(std::make_unique<Ui_QDownloadSetting>())
{
    m_ui->setupUi(this);
    SetWinTitle(tr("Download Setting"));
    InitSkinSetting("png", UICommonMdl::Skin::ResourcePath("background.png"), QStringLiteral("375,185"), QString());

    m_close = std::make_unique<PixmapButtonEx>(UICommonMdl::Skin::ResourcePath("close.png", "Ambrel", "White"),
                                               QString(), this);
    m_close->setGeometry(width() - 25, 7, 15, 15);
    connect(m_close.get(), &QPushButton::clicked, this, &QDownloadSetting::RestoreSetting);

    setWindowFlags(windowFlags() | Qt::Sheet);
    setWndMoveable(this, true);

    // A record path of D:\Rec becomes D:/Rec/DownLoad/; later dialogs start from the folder
    // already held here.
    if (g_downloadFolder.isEmpty())
        g_downloadFolder = AsFolder(QSystem::GetInstance()->m_SystemSetting.m_strRecordPath) + "DownLoad/";
    m_ui->lineEditPath->setText(g_downloadFolder);
    m_ui->lineEditPath->setToolTip(g_downloadFolder);
    UpdateLeftSpace(g_downloadFolder);

    m_ui->cmbFormat->addItem(QStringLiteral("ASF"), Asf);
    m_ui->cmbFormat->addItem(QStringLiteral("AVI"), Avi);
    m_ui->cmbFormat->addItem(QStringLiteral("MP4"), Mp4);
    m_ui->cmbFormat->addItem(tr("Raw Format"), Raw);
    m_ui->cmbFormat->setCurrentIndex(kRawIndex);
    // Connected after filling and selecting, so that neither of them runs OnComboxChanged.
    connect(m_ui->cmbFormat, qOverload<int>(&QComboBox::currentIndexChanged), this, &QDownloadSetting::OnComboxChanged);

    if (m_secondMode == kRecordModeRawOnly) {
        m_ui->cmbFormat->setEnabled(false);
        m_ui->chkInstallPlayer->setEnabled(false);
        m_ui->chkInstallPlayer->setChecked(false);
    } else {
        ApplyFormatCode(m_format);
    }
    // ApplyFormatCode enables the box, so this has to follow it for the dialog to start with the
    // format greyed.
    m_ui->cmbFormat->setEnabled(false);
    m_ui->chkInstallPlayer->setChecked(m_playerOption);
    m_ui->chkInstallPlayer->setFocusPolicy(Qt::NoFocus);

    connect(m_ui->btnPath, &QPushButton::clicked, this, &QDownloadSetting::OnBtnPathClicked);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &QDownloadSetting::OnBtnOKClicked);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDownloadSetting::RestoreSetting);
}

QDownloadSetting::~QDownloadSetting() = default;

bool QDownloadSetting::IsStandardFormat(int code)
{
    return code == Avi || code == Asf || code == Mp4;
}

QString QDownloadSetting::DownloadFolder()
{
    return g_downloadFolder;
}

void QDownloadSetting::GetSetting(QString& folder, int& format, bool& playerOption, int& freeMB)
{
    folder = g_downloadFolder;
    format = m_format;
    playerOption = m_playerOption;
    freeMB = m_freeMB;
}

// The player checkbox follows the format: for AVI, ASF and MP4 it is cleared and greyed, for raw
// it is ticked and free. The entry selected in the box and m_format stay as they are.
void QDownloadSetting::ApplyFormatCode(int code)
{
    m_ui->cmbFormat->setEnabled(true);
    const bool standard = IsStandardFormat(code);
    m_ui->chkInstallPlayer->setChecked(!standard);
    m_ui->chkInstallPlayer->setEnabled(!standard);
    m_playerOption = !standard;
}

void QDownloadSetting::SelectCode(int code)
{
    const int index = m_ui->cmbFormat->findData(code);
    if (index >= 0)
        m_ui->cmbFormat->setCurrentIndex(index);
}

void QDownloadSetting::LockToRaw()
{
    // Selected first: if the index changes, OnComboxChanged enables the box and ticks the checkbox
    // for raw, which the lines below take back on the controls.
    SelectCode(Raw);
    m_ui->cmbFormat->setEnabled(false);
    m_ui->chkInstallPlayer->setChecked(false);
    m_ui->chkInstallPlayer->setEnabled(false);
}

int QDownloadSetting::CurrentCode() const
{
    return m_ui->cmbFormat->currentData().toInt();
}

void QDownloadSetting::SetPlayerMode(int mode)
{
    m_firstMode = mode;
    if (m_firstMode == kRecordModeRawOnly && m_secondMode == kRecordModeRawOnly)
        LockToRaw();
    else
        ApplyFormatCode(m_format);
    // Whatever the modes, the dialog ends on the raw entry with the box greyed; the disabling
    // stands last because the index change may enable the box again.
    m_ui->cmbFormat->setCurrentIndex(kRawIndex);
    m_ui->chkInstallPlayer->hide();
    m_ui->cmbFormat->setEnabled(false);
}

void QDownloadSetting::SetRecordMode(int mode)
{
    m_secondMode = mode;
    if (mode == kRecordModeRawOnly)
        LockToRaw();
    else
        ApplyFormatCode(m_format);
}

void QDownloadSetting::SetRecordModeLocked(int mode)
{
    SetRecordMode(mode);
    m_ui->cmbFormat->setEnabled(false);
}

void QDownloadSetting::SetRawOnly(bool rawOnly)
{
    if (rawOnly) {
        m_ui->cmbFormat->setCurrentIndex(kRawIndex);
        m_ui->cmbFormat->setEnabled(false);
        m_ui->chkInstallPlayer->setChecked(false);
        m_ui->chkInstallPlayer->setEnabled(false);
    } else {
        m_ui->cmbFormat->setEnabled(true);
        m_ui->chkInstallPlayer->setChecked(true);
        m_ui->chkInstallPlayer->setEnabled(true);
    }
}

void QDownloadSetting::OnComboxChanged(int)
{
    const bool standard = IsStandardFormat(CurrentCode());
    if (!standard)
        m_ui->cmbFormat->setEnabled(true);
    m_ui->chkInstallPlayer->setChecked(!standard);
    m_ui->chkInstallPlayer->setEnabled(!standard);
    m_playerOption = !standard;
}

void QDownloadSetting::OnBtnPathClicked()
{
    const QString chosen = QFileDialog::getExistingDirectory(
        this, tr("Open Directory"), g_downloadFolder, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (chosen.isEmpty())
        return;
    const QString folder = AsFolder(chosen);
    m_ui->lineEditPath->setText(folder);
    m_ui->lineEditPath->setToolTip(folder);
    UpdateLeftSpace(folder);
}

void QDownloadSetting::OnBtnOKClicked()
{
    m_playerOption = m_ui->chkInstallPlayer->isChecked();
    g_downloadFolder = AsFolder(m_ui->lineEditPath->text());
    m_format = CurrentCode();
    accept();
}

void QDownloadSetting::RestoreSetting()
{
    m_ui->lineEditPath->setText(g_downloadFolder);
    m_ui->lineEditPath->setToolTip(g_downloadFolder);
    SelectCode(m_format);
    m_ui->chkInstallPlayer->setChecked(m_playerOption);
    reject();
}

void QDownloadSetting::showEvent(QShowEvent* event)
{
    QDlgSkin::showEvent(event);
    QDir().mkpath(g_downloadFolder);
    // Measured again at each show, as the disk may have filled meanwhile and a cancelled browse
    // leaves the figure of another folder.
    UpdateLeftSpace(g_downloadFolder);
}

void QDownloadSetting::UpdateLeftSpace(const QString& folder)
{
    // The folder is created before it is measured, so that browsing to a path or showing the
    // dialog has a folder to ask about. The result is cut to whole MiB: 5.9 MiB shows as 5MB.
    QDir().mkpath(folder);
    // Measured on the folder itself, which may lie on another disk than its parents.
    m_freeMB = static_cast<int>(Common::FreeSpace(folder) / kBytesPerMB);
    m_ui->labelSpaceLeft->setText(QStringLiteral("%1MB").arg(m_freeMB));
}

void QDownloadSetting::resizeEvent(QResizeEvent* event)
{
    QDlgSkin::resizeEvent(event);
    // The window takes the outline of the background picture, stretched to the new size; without a
    // picture the mask is left alone.
    if (!BackgroundSource().isNull())
        setMask(BackgroundSource().scaled(size()).mask());
}

} // namespace Ambrel
