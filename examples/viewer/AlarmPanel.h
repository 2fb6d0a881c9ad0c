#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class AlarmEventDisplay;
class QAlarmEventPlayer;
class QAlarmEventView;
class QLabel;
class QModelIndex;
class QPushButton;

namespace JorvSdk {
class IJORVSDKEntity;
class IJORVSDKRecord;
struct JORVSDKCBMessage;
} // namespace JorvSdk

namespace host {
class DeviceManager;
}

namespace viewer {

/// The alarm list of the shown cameras: the library's alarm display in its table, a page at a time, where guards
/// handle each alarm with a remark and replay it in the alarm player. It arms their motion detection, linking each
/// camera's alarm to a popup over the window of that camera and the three watched after it, and to the client's own
/// recording of the camera, and starts the library's alarm intake, which also writes each alarm into the alarm log. GUI
/// thread only.
class AlarmPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowsPerPage = 50;

    explicit AlarmPanel(QWidget* parent = nullptr);
    /// Stops listening and ends the intake.
    ~AlarmPanel() override;

    /// Starts the intake on the SDK with motion detection armed on each camera. The alarms of the cameras of
    /// `loggedOnlyIds`, which the user may not watch, go only into the alarm log. False if the intake cannot start.
    bool Listen(JorvSdk::IJORVSDKEntity& sdk, host::DeviceManager& devices, const QStringList& cameraIds,
                const QStringList& loggedOnlyIds = {});

    AlarmEventDisplay* Display() const { return m_display.get(); }
    /// The alarms listed, on every page.
    int AlarmCount() const;
    QAlarmEventView* View() const { return m_view; }
    /// The player of the last replay, or null. A replay opens it once the device has said whether it holds a
    /// recording of the alarm.
    QAlarmEventPlayer* Player() const { return m_player.get(); }

protected:
    /// Brings the alarm popup up over the window, and fits the list's columns to its width.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// An alarm to replay, waiting for the device to say whether it holds a recording of it.
    struct PendingReplay
    {
        QString cameraId;
        QString recording; ///< What the local recording linkage made of the alarm; empty for nothing.
        QDateTime alarmTime;
        QString title;
        QString channel; ///< As the record module names the camera.
        quint32 start = 0;
        quint32 end = 0;
    };

    static int OnRecordMessage(int code, JorvSdk::JORVSDKCBMessage* message, void* user);
    void Replay(const QModelIndex& index);
    void OpenPlayer(const PendingReplay& replay, bool deviceRecorded);
    /// Lists today's alarms of the cameras that the alarm log keeps, with their handling, newest first.
    void ShowLogged(const QStringList& cameraIds);
    void ShowPage();
    /// Gives the list's columns the view's width: the cameras' names and the alarm types whole where the window has
    /// the room, every title whole, the rest to the remark.
    void FitColumns();
    /// Keeps a few rows in sight however little room the window has, and the cameras the rest.
    void FitRows();

    std::unique_ptr<AlarmEventDisplay> m_display;
    QAlarmEventView* m_view;
    QLabel* m_page;
    QLabel* m_unhandled;
    QPushButton* m_previous;
    QPushButton* m_next;
    std::unique_ptr<QAlarmEventPlayer> m_player;
    QStringList m_names; ///< Of the cameras listened to.
    /// Every camera's channel has its device's name, so that the channel column only repeats the device column.
    bool m_channelsRepeatDevices = false;
    JorvSdk::IJORVSDKRecord* m_records = nullptr;
    std::optional<PendingReplay> m_pendingReplay;
};

} // namespace viewer
