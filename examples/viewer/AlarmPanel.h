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

/// The alarms of the shown cameras, newest first: those of the alarm log at the start, then those that arrive. It arms
/// their motion detection and their device and camera offline alarms, and listens to the library's alarm intake,
/// which also writes each alarm into the alarm log. GUI thread only.
class AlarmPanel : public QListWidget, public IAlarmEventListener
{
    Q_OBJECT

public:
    explicit AlarmPanel(QWidget* parent = nullptr);
    /// Stops listening and ends the intake.
    ~AlarmPanel() override;

    /// Starts the intake on the SDK with the alarms armed on each camera, and shows what the alarm log holds of
    /// them. False if the intake cannot start.
    bool Listen(JorvSdk::IJORVSDKEntity& sdk, host::DeviceManager& devices, const QStringList& cameraIds);

    /// The alarm types that the panel arms and shows.
    static const QList<int>& ShownTypes();

    int OnEventOccur(const AlarmEvent& event) override;
    int OnEventDisappear(const AlarmEvent& event) override;

private:
    QString SourceName(const QString& source) const;
    void Show(const AlarmEvent& event, bool occurring);
    void Show(const QDateTime& time, const QString& source, int alarmType, bool occurring, bool atTop);
    void ShowLogged(const QStringList& cameraIds);

    host::DeviceManager* m_devices = nullptr;
};

} // namespace viewer
