/*
 * Carries events from the managers' callbacks through queued signals to the list model. While the
 * display is stopped, events collect in a bounded list and their handling records in a map, and
 * ending the stop passes both to the model together. Handlings run in two directions: a row
 * confirmed in the model goes to the log, and one announced by the log goes to the model and,
 * during a stop, into the held records. Events are dropped until InitComponent has succeeded and
 * again after UninitComponent.
 */
#include "AlarmCtrl/AlarmViews/AlarmEventDisplay.h"

#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"
#include "Common/ChannelId.h"
#include "Common/qcommon.h"

using namespace Ambrel::AlarmRows;

AlarmEventDisplay::AlarmEventDisplay(QObject* parent)
    : QObject(parent)
{
    Init();
}

AlarmEventDisplay::~AlarmEventDisplay()
{
    UninitComponent();
}

void AlarmEventDisplay::Init()
{
    m_pModel = new QAlarmEventModel(this);
    // A queued connection copies the event, so the reference that a callback received may end
    // before the slot runs.
    connect(this, &AlarmEventDisplay::SignalEventOccur, this, &AlarmEventDisplay::OnDealWithEventOccur,
            Qt::QueuedConnection);
    connect(this, &AlarmEventDisplay::SignalEventDisappear, this, &AlarmEventDisplay::OnDealWithEventDisappear,
            Qt::QueuedConnection);
    connect(m_pModel, &QAlarmEventModel::SignalRequestWriteToLog, this, &AlarmEventDisplay::OnConfirmAlarmEvent);
    connect(m_pModel, &QAlarmEventModel::SignalHandleCountChanged, this, &AlarmEventDisplay::OnRefreshAlarmBar);
}

int AlarmEventDisplay::InitComponent(QSharedPointer<AlarmEventManager> eventManager,
                                     QSharedPointer<AlarmSchemeManager> schemeManager)
{
    // Tested before the old registration is dropped, so a refused call leaves the present one in
    // force.
    if (!eventManager || !schemeManager)
        return -1;
    UninitComponent();
    m_pEventManager = eventManager;
    m_pSchemeManager = schemeManager;
    m_pEventManager->AddListener(this);
    m_pEventManager->AddACSListener(this);
    if (AlarmEventStatusManager* status = m_pEventManager->GetEventStatusManager()) {
        // The stop may already be on at this point, and the connection below delivers only later
        // changes.
        m_bStopRefresh = status->IsDisplayRefreshStoped();
        m_stopConnection =
            connect(status, &AlarmEventStatusManager::SignalDisplayStoped, this, &AlarmEventDisplay::OnStopRefresh);
    }
    if (AlarmEventDBManager* log = m_pEventManager->GetEventDBManager())
        m_confirmedConnection =
            connect(log, &AlarmEventDBManager::SignalConfirmedEvent, this, &AlarmEventDisplay::OnConfirmed);
    return 0;
}

int AlarmEventDisplay::UninitComponent()
{
    // Unregistering needs the manager, so the pointers are released afterwards. A repeated call,
    // such as the destructor's after an explicit one, finds no manager and changes nothing.
    if (m_pEventManager) {
        m_pEventManager->DelListener(this);
        m_pEventManager->DelACSListener(this);
        disconnect(m_stopConnection);
        disconnect(m_confirmedConnection);
    }
    m_pEventManager.reset();
    m_pSchemeManager.reset();
    return 0;
}

int AlarmEventDisplay::OnEventOccur(const AlarmEvent& event)
{
    emit SignalEventOccur(event);
    return 0;
}

int AlarmEventDisplay::OnEventDisappear(const AlarmEvent& event)
{
    emit SignalEventDisappear(event);
    return 0;
}

AlarmEvent AlarmEventDisplay::DeviceTime(const AlarmEvent& event)
{
    AlarmEvent copy = event;
    // A channel id that yields no device counts as device 0. Only nAlarmTime is shifted;
    // dtAlarmTime, by which OnConfirmed matches records, stays as received.
    const qint64 deviceId = Ambrel::ChannelId::DeviceOf(event.strSdkChannelID).value_or(0);
    copy.nAlarmTime += QCommon::GetDeviceUTCTime(deviceId);
    return copy;
}

int AlarmEventDisplay::OnACSEventOccur(const AlarmEvent& event)
{
    // Access-control events pass only with an active scheme, unlike the alarms in OnEventOccur,
    // which are all passed on.
    if (event.bSchemeActive)
        emit SignalEventOccur(DeviceTime(event));
    return 0;
}

int AlarmEventDisplay::OnACSEventDisappear(const AlarmEvent& event)
{
    if (event.bSchemeActive)
        emit SignalEventDisappear(DeviceTime(event));
    return 0;
}

bool AlarmEventDisplay::Hold(const AlarmEvent& event)
{
    // The append comes first and the limit is tested after it: the 999th event stays, while the
    // next one makes the size 1000 and is taken out again. A full list therefore loses the newest
    // events and keeps the oldest.
    m_lstPendingEvents.append(event);
    if (m_lstPendingEvents.size() < kMostHeld)
        return true;
    m_lstPendingEvents.removeLast();
    return false;
}

void AlarmEventDisplay::OnDealWithEventOccur(const AlarmEvent_t& event)
{
    // An event can still be waiting in the queue when UninitComponent runs; it is dropped here.
    if (!m_pEventManager || !m_pSchemeManager)
        return;
    if (!m_bStopRefresh) {
        m_pModel->AddRow(event);
        return;
    }
    // A dropped event gets no record, so that the held records stay as bounded as the held events.
    if (Hold(event))
        AddPrepared(m_mapPendingHandleInfo, event);
}

void AlarmEventDisplay::OnDealWithEventDisappear(const AlarmEvent_t& event)
{
    if (!m_pEventManager || !m_pSchemeManager)
        return;
    if (!m_bStopRefresh)
        m_pModel->AddRow(event);
    else
        Hold(event);
}

void AlarmEventDisplay::OnStopRefresh(bool stop)
{
    m_bStopRefresh = stop;
    if (stop)
        return;
    // Both containers are emptied before the model is called, so whatever AddRows sets off finds
    // nothing held. The explicit clear is needed because a moved-from container has no guaranteed
    // content.
    const QList<AlarmEvent> events = std::move(m_lstPendingEvents);
    const PendingHandling records = std::move(m_mapPendingHandleInfo);
    m_lstPendingEvents.clear();
    m_mapPendingHandleInfo.clear();
    m_pModel->AddRows(events, records);
}

void AlarmEventDisplay::OnConfirmAlarmEvent(int row)
{
    AlarmEventDBManager* log = m_pEventManager ? m_pEventManager->GetEventDBManager() : nullptr;
    if (!log)
        return;
    const AlarmEventHandleInfo* record = m_pModel->GetHandledEvent(row);
    if (!record)
        return;
    // The log announces the handling at once; this list holds it already.
    const AlarmEventHandleInfo copy = *record;
    // Other receivers of the log's signal still hear of the handling. The new connection is stored
    // again so that UninitComponent can cut it.
    disconnect(m_confirmedConnection);
    log->ConfirmAlarmEvent(copy);
    m_confirmedConnection =
        connect(log, &AlarmEventDBManager::SignalConfirmedEvent, this, &AlarmEventDisplay::OnConfirmed);
}

void AlarmEventDisplay::OnConfirmed(const AlarmEventHandleInfo_t& record)
{
    // Rows already listed are handled in any case: left unhandled, a second handling would overwrite the log.
    m_pModel->ConfirmSpecified(record);
    if (!m_bStopRefresh)
        return;
    if (record.nHandleStat != HandleState::Handled)
        return;
    // The lookup creates an empty list for a type that has none; the last branch removes it again.
    QList<AlarmEventHandleInfo>& list = m_mapPendingHandleInfo[record.typeInfo];
    for (AlarmEventHandleInfo& entry : list) {
        // The map key already fixes the type, so time and status are enough to pick the record.
        if (entry.dtAlarmTime == record.dtAlarmTime && entry.nAlarmStat == record.nAlarmStat) {
            entry.strHandleUser = record.strHandleUser;
            entry.dtHandleDate = record.dtHandleDate;
            entry.strHandleMessage = record.strHandleMessage;
            entry.nHandleStat = HandleState::Handled;
            return;
        }
    }
    // Only for an event that is held: the map stays as bounded as the held events.
    const bool held = std::any_of(m_lstPendingEvents.begin(), m_lstPendingEvents.end(), [&](const AlarmEvent& event) {
        return event.typeInfo == record.typeInfo && event.dtAlarmTime == record.dtAlarmTime &&
               event.nAlarmStat == record.nAlarmStat;
    });
    // A held disappearance was given no record on arrival, so its handling enters the map here.
    if (held) {
        AlarmEventHandleInfo copy = record;
        copy.nHandleStat = HandleState::Handled;
        list.append(copy);
    } else if (list.isEmpty()) {
        m_mapPendingHandleInfo.remove(record.typeInfo);
    }
}

void AlarmEventDisplay::OnRefreshAlarmBar(int, int unhandled)
{
    emit SignalAlarmCountChanged(unhandled);
}
