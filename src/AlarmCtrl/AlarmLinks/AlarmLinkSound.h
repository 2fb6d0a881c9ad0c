#pragma once

#include "Common/AlarmEvent.h"
#include "Common/AlarmEventListener.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSharedPointer>

#include <memory>

class AlarmEventManager;
class AlarmSchemeManager;
class QTimer;

namespace Ambrel::Links {
class AlarmSound;
}

/// Plays the alarm sound: one sound at a time, chosen by the latest of the alarms that asked for one; a sound that has
/// played for more than 3 s gives way to a newer alarm. The shared sound switch silences it at once. GUI thread.
class AlarmLinkSound : public QObject, public IAlarmEventListener, public IACSAlarmEventListener
{
    Q_OBJECT

public:
    /// A sound holds its place this long before a newer alarm may replace it.
    static constexpr int kHoldMs = 3000;
    /// The pending alarms kept; older ones are dropped.
    static constexpr int kMaxPending = 999;

    explicit AlarmLinkSound(QObject* parent = nullptr);
    ~AlarmLinkSound() override;

    /// -1, registering nothing, when a manager is missing; else 0.
    int InitComponent(QSharedPointer<AlarmEventManager> pEventManager,
                      QSharedPointer<AlarmSchemeManager> pSchemeManager);
    /// Stops the sound and withdraws. Always 0.
    int UninitComponent();

    int OnEventOccur(const AlarmEvent& event) override;
    int OnEventDisappear(const AlarmEvent& event) override;
    int OnACSEventOccur(const AlarmEvent& event) override;
    int OnACSEventDisappear(const AlarmEvent& event) override;

    void StopSound();
    /// The sound file that an alarm type plays, as the settings hold it: absolute or relative to the program folder.
    static QString GetSoundFilePath(int alarmType);

    /// Whether a sound object is held (playing, or finished and not yet replaced).
    bool HasSound() const { return m_pSound != nullptr; }
    int PendingCount() const { return m_listPending.size(); }

signals:
    void SignalEventOccur(const AlarmEvent_t& event);

private slots:
    void OnDealWithEventOccur(const AlarmEvent_t& event);
    void OnOpenSoundTimer();
    void OnSoundDisabled(bool disabled);

private:
    QSharedPointer<AlarmEventManager> m_pEventManager;
    QSharedPointer<AlarmSchemeManager> m_pSchemeManager;
    /// Started with the current sound; a monotonic clock, so that setting the clock back cannot mute alarms.
    QElapsedTimer m_lastStart;
    QList<AlarmEvent> m_listPending;
    std::unique_ptr<Ambrel::Links::AlarmSound> m_pSound;
    bool m_bSoundDisabled = false;
    /// Runs only while alarms wait, so that a quiet client costs nothing.
    QTimer* m_pTimer = nullptr;
};
