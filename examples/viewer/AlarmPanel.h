#pragma once

#include "Common/AlarmEventListener.h"

#include <QListWidget>
#include <QStringList>

namespace JorvSdk {
class IJORVSDKEntity;
}

namespace host {
class DeviceManager;
}

namespace viewer {

/// The alarms of the shown cameras as they arrive, newest first. It arms their motion detection and listens to the
/// library's alarm intake, which also writes each alarm into the alarm log. GUI thread only.
class AlarmPanel : public QListWidget, public IAlarmEventListener
{
    Q_OBJECT

public:
    explicit AlarmPanel(QWidget* parent = nullptr);
    /// Stops listening and ends the intake.
    ~AlarmPanel() override;

    /// Starts the intake on the SDK with motion detection armed on each camera. False if the intake cannot start.
    bool Listen(JorvSdk::IJORVSDKEntity& sdk, host::DeviceManager& devices, const QStringList& cameraIds);

    int OnEventOccur(const AlarmEvent& event) override;
    int OnEventDisappear(const AlarmEvent& event) override;

private:
    QString SourceName(const QString& source) const;
    void Show(const AlarmEvent& event, bool occurring);

    host::DeviceManager* m_devices = nullptr;
};

} // namespace viewer
