/*
 * Replays one alarm on three tabs that share a dialog, one player running at a time. InitConfig
 * only stores what to play; exec checks the menu right and shows the dialog, and the first show
 * after InitConfig clicks the start tab. That click takes the same path as the user's:
 * OnTabBtnClicked stops the three players, then shows and starts the one whose button is checked.
 * Tabs to be left out are hidden before InitConfig, which looks at what is hidden to set up the
 * local player. Closing or destroying the dialog stops playback.
 */
#include "AlarmCtrl/AlarmViews/QAlarmEventPlayer.h"

#include "AlarmCtrl/AlarmViews/QMiniDevRecordPlayer.h"
#include "AlarmCtrl/AlarmViews/QMiniLocalRecordPlayer.h"
#include "AlarmCtrl/AlarmViews/private/Ui_QAlarmEventPlayer.h"
#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "System/qsystem.h"
#include "UICommonMdl/CommonFun.h"
#include "ULVOLogic/IDeviceManager.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

#include <optional>

namespace {

constexpr quint64 kPlaybackMenuRight = 2;
constexpr int kTabOverlap = 14;
constexpr int kEmapReturn = 42;
constexpr int kOriginalScale = 1;
constexpr int kWidthWithoutPerson = 900;
constexpr int kMostHeight = 700;

struct DialogSizes
{
    QSize withoutPerson;
    QSize withPerson;
};

/// Fixed once per process, from the screen at the first call.
const DialogSizes& Sizes(int personWidth)
{
    // The width passed by the first call is the one that counts: later calls get the stored sizes
    // whatever they pass. With a panel of 300 and 1920 x 1040 available, the sizes are 900 x 700
    // and 1200 x 700; with 1024 x 600 they are 900 x 600 and 1024 x 600.
    static const DialogSizes sizes = [personWidth] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize area = screen ? screen->availableGeometry().size() : QSize(kWidthWithoutPerson, kMostHeight);
        return DialogSizes{
            {std::min(kWidthWithoutPerson, area.width()), std::min(kMostHeight, area.height())},
            {std::min(personWidth + kWidthWithoutPerson, area.width()), std::min(kMostHeight, area.height())}};
    }();
    return sizes;
}

} // namespace

QTaskPlanPlayCtrlListener::QTaskPlanPlayCtrlListener(QObject* parent)
    : QObject(parent)
{}

QTaskPlanPlayCtrlListener::~QTaskPlanPlayCtrlListener() = default;

int QTaskPlanPlayCtrlListener::OnBtnClick(int nWndNum, int nBtnType, void*)
{
    if (nBtnType == CellButton::CloseVideo)
        emit SignalCloseVideo();
    else if (nBtnType == kEmapReturn)
        emit SignalEmapReturn(nWndNum);
    return 0;
}

QAlarmEventPlayer::QAlarmEventPlayer(QWidget* parent)
    : VeskGUI::VeskDialog(parent, Qt::WindowFlags(1))
    , m_pUi(std::make_unique<Ui_QAlarmEventPlayer>())
{
    auto* form = new QWidget;
    m_pUi->setupUi(form);
    AddCentralWidget(form);
    setAttribute(Qt::WA_DeleteOnClose, false);
    Init();
}

// Runs while the form still exists: the players are stopped first, then the live control lets go
// of the listener, a child of this dialog that is deleted only after this body.
QAlarmEventPlayer::~QAlarmEventPlayer()
{
    CloseAll();
    m_pUi->wndReal->DetachComponent();
    m_pUi->wndReal->RemoveListener(m_pListener);
}

void QAlarmEventPlayer::Init()
{
    UICommonMdl::CommonFun::SetStyleSheet(this, "", "QAlarmEventPlayer.css", "Ambrel/AlarmCtrl");
    // The tabs overlap, which a layout cannot do: they are placed by hand.
    for (QPushButton* button : {m_pUi->btnLocal, m_pUi->btnDev, m_pUi->btnReal})
        m_pUi->horizontalLayout_3->removeWidget(button);
    SetPersonWidget(nullptr);

    QRealPlayCtrl* live = m_pUi->wndReal;
    live->SplitVideoClient(1);
    live->SetJorvSdk(g_ModuleManager.pJorvSdk);
    live->SetStreamModule(g_ModuleManager.pRealStreamModule);
    live->SetRenderModule(g_ModuleManager.pRenderModule);
    live->SetTalkStreamModule(g_ModuleManager.pTalkStreamModule);
    live->SetPlaybackModule(g_ModuleManager.pPlaybackModule);
    live->SetQueryModule(g_ModuleManager.pQueryModule);
    live->SetIvsDrawModule(g_ModuleManager.pIvsDrawModule);
    if (QRealPlayFunction* engine = live->GetRealPlayFunction())
        engine->ReadSplitInfoFromXML();
    live->OnlyShowCloseBtn(true);

    m_pListener = new QTaskPlanPlayCtrlListener(this);
    live->SetListener(m_pListener);
    connect(m_pListener, &QTaskPlanPlayCtrlListener::SignalCloseVideo, this, &QAlarmEventPlayer::OnClosePreview);
    // Fires for a click by the user and for click() in showEvent, but not for setChecked.
    connect(m_pUi->buttonGroup, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            &QAlarmEventPlayer::OnTabBtnClicked);
    m_pUi->wndRecord->hide();
    m_pUi->wndRemote->hide();
}

// Starts nothing. Raising the first-show flag makes the next show click the start tab again, so
// one dialog can serve several alarms.
void QAlarmEventPlayer::InitConfig(QString cameraId, QString recordPath, QDateTime alarmTime, QString title,
                                   int startTab, KWX::RealStream_StreamType_e streamType)
{
    m_strCameraId = std::move(cameraId);
    m_strRecordPath = std::move(recordPath);
    m_dtAlarmTime = std::move(alarmTime);
    m_strTitle = std::move(title);
    m_nStartTab = startTab;
    m_nStreamType = streamType;
    m_bFirstShow = true;
    // isHidden tells whether the buttons were hidden on purpose, even while the dialog itself is
    // not on screen; isVisible would be false for them then. The close button goes only if both
    // tabs were disabled before this call.
    if (m_pUi->btnDev->isHidden() && m_pUi->btnReal->isHidden())
        m_pUi->wndRecord->HideCloseBtn();
}

void QAlarmEventPlayer::DisableDevRecord(bool)
{
    m_pUi->btnDev->hide();
}

void QAlarmEventPlayer::DisableRealPlayer(bool)
{
    m_pUi->btnReal->hide();
}

void QAlarmEventPlayer::DisableLocalRecord(bool)
{
    m_pUi->btnLocal->hide();
}

QSize QAlarmEventPlayer::SizeWithoutPerson() const
{
    return Sizes(m_pUi->wndPerson->minimumWidth()).withoutPerson;
}

QSize QAlarmEventPlayer::SizeWithPerson() const
{
    return Sizes(m_pUi->wndPerson->minimumWidth()).withPerson;
}

// Swaps the panel's widget and resizes the dialog to match. The old widget is deleted here, so
// nobody else may delete it while it is set. Null with no widget set just hides the panel, as Init
// needs.
void QAlarmEventPlayer::SetPersonWidget(QWidget* widget)
{
    QWidget* panel = m_pUi->wndPerson;
    QLayout* layout = panel->layout();
    // Setting the widget that is set already changes nothing; replacing it would delete it first.
    if (widget && widget == m_pPersonWidget)
        return;
    const auto emptyPanel = [&] {
        // takeAt hands over the layout item, not the widget in it, so each needs its own delete.
        while (QLayoutItem* item = layout->takeAt(0))
            delete item;
        delete m_pPersonWidget;
        m_pPersonWidget = nullptr;
    };
    if (widget) {
        if (m_pPersonWidget)
            emptyPanel();
        m_pPersonWidget = widget;
        widget->setParent(nullptr);
        widget->setParent(panel);
        layout->addWidget(widget);
        panel->show();
        // The maximum may not fall below the minimum: with a minimum of 240, a hint of 300 gives
        // 300 and a hint of 180 gives 240.
        panel->setMaximumWidth(std::max(panel->minimumWidth(), widget->sizeHint().width()));
        setFixedSize(SizeWithPerson());
    } else {
        if (m_pPersonWidget)
            emptyPanel();
        panel->hide();
        setFixedSize(SizeWithoutPerson());
    }
}

bool QAlarmEventPlayer::HasRight() const
{
    return QCommon::CheckMenuRight(kPlaybackMenuRight);
}

int QAlarmEventPlayer::exec()
{
    if (!HasRight()) {
        g_ModuleManager.AddNotification({}, tr("You do not have playback menu right."), NotificationType::Text);
        return -1;
    }
    SetTitle(m_strTitle);
    return VeskGUI::VeskDialog::exec();
}

void QAlarmEventPlayer::showEvent(QShowEvent* event)
{
    VeskGUI::VeskDialog::showEvent(event);
    UpdateTabWnd();
    // Showing the dialog again without a new InitConfig places the tabs but does not restart
    // playback.
    if (!m_bFirstShow)
        return;
    m_bFirstShow = false;
    if (!HasRight()) {
        g_ModuleManager.AddNotification({}, tr("You do not have playback menu right."), NotificationType::Text);
        return;
    }
    SetTitle(m_strTitle);
    QPushButton* start = m_nStartTab == LiveTab          ? m_pUi->btnReal
                         : m_nStartTab == LocalRecordTab ? m_pUi->btnLocal
                                                         : m_pUi->btnDev;
    start->click();
}

void QAlarmEventPlayer::PlayRecord()
{
    OnTabBtnClicked();
}

// Also restarts the current tab, since all players are stopped before the checked one starts. The
// order matters: stopping after the start would close the new video as well.
void QAlarmEventPlayer::OnTabBtnClicked()
{
    UpdateTabWnd();
    if (!m_pUi->buttonGroup->checkedButton()) {
        CloseAll();
        return;
    }
    m_pUi->wndReal->hide();
    m_pUi->wndRecord->hide();
    m_pUi->wndRemote->hide();
    CloseAll();
    if (m_pUi->btnReal->isChecked()) {
        m_pUi->wndReal->show();
        ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
        if (Ambrel::ChannelId::FieldCount(m_strCameraId) < 4 || !devices)
            return;
        if (devices->IsDeviceOnline(Ambrel::ChannelId::DeviceOf(m_strCameraId).value_or(0))) {
            m_pUi->wndReal->OpenVideo(0, m_strCameraId.toLocal8Bit().constData(), m_nStreamType, 0, false, false, true,
                                      -1, -1, true);
            m_pUi->wndReal->SwitchWndScale(0, kOriginalScale, 0, 0);
            if (QSystem::GetInstance()->m_SystemSetting.m_bIsShowIVSRule)
                m_pUi->wndReal->SetIVSShowEnable(0, 1);
        } else {
            m_pUi->wndReal->GetVideoPlayWnd()->OutPutWndText(0, tr("Device Offline"), true);
        }
    } else if (m_pUi->btnLocal->isChecked()) {
        m_pUi->wndRecord->show();
        m_pUi->wndRecord->PlayRecord(m_strRecordPath, m_strCameraId);
    } else if (m_pUi->btnDev->isChecked()) {
        m_pUi->wndRemote->show();
        // An alarm at 10:00:00 plays from 09:59:55 to 10:00:15.
        m_pUi->wndRemote->PlaybackRecord(m_strCameraId, m_dtAlarmTime.addSecs(-kBeforeAlarm),
                                         m_dtAlarmTime.addSecs(kAfterAlarm));
    }
}

// Places the visible tabs from the left, each standing on the lower edge. Three buttons 100 wide
// start at 0, 86 and 172; if the middle one is hidden, the others start at 0 and 86.
void QAlarmEventPlayer::UpdateTabWnd()
{
    QWidget* tabs = m_pUi->wndTabs;
    QList<QPushButton*> visible;
    int x = 0;
    for (QPushButton* button : {m_pUi->btnLocal, m_pUi->btnDev, m_pUi->btnReal}) {
        if (button->isHidden())
            continue;
        const QSize size = button->minimumSize();
        button->setGeometry(x, tabs->height() - size.height(), size.width(), size.height());
        x += size.width() - kTabOverlap;
        // Prepending leaves the rightmost first, so raising in list order puts each tab above its
        // right neighbour; the checked tab then goes above them all.
        visible.prepend(button);
    }
    for (QPushButton* button : visible)
        button->raise();
    if (QAbstractButton* checked = m_pUi->buttonGroup->checkedButton())
        checked->raise();
}

void QAlarmEventPlayer::CloseAll()
{
    m_pUi->wndRecord->CloseRecord();
    m_pUi->wndReal->CloseAllWnd();
    m_pUi->wndRemote->StopPlayback();
}

void QAlarmEventPlayer::closeEvent(QCloseEvent* event)
{
    CloseAll();
    VeskGUI::VeskDialog::closeEvent(event);
}

// Stops just the live cell and undoes the rule display that OnTabBtnClicked may have switched on.
// The tab stays checked, so PlayRecord opens the video again.
void QAlarmEventPlayer::OnClosePreview()
{
    m_pUi->wndReal->CloseAllWnd();
    m_pUi->wndReal->SetIVSShowEnable(0, 0);
}
