/*
 * Turns alarms into one audible sound at a time. The listener calls re-emit each alarm as a queued
 * signal; the slot keeps those whose scheme asks for a sound and starts a short timer. The tick
 * picks the newest waiting alarm, replaces the current sound and stops the timer again. The shared
 * sound switch is mirrored in m_bSoundDisabled, which both the slot and the tick consult.
 */
#include "AlarmCtrl/AlarmLinks/AlarmLinkSound.h"

#include "AlarmCtrl/AlarmLinks/AlarmSound.h"
#include "AlarmCtrl/AlarmLinks/private/SoundTable.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"
#include "System/qsystem.h"

#include <QFile>
#include <QTimer>

namespace {

constexpr int kTickMs = 100;
// A looped sound is not endless: it ends after this many plays unless something stops it sooner.
constexpr int kLoopedPlays = 10;

/// Types that always play the common sound.
bool PlaysCommonSound(int alarmType)
{
    return alarmType == 25 || alarmType == 27 || (alarmType >= 42 && alarmType <= 56);
}

bool IsAccessEventType(int alarmType)
{
    return alarmType >= 101 && alarmType <= 198;
}

} // namespace

AlarmLinkSound::AlarmLinkSound(QObject* parent)
    : QObject(parent)
    , m_pTimer(new QTimer(this))
{
    m_pTimer->setInterval(kTickMs);
    connect(m_pTimer, &QTimer::timeout, this, &AlarmLinkSound::OnOpenSoundTimer);
    connect(this, &AlarmLinkSound::SignalEventOccur, this, &AlarmLinkSound::OnDealWithEventOccur, Qt::QueuedConnection);
}

AlarmLinkSound::~AlarmLinkSound()
{
    UninitComponent();
}

int AlarmLinkSound::InitComponent(QSharedPointer<AlarmEventManager> pEventManager,
                                  QSharedPointer<AlarmSchemeManager> pSchemeManager)
{
    if (!pEventManager || !pSchemeManager)
        return -1;
    // Withdrawing first keeps a second call from registering and connecting twice.
    UninitComponent();
    m_pEventManager = std::move(pEventManager);
    m_pSchemeManager = std::move(pSchemeManager);
    m_pEventManager->AddListener(this);
    m_pEventManager->AddACSListener(this);
    AlarmEventStatusManager* status = m_pEventManager->GetEventStatusManager();
    connect(status, &AlarmEventStatusManager::SignalSoundDisabled, this, &AlarmLinkSound::OnSoundDisabled);
    // The connection tells only of later changes, so the present state has to be read once.
    m_bSoundDisabled = status->IsSoundDisabled();
    return 0;
}

int AlarmLinkSound::UninitComponent()
{
    StopSound();
    if (m_pEventManager) {
        m_pEventManager->DelListener(this);
        m_pEventManager->DelACSListener(this);
        // The status manager is reached through the event manager, so this must come before the
        // reset.
        disconnect(m_pEventManager->GetEventStatusManager(), &AlarmEventStatusManager::SignalSoundDisabled, this,
                   &AlarmLinkSound::OnSoundDisabled);
        m_pEventManager.reset();
    }
    m_pSchemeManager.reset();
    return 0;
}

int AlarmLinkSound::OnEventOccur(const AlarmEvent& event)
{
    emit SignalEventOccur(event);
    return 0;
}

int AlarmLinkSound::OnEventDisappear(const AlarmEvent&)
{
    return 0;
}

int AlarmLinkSound::OnACSEventOccur(const AlarmEvent& event)
{
    emit SignalEventOccur(event);
    return 0;
}

int AlarmLinkSound::OnACSEventDisappear(const AlarmEvent&)
{
    return 0;
}

void AlarmLinkSound::OnDealWithEventOccur(const AlarmEvent_t& event)
{
    if (!m_pSchemeManager || !m_pSchemeManager->IsAlarmTypeActive(event.typeInfo))
        return;
    AlarmNotify notify;
    if (m_pSchemeManager->GetAlarmNotifyByType(event.typeInfo, notify) != 0 || !notify.bOpenSound)
        return;
    // Alarms that come while the sound is off are discarded, so switching it on again does not
    // play old ones.
    if (m_bSoundDisabled) {
        m_listPending.clear();
        return;
    }
    m_listPending.append(event);
    // Only the last entry chooses the sound, so dropping the first one changes nothing that is
    // heard.
    if (m_listPending.size() > kMaxPending)
        m_listPending.removeFirst();
    if (!m_pTimer->isActive())
        m_pTimer->start();
}

void AlarmLinkSound::OnOpenSoundTimer()
{
    if (m_bSoundDisabled)
        m_listPending.clear();
    if (m_listPending.isEmpty()) {
        m_pTimer->stop();
        return;
    }
    // The timer keeps ticking during the hold while alarms gather. If they arrive 1000 and 2500 ms
    // after the start, the first tick past 3000 ms plays the later one.
    if (m_pSound && m_lastStart.isValid() && m_lastStart.elapsed() <= kHoldMs)
        return;
    StopSound();
    const bool loop = QSystem::GetInstance()->m_SystemSetting.m_bLoop;
    const QString path = GetSoundFilePath(m_listPending.last().typeInfo.AlarmType);
    m_listPending.clear();
    m_pTimer->stop();
    // A missing file leaves silence: the former sound is already stopped and the waiting alarms
    // are used up.
    if (!QFile::exists(path))
        return;
    m_pSound = Ambrel::Links::GetAlarmSoundMaker()(path);
    m_pSound->Play(loop ? kLoopedPlays : 1);
    m_lastStart.start();
}

void AlarmLinkSound::OnSoundDisabled(bool disabled)
{
    m_bSoundDisabled = disabled;
    // Waiting alarms are left to the next tick, which clears them while the switch is off.
    if (disabled)
        StopSound();
}

void AlarmLinkSound::StopSound()
{
    if (!m_pSound)
        return;
    m_pSound->Stop();
    m_pSound.reset();
}

QString AlarmLinkSound::GetSoundFilePath(int alarmType)
{
    const tagSystemSetting& settings = QSystem::GetInstance()->m_SystemSetting;
    const std::optional<int> index = Ambrel::Links::SoundIndexOfType(alarmType);
    // Type 45 plays the common sound, and so does type 150 if the table has no entry for it. A
    // type outside these ranges without an entry falls back to sound 0. The global setting
    // overrides them all.
    if (PlaysCommonSound(alarmType) || (IsAccessEventType(alarmType) && !index) || settings.m_bGlobalSoundConfig)
        return settings.m_strGlobalSoundPath;
    return settings.m_strAlarmSound.at(static_cast<size_t>(index.value_or(0)));
}
