#include "AlarmPanel.h"

#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/ChannelId.h"
#include "host/devices/DeviceManager.h"
#include "kalp/Log.h"

namespace viewer {

namespace {

constexpr int kMostShown = 500; ///< Older alarms stay in the log only.
constexpr int kMotionDetection = 3;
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
    for (const QString& camera : cameraIds)
        schemes.insert(AlarmTypeInfo(camera, kMotionDetection), armed);
    AlarmSchemeManager::Instance()->ModifyAlarmScheme(schemes, true);

    const auto manager = AlarmEventManager::Instance();
    if (manager->Init(&sdk) != 0) {
        KALP_LOG(Error, "The alarm intake cannot start");
        return false;
    }
    manager->AddListener(this);
    return true;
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
    const QString line =
        QStringLiteral("%1  %2  %3  %4")
            .arg(event.dtAlarmTime.toString("yyyy-MM-dd hh:mm:ss"), SourceName(event.typeInfo.strEventSource),
                 AlarmSchemeCommon::GetAlarmNameByType(event.typeInfo.AlarmType),
                 occurring ? tr("began") : tr("ended"));
    insertItem(0, line);
    while (count() > kMostShown)
        delete takeItem(count() - 1);
}

} // namespace viewer
