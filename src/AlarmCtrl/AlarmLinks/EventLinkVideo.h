#pragma once

#include "AlarmCtrl/AlarmLinks/ACSEventRecord.h"
#include "Common/AlarmEvent.h"
#include "Common/AlarmEventListener.h"
#include "Common/Export.h"
#include "RealPlayCtrl/VideoWindow/QuietPlayCtrlListener.h"
#include "ULVOLogic/Events.h"
#include "VeskGUI/VeskDialog.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QReadWriteLock>
#include <QSharedPointer>

#include <cstdint>
#include <memory>
#include <optional>

class AlarmEventManager;
class AlarmSchemeManager;
class PixmapButtonEx;
class QTimer;
class Ui_EventLinkVideo;
struct AlarmVideoLinkInfo;

namespace VeskGUI {
class VeskMessageBox;
}

namespace Ambrel::AlarmLinks {
class LinkedCells;
class RealPlayCellGrid;
} // namespace Ambrel::AlarmLinks

namespace Ambrel::Links {
class AccessEventQueue;
class DropLog;
} // namespace Ambrel::Links

/// The access-control event popup. It comes up for the access events of access controllers that an alarm scheme
/// links to cameras or outputs, and for requests for remote verification: it shows who the event is about, the
/// linked cameras, and lets the operator acknowledge each event with OK; a verification request is answered by
/// opening the door after a question, or let go after a 15 s countdown, which the alarm manager is told of.
///
/// A front over a widget-free record queue (verification requests first, multi-person groups, the shown record),
/// the record builder, the linked cells and the countdown. The alarm manager owns it; GUI thread, except that the
/// device manager may call ResponseEvent on its own thread.
class AMBREL_EXPORT EventLinkVideo : public VeskGUI::VeskDialog,
                                     public IACSAlarmEventListener,
                                     public QuietPlayCtrlListener,
                                     public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT

public:
    /// A verification request is let go after this long.
    static constexpr int kIgnoreSeconds = 15;
    /// The events that wait for the 20 ms timer; more are not queued.
    static constexpr int kMaxPendingEvents = 200;

    explicit EventLinkVideo(QWidget* parent = nullptr);
    ~EventLinkVideo() override;

    /// -1, registering nothing, when a manager is missing; else 0.
    int InitComponent(QSharedPointer<AlarmEventManager> spEventManager,
                      QSharedPointer<AlarmSchemeManager> spSchemeManager);
    /// Withdraws and closes every cell. Always 0.
    int UninitComponent();
    /// Whether the popup may show itself for the events it takes in (a request without scheme always may).
    void SetLinkWindow(bool allowed) { m_bLinkWindow = allowed; }

    int OnACSEventOccur(const AlarmEvent& event) override;
    int OnACSEventDisappear(const AlarmEvent& event) override;

    /// The close and audio buttons of the cells.
    int OnBtnClick(int wnd, int type, void* sender) override;

    /// A deleted device is forgotten; any thread.
    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent*) override { return 0; }

    // What the popup shows, for its host and its tests.
    const ACSEventRecord& CurrentRecord() const { return m_curRecord; }
    /// Whether the shown record is a verification request.
    bool ShowsRequest() const;
    int WaitingRequests() const;
    int WaitingEvents() const;
    int IgnoreSeconds() const { return m_iIgnoreSeconds; }
    bool IsCountingDown() const { return m_iIgnoreTimerId != 0; }
    /// How often events of the source arrived.
    int OccurTimes(const AlarmTypeInfo& key) const { return m_mapOccurTimes.value(key); }
    /// The persons of the group under the key; empty when there is none.
    QVector<ACSEventRecord> GroupMembers(const QString& groupKey) const;
    Ui_EventLinkVideo& Form() const { return *m_pUi; }
    /// The camera (or map) id of each cell that has a link, by cell.
    QMap<int, QString> LinkedCameras() const;
    /// The door question that is open; null when none is.
    VeskGUI::VeskMessageBox* OpenQuestion() const;

signals:
    void SignalEventOccur(const AlarmEvent_t& event);
    void SignalOpenVideo(int wnd, bool open);
    /// A cell's link ran out or was closed with its close button.
    void SignalPlayEnd(int cell);
    void SignalCloseAlarmOut();
    /// A verification request was let go; the door text of the request.
    void SignalRemoteIgnore(QString strDoorName);
    void SignalRefreshEventPersonInfo();
    void SignalRefreshCombiPersonInfo(int index, QString key);
    void SignalRefreshBtnState(int which, bool disabled);
    void SignalOK();
    void SignalRefreshSnapInfo(int, int);
    void SignalRemoteNoScheme(bool bPreRemoteOpen);
    void SignalShowRemoteBtn(bool bPreRemoteOpen);
    void SignalCloseVideo();
    void SignalOpenVideo();
    void SgnDeleteDevice(int64_t devUniqueID);

public slots:
    /// Answers everything shown and queued at once, then closes.
    void OnCloseBtmClicked() override;

protected slots:
    void OnClose();
    void OnDealWithEventOccur(const AlarmEvent_t& event);
    void OnAlarmEventInTimer();
    void OnPlayVideoTimer();
    void OnRequestOpenVideo(int wnd, bool open);
    void OnStopRefreshChkClicked() {}
    void OnStopRefresh(bool) {}
    void OnStopPopupChkClicked() {}
    void OnStopPopup(bool) {}
    void OnRefreshBtnState(int which, bool disabled);
    void OnRefreshEventPersonInfo();
    void OnRefreshCombiPersonInfo(int index, QString key);
    void OnBtnOpenDoor();
    void OnBtnOK();
    void OnCombiButtonClicked();
    void OnRemoteNoScheme(bool bPreRemoteOpen);
    void OnShowRemoteBtn(bool bPreRemoteOpen);
    void OnSetRemoteState();
    void OnCloseVideo();
    void OnBnClickedOpenLinkVideo();

private slots:
    void DealDeleteDevice(int64_t devUniqueID);

protected:
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void InitWidget();
    /// Whether an ordinary event is worth a popup: its scheme links cameras or outputs, and popups are not stopped.
    bool CheckLinkage(const AlarmEvent& event);
    /// Whether the device and, where the event concerns one, the channel of the event taken last are known.
    bool CheckEventDevice();
    void RefreshLinkVideo();
    void ResetCombiButtons(bool hide);
    void ShowRecord(bool b1, bool b2, const ACSEventRecord& record);
    /// The shown record is answered: a request lets its question go, and the record leaves.
    void Answer(bool ignored);
    void LetGo(const std::optional<ACSEventRecord>& request);
    /// After an answer: the countdown stops, and the next record is shown, or the popup closes.
    void ShowNextRecord();
    void StartCountdown();
    void StopCountdown();
    /// The door question, bound to the request on show; 8192 unless the operator confirmed it while that request
    /// was still on show.
    int ShowMessageBox(const QString& title, const QString& text, int buttons);
    void CloseQuestion();
    void ShakeRefreshWidget();
    void StartPlayTimer();
    /// Lays the grid out for the shown record 100 ms from the first of any number of calls.
    void ScheduleOpenLinkVideo();
    void CloseVideo(int wnd);

    std::unique_ptr<Ui_EventLinkVideo> m_pUi;
    QSharedPointer<AlarmEventManager> m_spEventManager;
    QSharedPointer<AlarmSchemeManager> m_spSchemeManager;
    QMap<AlarmTypeInfo, int> m_mapOccurTimes;
    AlarmEvent m_curEvent;
    QTimer* m_pEventTimer = nullptr; ///< 20 ms, while events wait.
    QTimer* m_pPlayTimer = nullptr;  ///< 200 ms, while linked cells run.
    QTimer* m_pOpenVideoTimer = nullptr;
    /// Guards m_listPendingEvent, and only it: every read and write of the list holds it, the size tests included.
    /// No signal is emitted while it is held.
    QReadWriteLock m_rwLockPending;
    QList<AlarmEvent> m_listPendingEvent;
    std::unique_ptr<Ambrel::Links::AccessEventQueue> m_pQueue;
    std::unique_ptr<Ambrel::Links::DropLog> m_pPendingDrops;
    ACSEventRecord m_curRecord; ///< The record on show; for a group, the person on show.
    bool m_bManualVideo = false;
    bool m_bRemoteMode = false;
    int m_iIgnoreTimerId = 0;
    int m_iIgnoreSeconds = kIgnoreSeconds;
    PixmapButtonEx* m_pCombiBtn[5] = {};
    bool m_bCloseDone = false;
    QPointer<VeskGUI::VeskMessageBox> m_pMessageBox;
    quint64 m_questionSerial = 0; ///< The request that the open question is about.
    bool m_bLinkWindow = false;
    std::unique_ptr<Ambrel::AlarmLinks::RealPlayCellGrid> m_pGrid;
    std::unique_ptr<Ambrel::AlarmLinks::LinkedCells> m_pCells;
};
