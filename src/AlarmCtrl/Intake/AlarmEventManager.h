#pragma once

#include "AlarmCtrl/Intake/IAlarmLinkage.h"
#include "Common/AlarmEventHandleInfo.h"
#include "Common/AlarmEventListener.h"
#include "Common/Export.h"
#include "Common/Subscribers.h"
#include "ULVOLogic/Events.h"

#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QSharedPointer>

#include <cstdint>
#include <memory>

class AlarmEventDBManager;
class AlarmEventStatusManager;
class AlarmSchemeManager;
class EventFileWriter;
class QTimer;
class ThreadTimer;

namespace JorvSdk {
class IJORVSDKEntity;
struct ADSReportAlarmMsg;
struct JORVSDKCBMessage;
struct tagAiAlarmInfo;
} // namespace JorvSdk

namespace Ambrel::Intake {
struct IntakeState;
} // namespace Ambrel::Intake

/// The hub of the alarm intake. Reports of the platform SDK, access-control events, reconnections, alarm-host events
/// of the logic module and AI alarms arrive on foreign threads; they are filtered by the alarm schemes and the user's
/// rights, queued, and every 30 ms handed to the listeners on the GUI thread, a few dozen to a turn of its event loop.
/// Event pictures and IVS rule files are written on a timer thread of their own.
///
/// One shared instance lives on the GUI thread, which alone calls Init, DetachComponent and the listener operations.
/// The static callbacks and filters are callable from any thread; they use only a manager that exists, and the last
/// holder of the manager on any thread has it destroyed on the GUI thread.
///
/// It owns the alarm log database manager, the linkage objects (made through SetLinkageFactory), the status switches
/// and the file writer. Listeners are borrowed.
class AMBREL_EXPORT AlarmEventManager : public QObject, public IAlarmEventManager, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT

public:
    static void CreateInstance();
    /// Creates the manager when there is none.
    static QSharedPointer<AlarmEventManager> Instance();
    /// Detaches the manager and drops the shared reference; it goes with its last holder.
    static void FreeInstance();
    /// The seam through which Init makes the linkage objects.
    static void SetLinkageFactory(AlarmLinkageFactory factory);

    ~AlarmEventManager() override;

    /// Attaches to the SDK's alarm and device-manager modules and starts dispatching. A second call starts afresh;
    /// a failed one leaves nothing attached. Listeners added before are dropped.
    int Init(JorvSdk::IJORVSDKEntity* entity) override;
    /// Withdraws every callback and the filter, drops the listeners and, undelivered, the pending alarms, which are
    /// stored all the same, and frees the owned objects. Always 0.
    int DetachComponent() override;
    int AddListener(IAlarmEventListener* listener) override;
    int DelListener(IAlarmEventListener* listener) override;
    virtual int AddACSListener(IACSAlarmEventListener* listener);
    virtual int DelACSListener(IACSAlarmEventListener* listener);

    /// The id of the device's alarm-input channel of that number, or -1.
    qint64 GetChannelID(qint64 deviceId, int channelNo) const;
    void SetLinkWindow(bool allowed);

    IAlarmLinkage* GetLinkage() const { return m_pLinkage.get(); }
    /// The alarm video popup and the access-control event popup; null before Init or without them.
    AlarmLinkVideo* GetLinkVideo() const { return m_pLinkage ? m_pLinkage->LinkVideo() : nullptr; }
    EventLinkVideo* GetACSLinkVideo() const { return m_pLinkage ? m_pLinkage->ACSLinkVideo() : nullptr; }
    AlarmEventDBManager* GetEventDBManager() const { return m_pEventDBManager.get(); }
    AlarmEventStatusManager* GetEventStatusManager() const { return m_pStatusManager; }
    QSharedPointer<AlarmSchemeManager> GetAlarmSchemeManagerPtr() const;
    EventFileWriter& GetEventFileWriter() const;

    /// A deleted device (1020) is forgotten. Always 0.
    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    /// Alarm-host events (1060). 0, or -1 when a wanted one finds the manager detached.
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

    // The callbacks and filters that Init hands to the SDK. Each works only with an attached manager.

    /// 0 when a message was handled or ignored, -1 when refused.
    static int fAlarmCallBack(int code, JorvSdk::JORVSDKCBMessage* message, void* user);
    static int fACSAlarmCallBack(int code, JorvSdk::JORVSDKCBMessage* message, void* user);
    static bool IsAlarmAcceptEx(JorvSdk::ADSReportAlarmMsg* report, bool ivs);
    static bool IsAlarmAccept(JorvSdk::ADSReportAlarmMsg* report, bool fillPath);
    static bool IsAlarmIVSAccept(JorvSdk::ADSReportAlarmMsg* report);
    static bool IsAlarmBlacklistIVSAccept(JorvSdk::ADSReportAlarmMsg* report);
    static bool IsAlarmStrangerIVSAccept(JorvSdk::ADSReportAlarmMsg* report);
    static bool IsAlarmCarBlacklistIVSAccept(JorvSdk::ADSReportAlarmMsg* report);
    static bool HandleAiAlarm(JorvSdk::tagAiAlarmInfo* alarm);
    static bool IsAlarmSnapFileAccept(JorvSdk::ADSReportAlarmMsg* report);
    bool FilterAlarmAndSaveToDB(JorvSdk::ADSReportAlarmMsg* report);
    bool SaveAlarmDataToDB(JorvSdk::ADSReportAlarmMsg* report);
    static bool checkUserInBlackList(char* userId);

    /// The client's channel id text of a report's source; empty when it cannot be named.
    static QString TransferChannelID(const JorvSdk::ADSReportAlarmMsg* report);
    static QString TransferACSChannelID(const JorvSdk::ADSReportAlarmMsg* report);
    static QString TransferSmartLockChannelID(const JorvSdk::ADSReportAlarmMsg* report, const char* cardNumber,
                                              bool& found, QString& sdkChannelId);
    static void TransferNotifyConnectToAlarm(AlarmEvent& event, const qint64& deviceId);
    static bool IsNotifyConnectAccept(const AlarmEvent& event);
    /// Seconds to add to UTC for local time.
    static int GetUTCTime();

signals:
    void SgnDeleteDevice(int64_t devUniqueID);

public slots:
    /// Queues a remote ignore of the door as an access-control event.
    void OnSignalRemoteIgnore(QString doorName);

protected:
    AlarmEventManager();

    bool CheckEvent(qint64 deviceId, qint64 alarmType, qint64 sdkAlarmType);
    /// Drops the listeners, waiting for a running call to one, and the pending alarms.
    void ClearMember();

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnTimer();
    void DealDeleteDevice(int64_t devUniqueID);
    void OnADSReportThreadRun();

private:
    /// The manager if one exists; never creates one.
    static QSharedPointer<AlarmEventManager> Existing();
    static Ambrel::Intake::IntakeState* StateOf(const QSharedPointer<AlarmEventManager>& manager);
    static QSharedPointer<AlarmEventManager> Create();

    /// Queue the list alarm that a report raised, under an id of its own: 1, 0 for a type outside the alarm module,
    /// -1 when the source cannot be named or the manager is detached.
    static int HandleBlacklistEvent(const JorvSdk::ADSReportAlarmMsg* report);
    static int HandleStrangerEvent(const JorvSdk::ADSReportAlarmMsg* report);
    static int HandleCarBlacklistEvent(const JorvSdk::ADSReportAlarmMsg* report);

    /// Has the alarm log store what waits for delivery when the intake stops, and logs how much that was.
    void StoreWaiting();
    /// Begins a dispatch of what waits; false when nothing does.
    bool StartDispatch();
    /// Hands the next step of the dispatch in progress to the listeners and queues the step after it; a dispatch
    /// that ended while the dispatch timer ticked is followed by the next at once. `behindQueued`: queued by the step
    /// before.
    void DispatchStep(quint64 dispatch, bool behindQueued);
    /// Hands what fits of the step's events to the listeners, and the alarm log the alarms it is still to store.
    void HandStep();

    static QSharedPointer<AlarmEventManager> pAlarmEventManager;
    static QReadWriteLock mtxStatic;

    Common::Subscribers<IAlarmEventListener*> m_listListener;
    Common::Subscribers<IACSAlarmEventListener*> m_listACSListener;

    std::unique_ptr<Ambrel::Intake::IntakeState> m_pState;
    QTimer* m_pDispatchTimer = nullptr;
    AlarmEventStatusManager* m_pStatusManager = nullptr;
    std::unique_ptr<AlarmEventDBManager> m_pEventDBManager;
    std::unique_ptr<IAlarmLinkage> m_pLinkage;
    std::unique_ptr<ThreadTimer> m_pReportTimer;
};
