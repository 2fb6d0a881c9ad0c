/*
 * Collects alarms and sends them as one mail per period. The listener calls re-emit each alarm as
 * a queued signal, so filtering and both pending lists are handled in this object's own thread.
 * OnDealWithEventOccur keeps the alarms whose scheme asks for a mail and starts the timer;
 * OnSMTPTimer then configures the mailer, builds one mail from both lists, hands it over and
 * empties them. InitComponent has to succeed first, because without a scheme manager the slot
 * drops what it receives.
 */
#include "AlarmCtrl/AlarmLinks/AlarmLinkSMTP/AlarmLinkSMTP.h"

#include "AlarmCtrl/AlarmLinks/private/AlarmMail.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/ChannelId.h"
#include "Common/ModuleManager.h"
#include "Smtp/Smtp.h"
#include "System/qsystem.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/IDeviceManager.h"
#include "VeskPluginAPI/IMoudleManager.h"
#include "kalp/Log.h"

#include <QTimer>

using Ambrel::Links::AlarmMail;
using Ambrel::Links::MailNames;

namespace {

constexpr int kMsPerSecond = 1000;

MailNames NamesOf(const AlarmEvent& event)
{
    // value() gives an empty string where the parsed list is too short, so a source without a
    // second name still yields a MailNames.
    const QList<QString> names = AlarmSchemeCommon::ParseStrId(event.typeInfo.strEventSource, event.typeInfo.AlarmType);
    return {names.value(0), names.value(1), AlarmSchemeCommon::GetAlarmNameByType(event.typeInfo.AlarmType, false, 0)};
}

/// Access controllers report their own clock; everything else reports local time already.
int OffsetOf(const AlarmEvent& event)
{
    const ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    if (!devices || event.typeInfo.AlarmType == AlarmTypeInfo::kAlarmInput)
        return 0;
    // An id that cannot be parsed falls back to a default ChannelId, so the lookup below still
    // gets a device id.
    const qint64 deviceId =
        Ambrel::ChannelId::ParseLenient(event.typeInfo.strEventSource).value_or(Ambrel::ChannelId{}).deviceId;
    return devices->GetDeviceType(deviceId) == DeviceType::AccessController ? AlarmLinkSMTP::GetTimeZoneOffset() : 0;
}

bool HasReceiver(const tagSystemSetting& settings)
{
    // A list holding one empty string counts as having no receiver. The isEmpty() test must come
    // first, since first() needs an entry.
    return !settings.m_lstSMTPReceiver.isEmpty() && !settings.m_lstSMTPReceiver.first().isEmpty();
}

template <typename List>
void Bound(List& list, int limit, const char* what)
{
    if (list.size() <= limit)
        return;
    // The lists are kept oldest first, so cutting at the front keeps the newest. With a limit of
    // 100 and 101 pictures, dropped is 1 and only the front entry goes.
    const int dropped = list.size() - limit;
    list.erase(list.begin(), list.begin() + dropped);
    KALP_LOG(Warning, "AlarmLinkSMTP: %d %s dropped, too many wait for a mail", dropped, what);
}

} // namespace

AlarmLinkSMTP::AlarmLinkSMTP(QObject* parent)
    : QObject(parent)
    , m_pTimer(new QTimer(this))
{
    m_iInterval = IntervalSetting();
    connect(m_pTimer, &QTimer::timeout, this, &AlarmLinkSMTP::OnSMTPTimer);
    connect(this, &AlarmLinkSMTP::SignalEventOccur, this, &AlarmLinkSMTP::OnDealWithEventOccur, Qt::QueuedConnection);
}

AlarmLinkSMTP::~AlarmLinkSMTP()
{
    UninitComponent();
}

int AlarmLinkSMTP::InitComponent(QSharedPointer<AlarmEventManager> pEventManager,
                                 QSharedPointer<AlarmSchemeManager> pSchemeManager)
{
    if (!pEventManager || !pSchemeManager)
        return -1;
    m_pSchemeManager = std::move(pSchemeManager);
    m_pEventManager = std::move(pEventManager);
    m_pEventManager->AddListener(this);
    m_pEventManager->AddACSListener(this);
    InitSMTPConfig();
    return 0;
}

int AlarmLinkSMTP::UninitComponent()
{
    if (m_pEventManager) {
        m_pEventManager->DelListener(this);
        m_pEventManager->DelACSListener(this);
        m_pEventManager.reset();
    }
    // An alarm still queued to the slot finds no scheme manager there and is dropped.
    m_pSchemeManager.reset();
    m_pTimer->stop();
    SMTP_UnInit();
    return 0;
}

int AlarmLinkSMTP::InitSMTPConfig()
{
    // This runs before each mail as well as at start, so a changed account or receiver list takes
    // effect with the next mail.
    SMTP_Init();
    SMTP_AddMessageCallBack(&AlarmLinkSMTP::fg_SendEmailCallback, this, 0);
    const tagSystemSetting& settings = QSystem::GetInstance()->m_SystemSetting;
    if (!settings.m_bSMTPSwitch || !HasReceiver(settings))
        return 0;
    SMTP_MailConfig config;
    config.server = settings.m_strSMTPServer.toStdString();
    config.port = settings.m_iSMTPPort;
    config.user = settings.m_strSMTPUser.toStdString();
    config.sender = settings.m_strSMTPSender.toStdString();
    // Each address is followed by a semicolon, the last one too: a and b become "a;b;".
    for (const QString& receiver : settings.m_lstSMTPReceiver)
        config.receivers += receiver.toStdString() + ";";
    config.password = settings.m_strSMTPPassword.toStdString();
    config.encryptStyle = settings.m_iSMTPEncryptStyle;
    SMTP_SetMailConfig(&config, 0);
    return 0;
}

int AlarmLinkSMTP::GetTimeZoneOffset()
{
    return AlarmEventManager::GetUTCTime();
}

int AlarmLinkSMTP::fg_SendEmailCallback(int, const char* text, void*)
{
    if (text && *text)
        KALP_LOG(Info, "The Email Send return,%s", text);
    return 0;
}

int AlarmLinkSMTP::OnEventOccur(const AlarmEvent& event)
{
    emit SignalEventOccur(event);
    return 0;
}

int AlarmLinkSMTP::OnEventDisappear(const AlarmEvent&)
{
    return 0;
}

int AlarmLinkSMTP::OnACSEventOccur(const AlarmEvent& event)
{
    emit SignalEventOccur(event);
    return 0;
}

int AlarmLinkSMTP::OnACSEventDisappear(const AlarmEvent&)
{
    return 0;
}

bool AlarmLinkSMTP::IsTimerRunning() const
{
    return m_pTimer->isActive();
}

int AlarmLinkSMTP::IntervalSetting()
{
    // A period of 0 would make the timer spin.
    return std::max(1, QSystem::GetInstance()->m_SystemSetting.m_iEmailSendInterval);
}

void AlarmLinkSMTP::StartTimer()
{
    // The period is remembered so that OnSMTPTimer can tell when the setting has changed since.
    m_iInterval = IntervalSetting();
    m_pTimer->start(m_iInterval * kMsPerSecond);
}

void AlarmLinkSMTP::OnDealWithEventOccur(const AlarmEvent_t& event)
{
    if (!m_pSchemeManager || !QSystem::GetInstance()->m_SystemSetting.m_bSMTPSwitch)
        return;
    if (!m_pSchemeManager->IsAlarmTypeActive(event.typeInfo))
        return;
    AlarmNotify notify;
    if (m_pSchemeManager->GetAlarmNotifyByType(event.typeInfo, notify) != 0 || !notify.bSendEmail)
        return;
    // A picture does not start the timer. It waits until an alarm starts a period and then goes
    // out with that alarm's mail.
    if (event.nAlarmStat == AlarmState::IvsPicture) {
        m_listPendingPicture.append(event);
        Bound(m_listPendingPicture, kMaxPendingPictures, "pictures");
        return;
    }
    m_listPendingAlarm.append(event);
    Bound(m_listPendingAlarm, kMaxPendingAlarms, "alarms");
    // The timer rests while nothing waits; the first alarm starts a period.
    if (!m_pTimer->isActive())
        StartTimer();
}

void AlarmLinkSMTP::OnSMTPTimer()
{
    // A changed period restarts the timer, but this tick still goes on to send what waits.
    if (IntervalSetting() != m_iInterval)
        StartTimer();
    const tagSystemSetting& settings = QSystem::GetInstance()->m_SystemSetting;
    if (m_listPendingAlarm.isEmpty()) {
        m_pTimer->stop();
        return;
    }
    // The alarms stay and the timer keeps running, so a receiver entered later still gets them, up
    // to the list limits.
    if (!HasReceiver(settings))
        return;
    InitSMTPConfig();
    const AlarmMail builder(&NamesOf, &OffsetOf);
    const SMTP_Mail mail = builder.Build(m_listPendingAlarm, m_listPendingPicture);
    for (const SMTP_Attachment& attachment : mail.attachments)
        KALP_LOG(Info, "path:%s,name:%s,rename=%s", attachment.path.c_str(), attachment.fileName.c_str(),
                 attachment.displayName.c_str());
    // The lists are emptied whatever the call returns, so an alarm is handed over once and not
    // repeated after a failure.
    SMTP_SendEmail(&mail);
    m_listPendingAlarm.clear();
    m_listPendingPicture.clear();
}
