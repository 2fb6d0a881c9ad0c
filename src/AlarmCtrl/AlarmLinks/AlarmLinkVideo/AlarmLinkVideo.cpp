/*
 * Drives the alarm popup, which shows an alarm's linked videos and text and lets the user confirm
 * it. An alarm passes through a queued signal and CheckLinkage into the gate; the event timer
 * takes it out once the switches and the user's right allow, and RefreshLinkVideo fills labels,
 * cells and table. A second timer ends timed videos and follows changes of channel names.
 * UpdateTimers decides whether either timer runs, so it must be called after a change to the gate,
 * the cells or the visibility. Table rows and grid cells are matched by the first column, which
 * shows the cell index plus 1.
 */
#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/AlarmLinkVideo.h"

#include "AlarmCtrl/AlarmLinks/AlarmLinkAlarmOut.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/private/AlarmConfirmation.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/private/AlarmLinkVideoForm.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/private/PendingAlarmGate.h"
#include "AlarmCtrl/AlarmLinks/private/LinkedCells.h"
#include "AlarmCtrl/AlarmLinks/private/RealPlayCellGrid.h"
#include "AlarmCtrl/AlarmLinks/private/SchemeLinks.h"
#include "AlarmCtrl/AlarmLinks/private/SwitchCells.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"
#include "Common/ChannelId.h"
#include "Common/CurrentLogin.h"
#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "System/qsystem.h"
#include "UICommonMdl/CommonFun.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOLogic/Rights.h"
#include "VeskGUI/VeskSwitchButton.h"
#include "VeskGUI/VeskTimeFormat.h"
#include "VeskGUI/VeskWidgets.h"
#include "Widgets/QNoFocusItemDelegate.h"
#include "kalp/Log.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegExpValidator>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>

using Ambrel::AlarmLinks::AlarmConfirmation;
using Ambrel::AlarmLinks::LinkedCells;
using Ambrel::AlarmLinks::PendingAlarmGate;

namespace {

constexpr int kEventTimerMs = 20;
constexpr int kRemarkLength = 256;
constexpr int kSwitchWidth = 36;
constexpr int kIdColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kSwitchColumn = 2;
// Both roles sit on the name item of a row and steer OnPlayVideoTimer: a video that the user
// switched off is not reopened, and only a link marked to open by itself is opened without a
// click.
constexpr int kClosedByUserRole = Qt::UserRole + 1;
constexpr int kOpensByItselfRole = Qt::UserRole + 2;
// Holds the cell index counted from 0, unlike the id column, which shows it counted from 1.
const char kWindowProperty[] = "WinId";
using Ambrel::AlarmLinks::SwitchCells::kIdProperty;
constexpr int kMenuRightAlarm = 4;

// Alarm types whose extra text names an object or a rule, and how it is shown.
constexpr int kLineCrossing = 302;
constexpr int kIntrusion = 303;
constexpr int kPeopleCounting = 316;
constexpr int kManNumber = 826;
constexpr int kCrowd = 856;
constexpr int kDoorStationCall = 118;

// Pairs an alarm type and its exact extra text with a caption. The caption is only marked for
// translation in the table; GetAlarmTypeText translates it when it is shown, so the language in
// force at that moment applies.
struct ObjectText
{
    int alarmType;
    const char* extra;
    const char* shown;
};

// clang-format off
constexpr ObjectText kObjectTexts[] = {
    {kLineCrossing, "human", QT_TRANSLATE_NOOP("AlarmLinkVideo", "Human")},
    {kLineCrossing, "vehicle", QT_TRANSLATE_NOOP("AlarmLinkVideo", "Vehicle")},
    {kLineCrossing, "nonmotor", QT_TRANSLATE_NOOP("AlarmLinkVideo", "Non-motor Vehicle")},
    {kLineCrossing, "motor", QT_TRANSLATE_NOOP("AlarmLinkVideo", "Motor Vehicle")},
    {kIntrusion, "human", QT_TRANSLATE_NOOP("AlarmLinkVideo", "Human")},
    {kIntrusion, "vehicle", QT_TRANSLATE_NOOP("AlarmLinkVideo", "Vehicle")},
    {kIntrusion, "nonmotor", QT_TRANSLATE_NOOP("AlarmLinkVideo", "Non-motor Vehicle")},
    {kIntrusion, "motor", QT_TRANSLATE_NOOP("AlarmLinkVideo", "Motor Vehicle")},
    {kCrowd, "crowd_exceed", QT_TRANSLATE_NOOP("AlarmLinkVideo", "crowd_area")},
    {kCrowd, "crowd_density", QT_TRANSLATE_NOOP("AlarmLinkVideo", "crowd_overall")},
    {kCrowd, "crowd_density_exceed", QT_TRANSLATE_NOOP("AlarmLinkVideo", "area and overall")},
    {kPeopleCounting, "number_enter", QT_TRANSLATE_NOOP("AlarmLinkVideo", "Enter")},
    {kPeopleCounting, "number_exit", QT_TRANSLATE_NOOP("AlarmLinkVideo", "Exit")},
    {kPeopleCounting, "number_inside", QT_TRANSLATE_NOOP("AlarmLinkVideo", "number_inside")},
};
// clang-format on

// Alarm-host alarms that always name their channel.
bool IsAlarmHostChannelAlarm(int alarmType)
{
    return alarmType == 50 || alarmType == 2 || alarmType == 52 || alarmType == 53;
}

// May return null, so callers check the result before they use the switch.
VeskGUI::VeskSwitchButton* RowSwitch(QTableWidget* table, int row)
{
    return Ambrel::AlarmLinks::SwitchCells::At(table, row, kSwitchColumn);
}

// The SDK's text is scanned for its leading device id, whatever follows it.
qint64 DeviceOf(const QString& channelId)
{
    // Text without a readable device id gives -1, which then goes through the device type lookup
    // like any other id.
    return Ambrel::ChannelId::DeviceOf(channelId).value_or(-1);
}

} // namespace

AlarmLinkVideo::AlarmLinkVideo(QWidget* parent)
    : QFrame(parent)
    , m_pUi(std::make_unique<Ambrel::AlarmLinks::AlarmLinkVideoForm>())
    , m_pGate(std::make_unique<PendingAlarmGate>())
    , m_pConfirmations(std::make_unique<AlarmConfirmation>())
{
    m_pUi->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Closing only hides the window, so the same object can pop up again for the next alarm.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The grid wraps a widget that exists only after setupUi, and the cells work on the grid, so
    // these steps must keep their order.
    m_pGrid = std::make_unique<Ambrel::AlarmLinks::RealPlayCellGrid>(*m_pUi->wndPlayVideo);
    m_pCells = std::make_unique<LinkedCells>(*m_pGrid, LinkedCells::AlarmVideoPopup());
    InitWidget();
}

AlarmLinkVideo::~AlarmLinkVideo()
{
    // Withdrawing comes first, while the form and the timers that it may still reach through the
    // grid are alive.
    UninitComponent();
    m_pUi->wndPlayVideo->DetachComponent();
    m_pEventTimer->stop();
    m_pPlayTimer->stop();
    // Deleting a child takes it off its parent's list, so the QObject destructor does not delete
    // the timers again.
    delete m_pEventTimer;
    delete m_pPlayTimer;
}

void AlarmLinkVideo::InitWidget()
{
    Ambrel::AlarmLinks::AlarmLinkVideoForm& ui = *m_pUi;
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QStringLiteral("AlarmLinkVideo.css"),
                                          QStringLiteral("Ambrel/AlarmCtrl"));
    for (QTableWidget* table : {ui.tableLinkVideo, ui.tableAlarmOut}) {
        table->setItemDelegate(new QNoFocusItemDelegate(table));
        table->horizontalHeader()->setSectionsClickable(false);
        table->verticalHeader()->setSectionsClickable(false);
        table->setCornerButtonEnabled(false);
    }
    ui.tableLinkVideo->setColumnWidth(kIdColumn, 100);
    ui.tableLinkVideo->setColumnWidth(kNameColumn, 240);
    ui.tableLinkVideo->setHorizontalHeaderLabels({tr("WindowID"), tr("Device Name"), tr("Video Status")});
    ui.tableAlarmOut->setHorizontalHeaderLabels({tr("Alarm Out Name"), tr("Alarm Out Status")});

    Ambrel::AlarmLinks::SetUpLinkedGrid(*ui.wndPlayVideo);
    // Item views get their mouse events on the viewport, not on the table itself, so the filter
    // has to sit there.
    ui.tableLinkVideo->viewport()->installEventFilter(this);

    m_pEventTimer = new QTimer(this);
    m_pEventTimer->setInterval(kEventTimerMs);
    m_pPlayTimer = new QTimer(this);
    m_pPlayTimer->setInterval(LinkedCells::kTickMs);
    InitShortCut();

    connect(ui.btnFullScreen, &QPushButton::clicked, this, &AlarmLinkVideo::OnFullScreen);
    connect(m_pEventTimer, &QTimer::timeout, this, &AlarmLinkVideo::OnAlarmEventInTimer);
    connect(m_pPlayTimer, &QTimer::timeout, this, &AlarmLinkVideo::OnPlayVideoTimer);
    connect(ui.btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui.chkStopRefresh, &QCheckBox::clicked, this, &AlarmLinkVideo::OnStopRefreshChkClicked);
    connect(ui.chkStopPopup, &QCheckBox::clicked, this, &AlarmLinkVideo::OnStopPopupChkClicked);
    connect(ui.wndPlayVideo->GetVideoPlayWnd(), qOverload<int, int>(&QVideoPlayDlg::sgnScreenFoucsChanged), this,
            &AlarmLinkVideo::OnPlayWndFocusChanged);
    connect(ui.tableLinkVideo, &QTableWidget::itemSelectionChanged, this, &AlarmLinkVideo::OnTableSelectionChanged);
    connect(this, &AlarmLinkVideo::SignalOpenVideo, this, &AlarmLinkVideo::OnRequestOpenVideo);
    connect(this, &AlarmLinkVideo::SignalPlayEnd, this, &AlarmLinkVideo::OnRequestPlayEnd);
    // Queued, so the slot runs from the event loop in the window's own thread and the caller of
    // OnEventOccur does not wait for any widget work.
    connect(this, &AlarmLinkVideo::SignalEventOccur, this, &AlarmLinkVideo::OnDealWithEventOccur, Qt::QueuedConnection);

    m_pAlarmOut = new AlarmLinkAlarmOut(ui.tableAlarmOut);
    connect(this, &AlarmLinkVideo::SignalRefresh, m_pAlarmOut, &AlarmLinkAlarmOut::OnRefresh);
    connect(this, &AlarmLinkVideo::SignalCloseAlarmOut, m_pAlarmOut, &AlarmLinkAlarmOut::OnCloseAll);

    // The pattern refuses backslash, slash, colon, asterisk, question mark, double quote, angle
    // brackets and the vertical bar. In "gate/2" the slash cannot be typed; an empty remark is
    // accepted.
    ui.edtConfirm->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[^\\\\/:*?\"<>|]*"), Qt::CaseSensitive, QRegExp::RegExp), ui.edtConfirm));
    ui.edtConfirm->setMaxLength(kRemarkLength);
    connect(ui.btnConfirm, &QPushButton::clicked, this, &AlarmLinkVideo::OnConfirmBtn);
    // Until an alarm is shown there is nothing to confirm.
    ui.edtConfirm->setEnabled(false);
    ui.btnConfirm->setEnabled(false);
}

void AlarmLinkVideo::InitShortCut()
{
    m_escKey = QKeySequence(QStringLiteral("ESC"));
    m_pShortcut = new QShortcut(m_escKey, this, nullptr, nullptr, Qt::WindowShortcut);
    connect(m_pShortcut, &QShortcut::activated, this, &AlarmLinkVideo::OnShortCut);
}

int AlarmLinkVideo::InitComponent(QSharedPointer<AlarmEventManager> eventManager,
                                  QSharedPointer<AlarmSchemeManager> schemeManager)
{
    if (!eventManager || !schemeManager)
        return -1;
    m_spEventManager = eventManager;
    m_spSchemeManager = schemeManager;
    m_spEventManager->AddListener(this);
    m_spEventManager->AddACSListener(this);
    // From here on, the buttons of the video cells report to OnBtnClick.
    m_pUi->wndPlayVideo->SetListener(this);
    AlarmEventStatusManager* status = m_spEventManager->GetEventStatusManager();
    // For the refresh switch the popup's own checkbox is written to the status and then read back,
    // while the popup switch further down is only read. setChecked does not emit clicked, so
    // neither box sends its value back to the status.
    status->StopRefreshVideo(m_pUi->chkStopRefresh->isChecked());
    m_pUi->chkStopRefresh->setChecked(status->IsVideoRefreshStoped());
    connect(status, &AlarmEventStatusManager::SignalVideoStatusChanged, this, &AlarmLinkVideo::OnStopRefresh);
    m_pUi->chkStopPopup->setChecked(status->IsLinkVideoDisabled());
    connect(status, &AlarmEventStatusManager::SignalLinkVideoDisabled, this, &AlarmLinkVideo::OnStopPopup);
    m_pAlarmOut->InitComponent(eventManager, schemeManager);
    ConnectConfirmations(true);
    // Polling depends on the event manager being set, so the timers are judged again once it is.
    UpdateTimers();
    return 0;
}

int AlarmLinkVideo::UninitComponent()
{
    if (m_spEventManager) {
        m_spEventManager->DelListener(this);
        m_spEventManager->DelACSListener(this);
        AlarmEventStatusManager* status = m_spEventManager->GetEventStatusManager();
        disconnect(status, &AlarmEventStatusManager::SignalVideoStatusChanged, this, &AlarmLinkVideo::OnStopRefresh);
        disconnect(status, &AlarmEventStatusManager::SignalLinkVideoDisabled, this, &AlarmLinkVideo::OnStopPopup);
        // The alarm log is reached through the event manager, so its signal has to be cut before
        // the reset below.
        ConnectConfirmations(false);
    }
    m_spEventManager.reset();
    // An alarm still in the event queue finds no scheme manager in CheckLinkage and is not offered
    // to the gate.
    m_spSchemeManager.reset();
    m_pUi->wndPlayVideo->RemoveListener(this);
    m_pUi->wndPlayVideo->CloseAllWnd();
    return 0;
}

void AlarmLinkVideo::ConnectConfirmations(bool on)
{
    AlarmEventDBManager* log = m_spEventManager ? m_spEventManager->GetEventDBManager() : nullptr;
    if (!log)
        return;
    // UniqueConnection makes a repeated call harmless; without it, each extra connection would run
    // OnConfirm once more for the same record.
    if (on)
        connect(log, &AlarmEventDBManager::SignalConfirmedEvent, this, &AlarmLinkVideo::OnConfirm,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    else
        disconnect(log, &AlarmEventDBManager::SignalConfirmedEvent, this, &AlarmLinkVideo::OnConfirm);
}

void AlarmLinkVideo::SetLinkWindow(bool allowed)
{
    // Alarms still reach the gate while this is false; only the polling that would show them
    // stops.
    m_bLinkWindow = allowed;
    UpdateTimers();
}

// Receiving alarms

int AlarmLinkVideo::OnEventOccur(const AlarmEvent& event)
{
    emit SignalEventOccur(event);
    return 0;
}

int AlarmLinkVideo::OnEventDisappear(const AlarmEvent&)
{
    return 0;
}

int AlarmLinkVideo::OnACSEventOccur(const AlarmEvent& event)
{
    if (event.bNoPopup)
        return 0;
    return OnEventOccur(event);
}

int AlarmLinkVideo::OnACSEventDisappear(const AlarmEvent&)
{
    return 0;
}

void AlarmLinkVideo::OnDealWithEventOccur(const AlarmEvent_t& event)
{
    const qint64 deviceId = DeviceOf(event.strSdkChannelID);
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    const int deviceType = devices ? devices->GetDeviceType(deviceId) : DeviceType::Unknown;
    // Access controllers are sorted out before Count, so their alarms do not add to the number of
    // occurrences the popup shows.
    if (deviceType == DeviceType::AccessController || !m_pGate->Count(event))
        return;
    // The time is corrected on the alarm held by the gate, so this must follow the offer made in
    // CheckLinkage. Without links in the scheme nothing is offered and nothing is shifted.
    if (CheckLinkage(event) && deviceType == DeviceType::DoorStation && event.typeInfo.AlarmType == kDoorStationCall)
        m_pGate->Pending().nAlarmTime += QCommon::GetDeviceUTCTime(deviceId);
    UpdateTimers();
}

bool AlarmLinkVideo::CheckLinkage(const AlarmEvent& event)
{
    const std::optional<Ambrel::AlarmLinks::SchemeLinks> links =
        m_spSchemeManager ? Ambrel::AlarmLinks::LinksOfScheme(*m_spSchemeManager, event.typeInfo) : std::nullopt;
    if (!links)
        return false;
    // The hold is the longest time of any linked window or output, and at least 1. Windows of 10
    // and 30 with an output of 20 give 30.
    int hold = 1;
    for (const AlarmVideoWndInfo& window : links->video.mapWndVideo)
        hold = std::max(hold, window.Time);
    for (const AlarmOutInfo& output : links->outputs)
        hold = std::max(hold, output.Time);
    m_pGate->Offer(event, hold);
    return true;
}

void AlarmLinkVideo::OnAlarmEventInTimer()
{
    // UninitComponent does not stop the event timer itself. The next tick arrives here, and
    // UpdateTimers stops it because the manager is gone.
    if (!m_bLinkWindow || !m_spEventManager) {
        UpdateTimers();
        return;
    }
    if (QSystem::GetInstance()->m_bDisableAlarmVideoPopup) {
        if (!isHidden()) {
            // The flag must be set before hide(), because hideEvent runs inside that call and
            // would otherwise close the videos and the alarm outputs.
            m_bHiddenBySystem = true;
            hide();
        }
        // The gate is not touched, so a waiting alarm can still be shown later. The timer keeps
        // running to notice when the suppression ends.
        return;
    }
    // Only a window hidden by the suppression comes back by itself; one that the user closed stays
    // closed until an alarm opens it.
    if (m_bHiddenBySystem) {
        m_bHiddenBySystem = false;
        show();
        raise();
    }
    AlarmEventStatusManager* status = m_spEventManager->GetEventStatusManager();
    // An alarm is taken only after all three checks have passed. Until then UpdateTimers keeps the
    // polling going for as long as the gate has something pending.
    if (status->IsLinkVideoDisabled() || m_pGate->Check() != PendingAlarmGate::Decision::Ready ||
        !QCommon::CheckMenuRight(kMenuRightAlarm)) {
        UpdateTimers();
        return;
    }
    if (isHidden()) {
        show();
        raise();
    }
    const AlarmEvent event = m_pGate->Take();
    // With refreshing stopped the alarm has already been taken, so it is used up: the window comes
    // up but keeps showing the earlier alarm.
    if (!status->IsVideoRefreshStoped()) {
        RefreshLinkVideo(event);
        emit SignalRefresh(event.typeInfo.strEventSource, event.typeInfo.AlarmType);
    }
    UpdateTimers();
}

// Showing an alarm

void AlarmLinkVideo::RefreshLinkVideo(const AlarmEvent& event)
{
    AlarmVideoLinkInfo video;
    if (!m_spSchemeManager || m_spSchemeManager->GetAlarmVideoByType(event.typeInfo, video) != 0 ||
        video.tSplitInfo.count < 1)
        return;
    tagSplitInfo current;
    if (m_pUi->wndPlayVideo->GetWndSplitInfo(&current) != 0 || !g_ModuleManager.pDeviceManager)
        return;
    // ShowEventInfo writes its labels only after its last check. On failure the earlier alarm
    // therefore stays on screen and remains the one that the confirm button acts on.
    if (!ShowEventInfo(event))
        return;
    m_curEvent = event;
    m_bHasCurEvent = true;
    // A confirmation may have arrived before its alarm was shown. OnConfirm then kept it, and here
    // its remark is picked up.
    const std::optional<QString> handled = m_pConfirmations->Take(event);
    SetConfirmState(handled.value_or(QString()), handled.has_value());
    // The table is built from the links that the cells hold, so the cells have to be laid out
    // first.
    m_pCells->Lay(video, &event);
    RefreshLinkTable();
    int selected = -1;
    quint64 handle = 0;
    // The table follows the cell that the grid has selected. The first argument is ignored by the
    // slot.
    if (m_pUi->wndPlayVideo->GetPlayCtrlSelWnd(selected, handle, false) == 0)
        OnPlayWndFocusChanged(-1, selected);
}

bool AlarmLinkVideo::ShowEventInfo(const AlarmEvent& event)
{
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    const auto source = Ambrel::ChannelId::ReadFourFields(event.typeInfo.strEventSource);
    if (!devices || !source)
        return false;
    const qint64 deviceId = source->deviceId;
    const int unitType = source->unitType;
    const qint64 unitId = source->channel;
    const ULVOLogic::Held<ULVOLogic::IDevice> device(devices->GetDevice(deviceId));
    if (!device)
        return false;
    const QString deviceName = QString::fromStdString(device->GetName());
    const int type = device->GetType();
    const int alarmType = event.typeInfo.AlarmType;
    // Where a channel is required, a failed lookup rejects the alarm; elsewhere the channel name
    // is an optional addition. An alarm input on a device other than an alarm host needs one,
    // while on an alarm host that depends on the alarm type.
    const bool channelRequired = (unitType == UnitType::AlarmInput && type != DeviceType::AlarmHost) ||
                                 (type != DeviceType::Camera && AlarmSchemeCommon::IsChannelAlarm(alarmType)) ||
                                 (type == DeviceType::AlarmHost && IsAlarmHostChannelAlarm(alarmType));
    QString channelName;
    ULVOLogic::ChannelInfo unit;
    if (channelRequired) {
        if (devices->GetChannelInfo(unitId, unit) != 0)
            return false;
        channelName = QString::fromStdString(unit.name);
    } else if (unitId > 0 && devices->GetChannelInfo(unitId, unit) == 0) {
        channelName = QString::fromStdString(unit.name);
        // A camera is shown with the name of its first video unit. If that unit cannot be had, the
        // channel's own name stays.
        if (type == DeviceType::Camera && !channelName.isEmpty()) {
            if (const ULVOLogic::Held<ULVOLogic::IUnit> first(device->GetUnit(UnitType::Video, 0)); first)
                channelName = QString::fromStdString(first->GetName());
        }
    }
    Ambrel::AlarmLinks::AlarmLinkVideoForm& ui = *m_pUi;
    ui.lblTime->setText(QDateTime::fromSecsSinceEpoch(event.nAlarmTime).toString(VeskGUI::kShownTimeFormat));
    ui.lblTimes->setText(QStringLiteral("%1").arg(m_pGate->Occurrences(event.typeInfo)));
    ui.lblType->setText(GetAlarmTypeText(alarmType, QString::fromUtf8(event.szRemark)));
    // A device "Gate" with channel "Lobby" is shown as "Gate / Lobby", and without a channel name
    // as "Gate".
    ui.lblName->setText(channelName.isEmpty() ? deviceName : deviceName + QStringLiteral(" / ") + channelName);
    return true;
}

QString AlarmLinkVideo::GetAlarmTypeText(int alarmType, const QString& text) const
{
    QString name = AlarmSchemeCommon::GetAlarmNameByType(alarmType, false, 0);
    // The extra text has to match exactly. Type 302 with "human" appends a slash and the
    // translation of "Human"; an unlisted text leaves the plain alarm name.
    for (const ObjectText& row : kObjectTexts) {
        if (row.alarmType == alarmType && text == QLatin1String(row.extra))
            return name + QStringLiteral("/") + tr(row.shown);
    }
    if (alarmType == kManNumber && text.startsWith(QLatin1String("NumDetection"))) {
        const QStringList parts = text.split(QLatin1Char('$'));
        // "NumDetection$5" splits into two parts and appends "(5person)" where the word is not
        // translated. With more or fewer parts nothing is added.
        if (parts.size() == 2)
            name += QStringLiteral("(") + parts[1] + tr("person") + QStringLiteral(")");
    }
    return name;
}

// Leaves both controls locked. Setting them from code does not emit clicked, so OnConfirmBtn does
// not run.
void AlarmLinkVideo::SetConfirmState(const QString& remark, bool handled)
{
    m_pUi->edtConfirm->setText(handled ? remark : QString());
    m_pUi->btnConfirm->setChecked(handled);
    m_pUi->edtConfirm->setEnabled(false);
    m_pUi->btnConfirm->setEnabled(false);
}

void AlarmLinkVideo::RefreshLinkTable()
{
    QTableWidget* table = m_pUi->tableLinkVideo;
    // Rebuilding the rows can change the selection, and the slot would then move the grid's
    // selection to follow a half-filled table.
    disconnect(table, &QTableWidget::itemSelectionChanged, this, &AlarmLinkVideo::OnTableSelectionChanged);
    // Undoes the lock set by SetConfirmState. For an alarm already handled the button stays
    // checked, and OnConfirmBtn turns a click on it back.
    m_pUi->edtConfirm->setEnabled(true);
    m_pUi->btnConfirm->setEnabled(true);
    table->clearContents();
    const QMap<int, AlarmVideoWndInfo>& links = m_pCells->Links();
    table->setRowCount(links.size());
    int row = 0;
    for (auto it = links.constBegin(); it != links.constEnd(); ++it, ++row) {
        auto* number = new QTableWidgetItem(QString::number(it.key() + 1));
        number->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, kIdColumn, number);

        // Preset to failure, so the row counts as available only if the call reports 0.
        int result = -1;
        auto* name = new QTableWidgetItem(
            AlarmSchemeCommon::GetDevChannelName(it->strLinkDevID, 1, it->StreamType, QStringLiteral(": "), &result));
        name->setTextAlignment(Qt::AlignCenter);
        name->setData(Qt::UserRole, it->strLinkDevID);
        // Every rebuild starts afresh: a video that the user closed for the earlier alarm may open
        // by itself again for this one.
        name->setData(kClosedByUserRole, false);
        name->setData(kOpensByItselfRole, it->bOpenVideo);
        table->setItem(row, kNameColumn, name);

        VeskGUI::VeskSwitchButton* button =
            Ambrel::AlarmLinks::SwitchCells::Add(table, row, kSwitchColumn, kSwitchWidth);
        button->setProperty(kWindowProperty, it.key());
        button->setProperty(kIdProperty, it->strLinkDevID);
        // The starting state is set before the connection is made, so it cannot be taken for a
        // click by the user.
        button->setToggle(m_pCells->IsRunning(it.key()));
        connect(button, &VeskGUI::VeskSwitchButton::toggled, this, &AlarmLinkVideo::OnSwitchBtnClicked);
        SetVideoStatus(it->strLinkDevID, result == 0);
    }
    connect(table, &QTableWidget::itemSelectionChanged, this, &AlarmLinkVideo::OnTableSelectionChanged);
}

void AlarmLinkVideo::SetVideoStatus(const QString& id, bool enabled)
{
    Ambrel::AlarmLinks::SwitchCells::SetEnabled(m_pUi->tableLinkVideo, kSwitchColumn, id, enabled);
}

// Cells

int AlarmLinkVideo::OpenVideo(int iWndId, const AlarmVideoWndInfo& tVideoInfo, bool bMannul)
{
    // A manual opening carries no alarm; any other passes on the alarm that the gate holds.
    // Callers read 0 as opened.
    return m_pCells->Open(iWndId, tVideoInfo, bMannul, bMannul ? nullptr : &m_pGate->Pending());
}

void AlarmLinkVideo::CloseVideo(int cell)
{
    // Ignores an index outside the present split, such as a cell from a larger layout.
    if (cell < 0 || cell >= m_pUi->wndPlayVideo->GetSmartWndSplitNum())
        return;
    m_pCells->Close(cell);
    QTableWidget* table = m_pUi->tableLinkVideo;
    // The switch is found by the number shown in its row, so cell 2 looks for "3".
    const QString shown = QString::number(cell + 1);
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem* number = table->item(row, kIdColumn);
        VeskGUI::VeskSwitchButton* button = RowSwitch(table, row);
        if (number && button && number->text() == shown)
            button->setToggle(false);
    }
}

void AlarmLinkVideo::OnPlayVideoTimer()
{
    // Tick returns the cells whose video has to end. They are closed here, outside LinkedCells, so
    // that the row switches follow.
    for (int cell : m_pCells->Tick()) {
        CloseVideo(cell);
        emit SignalPlayEnd(cell);
    }
    QTableWidget* table = m_pUi->tableLinkVideo;
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem* number = table->item(row, kIdColumn);
        QTableWidgetItem* name = table->item(row, kNameColumn);
        if (!number || !name)
            continue;
        // Text "3" means cell 2. Text that is not a number gives -1.
        const int cell = number->text().toInt() - 1;
        const std::optional<AlarmVideoWndInfo> link = m_pCells->Link(cell);
        if (!link)
            continue;
        int result = -1;
        const QString text = AlarmSchemeCommon::GetDevChannelName(link->strLinkDevID, 1, link->StreamType,
                                                                  QStringLiteral(": "), &result);
        // The comparison must come before setText. A video is reopened only on the tick where the
        // name changes, so neither a failed opening nor a video that ran out its time is tried
        // again on each tick.
        const bool changed = text != name->text();
        name->setText(text);
        if (result == 0) {
            if (!name->data(kClosedByUserRole).toBool() && changed && name->data(kOpensByItselfRole).toBool()) {
                VeskGUI::VeskSwitchButton* button = RowSwitch(table, row);
                if (!button)
                    continue;
                if (!button->isToggled() && OpenVideo(cell, *link, true) == 0)
                    button->setToggle(true);
            }
        } else {
            // While the channel cannot be resolved, its video is closed and its switch turned off
            // on every tick.
            CloseVideo(cell);
        }
        SetVideoStatus(link->strLinkDevID, result == 0);
    }
    UpdateTimers();
}

void AlarmLinkVideo::OnSwitchBtnClicked()
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot does
    // nothing.
    auto* button = qobject_cast<VeskGUI::VeskSwitchButton*>(sender());
    if (!button)
        return;
    bool isInt = false;
    // A missing property makes isInt false; without that check it would read as cell 0.
    const int cell = button->property(kWindowProperty).toInt(&isInt);
    if (!isInt)
        return;
    const bool on = button->isToggled();
    if (!on) {
        QTableWidget* table = m_pUi->tableLinkVideo;
        const QString shown = QString::number(cell + 1);
        for (int row = 0; row < table->rowCount(); ++row) {
            QTableWidgetItem* number = table->item(row, kIdColumn);
            QTableWidgetItem* name = table->item(row, kNameColumn);
            // The mark keeps OnPlayVideoTimer from reopening the video. Switching on again does
            // not clear it; only a rebuild of the table does.
            if (number && name && number->text() == shown)
                name->setData(kClosedByUserRole, true);
        }
    }
    emit SignalOpenVideo(cell, on);
}

void AlarmLinkVideo::OnRequestOpenVideo(int cell, bool open)
{
    const std::optional<AlarmVideoWndInfo> link = m_pCells->Link(cell);
    if (!link)
        return;
    // A failed opening also goes through CloseVideo, which turns the row's switch back off so that
    // it does not claim a running video.
    if (!open || OpenVideo(cell, *link, true) != 0)
        CloseVideo(cell);
    UpdateTimers();
}

void AlarmLinkVideo::OnRequestPlayEnd(int cell)
{
    QTableWidget* table = m_pUi->tableLinkVideo;
    for (int row = 0; row < table->rowCount(); ++row) {
        VeskGUI::VeskSwitchButton* button = RowSwitch(table, row);
        // The links are keyed by cell, so a cell has at most one row and the search can stop at
        // the first match.
        if (button && button->property(kWindowProperty).toInt() == cell) {
            button->setToggle(false);
            return;
        }
    }
}

int AlarmLinkVideo::OnBtnClick(int nWndNum, int nBtnType, void* pContext)
{
    // Only clicks from this popup's own grid are handled here.
    if (pContext != m_pUi->wndPlayVideo)
        return 0;
    if (nBtnType == CellButton::CloseVideo) {
        CloseVideo(nWndNum);
        emit SignalPlayEnd(nWndNum);
    } else {
        m_pCells->OnCellButton(nWndNum, nBtnType);
    }
    return 0;
}

// Selection between table and grid

void AlarmLinkVideo::OnPlayWndFocusChanged(int, int selected)
{
    QTableWidget* table = m_pUi->tableLinkVideo;
    // Table and grid each follow the other's selection. Cutting the opposite connection during the
    // change keeps one selection from bouncing back as another.
    disconnect(table, &QTableWidget::itemSelectionChanged, this, &AlarmLinkVideo::OnTableSelectionChanged);
    QTableWidgetItem* found = nullptr;
    const QString shown = QString::number(selected + 1);
    for (int row = 0; row < table->rowCount() && !found; ++row) {
        QTableWidgetItem* number = table->item(row, kIdColumn);
        if (number && number->text() == shown)
            found = number;
    }
    // found is still null when the selected cell has no link, and then no row remains current.
    table->setCurrentItem(found);
    connect(table, &QTableWidget::itemSelectionChanged, this, &AlarmLinkVideo::OnTableSelectionChanged);
}

void AlarmLinkVideo::OnTableSelectionChanged()
{
    QTableWidget* table = m_pUi->tableLinkVideo;
    const int row = table->currentRow();
    QTableWidgetItem* number = row >= 0 ? table->item(row, kIdColumn) : nullptr;
    if (!number)
        return;
    QVideoPlayDlg* grid = m_pUi->wndPlayVideo->GetVideoPlayWnd();
    const auto focusChanged = qOverload<int, int>(&QVideoPlayDlg::sgnScreenFoucsChanged);
    // Mirror of OnPlayWndFocusChanged: the grid's signal is off while the table sets the selected
    // cell.
    disconnect(grid, focusChanged, this, &AlarmLinkVideo::OnPlayWndFocusChanged);
    m_pUi->wndPlayVideo->SetSelectWndByIndex(number->text().toInt() - 1);
    connect(grid, focusChanged, this, &AlarmLinkVideo::OnPlayWndFocusChanged);
}

bool AlarmLinkVideo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pUi->tableLinkVideo->viewport() && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Moving over a row makes it current. The fixed x of 1 looks up the leftmost visible
        // column, so the pointer's own column does not matter; below the last row there is no item
        // and the selection stays.
        if (QTableWidgetItem* item = m_pUi->tableLinkVideo->itemAt(1, move->pos().y()))
            m_pUi->tableLinkVideo->setCurrentItem(item);
    }
    return QObject::eventFilter(watched, event);
}

// Confirming

void AlarmLinkVideo::OnConfirmBtn()
{
    QPushButton* button = m_pUi->btnConfirm;
    // clicked arrives after the button has toggled, so unchecked here means that the alarm was
    // already marked as handled.
    if (!button->isChecked()) {
        // A handled alarm cannot be unconfirmed.
        button->setChecked(true);
        return;
    }
    if (!m_spEventManager || !m_bHasCurEvent) {
        button->setChecked(false);
        return;
    }
    const AlarmEventHandleInfo record = AlarmConfirmation::Build(
        m_curEvent, m_pUi->edtConfirm->text(), Ambrel::CurrentUserName(), QDateTime::currentDateTime());
    AlarmEventDBManager* log = m_spEventManager->GetEventDBManager();
    if (!log) {
        KALP_LOG(Error, "AlarmLinkVideo::OnConfirmBtn no alarm log for alarm %d", m_curEvent.nUniqueID);
        button->setChecked(false);
        return;
    }
    // A confirmation signal raised during this store must not return through OnConfirm. A queued
    // signal is posted when it is emitted, so one raised while disconnected is not delivered after
    // reconnecting either.
    ConnectConfirmations(false);
    const int stored = log->ConfirmAlarmEvent(record);
    // 0 means stored. Only then is the log told that the handling is finished and the controls are
    // locked.
    if (stored == 0) {
        log->OnHandleFinish(record);
        m_pUi->edtConfirm->setEnabled(false);
        button->setEnabled(false);
    } else {
        // Nothing was stored, so the alarm must not look handled; the user can try again.
        KALP_LOG(Error, "AlarmLinkVideo::OnConfirmBtn alarm %d not stored", m_curEvent.nUniqueID);
        button->setChecked(false);
    }
    ConnectConfirmations(true);
}

void AlarmLinkVideo::OnConfirm(const AlarmEventHandleInfo_t& record)
{
    if (!AlarmConfirmation::Concerns(record))
        return;
    // A record for the shown alarm updates the popup at once. Others are kept only while
    // refreshing is stopped, for RefreshLinkVideo to pick up when their alarm is shown.
    if (m_bHasCurEvent && record.nUniqueID == m_curEvent.nUniqueID)
        SetConfirmState(record.strHandleMessage, true);
    else if (m_pUi->chkStopRefresh->isChecked())
        m_pConfirmations->Keep(record);
}

// Switches

void AlarmLinkVideo::OnStopRefreshChkClicked()
{
    if (m_spEventManager)
        m_spEventManager->GetEventStatusManager()->StopRefreshVideo(m_pUi->chkStopRefresh->isChecked());
}

void AlarmLinkVideo::OnStopRefresh(bool stop)
{
    // setChecked does not emit clicked, so a change coming from the status is not sent back to it.
    m_pUi->chkStopRefresh->setChecked(stop);
}

void AlarmLinkVideo::OnStopPopupChkClicked()
{
    if (m_spEventManager)
        m_spEventManager->GetEventStatusManager()->DisableLinkVideo(m_pUi->chkStopPopup->isChecked());
}

void AlarmLinkVideo::OnStopPopup(bool disabled)
{
    m_pUi->chkStopPopup->setChecked(disabled);
}

// Window

void AlarmLinkVideo::OnFullScreen()
{
    if (m_pUi->btnFullScreen->isChecked())
        showFullScreen();
    else
        showNormal();
}

void AlarmLinkVideo::OnShortCut()
{
    // click() toggles the button and runs OnFullScreen in one step, which keeps the two in
    // agreement. Outside full screen the key does nothing.
    if (m_pUi->btnFullScreen->isChecked())
        m_pUi->btnFullScreen->click();
}

void AlarmLinkVideo::mousePressEvent(QMouseEvent* event)
{
    QFrame::mousePressEvent(event);
    // A drag starts only with the left button alone and inside the header; with a second button
    // held it does not begin.
    m_bDragging = event->buttons() == Qt::LeftButton && m_pUi->wndHeader->geometry().contains(event->pos());
    if (m_bDragging)
        m_dragOffset = event->pos();
}

void AlarmLinkVideo::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    QFrame::mouseReleaseEvent(event);
}

void AlarmLinkVideo::mouseMoveEvent(QMouseEvent* event)
{
    // The offset is the point where the header was pressed, so the window stays under the pointer.
    // Pressed at (40, 10) with the pointer now at (540, 310), the window moves to (500, 300).
    if (!isFullScreen() && m_bDragging)
        move(event->globalPos() - m_dragOffset);
    QFrame::mouseMoveEvent(event);
}

void AlarmLinkVideo::hideEvent(QHideEvent* event)
{
    // A hide by the system suppression keeps videos, outputs and switches as they are, so the
    // window can come back unchanged.
    if (!m_bHiddenBySystem) {
        const int count = m_pUi->wndPlayVideo->GetSmartWndSplitNum();
        for (int cell = 0; cell < count; ++cell)
            CloseVideo(cell);
        // click() is used because setChecked would not emit clicked, and the status manager would
        // then not learn that refreshing is on again.
        if (m_pUi->chkStopRefresh->isChecked())
            m_pUi->chkStopRefresh->click();
        emit SignalCloseAlarmOut();
    }
    QFrame::hideEvent(event);
    UpdateTimers();
}

void AlarmLinkVideo::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    UpdateTimers();
}

void AlarmLinkVideo::UpdateTimers()
{
    // A hidden popup with nothing waiting has nothing to poll: the suppression flag matters only while it is shown
    // or was hidden by it.
    const bool polling =
        m_bLinkWindow && m_spEventManager && (m_pGate->HasPending() || m_bHiddenBySystem || !isHidden());
    // start() on a running timer begins its period anew. Without this comparison, calls less than
    // 20 ms apart would keep putting off the tick.
    if (polling != m_pEventTimer->isActive())
        polling ? m_pEventTimer->start() : m_pEventTimer->stop();
    // Timed cells need the timer even while the window is hidden. Otherwise it runs only for a
    // visible table with rows, whose names and states it refreshes.
    const bool playing = m_pCells->HasTimedCells() || (!isHidden() && m_pUi->tableLinkVideo->rowCount() > 0);
    if (playing != m_pPlayTimer->isActive())
        playing ? m_pPlayTimer->start() : m_pPlayTimer->stop();
}
