#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class AlarmEventDisplay;
class QAlarmEventPlayer;
class QAlarmEventView;
class QLabel;
class QModelIndex;
class QPushButton;

namespace JorvSdk {
class IJORVSDKEntity;
}

namespace host {
class DeviceManager;
}

namespace viewer {

/// The alarm list of the shown cameras: the library's alarm display in its table, a page at a time, where guards
/// handle each alarm with a remark and replay it in the alarm player. It arms their motion detection, linking each
/// camera's alarm to a popup of the cameras (the first four) over the window and to the client's own recording of
/// the camera, and starts the library's alarm intake, which also writes each alarm into the alarm log. GUI thread
/// only.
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
    /// The player of the last replay, or null.
    QAlarmEventPlayer* Player() const { return m_player.get(); }

protected:
    /// Brings the alarm popup up over the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Replay(const QModelIndex& index);
    /// Lists today's alarms of the cameras that the alarm log keeps, with their handling, newest first.
    void ShowLogged(const QStringList& cameraIds);
    void ShowPage();

    std::unique_ptr<AlarmEventDisplay> m_display;
    QAlarmEventView* m_view;
    QLabel* m_page;
    QLabel* m_unhandled;
    QPushButton* m_previous;
    QPushButton* m_next;
    std::unique_ptr<QAlarmEventPlayer> m_player;
};

} // namespace viewer
