/*
 * Takes in alarms from SDK callbacks, logic-module events and a door signal, and hands them to
 * listeners through the Qt event loop. Init attaches the SDK modules and registers static
 * callbacks, which find the manager through the shared instance and not through their user
 * pointer. New events wait in the pending lists; the dispatch timer starts a dispatch, whose steps
 * each deliver a part and post the next. DetachComponent reverses Init: it withdraws the
 * callbacks, stores what was not delivered, and only then clears the lists and drops the alarm
 * log. A separate timer writes queued files.
 */
#include "AlarmCtrl/Intake/AlarmEventManager.h"

#include "ACSRightIssued/RightManagerAnalyse.h"
#include "AlarmCtrl/Intake/private/AccessEvents.h"
#include "AlarmCtrl/Intake/private/AiAlarms.h"
#include "AlarmCtrl/Intake/private/AlarmFilters.h"
#include "AlarmCtrl/Intake/private/AlarmReports.h"
#include "AlarmCtrl/Intake/private/ChannelSources.h"
#include "AlarmCtrl/Intake/private/DispatchSteps.h"
#include "AlarmCtrl/Intake/private/IntakeState.h"
#include "AlarmCtrl/Intake/private/ReportEvents.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Schemes/AlarmCodes.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"
#include "Common/ChannelId.h"
#include "Common/DeviceLookup.h"
#include "Common/ModuleManager.h"
#include "Common/OwnThreadDeleter.h"
#include "Common/ThreadTimer.h"
#include "JorvSdk/IJORVSDKAlarm.h"
#include "JorvSdk/IJORVSDKDevManager.h"
#include "ULVOLogic/ILogicModule.h"
#include "kalp/Log.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>

using Ambrel::Intake::Attachment;
using Ambrel::Intake::IntakeState;
using Ambrel::Intake::PendingAlarms;

// mtxStatic guards this pointer, not the manager behind it. Callers copy the pointer under the
// lock and work on their copy, which keeps the manager alive meanwhile.
QSharedPointer<AlarmEventManager> AlarmEventManager::pAlarmEventManager;
QReadWriteLock AlarmEventManager::mtxStatic;

namespace {

constexpr int kDispatchPeriodMs = 30;
constexpr int kReportPeriodMs = 1000;

// Guards the factory, which lives outside the manager so that it outlasts any one instance and
// serves each later Init.
std::mutex g_linkageMutex;
AlarmLinkageFactory g_linkageFactory;

// The steady clock does not jump when the system time is set, so differences between two readings
// remain true durations. A single value has no meaning as a time of day.
qint64 NowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Tells the log of the events that a storm shed from delivery since the previous dispatch.
void LogShed(const std::array<qint64, PendingAlarms::kListCount>& shed)
{
    // Indexed by list number, so the names must stay in the order of the lists in PendingAlarms.
    constexpr const char* kListNames[PendingAlarms::kListCount] = {"alarms", "IVS picture items",
                                                                   "access-control events"};
    for (int list = 0; list < PendingAlarms::kListCount; ++list) {
        if (shed[list] > 0)
            KALP_LOG(Warning, "%lld %s were not delivered to the listeners: more than %d waited. They are stored.",
                     shed[list], kListNames[list], PendingAlarms::kMostUndelivered);
    }
}

// Returns a copy, so that the factory runs without the mutex held; a factory that called
// SetLinkageFactory would otherwise lock itself out.
AlarmLinkageFactory LinkageFactory()
{
    const std::lock_guard lock(g_linkageMutex);
    return g_linkageFactory;
}

/// The logic module's parts that tell of deleted devices and of alarm-host events.
template <typename Action>
void ForEachEventSource(Action action)
{
    if (g_ModuleManager.pLogicModule)
        action(*g_ModuleManager.pLogicModule);
    if (g_ModuleManager.pDeviceManager)
        action(*g_ModuleManager.pDeviceManager);
}

// For these types NotifyEvent puts the channel into the source key; for the others the channel
// part is 0.
bool IsAlarmHostChannelType(int alarmType)
{
    switch (alarmType) {
    case AlarmCode::AlarmInput:
    case AlarmCode::BypassModeChange:
    case AlarmCode::DefenceArmModeChange:
    case AlarmCode::SubsystemArmModeChange:
    case AlarmCode::CancelAlarm:
    case AlarmCode::DefenceError:
        return true;
    default:
        return false;
    }
}

// HandStep skips other states, because its choice between the two listener calls would treat any
// other state as a disappearance.
bool IsOccurringOrDisappearing(const AlarmEvent& event)
{
    return event.nAlarmStat == AlarmState::Occurring || event.nAlarmStat == AlarmState::Disappearing;
}

} // namespace

// Singleton

QSharedPointer<AlarmEventManager> AlarmEventManager::Create()
{
    // A callback on an SDK thread may hold the last reference; the manager's timers belong to the GUI thread.
    return QSharedPointer<AlarmEventManager>(new AlarmEventManager, Common::OwnThreadDeleter());
}

// The constructor runs under the write lock here and in Instance(). It must not reach Existing()
// or Instance(), for the lock is not recursive and the thread would wait for itself.
void AlarmEventManager::CreateInstance()
{
    const QWriteLocker locker(&mtxStatic);
    AlarmSchemeManager::CreateInstance();
    if (!pAlarmEventManager)
        pAlarmEventManager = Create();
}

QSharedPointer<AlarmEventManager> AlarmEventManager::Instance()
{
    if (QSharedPointer<AlarmEventManager> manager = Existing())
        return manager;
    const QWriteLocker locker(&mtxStatic);
    // Tested again, since another thread may have created the manager between the read lock in
    // Existing() and this write lock.
    if (!pAlarmEventManager)
        pAlarmEventManager = Create();
    return pAlarmEventManager;
}

void AlarmEventManager::FreeInstance()
{
    QSharedPointer<AlarmEventManager> manager;
    {
        // The pointer is taken out under the lock, but the detaching happens after its release.
        // DetachComponent waits for running callbacks, and these take the same lock in Existing(),
        // so holding it there would be a deadlock.
        const QWriteLocker locker(&mtxStatic);
        manager.swap(pAlarmEventManager);
    }
    if (manager)
        manager->DetachComponent();
}

QSharedPointer<AlarmEventManager> AlarmEventManager::Existing()
{
    const QReadLocker locker(&mtxStatic);
    return pAlarmEventManager;
}

// The raw pointer is good only while the caller's shared pointer lives. In a call such as
// f(StateOf(Existing()), ...) the temporary lasts until f returns. Without a manager the result is
// null, and the filters pass that on.
IntakeState* AlarmEventManager::StateOf(const QSharedPointer<AlarmEventManager>& manager)
{
    return manager ? manager->m_pState.get() : nullptr;
}

void AlarmEventManager::SetLinkageFactory(AlarmLinkageFactory factory)
{
    const std::lock_guard lock(g_linkageMutex);
    g_linkageFactory = std::move(factory);
}

// Lifecycle

AlarmEventManager::AlarmEventManager()
    : m_pState(std::make_unique<IntakeState>())
    , m_pDispatchTimer(new QTimer(this))
    , m_pStatusManager(new AlarmEventStatusManager(this))
    , m_pReportTimer(std::make_unique<ThreadTimer>())
{
    connect(m_pDispatchTimer, &QTimer::timeout, this, &AlarmEventManager::OnTimer);
    // Queued signals can carry these types only when they are registered under the names used in
    // the signatures.
    qRegisterMetaType<AlarmEvent>("AlarmEvent_t");
    qRegisterMetaType<AlarmEventHandleInfo>("AlarmEventHandleInfo_t");
    qRegisterMetaType<int64_t>("int64_t");
    // A deletion may be reported on another thread; the automatic connection then queues the slot
    // to the manager's own thread.
    connect(this, &AlarmEventManager::SgnDeleteDevice, this, &AlarmEventManager::DealDeleteDevice);
    ForEachEventSource([this](ULVOLogic::IEventSource& source) { source.AddObserver(this); });
    // The direct connection runs the slot on the thread that emits the signal, so the file writing
    // is not queued to the manager's thread.
    connect(m_pReportTimer.get(), &ThreadTimer::SignalThreadRun, this, &AlarmEventManager::OnADSReportThreadRun,
            Qt::DirectConnection);
    m_pReportTimer->InitTmer(kReportPeriodMs);
    m_pReportTimer->Start();
}

// After FreeInstance the manager is already detached, and the DetachComponent here finds no
// attachment left to withdraw. It does the full work for a manager that is destroyed without that
// call.
AlarmEventManager::~AlarmEventManager()
{
    ForEachEventSource([this](ULVOLogic::IEventSource& source) { source.RemoveObserver(this); });
    DetachComponent();
    m_pState->files.Stop();
    m_pReportTimer->ExitTimer();
}

// Returns -1 for a null entity, which leaves the present state alone, and for a missing module, by
// which time the earlier attachment is already gone.
int AlarmEventManager::Init(JorvSdk::IJORVSDKEntity* entity)
{
    if (!entity)
        return -1;
    // A second Init starts afresh, so that the owned objects are made and registered again.
    DetachComponent();
    auto* alarmModule = JorvSdk::FindModule<JorvSdk::IJORVSDKAlarm>(entity);
    auto* devManagerModule = JorvSdk::FindModule<JorvSdk::IJORVSDKDevManager>(entity);
    if (!alarmModule || !devManagerModule)
        return -1;
    const QSharedPointer<AlarmSchemeManager> schemes = AlarmSchemeManager::Instance();
    schemes->Init(entity);
    {
        // The attachment is set before the callbacks are registered, so that the first report can
        // already find the schemes.
        const QWriteLocker locker(&m_pState->attachmentLock);
        m_pState->attachment = {alarmModule, schemes};
        m_pState->devManagerModule = devManagerModule;
    }
    alarmModule->SetAlarmFilter(&AlarmEventManager::IsAlarmAcceptEx, &AlarmEventManager::HandleAiAlarm);
    // Both functions are registered for the alarm module's messages, so each must pick out by
    // message and alarm type what concerns it.
    alarmModule->AddMessageCallback(&AlarmEventManager::fAlarmCallBack, this);
    alarmModule->AddMessageCallback(&AlarmEventManager::fACSAlarmCallBack, this);
    devManagerModule->AddMessageCallback(&AlarmEventManager::fAlarmCallBack, this);
    m_pDispatchTimer->start(kDispatchPeriodMs);

    // The alarm log and the linkage take a shared pointer, which Instance() supplies, so Init must
    // be called on the manager that Instance() returns. mtxStatic must not be held here.
    const QSharedPointer<AlarmEventManager> self = Instance();
    m_pEventDBManager = std::make_unique<AlarmEventDBManager>();
    m_pEventDBManager->InitComponent(self, schemes);
    if (const AlarmLinkageFactory factory = LinkageFactory())
        m_pLinkage = factory(self, schemes);
    return 0;
}

int AlarmEventManager::DetachComponent()
{
    Attachment attached;
    JorvSdk::IJORVSDKDevManager* devManagerModule = nullptr;
    {
        // Swapping leaves nulls behind, so a repeated call unregisters nothing twice. The lock is
        // released before the waiting calls below, because a callback still running may need to
        // read the attachment.
        const QWriteLocker locker(&m_pState->attachmentLock);
        std::swap(attached, m_pState->attachment);
        std::swap(devManagerModule, m_pState->devManagerModule);
    }
    // Each of these waits for a running call, so none follows once they return.
    if (attached.alarmModule) {
        attached.alarmModule->SetAlarmFilter(nullptr, nullptr);
        attached.alarmModule->RemoveMessageCallback(&AlarmEventManager::fAlarmCallBack, this);
        attached.alarmModule->RemoveMessageCallback(&AlarmEventManager::fACSAlarmCallBack, this);
    }
    if (devManagerModule)
        devManagerModule->RemoveMessageCallback(&AlarmEventManager::fAlarmCallBack, this);
    // The order matters: the callbacks are gone, so they add nothing more, while the alarm log
    // still exists to take the alarms and ClearMember has not yet emptied the lists.
    StoreWaiting();
    ClearMember();
    m_pDispatchTimer->stop();
    // The next Init measures its listeners afresh.
    m_pState->steps.ForgetCosts();
    // Tied to the attachment, so that a second detach does not free the schemes again. The local
    // copy still holds a reference until this function returns.
    if (attached.schemes)
        AlarmSchemeManager::FreeInstance();
    // They withdraw as listeners on destruction.
    m_pLinkage.reset();
    m_pEventDBManager.reset();
    return 0;
}

// Gathers the undelivered alarms from the dispatch in progress and from the pending lists and
// passes them to the alarm log. IVS items and access-control events are not stored here. With
// nothing left over it only resets the steps.
void AlarmEventManager::StoreWaiting()
{
    // What the dispatch in progress took and has not handed out yet is older than what waits in the lists; what its
    // takes found shed is not logged yet.
    Ambrel::Intake::DispatchSteps& steps = m_pState->steps;
    const Ambrel::Intake::EventRange inProgress = steps.Left()[PendingAlarms::Alarms];
    QList<AlarmEvent> toStore = std::exchange(steps.Batch().shedToStore, {});
    const qint64 shedInDispatch = steps.TakeShed()[PendingAlarms::Alarms];
    PendingAlarms::Batch batch;
    const bool waiting = m_pState->pending.Take(batch);
    if (!waiting && inProgress.size() == 0 && toStore.isEmpty() && shedInDispatch == 0) {
        steps.Clear();
        return;
    }
    std::vector<AlarmEvent>& alarms = batch.lists[PendingAlarms::Alarms];
    // Counts the shed alarms too, not only those still held: 3 in progress, 10 waiting, 100 shed
    // from the lists and 5 shed in the dispatch make 118. The number stored can be smaller, as it
    // covers only the rows that the log writes itself.
    const qint64 notDelivered =
        inProgress.size() + qint64(alarms.size()) + batch.shed[PendingAlarms::Alarms] + shedInDispatch;
    for (const AlarmEvent& event : inProgress) {
        // The other alarms were stored on arrival, so storing them here would give them a second
        // row.
        if (AlarmEventDBManager::WritesOwnRow(event))
            toStore.append(event);
    }
    steps.Clear();
    toStore.append(std::move(batch.shedToStore));
    for (AlarmEvent& event : alarms) {
        if (AlarmEventDBManager::WritesOwnRow(event))
            toStore.append(std::move(event));
    }
    if (notDelivered > 0)
        KALP_LOG(Warning,
                 "%lld alarms taken in were not delivered to the listeners before the alarm intake stopped; the alarm "
                 "log stores the %lld whose rows it writes itself, the others were stored as they came in",
                 notDelivered, qint64(toStore.size()));
    // There is no alarm log before the first successful Init or after a detach; the alarms can
    // then only be reported as lost.
    if (m_pEventDBManager)
        m_pEventDBManager->StoreUndelivered(std::move(toStore));
    else if (!toStore.isEmpty())
        KALP_LOG(Error, "%lld undelivered alarms are not stored: the alarm log is not open", qint64(toStore.size()));
}

// Forgets the listeners along with the waiting events. Since Init detaches first, a listener added
// before Init is dropped and has to be added again afterwards.
void AlarmEventManager::ClearMember()
{
    m_listListener.Clear();
    m_listACSListener.Clear();
    m_pState->pending.Clear();
}

// Listeners

int AlarmEventManager::AddListener(IAlarmEventListener* listener)
{
    // A null listener is refused with -1. Others are kept as plain pointers, so a listener has to
    // be removed before it is destroyed.
    if (!listener)
        return -1;
    m_listListener.Add(listener);
    return 0;
}

int AlarmEventManager::DelListener(IAlarmEventListener* listener)
{
    if (!listener)
        return -1;
    m_listListener.Remove(listener);
    return 0;
}

int AlarmEventManager::AddACSListener(IACSAlarmEventListener* listener)
{
    // This list is separate from the one of AddListener: its members hear only access-control
    // events, so an object that wants both kinds registers twice.
    if (!listener)
        return -1;
    m_listACSListener.Add(listener);
    return 0;
}

int AlarmEventManager::DelACSListener(IACSAlarmEventListener* listener)
{
    if (!listener)
        return -1;
    m_listACSListener.Remove(listener);
    return 0;
}

// Dispatch

void AlarmEventManager::OnTimer()
{
    Ambrel::Intake::DispatchSteps& steps = m_pState->steps;
    // The steps of a dispatch follow one another on their own; what waits meanwhile goes out once they are done.
    if (steps.InProgress()) {
        steps.MissTick();
        return;
    }
    // The false says that this step comes straight from the timer, not from a call posted behind
    // the work that listeners queued.
    if (StartDispatch())
        DispatchStep(m_pState->dispatches, false);
}

// Begins a dispatch with the counts of what waits now, or returns false when nothing does. The
// events themselves are taken later, by the steps.
bool AlarmEventManager::StartDispatch()
{
    IntakeState& state = *m_pState;
    PendingAlarms::Counts waiting;
    if (!state.pending.Waiting(waiting))
        return false;
    state.steps.Start(waiting);
    // The new number makes steps and markers still queued for an earlier dispatch stale; they
    // compare it and return without touching this one.
    ++state.dispatches;
    return true;
}

void AlarmEventManager::DispatchStep(quint64 dispatch, bool behindQueued)
{
    IntakeState& state = *m_pState;
    Ambrel::Intake::DispatchSteps& steps = state.steps;
    // A step posted before a newer dispatch began must not run in it, or two chains of steps would
    // advance the same dispatch.
    if (dispatch != state.dispatches)
        return;
    // A step posted only for a missed tick arrives here with no dispatch running and starts the
    // next one without waiting for the timer. The timer check keeps that from happening after
    // DetachComponent has stopped it.
    if (!steps.InProgress()) {
        // The dispatch timer ticked while the dispatch before was handed out; what waited since is due.
        if (!steps.TakeMissedTick() || !m_pDispatchTimer->isActive() || !StartDispatch())
            return;
        // Takes over the new number, so that the marker and the next step carry it: a step posted
        // for dispatch 7 that starts dispatch 8 goes on as 8.
        dispatch = state.dispatches;
    }
    // A listener may shut the intake down inside its call; the manager then outlives the step and goes a turn later.
    QSharedPointer<AlarmEventManager> self = Existing();
    // Only the current instance is kept alive this way. For a manager that is not the shared one,
    // self is null and the delayed release below is skipped.
    if (self.data() != this)
        self.reset();
    steps.Begin(NowUs(), behindQueued);
    // Runs just before the calls that the step's listeners queue.
    QMetaObject::invokeMethod(
        this,
        [this, dispatch] {
            if (dispatch == m_pState->dispatches)
                m_pState->steps.MarkerRan(NowUs());
        },
        Qt::QueuedConnection);
    steps.TakeFrom(state.pending);
    // One line a dispatch: what was shed since the one before began.
    if (steps.First())
        LogShed(steps.TakeShed());
    HandStep();
    // Read before End() closes the step, so it tells whether a listener stopped the intake during
    // HandStep.
    const bool stopped = steps.Stopped();
    steps.End(NowUs());
    if (stopped) {
        // The instance was replaced or freed during the step, so self may be the last reference.
        // The empty queued call carries a copy, which puts the deletion off until this function
        // and its callers have returned.
        if (self && Existing() != self)
            QMetaObject::invokeMethod(
                qApp, [self] {}, Qt::QueuedConnection);
        return;
    }
    // Posted behind the calls that the listeners queued, so each runs once the work before it is done.
    if (steps.InProgress() || steps.TickMissed())
        QMetaObject::invokeMethod(
            this, [this, dispatch] { DispatchStep(dispatch, true); }, Qt::QueuedConnection);
}

// Delivers one step in a fixed order: alarms to the alarm listeners, collected alarms to the log,
// IVS items to the log and the email action, and access-control events to their own listeners.
// Alarms of other modules or in other states are skipped.
void AlarmEventManager::HandStep()
{
    Ambrel::Intake::DispatchSteps& steps = m_pState->steps;
    // The alarms that no listener may have and the alarm log writes itself; they wait with the shed ones.
    QList<AlarmEvent>& toStore = steps.Batch().shedToStore;
    // The copy keeps the scheme manager alive for the whole step, even if a listener detaches the
    // intake meanwhile.
    const QSharedPointer<AlarmSchemeManager> schemes = m_pState->Attached().schemes;
    // A listener's call may stop the intake; what is left of the step is then stored with what waited.
    while (const AlarmEvent* next = steps.Next(PendingAlarms::Alarms, NowUs())) {
        const AlarmEvent& event = *next;
        if (!AlarmSchemeCommon::IsTypeBelongAlarmModule(event.typeInfo.AlarmType) || !IsOccurringOrDisappearing(event))
            continue;
        // Alarms accepted only to be stored reach no listener; the log still stores those it writes itself.
        if (m_listListener.IsEmpty() || !schemes ||
            !schemes->IsAlarmTypeActive(AlarmTypeInfo(event.typeInfo.strEventSource, event.typeInfo.AlarmType))) {
            if (AlarmEventDBManager::WritesOwnRow(event))
                toStore.append(event);
            continue;
        }
        m_listListener.CallEach([&event](IAlarmEventListener* listener) {
            if (event.nAlarmStat == AlarmState::Occurring)
                listener->OnEventOccur(event);
            else
                listener->OnEventDisappear(event);
        });
    }
    // After a stop, StoreWaiting has already dealt with the rest and the alarm log may be gone, so
    // nothing more is handed out.
    if (steps.Stopped())
        return;
    // The exchange leaves the list empty, so a later step or StoreWaiting does not store these
    // alarms a second time.
    if (m_pEventDBManager && !toStore.isEmpty())
        m_pEventDBManager->StoreUndelivered(std::exchange(toStore, {}));
    // IVS items do not go to the registered listeners, only to the alarm log and the linkage's
    // email action, and either may be absent.
    const Ambrel::Intake::EventRange ivsItems = steps.NextAll(PendingAlarms::IvsItems, NowUs());
    if (m_pEventDBManager) {
        for (const AlarmEvent& item : ivsItems)
            m_pEventDBManager->OnIvsEventOccur(item);
    }
    if (IAlarmEventListener* email = m_pLinkage ? m_pLinkage->EmailAction() : nullptr) {
        // Copies each item on purpose: the changed state is meant for the email action alone, and
        // the log above received the item with its own state.
        for (AlarmEvent item : ivsItems) {
            item.nAlarmStat = AlarmState::IvsPicture;
            email->OnEventOccur(item);
        }
    }
    // Unlike the alarms above, these events are neither checked against the schemes nor set aside
    // for the alarm log.
    while (const AlarmEvent* next = steps.Next(PendingAlarms::AccessEvents, NowUs())) {
        const AlarmEvent& event = *next;
        if (!AlarmSchemeCommon::IsTypeBelongACSModule(event.typeInfo.AlarmType) || !IsOccurringOrDisappearing(event))
            continue;
        m_listACSListener.CallEach([&event](IACSAlarmEventListener* listener) {
            if (event.nAlarmStat == AlarmState::Occurring)
                listener->OnACSEventOccur(event);
            else
                listener->OnACSEventDisappear(event);
        });
    }
}

// Events of the logic module

int AlarmEventManager::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    // A failed deletion leaves the device, and what is known of it.
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE &&
        event->result == ULVOLogic::ULVOLogicEvent::kSuccess)
        emit SgnDeleteDevice(event->deviceId);
    return 0;
}

// Turns an alarm-host alarm into an AlarmEvent and queues it for the next dispatch. Other events,
// types outside the alarm module and types that the schemes do not accept return 0; -1 means that
// the attachment was incomplete.
int AlarmEventManager::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (!event || event->type != ULVOLogic::ULVOLOGIC_EVENT_NOTIFY_ALARM || !event->alarm ||
        event->alarm->GetKind() != ULVOLogic::AlarmHostAlarm::kKind)
        return 0;
    // The cast relies on the kind check above, so another alarm class must not report the same
    // kind.
    const auto& alarm = static_cast<const ULVOLogic::AlarmHostAlarm&>(*event->alarm);
    if (!AlarmSchemeCommon::IsTypeBelongAlarmModule(alarm.alarmType))
        return 0;
    const qint32 deviceId = static_cast<qint32>(event->deviceId);
    const bool hasChannel = IsAlarmHostChannelType(alarm.alarmType);
    // The source key holds the channel id from GetChannelID, while strSdkChannelID below holds the
    // device's own channel number. For channel 3 of an alarm input, the SDK text is built with 3
    // and the key with the id found for it.
    const QString source =
        Ambrel::ChannelId{deviceId, UnitType::AlarmInput, 0, hasChannel ? GetChannelID(deviceId, alarm.channel) : 0}
            .ToText();
    const Attachment attached = m_pState->Attached();
    if (!attached.schemes)
        return 0;
    const AlarmTypeInfo key(source, alarm.alarmType);
    // Types that are only to be saved pass as well; HandStep later keeps them from the listeners.
    if (!attached.schemes->IsAlarmTypeActive(key) && !attached.schemes->IsAlarmTypeOnlySaveData(key))
        return 0;
    AlarmEvent occurrence;
    occurrence.typeInfo = key;
    occurrence.strSdkChannelID =
        Ambrel::ChannelId{deviceId, UnitType::AlarmInput, 0, hasChannel ? alarm.channel : 0}.ToText();
    occurrence.nAlarmStat = alarm.state;
    // A missing time, 0 or less, becomes the time of arrival. nAlarmTime is derived from the
    // result, so the two fields agree.
    occurrence.dtAlarmTime = alarm.time > 0 ? QDateTime::fromSecsSinceEpoch(alarm.time) : QDateTime::currentDateTime();
    occurrence.nAlarmTime = occurrence.dtAlarmTime.toSecsSinceEpoch();
    Ambrel::Intake::SetFieldText(occurrence.szRemark, QByteArray::fromStdString(alarm.text));
    occurrence.nUniqueID = event->alarmId;
    if (!attached.IsComplete())
        return -1;
    m_pState->pending.Append(PendingAlarms::Alarms, std::move(occurrence));
    return 0;
}

// Drops the connection and code records kept for the device. ResponseEvent triggers it only after
// a successful deletion, since a device that remains still needs them.
void AlarmEventManager::DealDeleteDevice(int64_t devUniqueID)
{
    m_pState->connections.Forget(devUniqueID);
    m_pState->codes.Forget(devUniqueID);
}

// The door's name serves as the source key, and no time is set. The event takes the access-control
// list, so the alarm listeners do not hear it.
void AlarmEventManager::OnSignalRemoteIgnore(QString doorName)
{
    AlarmEvent event;
    event.typeInfo = AlarmTypeInfo(doorName, Ambrel::Intake::AlarmCode::RemoteIgnore);
    event.nAlarmStat = AlarmState::Occurring;
    m_pState->pending.Append(PendingAlarms::AccessEvents, std::move(event));
}

void AlarmEventManager::OnADSReportThreadRun()
{
    m_pState->files.WriteQueued();
}

bool AlarmEventManager::eventFilter(QObject* watched, QEvent* event)
{
    return QObject::eventFilter(watched, event);
}

// Other operations

qint64 AlarmEventManager::GetChannelID(qint64 deviceId, int channelNo) const
{
    return Ambrel::Intake::AlarmInputChannelId(deviceId, channelNo);
}

// The setting is not remembered: without a linkage, as before Init, the call has no effect on one
// made later.
void AlarmEventManager::SetLinkWindow(bool allowed)
{
    if (m_pLinkage)
        m_pLinkage->SetLinkWindow(allowed);
}

// Null before a successful Init and after DetachComponent, so callers have to check it.
QSharedPointer<AlarmSchemeManager> AlarmEventManager::GetAlarmSchemeManagerPtr() const
{
    return m_pState->Attached().schemes;
}

// The writer belongs to the manager's state, so the reference must not be kept beyond the
// manager's life.
EventFileWriter& AlarmEventManager::GetEventFileWriter() const
{
    return m_pState->files;
}

bool AlarmEventManager::CheckEvent(qint64 deviceId, qint64 alarmType, qint64 sdkAlarmType)
{
    return m_pState->codes.Check(deviceId, alarmType, sdkAlarmType);
}

// Callbacks and filters

int AlarmEventManager::fAlarmCallBack(int, JorvSdk::JORVSDKCBMessage* message, void*)
{
    if (!message)
        return -1;
    // The shared copy keeps the manager alive until the report has been handled, even if
    // FreeInstance runs meanwhile on another thread.
    const QSharedPointer<AlarmEventManager> manager = Existing();
    if (message->type == JorvSdk::MessageType::AlarmReport) {
        auto* report = dynamic_cast<JorvSdk::ADSReportAlarmMsg*>(message);
        if (!report)
            return 0;
        return manager ? Ambrel::Intake::OnAlarmReport(*StateOf(manager), *report) : -1;
    }
    if (message->type == JorvSdk::MessageType::DevConnectStatus) {
        const auto* status = dynamic_cast<const JorvSdk::DevManagerNotifyConnectStatusMsg*>(message);
        // Without a manager a connection status returns 0, whereas an alarm report returns -1.
        return status && manager ? Ambrel::Intake::OnConnectStatus(*StateOf(manager), *status) : 0;
    }
    return 0;
}

int AlarmEventManager::fACSAlarmCallBack(int, JorvSdk::JORVSDKCBMessage* message, void*)
{
    if (!message)
        return -1;
    auto* report = dynamic_cast<JorvSdk::ADSReportAlarmMsg*>(message);
    // Sees the same reports as fAlarmCallBack and answers 0 to those that are not access-control
    // events. The null test must stand before the type is read.
    if (message->type != JorvSdk::MessageType::AlarmReport || !report ||
        !AlarmSchemeCommon::IsTypeBelongACSModule(report->kivAlarmType))
        return 0;
    const QSharedPointer<AlarmEventManager> manager = Existing();
    return manager ? Ambrel::Intake::OnAccessEvent(*StateOf(manager), *report) : -1;
}

// The filter that Init gives to the alarm module: the flag selects the IVS check or the ordinary
// one, and the ordinary one is asked to fill in the path.
bool AlarmEventManager::IsAlarmAcceptEx(JorvSdk::ADSReportAlarmMsg* report, bool ivs)
{
    return ivs ? IsAlarmIVSAccept(report) : IsAlarmAccept(report, true);
}

bool AlarmEventManager::IsAlarmAccept(JorvSdk::ADSReportAlarmMsg* report, bool fillPath)
{
    return Ambrel::Intake::IsAlarmAccept(StateOf(Existing()), report, fillPath);
}

bool AlarmEventManager::IsAlarmIVSAccept(JorvSdk::ADSReportAlarmMsg* report)
{
    return Ambrel::Intake::IsAlarmIVSAccept(StateOf(Existing()), report);
}

// This filter and the stranger and car filters below share one check and differ only in the alarm
// code they pass.
bool AlarmEventManager::IsAlarmBlacklistIVSAccept(JorvSdk::ADSReportAlarmMsg* report)
{
    return Ambrel::Intake::IsListAlarmAccept(StateOf(Existing()), report, Ambrel::Intake::AlarmCode::Blocklist);
}

bool AlarmEventManager::IsAlarmStrangerIVSAccept(JorvSdk::ADSReportAlarmMsg* report)
{
    return Ambrel::Intake::IsListAlarmAccept(StateOf(Existing()), report, Ambrel::Intake::AlarmCode::Stranger);
}

bool AlarmEventManager::IsAlarmCarBlacklistIVSAccept(JorvSdk::ADSReportAlarmMsg* report)
{
    return Ambrel::Intake::IsListAlarmAccept(StateOf(Existing()), report, Ambrel::Intake::AlarmCode::CarBlocklist);
}

// The three handlers mirror the three filters above, so a report should be handled with the same
// code under which it was accepted.
int AlarmEventManager::HandleBlacklistEvent(const JorvSdk::ADSReportAlarmMsg* report)
{
    return Ambrel::Intake::HandleListAlarm(StateOf(Existing()), report, Ambrel::Intake::AlarmCode::Blocklist);
}

int AlarmEventManager::HandleStrangerEvent(const JorvSdk::ADSReportAlarmMsg* report)
{
    return Ambrel::Intake::HandleListAlarm(StateOf(Existing()), report, Ambrel::Intake::AlarmCode::Stranger);
}

int AlarmEventManager::HandleCarBlacklistEvent(const JorvSdk::ADSReportAlarmMsg* report)
{
    return Ambrel::Intake::HandleListAlarm(StateOf(Existing()), report, Ambrel::Intake::AlarmCode::CarBlocklist);
}

bool AlarmEventManager::HandleAiAlarm(JorvSdk::tagAiAlarmInfo* alarm)
{
    return Ambrel::Intake::HandleAiAlarm(StateOf(Existing()), alarm);
}

bool AlarmEventManager::IsAlarmSnapFileAccept(JorvSdk::ADSReportAlarmMsg* report)
{
    return Ambrel::Intake::IsAlarmSnapFileAccept(StateOf(Existing()), report);
}

bool AlarmEventManager::FilterAlarmAndSaveToDB(JorvSdk::ADSReportAlarmMsg* report)
{
    // Works on this manager's own state, unlike the filters above, which look up the current
    // instance and may find none.
    return Ambrel::Intake::FilterAlarmAndSaveToDB(*m_pState, report);
}

bool AlarmEventManager::SaveAlarmDataToDB(JorvSdk::ADSReportAlarmMsg* report)
{
    return Ambrel::Intake::SaveAlarmDataToDB(*m_pState, report);
}

bool AlarmEventManager::checkUserInBlackList(char* userId)
{
    return Ambrel::RightManagerAnalyse::GetInstance()->checkUserInBlackList(userId);
}

// A null report gives an empty text, here and in the two variants below.
QString AlarmEventManager::TransferChannelID(const JorvSdk::ADSReportAlarmMsg* report)
{
    return report
               ? Ambrel::Intake::TransferChannelID(Ambrel::Intake::FieldText(report->szChannelID), report->kivAlarmType)
               : QString();
}

QString AlarmEventManager::TransferACSChannelID(const JorvSdk::ADSReportAlarmMsg* report)
{
    return report ? Ambrel::Intake::TransferACSChannelID(Ambrel::Intake::FieldText(report->szChannelID),
                                                         report->kivAlarmType)
                  : QString();
}

QString AlarmEventManager::TransferSmartLockChannelID(const JorvSdk::ADSReportAlarmMsg* report, const char* cardNumber,
                                                      bool& found, QString& sdkChannelId)
{
    // Reset first, so that a null report leaves no stale values in the caller's variables.
    found = false;
    sdkChannelId.clear();
    return report ? Ambrel::Intake::TransferSmartLockChannelID(Ambrel::Intake::FieldText(report->szChannelID),
                                                               report->kivAlarmType, QByteArray(cardNumber), found,
                                                               sdkChannelId)
                  : QString();
}

void AlarmEventManager::TransferNotifyConnectToAlarm(AlarmEvent& event, const qint64& deviceId)
{
    Ambrel::Intake::TransferNotifyConnectToAlarm(event, deviceId);
}

bool AlarmEventManager::IsNotifyConnectAccept(const AlarmEvent& event)
{
    return Ambrel::Intake::IsNotifyConnectAccept(StateOf(Existing()), event);
}

// Returns the local zone's present offset from UTC in seconds, not a time: at UTC+8 it is 28800.
// Daylight saving time is included, so the value can change during the year.
int AlarmEventManager::GetUTCTime()
{
    return QDateTime::currentDateTime().offsetFromUtc();
}
