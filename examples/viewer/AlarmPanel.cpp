#include "AlarmPanel.h"

#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/ChannelId.h"
#include "JorvSdk/ADSAlarmInfo.h"
#include "host/devices/DeviceManager.h"
#include "kalp/Log.h"

namespace viewer {

namespace {

constexpr int kMostShown = 500; ///< Older alarms stay in the log only.
constexpr int kMotionDetection = 3;
constexpr int kDeviceOffline = 28;
constexpr int kCameraOffline = 30;
constexpr int kOccurring = 1;
constexpr int kMostHeight = 120; ///< A few lines, so that the cameras keep the window.

} // namespace

AlarmPanel::AlarmPanel(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName("AlarmPanel");
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setMaximumHeight(kMostHeight);
}

AlarmPanel::~AlarmPanel()
{
    if (const auto manager = AlarmEventManager::Instance()) {
        manager->DelListener(this);
        manager->DetachComponent();
    }
    AlarmEventManager::FreeInstance();
    AlarmSchemeManager::FreeInstance();
}

bool AlarmPanel::Listen(JorvSdk::IJORVSDKEntity& sdk, host::DeviceManager& devices, const QStringList& cameraIds)
{
    m_devices = &devices;
    AlarmSchemeMap schemes;
    AlarmInfo armed;
    armed.bOpen = true;
    for (const QString& camera : cameraIds) {
        for (const int type : ShownTypes())
            schemes.insert(AlarmTypeInfo(camera, type), armed);
    }
    AlarmSchemeManager::Instance()->ModifyAlarmScheme(schemes, true);

    const auto manager = AlarmEventManager::Instance();
    if (manager->Init(&sdk) != 0) {
        KALP_LOG(Error, "The alarm intake cannot start");
        return false;
    }
    manager->AddListener(this);
    ShowLogged(cameraIds);
    return true;
}

const QList<int>& AlarmPanel::ShownTypes()
{
    static const QList<int> types = {kMotionDetection, kDeviceOffline, kCameraOffline};
    return types;
}

void AlarmPanel::ShowLogged(const QStringList& cameraIds)
{
    AlarmEventDBManager* log = AlarmEventManager::Instance()->GetEventDBManager();
    if (!log || cameraIds.isEmpty())
        return;
    QStringList devices;
    for (const QString& camera : cameraIds)
        devices << QString::number(Ambrel::ChannelId::DeviceOf(camera).value_or(0));
    QStringList types;
    for (const int type : ShownTypes())
        types << QString::number(type);
    AlarmQueryCondition condition;
    condition.strDeviceList = ('(' + devices.join(',') + ')').toStdString();
    condition.strTypeList = ('(' + types.join(',') + ')').toStdString();
    condition.nEndTime = QDateTime::currentSecsSinceEpoch();
    condition.nPage = 1;
    condition.nPageSize = kMostShown;
    std::vector<JorvSdk::ADSAlarmInfo> rows;
    if (log->QueryAlarmLog(condition, rows) != 0) {
        KALP_LOG(Warning, "The alarm log cannot be read for the panel");
        return;
    }
    // Newest first, as they come.
    for (const JorvSdk::ADSAlarmInfo& row : rows) {
        const QString source =
            Ambrel::ChannelId::Video(QByteArray(row.szDeviceCode).toLongLong(), row.nChannel).ToText();
        Show(QDateTime::fromSecsSinceEpoch(row.nAlarmTime), source, row.nAlarmType, row.nAlarmStat == kOccurring,
             false);
    }
}

int AlarmPanel::OnEventOccur(const AlarmEvent& event)
{
    Show(event, true);
    return 0;
}

int AlarmPanel::OnEventDisappear(const AlarmEvent& event)
{
    Show(event, false);
    return 0;
}

QString AlarmPanel::SourceName(const QString& source) const
{
    const auto device = m_devices ? m_devices->Find(Ambrel::ChannelId::DeviceOf(source).value_or(0)) : nullptr;
    return device ? QString::fromStdString(device->name) : source;
}

void AlarmPanel::Show(const AlarmEvent& event, bool occurring)
{
    Show(event.dtAlarmTime, event.typeInfo.strEventSource, event.typeInfo.AlarmType, occurring, true);
}

void AlarmPanel::Show(const QDateTime& time, const QString& source, int alarmType, bool occurring, bool atTop)
{
    const QString line =
        QStringLiteral("%1  %2  %3  %4")
            .arg(time.toString("yyyy-MM-dd hh:mm:ss"), SourceName(source),
                 AlarmSchemeCommon::GetAlarmNameByType(alarmType), occurring ? tr("began") : tr("ended"));
    insertItem(atTop ? 0 : count(), line);
    while (count() > kMostShown)
        delete takeItem(count() - 1);
}

} // namespace viewer
