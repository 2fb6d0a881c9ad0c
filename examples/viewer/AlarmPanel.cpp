#include "AlarmPanel.h"

#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/AlarmLinkVideo.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/ChannelId.h"
#include "host/devices/DeviceManager.h"
#include "kalp/Log.h"

#include <QEvent>

namespace viewer {

namespace {

constexpr int kMostShown = 500; ///< Older alarms stay in the log only.
constexpr int kMotionDetection = 3;
constexpr int kMostHeight = 120; ///< A few lines, so that the cameras keep the window.
constexpr int kMostLinked = 4;   ///< The popup's grid: one cell, or two by two.
constexpr int kLinkSeconds = 20;

/// The cameras in a grid of one cell, or of two by two.
AlarmVideoLinkInfo LinkedCameras(const QStringList& cameraIds)
{
    AlarmVideoLinkInfo video;
    const int side = cameraIds.size() > 1 ? 2 : 1;
    video.tSplitInfo.row = side;
    video.tSplitInfo.col = side;
    video.tSplitInfo.count = side * side;
    for (int i = 0; i < video.tSplitInfo.count; ++i)
        video.tSplitInfo.wnd[i] = {true, i, i % side, i / side, i % side + 1, i / side + 1};
    for (int i = 0; i < std::min<int>(cameraIds.size(), kMostLinked); ++i) {
        AlarmVideoWndInfo window;
        window.strLinkDevID = cameraIds[i];
        window.StreamType = 1;
        window.Time = kLinkSeconds;
        video.mapWndVideo.insert(i, window);
    }
    return video;
}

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
    armed.tVideoLink = LinkedCameras(cameraIds);
    for (const QString& camera : cameraIds)
        schemes.insert(AlarmTypeInfo(camera, kMotionDetection), armed);
    AlarmSchemeManager::Instance()->ModifyAlarmScheme(schemes, true);

    const auto manager = AlarmEventManager::Instance();
    if (manager->Init(&sdk) != 0) {
        KALP_LOG(Error, "The alarm intake cannot start");
        return false;
    }
    manager->AddListener(this);
    if (AlarmEventDBManager* log = manager->GetEventDBManager()) {
        connect(log, &AlarmEventDBManager::SignalConfirmedEvent, this, [this](const AlarmEventHandleInfo& record) {
            insertItem(0, QStringLiteral("%1  %2  %3")
                              .arg(record.dtHandleDate.toString("yyyy-MM-dd hh:mm:ss"),
                                   SourceName(record.typeInfo.strEventSource),
                                   tr("confirmed: %1").arg(record.strHandleMessage)));
        });
    }
    if (AlarmLinkVideo* popup = manager->GetLinkVideo()) {
        popup->installEventFilter(this);
        manager->SetLinkWindow(true);
    }
    return true;
}

bool AlarmPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* popup = qobject_cast<QWidget*>(watched);
    if (popup && event->type() == QEvent::Show && window()) {
        QRect area = popup->geometry();
        area.moveCenter(window()->geometry().center());
        popup->move(area.topLeft());
    }
    return QListWidget::eventFilter(watched, event);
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
