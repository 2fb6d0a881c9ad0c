#pragma once

#include "Common/AlarmEventListener.h"
#include "Common/Export.h"
#include "RealPlayCtrl/Engine/EmapCellView.h"
#include "ULVOLogic/Events.h"

#include <QByteArray>
#include <QPointer>
#include <QWeakPointer>

#include <string>

class AlarmEventManager;
struct AlarmEvent;
using AlarmEvent_t = AlarmEvent;
class QIODevice;

namespace Ambrel {

class EMapScene;
class EmapRealView;
class MapShowVideoWidget;
class MapTVWall;
class mapMarker;

/// The run-time viewer of one electronic map, in a live-view cell or any host widget: its points follow alarms,
/// doors and device states, its markers lead to sub-maps, and its cameras play in a strip or on a TV wall. GUI
/// thread only; the listener and observer operations only hand their data on by signals.
class AMBREL_EXPORT QEmapView : public EmapCellView,
                                public ULVOLogic::IULVOLogicObserver,
                                public IAlarmEventListener,
                                public IACSAlarmEventListener
{
    Q_OBJECT

public:
    static constexpr int kAlarmMs = 6000;

    explicit QEmapView(QWidget* parent = nullptr);
    ~QEmapView() override;

    /// Shows the map. An unknown id changes nothing; a map whose file cannot be read shows empty under its name.
    void loadMap(qint64 mapId) override;
    /// Restores a state that saveState gave: "map$scale$x$y", as much of it as the text holds.
    void loadMap(const QString& state) override;
    QString saveState() const;
    qint64 getMapId() const { return m_mapId; }
    qint64 getParentMap() const override { return m_parentId; }
    const QString& mapName() const { return m_name; }
    std::string GetEmapRealplayCameraID() const;

    void WindowMinimumorRestore(bool minimum) override;
    void OnTVWallForMapShow(bool show) override;
    bool taskViewOpened() const override;
    bool tvWallOpened() const override;
    void checkAction(bool& openAll, bool& closeAll) override;

    EmapRealView* realView() const { return m_real; }
    EMapScene* scene() const { return m_scene; }
    MapShowVideoWidget* taskView() const;
    MapTVWall* tvWall() const;

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int OnEventOccur(const AlarmEvent& event) override;
    int OnEventDisappear(const AlarmEvent& event) override;
    int OnACSEventOccur(const AlarmEvent& event) override;
    int OnACSEventDisappear(const AlarmEvent& event) override;

signals:
    void sgnDeviceStatusChanged(qint64 deviceId, bool online);
    void sgnHandleAlarmNotify(const AlarmEvent_t& event);
    /// Open to the host: flashes the device's points on that channel, -1 for all of them.
    void sgnAlarmEvent(qint64 deviceId, int channel);
    void sgnDoorEvent(int kind, qint64 deviceId, int channel);
    void SignalSelectVideoChanged(std::string strCameraID);

public slots:
    void onGotoMap(qint64 mapId) override;
    void onOpenTaskView() override;
    void onCloseTaskView() override;
    void onOpenTvWall() override;
    void onCloseTvWall();
    void onOpenAllDoor() override;
    void onCloseAllDoor() override;
    void onHighLight(QByteArray cameraId);
    void onDeviceStatusChanged(qint64 deviceId, bool online);
    void onDoorEvent(int kind, qint64 deviceId, int channel);
    void onAlarmEvent(qint64 deviceId, int channel);
    /// 0 when handled or nothing to do, -1 when refused.
    int HandleAlarmNotify(const AlarmEvent_t& event);

private slots:
    void onEnterMarker(mapMarker* marker);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool loadXML(QIODevice* device);
    void autoFit();
    void GetDoorStatus(qint64 deviceId, int channel, int pointType);
    QList<QByteArray> OnlineCameras() const;
    void Show(const QString& name, qint64 mapId, qint64 parentId);

    EmapRealView* m_real;
    EMapScene* m_scene;
    QPointer<MapShowVideoWidget> m_taskView;
    QPointer<MapTVWall> m_tvWall;
    QString m_name;
    QString m_background;
    qint64 m_mapId = -1;
    qint64 m_parentId = -1;
    QPointer<QWidget> m_watched;
    /// The manager that the view listens to; one freed meanwhile took the listener with it.
    QWeakPointer<AlarmEventManager> m_alarms;
};

} // namespace Ambrel
