/*
 * Alarm events and a table's switches both end in opening or closing outputs on their devices. An
 * event crosses a queued signal, is matched to its scheme, and each automatic output goes to
 * OpenAlarmOut, where the operator's switches arrive too. An accepted open is recorded with its
 * closing moment; the close timer collects due records, sends the close and moves a refused one to
 * a retry list. A second timer keeps the rows' names and switches in step with the devices.
 * UpdateTimers has to follow a change to the records, the retries or the rows, or a timer may
 * stand still with work waiting.
 */
#include "AlarmCtrl/AlarmLinks/AlarmLinkAlarmOut.h"

#include "AlarmCtrl/AlarmLinks/private/MonotonicClock.h"
#include "AlarmCtrl/AlarmLinks/private/SwitchCells.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"
#include "Common/AlarmEvent.h"
#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/IDeviceManager.h"
#include "VeskGUI/VeskSwitchButton.h"

#include <QEvent>
#include <QTableWidget>
#include <QTimer>

using Ambrel::AlarmLinks::MonotonicMs;

namespace {

constexpr int kMsPerSecond = 1000;
constexpr int kSwitchWidth = 36;
using Ambrel::AlarmLinks::SwitchCells::kIdProperty;
constexpr int kSwitchColumn = 1;
// Holds the scheme's opening time in seconds on each switch, so that a click needs no second look
// at the scheme.
const char kTimeProperty[] = "iTime";

/// The channel that an output id names, of whatever unit: its first field is the channel's id at the device manager.
std::optional<ULVOLogic::ChannelInfo> NamedChannel(const QString& id)
{
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    if (!devices)
        return std::nullopt;
    const std::optional<Ambrel::ChannelId> parsed = Ambrel::ChannelId::ParseFourFields(id);
    ULVOLogic::ChannelInfo channel;
    // The lookup yields the device that owns the channel. Commands and online checks use
    // channel.deviceId from here, not the deviceId field of the parsed text, which is the
    // channel's own id.
    if (!parsed || devices->GetChannelInfo(parsed->deviceId, channel) != 0)
        return std::nullopt;
    return channel;
}

/// The alarm-output channel that an output id names.
std::optional<ULVOLogic::ChannelInfo> OutputChannel(const QString& id)
{
    std::optional<ULVOLogic::ChannelInfo> channel = NamedChannel(id);
    if (channel && channel->unitType != UnitType::AlarmOutput)
        return std::nullopt;
    return channel;
}

VeskGUI::VeskSwitchButton* RowSwitch(QTableWidget* table, int row)
{
    return Ambrel::AlarmLinks::SwitchCells::At(table, row, kSwitchColumn);
}

} // namespace

AlarmLinkAlarmOut::AlarmLinkAlarmOut(QTableWidget* table)
    : QObject(table)
    , m_pTable(table)
    , m_pCloseTimer(new QTimer(this))
    , m_pNameTimer(new QTimer(this))
{
    // Both timers run only while they have something to watch, so that an idle client has no timer ticking.
    m_pCloseTimer->setInterval(kCloseTimerMs);
    m_pNameTimer->setInterval(kNameTimerMs);
    connect(m_pCloseTimer, &QTimer::timeout, this, &AlarmLinkAlarmOut::OnCloseAlarmOutTimer);
    connect(m_pNameTimer, &QTimer::timeout, this, &AlarmLinkAlarmOut::OnCheckNameTimer);
    // Queued, so that the scheme lookup and device commands run from this object's event loop and
    // not inside the event manager's call. The source text and type travel as copies, so the event
    // need not outlive that call.
    connect(this, &AlarmLinkAlarmOut::SignalEventOccur, this, &AlarmLinkAlarmOut::OnDealWithEventOccur,
            Qt::QueuedConnection);
    if (m_pTable)
        m_pTable->installEventFilter(this);
}

AlarmLinkAlarmOut::~AlarmLinkAlarmOut()
{
    UninitComponent();
}

int AlarmLinkAlarmOut::InitComponent(QSharedPointer<AlarmEventManager> eventManager,
                                     QSharedPointer<AlarmSchemeManager> schemeManager)
{
    if (!eventManager || !schemeManager)
        return -1;
    m_spSchemeManager = schemeManager;
    m_spEventManager = eventManager;
    m_spEventManager->AddListener(this);
    m_spEventManager->AddACSListener(this);
    AlarmEventStatusManager* status = m_spEventManager->GetEventStatusManager();
    // The signal reports later changes only, so the state at this moment has to be read once.
    m_bStopRefresh = status->IsVideoRefreshStoped();
    connect(status, &AlarmEventStatusManager::SignalVideoStatusChanged, this, &AlarmLinkAlarmOut::OnStopRefresh);
    return 0;
}

// Can run twice, as the destructor calls it again: the second time there is no event manager left
// to unregister from. It leaves the timers and the recorded outputs alone, so timed closes go on
// for as long as the object lives.
int AlarmLinkAlarmOut::UninitComponent()
{
    if (m_spEventManager) {
        m_spEventManager->DelListener(this);
        m_spEventManager->DelACSListener(this);
        disconnect(m_spEventManager->GetEventStatusManager(), &AlarmEventStatusManager::SignalVideoStatusChanged, this,
                   &AlarmLinkAlarmOut::OnStopRefresh);
    }
    m_spEventManager.reset();
    m_spSchemeManager.reset();
    m_bStopRefresh = true;
    return 0;
}

int AlarmLinkAlarmOut::OnEventOccur(const AlarmEvent& event)
{
    emit SignalEventOccur(event.typeInfo.strEventSource, event.typeInfo.AlarmType);
    return 0;
}

int AlarmLinkAlarmOut::OnEventDisappear(const AlarmEvent&)
{
    return 0;
}

int AlarmLinkAlarmOut::OnACSEventOccur(const AlarmEvent& event)
{
    return OnEventOccur(event);
}

int AlarmLinkAlarmOut::OnACSEventDisappear(const AlarmEvent&)
{
    return 0;
}

void AlarmLinkAlarmOut::OnDealWithEventOccur(QString source, int alarmType)
{
    // An event queued before UninitComponent can still be delivered after it, when the scheme
    // manager is gone.
    if (!m_spSchemeManager)
        return;
    const AlarmTypeInfo key(source, alarmType);
    if (!m_spSchemeManager->IsAlarmTypeActive(key) || m_spSchemeManager->GetAlarmOutByType(key, m_listAlarmOut) != 0)
        return;
    for (const AlarmOutInfo& output : m_listAlarmOut) {
        if (output.bAutoOpen && output.Time > 0)
            OpenAlarmOut(output.strLinkAlarmID, output.Time);
    }
}

// The device manager is used unchecked here, so callers must have tested it, or hold a channel
// from OutputChannel, which finds none without it.
int AlarmLinkAlarmOut::Send(const ULVOLogic::ChannelInfo& channel, bool on)
{
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    if (devices->GetDeviceType(channel.deviceId) != DeviceType::AlarmHost)
        return devices->SetAlarmOutState(channel.deviceId, channel.number, on) < 0 ? -1 : 0;
    ULVOLogic::AlarmOutConfig config;
    config.number = channel.number;
    // An alarm host takes a whole configuration, so the present one is read first and only its
    // state is changed. If the read fails nothing is written, since that would replace the other
    // settings with defaults.
    if (devices->GetAlarmHostOutConfig(channel.deviceId, config) < 0)
        return -1;
    config.state = on ? ULVOLogic::AlarmOutConfig::kOpen : ULVOLogic::AlarmOutConfig::kClosed;
    return devices->SetAlarmHostOutConfig(channel.deviceId, config) < 0 ? -1 : 0;
}

int AlarmLinkAlarmOut::OpenAlarmOut(QString id, int seconds)
{
    if (seconds < 1 || !g_ModuleManager.pDeviceManager)
        return -1;
    // An offline device is reported as such before the channel's kind is looked at.
    const std::optional<ULVOLogic::ChannelInfo> channel = NamedChannel(id);
    if (!channel)
        return -1;
    if (!g_ModuleManager.pDeviceManager->IsDeviceOnline(channel->deviceId))
        return -2;
    if (channel->unitType != UnitType::AlarmOutput)
        return -1;
    const qint64 now = MonotonicMs();
    // Widened before multiplying, because a 32-bit product would overflow above 2147483 seconds.
    qint64 closeAt = now + qint64(seconds) * kMsPerSecond;
    const auto open = m_mapOpenAlarmOut.constFind(id);
    // An output that is still open gets no second command, and its time is never shortened. With
    // now at 10000, 5 seconds give 15000; if the record says 18000, it stays 18000. A record that
    // has expired but awaits the close timer counts as closed, so the open command is sent again.
    if (open != m_mapOpenAlarmOut.constEnd() && open.value() > now) {
        closeAt = std::max(closeAt, open.value());
    } else if (Send(*channel, true) != 0) {
        // A refused open is no open: nothing is recorded, so nothing waits to be closed.
        return -1;
    }
    // A retry left from an earlier refused close would otherwise switch the output off again
    // during its new opening time.
    m_retryCloses.remove(id);
    m_mapOpenAlarmOut[id] = closeAt;
    UpdateTimers();
    return 0;
}

int AlarmLinkAlarmOut::CloseAlarmOut(QString id)
{
    if (!g_ModuleManager.pDeviceManager)
        return -1;
    const std::optional<ULVOLogic::ChannelInfo> channel = OutputChannel(id);
    if (!channel)
        return -1;
    if (!m_mapOpenAlarmOut.contains(id))
        return 0;
    // The record stays, with its time moved to now: IsOpen turns false at once, and the close
    // timer collects the record at its next tick. That pass is also what puts a refused close on
    // the retry list.
    m_mapOpenAlarmOut[id] = MonotonicMs();
    UpdateTimers();
    return Send(*channel, false);
}

bool AlarmLinkAlarmOut::IsOpen(const QString& id) const
{
    // An id without a record reads as -1 and so counts as closed.
    return m_mapOpenAlarmOut.value(id, -1) > MonotonicMs();
}

void AlarmLinkAlarmOut::CloseRecorded(bool all)
{
    const qint64 now = MonotonicMs();
    for (auto it = m_mapOpenAlarmOut.begin(); it != m_mapOpenAlarmOut.end();) {
        if (!all && it.value() > now) {
            ++it;
            continue;
        }
        // A copy, because the key goes with the erased entry while the id is still needed for the
        // rows.
        const QString id = it.key();
        // CloseAlarmOut sends a command only for a recorded id, so it has to come before the
        // erase. A refused close is retried only if the channel still exists; for a deleted one
        // there is nothing left to command.
        if (CloseAlarmOut(id) != 0 && OutputChannel(id))
            m_retryCloses[id] = now + kCloseRetryMs;
        // Erased before the rows are switched off: should setToggle raise toggled, the resulting
        // CloseAlarmOut finds no record and sends nothing.
        it = m_mapOpenAlarmOut.erase(m_mapOpenAlarmOut.find(id));
        SwitchOffRows(id);
    }
    UpdateTimers();
}

void AlarmLinkAlarmOut::OnCloseAlarmOutTimer()
{
    CloseRecorded(false);
    const qint64 now = MonotonicMs();
    for (auto it = m_retryCloses.begin(); it != m_retryCloses.end();) {
        if (it.value() > now) {
            ++it;
            continue;
        }
        const std::optional<ULVOLogic::ChannelInfo> channel = OutputChannel(it.key());
        // A retry ends when the device takes the command or the channel no longer exists. An
        // offline device stays on the list, so its output is closed once it accepts commands
        // again.
        if (!channel || Send(*channel, false) == 0) {
            it = m_retryCloses.erase(it);
        } else {
            it.value() = now + kCloseRetryMs;
            ++it;
        }
    }
    UpdateTimers();
}

void AlarmLinkAlarmOut::OnCloseAll()
{
    CloseRecorded(true);
}

void AlarmLinkAlarmOut::SwitchOffRows(const QString& id)
{
    if (!m_pTable)
        return;
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        VeskGUI::VeskSwitchButton* button = RowSwitch(m_pTable, row);
        if (button && button->property(kIdProperty).toString() == id)
            button->setToggle(false);
    }
}

void AlarmLinkAlarmOut::OnRefresh(QString strId, int iAlarmType)
{
    if (m_bStopRefresh || !m_spSchemeManager)
        return;
    // When the lookup fails, the table keeps the rows it had.
    if (m_spSchemeManager->GetAlarmOutByType(AlarmTypeInfo(strId, iAlarmType), m_listAlarmOut) != 0)
        return;
    RefreshTable();
}

void AlarmLinkAlarmOut::RefreshTable()
{
    if (!m_pTable)
        return;
    m_pTable->clearContents();
    QMap<QString, QString> names;
    QMap<QString, int> seconds;
    // Keyed by id, so an output linked twice gets one row, with the time of its last entry: 5 and
    // then 10 seconds give a switch that opens for 10. Rows come out ordered by id.
    for (const AlarmOutInfo& output : m_listAlarmOut) {
        names[output.strLinkAlarmID] = GetAlarmOutName(output.strLinkAlarmID, nullptr);
        seconds[output.strLinkAlarmID] = output.Time;
    }
    m_pTable->setRowCount(names.size());
    int row = 0;
    for (auto it = names.constBegin(); it != names.constEnd(); ++it, ++row) {
        auto* item = new QTableWidgetItem(it.value());
        item->setData(Qt::UserRole, it.key());
        item->setTextAlignment(Qt::AlignCenter);
        m_pTable->setItem(row, 0, item);

        VeskGUI::VeskSwitchButton* button =
            Ambrel::AlarmLinks::SwitchCells::Add(m_pTable, row, kSwitchColumn, kSwitchWidth);
        // The state and both properties are set before toggled is connected, so that filling the
        // table sends no command to a device.
        button->setToggle(IsOpen(it.key()));
        button->setProperty(kIdProperty, it.key());
        button->setProperty(kTimeProperty, seconds.value(it.key()));
        connect(button, &VeskGUI::VeskSwitchButton::toggled, this, &AlarmLinkAlarmOut::OnSwitchBtnClicked);
        bool online = false;
        GetAlarmOutName(it.key(), &online);
        SetSwitchEnabled(it.key(), online);
    }
    UpdateTimers();
}

void AlarmLinkAlarmOut::OnSwitchBtnClicked()
{
    auto* button = qobject_cast<VeskGUI::VeskSwitchButton*>(sender());
    if (!button)
        return;
    bool isInt = false;
    const int seconds = button->property(kTimeProperty).toInt(&isInt);
    // A switch without a stored time gives no number and is ignored. A stored 0 passes, but
    // OpenAlarmOut refuses it and the switch goes back to off.
    if (!isInt)
        return;
    const QString id = button->property(kIdProperty).toString();
    if (button->isToggled()) {
        if (OpenAlarmOut(id, seconds) != 0)
            button->setToggle(false);
    } else {
        CloseAlarmOut(id);
    }
}

void AlarmLinkAlarmOut::OnCheckNameTimer()
{
    if (!m_pTable)
        return;
    for (int row = 0; row < m_pTable->rowCount(); ++row) {
        QTableWidgetItem* item = m_pTable->item(row, 0);
        if (!item)
            continue;
        const QString id = item->data(Qt::UserRole).toString();
        bool online = false;
        const QString text = GetAlarmOutName(id, &online);
        // For an offline device this makes the record due now. The close timer then collects it,
        // switches the row off and, if the device refuses, keeps retrying. Without a record it
        // does nothing.
        if (!online)
            CloseAlarmOut(id);
        SetSwitchEnabled(id, online);
        if (item->text() != text)
            item->setText(text);
    }
    UpdateTimers();
}

void AlarmLinkAlarmOut::OnStopRefresh(bool stop)
{
    m_bStopRefresh = stop;
}

QString AlarmLinkAlarmOut::GetAlarmOutName(QString id, bool* online)
{
    if (online)
        *online = false;
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    // Also covers an absent device manager, for which no channel is found, so the pointer can be
    // used below.
    const std::optional<ULVOLogic::ChannelInfo> channel = OutputChannel(id);
    if (!channel)
        return tr("Unknown Device");
    if (!devices->IsDeviceOnline(channel->deviceId))
        return tr("Device Offline");
    ULVOLogic::DeviceInfo device;
    if (devices->GetDeviceInfo(channel->deviceId, device) != 0)
        return tr("Unknown Device");
    // Set last, so that each earlier return leaves the switch disabled.
    if (online)
        *online = true;
    return QString::fromStdString(device.name) + QStringLiteral(": ") + QString::fromStdString(channel->name);
}

void AlarmLinkAlarmOut::SetSwitchEnabled(QString id, bool enabled)
{
    if (m_pTable)
        Ambrel::AlarmLinks::SwitchCells::SetEnabled(m_pTable, kSwitchColumn, id, enabled);
}

void AlarmLinkAlarmOut::UpdateTimers()
{
    // Refused closes keep the timer going even when no output is recorded as open.
    const bool closing = !m_mapOpenAlarmOut.isEmpty() || !m_retryCloses.isEmpty();
    // Acts only on a change, because starting a running QTimer begins its interval anew, and
    // frequent calls would keep putting off the tick.
    if (closing != m_pCloseTimer->isActive())
        closing ? m_pCloseTimer->start() : m_pCloseTimer->stop();
    // A table whose window was hidden has nothing to keep in step until it is shown again.
    const bool watching = m_pTable && m_pTable->rowCount() > 0 && !m_bTableHidden;
    if (watching != m_pNameTimer->isActive())
        watching ? m_pNameTimer->start() : m_pNameTimer->stop();
}

bool AlarmLinkAlarmOut::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pTable && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        m_bTableHidden = event->type() == QEvent::Hide;
        // Runs after the table has handled the event, and is dropped if this object is destroyed
        // first.
        QTimer::singleShot(0, this, &AlarmLinkAlarmOut::UpdateTimers);
    }
    // The base returns false, so the table still receives the event.
    return QObject::eventFilter(watched, event);
}
