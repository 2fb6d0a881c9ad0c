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

/// The alarms of the shown cameras as they arrive, newest first, and the confirmations of them. It arms their motion
/// detection, linking each camera's alarm to a popup of the cameras (the first four) over the window, and listens to
/// the library's alarm intake, which also writes each alarm into the alarm log. GUI thread only.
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

protected:
    /// Brings the alarm popup up over the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString SourceName(const QString& source) const;
    void Show(const AlarmEvent& event, bool occurring);

    host::DeviceManager* m_devices = nullptr;
};

} // namespace viewer
