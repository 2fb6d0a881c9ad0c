#pragma once

#include "Common/AlarmEvent.h"
#include "Common/AlarmEventListener.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>

class AlarmEventManager;
class AlarmSchemeManager;
class QTimer;

/// Reports alarms by e-mail: every alarm whose scheme asks for a mail is kept, and once per mail period one mail goes
/// out for all of them, with the IVS pictures that came meanwhile attached. The mail is handed to the mailer, which
/// sends it from a thread of its own; how it went is only logged. GUI thread, but for the mailer's callback.
class AlarmLinkSMTP : public QObject, public IAlarmEventListener, public IACSAlarmEventListener
{
    Q_OBJECT

public:
    /// The most alarms and pictures kept for the next mail; beyond that the oldest are dropped, and that is logged.
    static constexpr int kMaxPendingAlarms = 1000;
    static constexpr int kMaxPendingPictures = 100;

    explicit AlarmLinkSMTP(QObject* parent = nullptr);
    ~AlarmLinkSMTP() override;

    /// -1, registering nothing, when a manager is missing; else 0.
    int InitComponent(QSharedPointer<AlarmEventManager> pEventManager,
                      QSharedPointer<AlarmSchemeManager> pSchemeManager);
    /// Withdraws and releases the mailer; pending alarms are not mailed. Always 0.
    int UninitComponent();
    /// Readies the mailer and hands it the account of the settings, when mail is on and has a receiver. Always 0.
    int InitSMTPConfig();
    /// Seconds east of UTC of the local time zone.
    static int GetTimeZoneOffset();
    /// Logs what the mailer tells; any thread. Always 0.
    static int fg_SendEmailCallback(int code, const char* text, void* user);

    int OnEventOccur(const AlarmEvent& event) override;
    int OnEventDisappear(const AlarmEvent& event) override;
    int OnACSEventOccur(const AlarmEvent& event) override;
    int OnACSEventDisappear(const AlarmEvent& event) override;

    int PendingAlarmCount() const { return m_listPendingAlarm.size(); }
    int PendingPictureCount() const { return m_listPendingPicture.size(); }
    /// Whether the mail timer runs: only while something waits for a mail.
    bool IsTimerRunning() const;

signals:
    void SignalEventOccur(const AlarmEvent_t& event);

private slots:
    void OnDealWithEventOccur(const AlarmEvent_t& event);
    void OnSMTPTimer();

private:
    /// The mail period of the settings in seconds, at least 1.
    static int IntervalSetting();
    void StartTimer();

    QSharedPointer<AlarmEventManager> m_pEventManager;
    QSharedPointer<AlarmSchemeManager> m_pSchemeManager;
    QList<AlarmEvent> m_listPendingAlarm;   ///< Oldest first.
    QList<AlarmEvent> m_listPendingPicture; ///< IVS picture items, oldest first.
    QTimer* m_pTimer = nullptr;
    int m_iInterval = 0; ///< Seconds the timer was last started with.
};
