#pragma once

#include "AlarmCtrl/AlarmViews/private/AlarmRows.h"
#include "Common/AlarmEventHandleInfo.h"
#include "Common/AlarmEventListener.h"
#include "Common/Export.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

class AlarmEventManager;
class AlarmSchemeManager;
class QAlarmEventModel;

/// The intake of the alarm list: listens to the alarm manager for alarms and access-control events, moves them to its
/// own (GUI) thread and feeds the model it owns. While the stop-refresh-display switch is on it holds them back, and
/// hands them over in one batch when it goes off. Handlings made in the model are written to the alarm log; those
/// that the log announces are applied to the model. GUI thread, except the listener callbacks, which only copy and
/// queue.
class AMBREL_EXPORT AlarmEventDisplay : public QObject, public IAlarmEventListener, public IACSAlarmEventListener
{
    Q_OBJECT

public:
    /// At most this many alarms less one are held while stopped.
    static constexpr int kMostHeld = 1000;

    explicit AlarmEventDisplay(QObject* parent = nullptr);
    ~AlarmEventDisplay() override;

    /// Registers with the managers. 0, or -1 if either is null.
    int InitComponent(QSharedPointer<AlarmEventManager> eventManager, QSharedPointer<AlarmSchemeManager> schemeManager);
    /// Always 0.
    int UninitComponent();
    QAlarmEventModel* GetModel() const { return m_pModel; }

    int OnEventOccur(const AlarmEvent& event) override;
    int OnEventDisappear(const AlarmEvent& event) override;
    int OnACSEventOccur(const AlarmEvent& event) override;
    int OnACSEventDisappear(const AlarmEvent& event) override;

signals:
    void SignalEventOccur(const AlarmEvent_t& event);
    void SignalEventDisappear(const AlarmEvent_t& event);
    void SignalAlarmCountChanged(int unhandled);

public slots:
    void OnDealWithEventOccur(const AlarmEvent_t& event);
    void OnDealWithEventDisappear(const AlarmEvent_t& event);
    void OnStopRefresh(bool stop);
    void OnConfirmAlarmEvent(int row);
    void OnConfirmed(const AlarmEventHandleInfo_t& record);
    void OnRefreshAlarmBar(int handled, int unhandled);

private:
    void Init();
    /// Holds the event while stopped; false if it had to be dropped.
    bool Hold(const AlarmEvent& event);
    /// The access-control event with its time moved to the device's zone.
    static AlarmEvent DeviceTime(const AlarmEvent& event);

    QSharedPointer<AlarmEventManager> m_pEventManager;
    QSharedPointer<AlarmSchemeManager> m_pSchemeManager;
    QAlarmEventModel* m_pModel = nullptr;
    QList<AlarmEvent> m_lstPendingEvents;
    bool m_bStopRefresh = false;
    Ambrel::AlarmRows::PendingHandling m_mapPendingHandleInfo;
    QMetaObject::Connection m_stopConnection;
    QMetaObject::Connection m_confirmedConnection;
};
