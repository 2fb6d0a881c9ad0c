#pragma once

#include "Common/AlarmEvent.h"
#include "Common/AlarmEventHandleInfo.h"
#include "Common/AlarmEventListener.h"
#include "Common/Export.h"
#include "RealPlayCtrl/VideoWindow/QuietPlayCtrlListener.h"

#include <QFrame>
#include <QKeySequence>
#include <QPoint>
#include <QSharedPointer>

#include <memory>

class AlarmEventManager;
class AlarmLinkAlarmOut;
class AlarmSchemeManager;
class QShortcut;
class QTimer;
struct AlarmVideoWndInfo;

namespace Ambrel::AlarmLinks {
class AlarmConfirmation;
class LinkedCells;
class PendingAlarmGate;
class RealPlayCellGrid;
struct AlarmLinkVideoForm;
} // namespace Ambrel::AlarmLinks

/// The alarm video popup: a frameless window that comes up when an alarm arrives whose scheme links cameras, maps or
/// alarm outputs. It lays its grid out in the scheme's split layout and plays each linked camera or map for the
/// link's time, shows the alarm's source, type, time and count, lists the linked windows with a switch each and the
/// linked outputs through an embedded output linkage, and lets the user confirm the alarm with a remark.
///
/// GUI thread. The alarm manager creates it hidden, without parent, and owns it; at most one alarm is taken every
/// 3 s, a newer one replacing the one that waits. Its collaborators: the pending-alarm gate (which alarm next),
/// the linked cells (shared with the access-control popup), the link table and the confirmation store.
class AMBREL_EXPORT AlarmLinkVideo : public QFrame,
                                     public IAlarmEventListener,
                                     public IACSAlarmEventListener,
                                     public QuietPlayCtrlListener
{
    Q_OBJECT

public:
    explicit AlarmLinkVideo(QWidget* parent = nullptr);
    ~AlarmLinkVideo() override;

    /// -1 when either manager is missing; otherwise registers for alarms and returns 0.
    int InitComponent(QSharedPointer<AlarmEventManager> eventManager, QSharedPointer<AlarmSchemeManager> schemeManager);
    /// Unregisters, releases the managers and closes every cell. 0.
    int UninitComponent();
    /// Whether the popup may show alarms; false at first.
    void SetLinkWindow(bool allowed);
    /// Opens one link in one cell: 0, -1 when refused, -2 when the camera's device is offline.
    int OpenVideo(int iWndId, const AlarmVideoWndInfo& tVideoInfo, bool bMannul);

    int OnEventOccur(const AlarmEvent& event) override;
    int OnEventDisappear(const AlarmEvent& event) override;
    int OnACSEventOccur(const AlarmEvent& event) override;
    int OnACSEventDisappear(const AlarmEvent& event) override;

    int OnBtnClick(int nWndNum, int nBtnType, void* pContext) override;

signals:
    void SignalEventOccur(const AlarmEvent_t& event);
    void SignalOpenVideo(int cell, bool open);
    void SignalPlayEnd(int cell);
    void SignalRefresh(QString source, int alarmType);
    void SignalCloseAlarmOut();

public slots:
    void OnDealWithEventOccur(const AlarmEvent_t& event);
    void OnAlarmEventInTimer();
    void OnPlayVideoTimer();
    void OnPlayWndFocusChanged(int previous, int selected);
    void OnTableSelectionChanged();
    void OnSwitchBtnClicked();
    void OnRequestOpenVideo(int cell, bool open);
    void OnRequestPlayEnd(int cell);
    void OnStopRefreshChkClicked();
    void OnStopRefresh(bool stop);
    void OnStopPopupChkClicked();
    void OnStopPopup(bool disabled);
    void OnFullScreen();
    void OnShortCut();
    void OnConfirmBtn();
    void OnConfirm(const AlarmEventHandleInfo_t& record);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void InitWidget();
    void InitShortCut();
    /// Whether the alarm's scheme links anything; offers it to the gate for as long as its links last.
    bool CheckLinkage(const AlarmEvent& event);
    void RefreshLinkVideo(const AlarmEvent& event);
    bool ShowEventInfo(const AlarmEvent& event);
    QString GetAlarmTypeText(int alarmType, const QString& text) const;
    void RefreshLinkTable();
    void CloseVideo(int cell);
    void SetVideoStatus(const QString& id, bool enabled);
    void SetConfirmState(const QString& remark, bool handled);
    void ConnectConfirmations(bool on);
    /// Runs the timers only while they have something to do.
    void UpdateTimers();

    std::unique_ptr<Ambrel::AlarmLinks::AlarmLinkVideoForm> m_pUi;
    QSharedPointer<AlarmEventManager> m_spEventManager;
    QSharedPointer<AlarmSchemeManager> m_spSchemeManager;
    std::unique_ptr<Ambrel::AlarmLinks::PendingAlarmGate> m_pGate;
    std::unique_ptr<Ambrel::AlarmLinks::RealPlayCellGrid> m_pGrid;
    std::unique_ptr<Ambrel::AlarmLinks::LinkedCells> m_pCells;
    std::unique_ptr<Ambrel::AlarmLinks::AlarmConfirmation> m_pConfirmations;
    AlarmEvent m_curEvent;
    /// An alarm has been shown, so that Confirm has one to act on.
    bool m_bHasCurEvent = false;
    QTimer* m_pEventTimer = nullptr;
    QTimer* m_pPlayTimer = nullptr;
    bool m_bDragging = false;
    QPoint m_dragOffset;
    AlarmLinkAlarmOut* m_pAlarmOut = nullptr;
    QKeySequence m_escKey;
    QShortcut* m_pShortcut = nullptr;
    bool m_bHiddenBySystem = false;
    bool m_bLinkWindow = false;
};
