/*
 * Shows access-control events in a popup with their linked cameras, and lets an operator answer
 * remote door requests before a countdown ends. Events pass from OnACSEventOccur through a queued
 * signal to OnDealWithEventOccur, which sorts them into single events, person groups and requests
 * in m_pQueue. OnRefreshEventPersonInfo draws the record on show, while m_pEventTimer and
 * m_pOpenVideoTimer lead to the camera layout. Answer and ShowNextRecord then move through the
 * queue until it is empty and OnClose hides the popup. InitComponent has to come first: without a
 * scheme manager, OnDealWithEventOccur only counts an event.
 */
#include "AlarmCtrl/AlarmLinks/EventLinkVideo.h"

#include "AlarmCtrl/AlarmLinks/EventPersonInfo.h"
#include "AlarmCtrl/AlarmLinks/private/AccessEventQueue.h"
#include "AlarmCtrl/AlarmLinks/private/AccessRecordBuilder.h"
#include "AlarmCtrl/AlarmLinks/private/DropLog.h"
#include "AlarmCtrl/AlarmLinks/private/EventLinkVideoForm.h"
#include "AlarmCtrl/AlarmLinks/private/LinkageTypes.h"
#include "AlarmCtrl/AlarmLinks/private/LinkedCells.h"
#include "AlarmCtrl/AlarmLinks/private/RealPlayCellGrid.h"
#include "AlarmCtrl/AlarmLinks/private/SchemeLinks.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"
#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "KWX/AccessControl.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Widgets.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/IDeviceManager.h"
#include "VeskGUI/VeskMessageBox.h"
#include "VeskPluginAPI/IMoudleManager.h"
#include "VeskPluginAPI/SplitRecords.h"
#include "Widgets/PixmapButtonEx.h"
#include "kalp/Log.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

using Ambrel::ChannelId;
using Ambrel::AlarmLinks::LinkedCells;
using Ambrel::Links::AccessEntry;
using Ambrel::Links::AccessEventQueue;

namespace {

namespace Code {
constexpr int CardOpen = 108;
constexpr int MultiPerson = 112;
constexpr int NoGrant = 120;
constexpr int NoGrantOld = 122;
constexpr int CombiSequenceError = 140;
constexpr int CombiNeedVerify = 141;
constexpr int RemoteCheck = 142;
} // namespace Code

constexpr QSize kPopupSize{1128, 652};
constexpr QSize kQuestionSize{300, 164};
constexpr int kEventTickMs = 20;
constexpr int kOpenVideoDelayMs = 100;
constexpr int kCountdownMs = 1000;
constexpr int kPlacementOffset = 50;
constexpr int kVideoStreamSub = 1;
constexpr int kConfirm = VeskGUI::VeskCustomDialog::Ok;
// Also the result of ShowMessageBox whenever the question ends without a valid answer, so that
// only an explicit Ok can open a door.
constexpr int kRefuse = VeskGUI::VeskCustomDialog::Other;
constexpr int kDeviceDeleted = ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE;

} // namespace

EventLinkVideo::EventLinkVideo(QWidget* parent)
    : VeskGUI::VeskDialog(parent, Qt::Window)
    , m_pUi(std::make_unique<Ui_EventLinkVideo>())
    , m_pQueue(std::make_unique<AccessEventQueue>())
    , m_pPendingDrops(std::make_unique<Ambrel::Links::DropLog>("EventLinkVideo: access events for the video grid"))
{
    // Queued connections copy their arguments by registered type name. SgnDeleteDevice carries an
    // int64_t and becomes queued when it is emitted from another thread.
    qRegisterMetaType<int64_t>("int64_t");
    m_pUi->setupUi(GetCentralWidget());
    InitWidget();
    setFixedSize(kPopupSize);
}

EventLinkVideo::~EventLinkVideo()
{
    // Both managers and the grid let go of this object first, while its members still exist;
    // afterwards no listener call can reach a popup that is half destroyed.
    UninitComponent();
    m_pUi->wgtRealPlayCtrl->DetachComponent();
    m_pEventTimer->stop();
    m_pPlayTimer->stop();
    delete m_pMessageBox.data();
    if (ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager)
        devices->RemoveObserver(this);
}

void EventLinkVideo::InitWidget()
{
    Ui_EventLinkVideo& ui = *m_pUi;
    UICommonMdl::CommonFun::SetStyleSheet(this, "", "EventLinkVideo.css", "Ambrel/AlarmCtrl");
    Ambrel::AlarmLinks::SetUpLinkedGrid(*ui.wgtRealPlayCtrl);
    m_pGrid = std::make_unique<Ambrel::AlarmLinks::RealPlayCellGrid>(*ui.wgtRealPlayCtrl);
    // The cells keep working on the grid adapter made just above, so the adapter has to be created
    // first.
    m_pCells = std::make_unique<LinkedCells>(*m_pGrid, LinkedCells::AccessEventPopup());

    m_pEventTimer = new QTimer(this);
    m_pEventTimer->setInterval(kEventTickMs);
    m_pPlayTimer = new QTimer(this);
    m_pPlayTimer->setInterval(LinkedCells::kTickMs);
    m_pOpenVideoTimer = new QTimer(this);
    // Single-shot, because one layout serves a whole burst of events; the other two timers repeat
    // until their own handlers find nothing left to do and stop them.
    m_pOpenVideoTimer->setSingleShot(true);
    m_pOpenVideoTimer->setInterval(kOpenVideoDelayMs);
    connect(m_pOpenVideoTimer, &QTimer::timeout, this, &EventLinkVideo::OnBnClickedOpenLinkVideo);
    connect(m_pEventTimer, &QTimer::timeout, this, &EventLinkVideo::OnAlarmEventInTimer);
    connect(m_pPlayTimer, &QTimer::timeout, this, &EventLinkVideo::OnPlayVideoTimer);
    connect(this, qOverload<int, bool>(&EventLinkVideo::SignalOpenVideo), this, &EventLinkVideo::OnRequestOpenVideo);
    // Queued, so the listener call returns at once and the event is handled later from the event
    // loop of this object's thread. The refresh signals below are queued for a related reason: the
    // method that emits them finishes changing m_pQueue before anything is redrawn.
    connect(this, &EventLinkVideo::SignalEventOccur, this, &EventLinkVideo::OnDealWithEventOccur, Qt::QueuedConnection);
    connect(this, &EventLinkVideo::SignalRefreshEventPersonInfo, this, &EventLinkVideo::OnRefreshEventPersonInfo,
            Qt::QueuedConnection);
    connect(this, &EventLinkVideo::SignalRefreshCombiPersonInfo, this, &EventLinkVideo::OnRefreshCombiPersonInfo,
            Qt::QueuedConnection);
    connect(this, &EventLinkVideo::SignalRefreshBtnState, this, &EventLinkVideo::OnRefreshBtnState,
            Qt::QueuedConnection);
    // These two connections are direct on the GUI thread, as is the one for SignalOK: their slots
    // have already run when the emit returns, and the code after an emit can rely on the new
    // state.
    connect(this, &EventLinkVideo::SignalRemoteNoScheme, this, &EventLinkVideo::OnRemoteNoScheme);
    connect(this, &EventLinkVideo::SignalShowRemoteBtn, this, &EventLinkVideo::OnShowRemoteBtn);

    // Records are left only by answering them; there is no browsing.
    ui.m_btnPrevious->hide();
    ui.m_btnNext->hide();
    const QString skin = UICommonMdl::CommonFun::GetSkinPath("Ambrel", "");
    const QString normal = skin + "person_normal.png";
    const QString high = skin + "person_high.png";
    for (int index = 0; index < Ui_EventLinkVideo::kPersonButtons; ++index) {
        m_pCombiBtn[index] = ui.m_btn[index];
        m_pCombiBtn[index]->load(normal, high, normal, normal, high);
        connect(m_pCombiBtn[index], &QPushButton::clicked, this, &EventLinkVideo::OnCombiButtonClicked);
        m_pCombiBtn[index]->hide();
    }

    connect(this, &EventLinkVideo::SignalCloseVideo, this, &EventLinkVideo::OnCloseVideo);
    connect(this, qOverload<>(&EventLinkVideo::SignalOpenVideo), this, &EventLinkVideo::OnBnClickedOpenLinkVideo);
    connect(ui.m_btnOpenVideo, &QPushButton::clicked, this, &EventLinkVideo::OnBnClickedOpenLinkVideo);
    connect(ui.m_btnOk, &QPushButton::clicked, this, &EventLinkVideo::OnBtnOK);
    connect(this, &EventLinkVideo::SignalOK, this, &EventLinkVideo::OnBtnOK);
    connect(ui.m_btnOpen, &QPushButton::clicked, this, &EventLinkVideo::OnBtnOpenDoor);
    ui.m_btnOpen->hide();
    connect(this, &EventLinkVideo::SgnDeleteDevice, this, &EventLinkVideo::DealDeleteDevice);
    if (ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager)
        devices->AddObserver(this);
}

// Registers the popup with both the event manager and the grid. A null manager is refused with -1
// and leaves an earlier registration untouched. A repeated call undoes the previous registration
// first, so the popup is not listed twice and does not stay with an old manager.
int EventLinkVideo::InitComponent(QSharedPointer<AlarmEventManager> spEventManager,
                                  QSharedPointer<AlarmSchemeManager> spSchemeManager)
{
    if (!spEventManager || !spSchemeManager)
        return -1;
    UninitComponent();
    m_spEventManager = std::move(spEventManager);
    m_spSchemeManager = std::move(spSchemeManager);
    m_spEventManager->AddACSListener(this);
    m_pUi->wgtRealPlayCtrl->SetListener(this);
    return 0;
}

// May be called repeatedly or before InitComponent, since the event manager is checked for null.
// The listener has to be removed before the reset, which gives up the pointer needed to remove it.
int EventLinkVideo::UninitComponent()
{
    if (m_spEventManager)
        m_spEventManager->DelACSListener(this);
    m_spEventManager.reset();
    m_spSchemeManager.reset();
    m_pUi->wgtRealPlayCtrl->RemoveListener(this);
    m_pUi->wgtRealPlayCtrl->CloseAllWnd();
    return 0;
}

bool EventLinkVideo::ShowsRequest() const
{
    return m_pQueue->ShowsRequest();
}

int EventLinkVideo::WaitingRequests() const
{
    return m_pQueue->RequestCount();
}

int EventLinkVideo::WaitingEvents() const
{
    return m_pQueue->EventCount();
}

QVector<ACSEventRecord> EventLinkVideo::GroupMembers(const QString& groupKey) const
{
    const QVector<ACSEventRecord>* group = m_pQueue->Group(groupKey);
    return group ? *group : QVector<ACSEventRecord>();
}

QMap<int, QString> EventLinkVideo::LinkedCameras() const
{
    QMap<int, QString> cameras;
    for (auto it = m_pCells->Links().cbegin(); it != m_pCells->Links().cend(); ++it)
        cameras.insert(it.key(), it.value().strLinkDevID);
    return cameras;
}

VeskGUI::VeskMessageBox* EventLinkVideo::OpenQuestion() const
{
    return m_pMessageBox.data();
}

// Only passes the event on; the work happens in OnDealWithEventOccur. An event marked bNoPopup
// ends here and is not counted in m_mapOccurTimes either.
int EventLinkVideo::OnACSEventOccur(const AlarmEvent& event)
{
    if (!event.bNoPopup)
        emit SignalEventOccur(event);
    return 0;
}

int EventLinkVideo::OnACSEventDisappear(const AlarmEvent&)
{
    return 0;
}

int EventLinkVideo::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    // The counts are not touched here but in DealDeleteDevice, which the signal runs in this
    // object's own thread.
    if (event && event->type == kDeviceDeleted)
        emit SgnDeleteDevice(event->deviceId);
    return 0;
}

// Forgets the occurrence counts of every source that belongs to the deleted device. The loop
// continues from the iterator that erase returns, because the erased one is no longer valid.
// Entries with an empty or unreadable source are kept.
void EventLinkVideo::DealDeleteDevice(int64_t devUniqueID)
{
    for (auto it = m_mapOccurTimes.begin(); it != m_mapOccurTimes.end();) {
        const QString& source = it.key().strEventSource;
        const auto deviceId = Ambrel::ChannelId::DeviceOf(source);
        if (!source.isEmpty() && deviceId && *deviceId == devUniqueID)
            it = m_mapOccurTimes.erase(it);
        else
            ++it;
    }
}

// True when the scheme has links for this event type and linked video is not disabled in the
// status manager. OnDealWithEventOccur asks this only for events outside a group that are neither
// MultiPerson nor RemoteCheck.
bool EventLinkVideo::CheckLinkage(const AlarmEvent& event)
{
    if (!m_spSchemeManager || !Ambrel::AlarmLinks::LinksOfScheme(*m_spSchemeManager, event.typeInfo))
        return false;
    return !(m_spEventManager && m_spEventManager->GetEventStatusManager()->IsLinkVideoDisabled());
}

// Sorts one event in four steps: find its group, handle the case without an active scheme and
// return, put the event on the pending list for the video, then file its record in m_pQueue and
// announce it. Only events of access controllers get past the device check, but each event is
// counted before it.
void EventLinkVideo::OnDealWithEventOccur(const AlarmEvent_t& event)
{
    // Code 122 is treated as 120 from here on. Only the local type changes: the count and the
    // scheme lookup still use the type that the event arrived with.
    const int type = event.typeInfo.AlarmType == Code::NoGrantOld ? Code::NoGrant : event.typeInfo.AlarmType;
    ++m_mapOccurTimes[event.typeInfo];
    if (!m_spSchemeManager)
        return;
    AlarmVideoLinkInfo link;
    const bool linkOk = m_spSchemeManager->GetAlarmVideoByType(event.typeInfo, link) == 0;
    const ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    const ChannelId id = ChannelId::ParseLenient(event.strSdkChannelID).value_or(ChannelId{0, 0, 0, 0});
    if (!devices || devices->GetDeviceType(id.deviceId) != DeviceType::AccessController)
        return;

    const QString& source = event.strSdkChannelID;
    // The key is read before any NextGroup call. The event that completes a group is therefore
    // still filed under the old key, while later events of the same source get a new one.
    const QString key = m_pQueue->GroupKey(source);
    const bool request = type == Code::RemoteCheck;
    bool inGroup = m_pQueue->HasGroupLink(key);
    bool combi = false;
    if (inGroup) {
        // CardOpen or MultiPerson completes an open group, so the source moves on to its next
        // group. A request joins the group here and moves the source on only after it has been
        // filed.
        if (type == Code::CardOpen || type == Code::MultiPerson) {
            combi = true;
            m_pQueue->NextGroup(source);
        } else if (request) {
            combi = true;
        }
    } else if (type == Code::MultiPerson) {
        combi = true;
        m_pQueue->NextGroup(source);
    } else if (!request && !CheckLinkage(event)) {
        return;
    }
    m_curEvent = event;
    const ULVOModel::ACSUserDataManager* persons = g_ModuleManager.pACSUserDataManager;

    if (!event.bSchemeActive || event.nAlarmStat == AlarmState::Disappearing) {
        if (request) {
            // Without a scheme the request still comes up, with the door's own camera.
            AlarmVideoLinkInfo own = link;
            // The first normal layout is used and the requesting door itself becomes the camera of
            // window 0, so the entry has a link to lay out even though no scheme supplied one.
            if (const WndSplitInfo* layouts = g_ModuleManager.pSplitInfo)
                own.tSplitInfo = layouts->normal[0];
            AlarmVideoWndInfo window;
            window.StreamType = kVideoStreamSub;
            window.strLinkDevID = source;
            own.mapWndVideo[0] = window;
            AccessEntry entry{
                Ambrel::Links::BuildAccessRecord(event, type, key, true, combi, false, persons), {{source, own}}, 0};
            // Without a scheme the requesting person joins an open group whoever it is.
            if (combi && m_pQueue->Group(key))
                m_pQueue->AddToGroup(key, entry.record, false);
            // A request in a group turns the group's entry into a request, while one outside a
            // group is added by itself. Either call may hand back an older request that had to
            // make room, and LetGo then reports that one as ignored.
            const std::optional<ACSEventRecord> dropped =
                combi ? m_pQueue->GroupToRequest(key, entry) : m_pQueue->AddRequest(std::move(entry));
            if (combi)
                m_pQueue->NextGroup(source);
            LetGo(dropped);
            // A visible popup that is already in remote mode is left alone, so a new request does
            // not disturb the one being answered. OnRemoteNoScheme gets the old value of the mode,
            // which is why m_bRemoteMode is set only afterwards.
            if (!m_bRemoteMode || !isVisible()) {
                emit SignalRefreshEventPersonInfo();
                OnRemoteNoScheme(m_bRemoteMode);
            }
            m_bRemoteMode = true;
        } else if (type == Code::CombiSequenceError && inGroup) {
            // EndGroup tells whether the group was on show. If so, SignalOK moves the popup on to
            // the next record, or closes it when none is left.
            const bool showsGroup = m_pQueue->EndGroup(key);
            m_pQueue->NextGroup(source);
            if (showsGroup)
                emit SignalOK();
        }
        ScheduleOpenLinkVideo();
        return;
    }

    // Cameras of the previous event are closed to make room for the new one, but not while a
    // request is on show, whose video the operator needs for the answer.
    if (!m_pQueue->ShowsRequest())
        emit SignalCloseVideo();
    const bool wasVisible = isVisible();
    // These two types open a group by storing its link, and only the first one does so; later
    // members keep the link that is already there. From then on HasGroupLink reports the group as
    // open.
    if (type == Code::CombiNeedVerify || type == Code::MultiPerson) {
        if (!m_pQueue->HasGroupLink(key))
            m_pQueue->SetGroupLink(key, link);
        combi = true;
    } else if (type == Code::CombiSequenceError && inGroup) {
        // The failed sequence ends the group. With inGroup false and combi still false, the error
        // itself is then filed below as a single event and not as another member.
        m_pQueue->EndGroup(key);
        m_pQueue->NextGroup(source);
        inGroup = false;
    } else if (Ambrel::Links::InTypeList(Ambrel::Links::TypeList::GroupRefusal, type)) {
        inGroup = false;
    }
    // Busy means that the popup is visible and shows a request. The new record is then queued
    // quietly: no redraw, no new countdown and no change of cameras.
    const bool busy = wasVisible && m_pQueue->ShowsRequest();

    bool pending = false;
    {
        // Guards only the pending list. The scope ends before the signals below are emitted, so no
        // slot runs while the lock is held.
        QWriteLocker lock(&m_rwLockPending);
        if (m_listPendingEvent.size() >= kMaxPendingEvents) {
            m_pPendingDrops->Dropped();
        } else if (!linkOk) {
            return;
        } else if (!(wasVisible && (!request || busy))) {
            // An event waits for the timer when the popup is hidden, or when it is a request and
            // no other request is on show. With the popup visible, an ordinary event is not
            // listed; its video comes through ScheduleOpenLinkVideo at the end.
            m_listPendingEvent.append(event);
        }
        pending = !m_listPendingEvent.isEmpty();
    }
    if (pending && !m_pEventTimer->isActive())
        m_pEventTimer->start();

    if (linkOk || request) {
        AccessEntry entry{Ambrel::Links::BuildAccessRecord(event, type, key, request, combi, true, persons), {}, 0};
        if (linkOk)
            entry.links.emplace(source, link);
        if (request && !combi) {
            LetGo(m_pQueue->AddRequest(std::move(entry)));
        } else if (combi) {
            // inGroup now means that the group already had members before this one. The first
            // member therefore also gets an entry through AddEvent, while later ones only extend
            // the group: with a count of 3, index 2 is asked to be drawn.
            inGroup = m_pQueue->Group(key) != nullptr;
            const int count = m_pQueue->AddToGroup(key, entry.record, inGroup);
            if (!request && !m_pQueue->ShowsRequest())
                emit SignalRefreshCombiPersonInfo(count - 1, key);
            if (!inGroup)
                m_pQueue->AddEvent(entry, busy);
            if (request) {
                LetGo(m_pQueue->GroupToRequest(key, entry));
                m_pQueue->NextGroup(source);
            }
        } else {
            m_pQueue->AddEvent(std::move(entry), false);
        }
    }

    // Later group members were announced above through SignalRefreshCombiPersonInfo, so a full
    // refresh is needed only for a new entry.
    if (!inGroup && !busy)
        emit SignalRefreshEventPersonInfo();
    if (request) {
        // Passing busy keeps the countdown of the request on show running undisturbed; otherwise a
        // new countdown starts.
        emit SignalShowRemoteBtn(busy);
        if (combi && !busy)
            emit SignalRefreshEventPersonInfo();
        OnSetRemoteState();
    }
    if (linkOk && !busy)
        ScheduleOpenLinkVideo();
}

void EventLinkVideo::LetGo(const std::optional<ACSEventRecord>& request)
{
    // A request that had to make room is answered like one that ran out.
    if (request)
        emit SignalRemoteIgnore(request->strDoorText);
}

// Takes one pending event per tick and lays out its cameras. With three events waiting, three
// ticks of 20 ms handle them and the fourth finds the list empty and stops the timer.
// OnDealWithEventOccur starts it again.
void EventLinkVideo::OnAlarmEventInTimer()
{
    {
        QWriteLocker lock(&m_rwLockPending);
        if (m_listPendingEvent.isEmpty()) {
            m_pEventTimer->stop();
            return;
        }
        m_curEvent = m_listPendingEvent.takeFirst();
    }
    if (!m_spEventManager)
        return;
    if (m_pQueue->ShowsRequest())
        StartCountdown();
    // A new event ends the manual view, so that its timed cells run down again.
    m_bManualVideo = false;
    RefreshLinkVideo();
    // With m_bLinkWindow off the cameras are still laid out, but the popup is not brought up from
    // here.
    if (isHidden() && m_bLinkWindow) {
        show();
        raise();
    }
}

// Draws the record that the queue puts on show, or closes the popup when there is none. The expiry
// loop ends because each Answer takes a request out of the queue.
void EventLinkVideo::OnRefreshEventPersonInfo()
{
    ResetCombiButtons(true);
    // Requests that waited too long to be answered are let go without being drawn, however many there are.
    while (m_pQueue->Refresh() && m_pQueue->ShowsRequest() &&
           m_pQueue->Shown()->record.dtReceive.secsTo(QDateTime::currentDateTime()) >= kIgnoreSeconds)
        Answer(true);
    if (!m_pQueue->Shown()) {
        OnClose();
        return;
    }
    const AccessEntry& shown = *m_pQueue->Shown();
    m_curRecord = shown.record;
    m_bRemoteMode = shown.record.bRemoteCheck;
    if (!shown.record.bRemoteCheck) {
        StopCountdown();
        m_pUi->m_btnOk->setText(tr("OK"));
        m_pUi->m_btnOpen->hide();
    }
    if (shown.record.bCombination) {
        // For a request in a group this call only serves to set the countdown. The combination
        // refresh that follows passes b2 as true, and ShowRecord then leaves the seconds alone.
        if (shown.record.bRemoteCheck)
            ShowRecord(false, false, shown.record);
        const QVector<ACSEventRecord>* group = m_pQueue->Group(shown.record.strGroupKey);
        // The newest member is asked for, limited by the number of person buttons. A group of
        // three gives index 2; without a group the count is 1 and the index 0.
        const int count = group ? std::min<int>(group->size(), Ui_EventLinkVideo::kPersonButtons) : 1;
        emit SignalRefreshCombiPersonInfo(count - 1, shown.record.strGroupKey);
    } else {
        ShowRecord(false, false, m_curRecord);
    }
}

void EventLinkVideo::OnRefreshCombiPersonInfo(int index, QString key)
{
    // The signal was queued, so a different record may be on show by now than when it was emitted.
    // The key is compared for that reason.
    const AccessEntry* shown = m_pQueue->Shown();
    // Only the group on show is drawn; another group's news waits until its record is shown.
    if (!shown || !shown->record.bCombination || shown->record.strGroupKey != key)
        return;
    // An index outside the buttons falls back to the first member; one past the end of a shorter
    // group is cut to its last member further down.
    if (index >= Ui_EventLinkVideo::kPersonButtons || index < 0)
        index = 0;
    ResetCombiButtons(true);
    const QVector<ACSEventRecord>* group = m_pQueue->Group(key);
    if (!group || group->isEmpty()) {
        m_curRecord = shown->record;
        ShowRecord(false, true, m_curRecord);
        return;
    }
    index = std::min(index, static_cast<int>(group->size()) - 1);
    m_curRecord = group->at(index);
    // The members may have been stored as ordinary events. The mark is set on the copy only, so
    // the group in the queue stays as it was.
    if (shown->record.bRemoteCheck)
        m_curRecord.bRemoteCheck = true;
    m_pCombiBtn[index]->SetHighLight(true);
    ShowRecord(false, true, m_curRecord);
}

void EventLinkVideo::OnCombiButtonClicked()
{
    const auto* sender = QObject::sender();
    const AccessEntry* shown = m_pQueue->Shown();
    // Finds the button by comparing it with the sender. The signal is queued, so shown stays valid
    // during the loop; with no record on show the loop does not run.
    for (int index = 0; shown && index < Ui_EventLinkVideo::kPersonButtons; ++index) {
        if (m_pCombiBtn[index] == sender)
            emit SignalRefreshCombiPersonInfo(index, shown->record.strGroupKey);
    }
}

void EventLinkVideo::ResetCombiButtons(bool hide)
{
    for (PixmapButtonEx* button : m_pCombiBtn) {
        button->SetHighLight(false);
        if (hide)
            button->hide();
    }
}

// Draws a record and, when both flags are false and a request is on show, derives the countdown
// from the time the request was received. One that has already waited 4 seconds starts at
// kIgnoreSeconds - 4, so time spent in the queue counts as well.
void EventLinkVideo::ShowRecord(bool b1, bool b2, const ACSEventRecord& record)
{
    const AccessEntry* shown = m_pQueue->Shown();
    if (!b1 && !b2 && shown && shown->record.bRemoteCheck) {
        const qint64 waited = shown->record.dtReceive.secsTo(QDateTime::currentDateTime());
        if (waited >= kIgnoreSeconds) {
            // Too old to be answered: it is let go at once, once the display is done.
            m_bRemoteMode = false;
            // Queued because OnBtnOK removes the shown entry from the queue, and record may refer
            // to that very entry, which is still read below.
            QMetaObject::invokeMethod(this, &EventLinkVideo::OnBtnOK, Qt::QueuedConnection);
        } else {
            // The lower bound of 0 covers a system clock that was set back: a negative wait would
            // otherwise give more than kIgnoreSeconds.
            m_iIgnoreSeconds = kIgnoreSeconds - static_cast<int>(std::max<qint64>(waited, 0));
            StartCountdown();
        }
    }
    m_pUi->wgtEventPersonInfo->SetEventInfo(record);
    SetTitle(record.strEventName);
}

// Starts a new one-second period with whatever m_iIgnoreSeconds holds; the caller sets the
// seconds. Stopping first keeps a single timer alive, as two of them would count down at double
// speed.
void EventLinkVideo::StartCountdown()
{
    StopCountdown();
    m_iIgnoreTimerId = startTimer(kCountdownMs, Qt::CoarseTimer);
    m_pUi->m_btnOk->setText(tr("Ignore(%1s)").arg(m_iIgnoreSeconds));
    m_pUi->m_btnOpen->show();
    m_pUi->m_btnOpen->setEnabled(true);
}

void EventLinkVideo::StopCountdown()
{
    if (m_iIgnoreTimerId != 0)
        killTimer(m_iIgnoreTimerId);
    m_iIgnoreTimerId = 0;
}

void EventLinkVideo::timerEvent(QTimerEvent* event)
{
    // Timers of the base class arrive here too and are passed on. An id of 0 means that no
    // countdown runs.
    if (event->timerId() != m_iIgnoreTimerId || m_iIgnoreTimerId == 0) {
        VeskGUI::VeskDialog::timerEvent(event);
        return;
    }
    --m_iIgnoreSeconds;
    m_pUi->m_btnOk->setText(tr("Ignore(%1s)").arg(m_iIgnoreSeconds));
    ShakeRefreshWidget();
    if (m_iIgnoreSeconds <= 0) {
        // The timer must stop before the emit. SignalOK runs OnBtnOK at once, and that may already
        // start the countdown of the next request, which a later stop would kill.
        StopCountdown();
        m_pUi->m_btnOk->setText(tr("OK"));
        emit SignalOK();
    }
}

void EventLinkVideo::ShakeRefreshWidget()
{
    QWidget* line = m_pUi->wgtRefreh;
    // Moves one pixel right on odd seconds and one left on even ones, so 9 and 8 together bring
    // the line back to where it was.
    line->move(line->x() + (m_iIgnoreSeconds % 2 != 0 ? 1 : -1), line->y());
}

void EventLinkVideo::OnShowRemoteBtn(bool bPreRemoteOpen)
{
    m_pUi->m_btnOk->show();
    m_pUi->m_btnOpenVideo->show();
    m_pUi->wgtRealPlayCtrl->show();
    if (!bPreRemoteOpen)
        StartCountdown();
}

void EventLinkVideo::OnRemoteNoScheme(bool bPreRemoteOpen)
{
    emit SignalShowRemoteBtn(bPreRemoteOpen);
    // This path does not ask m_bLinkWindow, so a request without a scheme comes up even when
    // linked windows are switched off.
    if (isHidden())
        show();
}

void EventLinkVideo::OnSetRemoteState()
{
    m_bRemoteMode = true;
}

// Finishes the record on show and takes it out of the queue. Only an ignored request is reported
// through SignalRemoteIgnore; ordinary events just leave. An open question about this request is
// closed too, which makes ShowMessageBox return kRefuse. The entry is used before AnswerShown,
// after which the pointer must not be read.
void EventLinkVideo::Answer(bool ignored)
{
    const AccessEntry* shown = m_pQueue->Shown();
    if (!shown)
        return;
    if (shown->record.bRemoteCheck) {
        if (ignored)
            emit SignalRemoteIgnore(shown->record.strDoorText);
        if (m_questionSerial == shown->serial)
            CloseQuestion();
    }
    m_pQueue->AnswerShown();
}

// The OK button, an expired countdown and a failed group on show all end here.
void EventLinkVideo::OnBtnOK()
{
    Answer(true);
    ShowNextRecord();
}

void EventLinkVideo::ShowNextRecord()
{
    // The old countdown belongs to the record just answered. Requests are then taken before
    // ordinary events, and the popup closes only when neither is left.
    StopCountdown();
    m_iIgnoreSeconds = kIgnoreSeconds;
    if (m_pQueue->RequestCount() > 0) {
        // Another request waits: its countdown runs on at once, the display then sets its seconds.
        m_bRemoteMode = true;
        StartCountdown();
        emit SignalRefreshEventPersonInfo();
        ScheduleOpenLinkVideo();
        return;
    }
    m_bRemoteMode = false;
    m_pUi->m_btnOk->setText(tr("OK"));
    m_pUi->m_btnOpen->hide();
    if (m_pQueue->EventCount() == 0) {
        OnClose();
        return;
    }
    emit SignalRefreshEventPersonInfo();
    ScheduleOpenLinkVideo();
}

void EventLinkVideo::OnBtnOpenDoor()
{
    const AccessEntry* shown = m_pQueue->Shown();
    if (!shown || !shown->record.bRemoteCheck)
        return;
    // A copy, because the question below runs its own event loop, in which the queue can change
    // and the entry can disappear.
    const ACSEventRecord request = shown->record;
    if (ShowMessageBox(tr("Prompt"), tr("Are you sure to open the door?"), kConfirm | kRefuse) != kConfirm)
        return;
    KWX::IAccessControlComponent* doors = g_ModuleManager.pKIVService36;
    // A missing door component counts as a failure, like a refusal by the device: both are logged
    // and shown to the operator.
    const int result = doors ? doors->OpenDoor(request.nDeviceID, request.nChannel, request.nDoorNumber, "") : -1;
    if (result != 0) {
        KALP_LOG(Warning, "EventLinkVideo: the door %s could not be opened (%s)", qUtf8Printable(request.strDoorText),
                 doors ? "refused" : "no door control");
        g_ModuleManager.AddNotification(tr("Prompt"), tr("The door %1 could not be opened.").arg(request.strDoorText),
                                        NotificationType::Text);
    }
    // The request is finished whether or not the door opened, and it is not reported as ignored.
    // ShowMessageBox has just confirmed that the same request is still on show.
    Answer(false);
    ShowNextRecord();
}

// Asks a modal question about the record on show and returns the clicked button. Events and the
// countdown go on during exec, so the request may expire meanwhile; its serial number is compared
// afterwards, and a question that has outlived its request returns kRefuse. The box is not deleted
// here but by the next CloseQuestion or the destructor.
int EventLinkVideo::ShowMessageBox(const QString& title, const QString& text, int buttons)
{
    CloseQuestion();
    const AccessEntry* shown = m_pQueue->Shown();
    if (!shown)
        return kRefuse;
    auto* box = new VeskGUI::VeskMessageBox(title, text, VeskGUI::VeskCustomDialog::StandardButtons(buttons), this);
    box->resize(kQuestionSize);
    m_pMessageBox = box;
    m_questionSerial = shown->serial;
    const int result = box->exec();
    // The question belongs to the request it was asked about; once that one has ended it answers nothing.
    shown = m_pQueue->Shown();
    const bool stillAsked = m_pMessageBox && shown && shown->serial == m_questionSerial;
    if (result == -1 || !stillAsked)
        return kRefuse;
    return m_pMessageBox->GetClickBtn();
}

void EventLinkVideo::CloseQuestion()
{
    m_questionSerial = 0;
    if (VeskGUI::VeskMessageBox* box = m_pMessageBox.data()) {
        // Emptied before the box is rejected, so that ShowMessageBox finds no question when exec
        // returns. The box is deleted later, because its exec may still be on the call stack.
        m_pMessageBox = nullptr;
        box->reject();
        box->deleteLater();
    }
}

// Lets go of all that is queued and returns the popup to its idle state. The requests are reported
// before Clear, which would lose their door texts, and close() leads to hideEvent, which closes
// the cameras.
void EventLinkVideo::OnClose()
{
    // Requests that go unanswered are let go, each once.
    for (const ACSEventRecord& request : m_pQueue->Requests())
        emit SignalRemoteIgnore(request.strDoorText);
    CloseQuestion();
    close();
    m_pQueue->Clear();
    m_bRemoteMode = false;
    StopCountdown();
    m_pUi->m_btnOpen->hide();
    m_iIgnoreSeconds = kIgnoreSeconds;
    m_pUi->m_btnOk->setText(tr("OK"));
    m_bCloseDone = true;
}

void EventLinkVideo::OnCloseBtmClicked()
{
    // Everything shown and queued is answered at once, with the same ignores as one by one.
    m_bCloseDone = false;
    OnClose();
    // Without this the event timer would take the next pending event and bring the closed popup up
    // again. It finds the list empty instead and stops.
    QWriteLocker lock(&m_rwLockPending);
    m_listPendingEvent.clear();
}

void EventLinkVideo::OnRefreshBtnState(int which, bool disabled)
{
    (which != 0 ? m_pUi->m_btnNext : m_pUi->m_btnPrevious)->setDisabled(disabled);
}

// Tells whether the source of m_curEvent still exists. The device is required in any case; the
// unit only for an alarm input, or for a channel alarm on a device that is not a camera. A channel
// alarm of a camera therefore passes without a channel lookup.
bool EventLinkVideo::CheckEventDevice()
{
    const ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    const std::optional<ChannelId> id = ChannelId::ParseStrict(m_curEvent.typeInfo.strEventSource);
    if (!devices || !id)
        return false;
    const ULVOLogic::Held<ULVOLogic::IDevice> device(devices->GetDevice(id->deviceId));
    if (!device)
        return false;
    const bool unitNeeded =
        id->unitType == UnitType::AlarmInput ||
        (device->GetType() != DeviceType::Camera && AlarmSchemeCommon::IsChannelAlarm(m_curEvent.typeInfo.AlarmType));
    ULVOLogic::ChannelInfo unit;
    return !unitNeeded || devices->GetChannelInfo(id->channel, unit) == 0;
}

// Lays out the cameras of m_curEvent, with the link read anew from the scheme, so a change made
// while the event was waiting takes effect. If a check fails, the grid keeps what it shows.
void EventLinkVideo::RefreshLinkVideo()
{
    if (!m_spSchemeManager)
        return;
    AlarmVideoLinkInfo video;
    if (m_spSchemeManager->GetAlarmVideoByType(m_curEvent.typeInfo, video) != 0 || video.tSplitInfo.count < 1)
        return;
    tagSplitInfo current;
    if (m_pUi->wgtRealPlayCtrl->GetWndSplitInfo(&current) != 0 || !g_ModuleManager.pDeviceManager)
        return;
    if (!CheckEventDevice())
        return;
    if (!m_pQueue->ShowsRequest())
        StopCountdown();
    m_pCells->Lay(video, &m_curEvent);
    StartPlayTimer();
}

void EventLinkVideo::OnBnClickedOpenLinkVideo()
{
    // Only the button makes the view manual. The delay timer and SignalOpenVideo reach this slot
    // with another sender and leave the cells timed.
    m_bManualVideo = sender() == m_pUi->m_btnOpenVideo;
    if (!m_spSchemeManager)
        return;
    const AccessEntry* shown = m_pQueue->Shown();
    const auto found =
        shown ? shown->links.find(shown->record.strSource) : Ambrel::Links::AccessLinks::const_iterator{};
    // The test for a missing record comes first, so the empty iterator made above is not compared.
    // A record without a link for its source clears the grid.
    if (!shown || found == shown->links.end()) {
        m_pCells->CloseAll();
        return;
    }
    m_pCells->Lay(found->second, &m_curEvent);
    StartPlayTimer();
}

void EventLinkVideo::ScheduleOpenLinkVideo()
{
    // A burst lays the grid out once: later requests join the one that waits.
    if (!m_pOpenVideoTimer->isActive())
        m_pOpenVideoTimer->start();
}

void EventLinkVideo::StartPlayTimer()
{
    // A manual view does not run down, so it needs no timer. Layouts and single cell requests both
    // come through here, since either can add timed cells.
    if (!m_bManualVideo && m_pCells->HasTimedCells() && !m_pPlayTimer->isActive())
        m_pPlayTimer->start();
}

void EventLinkVideo::OnPlayVideoTimer()
{
    if (m_bManualVideo || !m_pCells->HasTimedCells()) {
        // The cells do not run down now; the timer rests until they do.
        m_pPlayTimer->stop();
        return;
    }
    // Tick advances the timed cells and returns those to report as ended, each with its own
    // SignalPlayEnd.
    for (int cell : m_pCells->Tick())
        emit SignalPlayEnd(cell);
}

void EventLinkVideo::OnRequestOpenVideo(int wnd, bool open)
{
    m_pCells->Request(wnd, open);
    StartPlayTimer();
}

int EventLinkVideo::OnBtnClick(int wnd, int type, void* sender)
{
    if (sender != m_pUi->wgtRealPlayCtrl)
        return 0;
    if (m_pCells->OnCellButton(wnd, type))
        emit SignalPlayEnd(wnd);
    return 0;
}

void EventLinkVideo::CloseVideo(int wnd)
{
    m_pCells->Close(wnd);
}

void EventLinkVideo::OnCloseVideo()
{
    // In remote mode the cameras stay open, because they show the door that the operator is asked
    // to open.
    if (!m_bRemoteMode)
        m_pCells->CloseAll();
}

void EventLinkVideo::showEvent(QShowEvent* event)
{
    // The popup is a window of its own, so window() is the popup itself and the centring adds 0:
    // what remains is a shift of 50 pixels to the right from its last position.
    const QRect reference = window()->geometry();
    QRect placed(reference.x() + (reference.width() - width()) / 2 + kPlacementOffset,
                 reference.y() + (reference.height() - height()) / 2, width(), height());
    // Each show moves the popup aside; it must stay on its screen.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // right() is the last pixel inside the area, hence the + 1. On an area from 0 to 1919 the
        // 1128 wide popup can start at 792 at most, so 700 becomes 750 and then 792. The outer max
        // lets the left edge win on a screen that is too narrow.
        placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() - placed.width() + 1)));
        placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() - placed.height() + 1)));
    }
    setGeometry(placed);
    VeskGUI::VeskDialog::showEvent(event);
}

void EventLinkVideo::hideEvent(QHideEvent* event)
{
    // Runs however the popup gets hidden, so no camera goes on playing in an invisible window.
    for (int cell = 0; cell < m_pGrid->CellCount(); ++cell)
        CloseVideo(cell);
    VeskGUI::VeskDialog::hideEvent(event);
}
