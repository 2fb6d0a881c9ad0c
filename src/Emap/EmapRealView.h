#pragma once

#include "Emap/RealPlayFormap.h"

#include <QGraphicsView>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPointer>

#include <list>
#include <string>

namespace Ambrel {

class graphicsItems;
class mapMarker;

/// The map as the client shows it at run time: points, markers, live video popups beside camera points, zoom and
/// door states. The viewer frame fills it from the map file. GUI thread only.
class EmapRealView : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr double kMinScale = 0.07;
    static constexpr double kMaxScale = 2.0;
    static constexpr int kAlarmMs = 6000;
    static const QSize kPopupSize;

    explicit EmapRealView(QWidget* parent = nullptr);
    ~EmapRealView() override;

    /// Removes points, markers and popups, forgets the popups' cameras and tells so.
    void clearItems();
    /// A point named by the map file.
    graphicsItems* addItem(qint64 deviceID, const QString& name, int type, int channel, int channelType,
                           const QPointF& pos, double start, double span, double len);
    /// A point named after its channel or device.
    graphicsItems* addItem(qint64 deviceID, int type, int channel, int channelType, const QPointF& pos, double start,
                           double span, double len);
    mapMarker* addMarker(qint64 mapID, const QString& mapName, const QString& imagePath, const QPointF& pos);
    void setItemOpacity(double opacity);
    double itemOpacity() const { return m_opacity; }
    /// Clamped to [kMinScale, kMaxScale].
    void setViewScale(double scale);
    std::string currentCameraID() const;
    void setPopupsVisible(bool visible);

    const QList<graphicsItems*>& points() const { return m_points; }
    QList<graphicsItems*> pointsOfDevice(qint64 deviceId) const;
    const QList<QPointer<mapMarker>>& markers() const { return m_markers; }
    graphicsItems* highLighted() const { return m_highLighted; }
    void setHighLighted(graphicsItems* point) { m_highLighted = point; }
    /// The pinned popups by point.
    const QMap<graphicsItems*, RealPlayFormap*>& popups() const { return m_popups; }
    RealPlayFormap* preview() const { return m_preview; }
    const std::list<std::string>& cameraIds() const { return m_cameraIds; }

signals:
    void enterMarker(mapMarker* marker);
    void SignalSelectVideoChanged(std::string strCameraID);

public slots:
    void OnWndMove() {}
    void onRealPlay(bool start);
    void onMarkerEnter();
    void onItemClicked();
    void OnVideoClosed(std::string strCameraID);
    void OnVideoSelected(std::string strCameraID);
    void onSetDoorStatus(QString DevName, bool bOpenDoor);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void zoomBy(double factor);
    void removeCameraID(const std::string& id);
    void selectOwnerCell();
    RealPlayFormap* OpenPopup(graphicsItems& point, const QByteArray& cameraId);
    void PlacePopups();
    QPoint ScreenPosOf(const graphicsItems& point) const;
    bool OverPin(const QPoint& pos) const;
    void ClosePreview();

    QMap<graphicsItems*, RealPlayFormap*> m_popups;
    QList<graphicsItems*> m_points;
    QList<QPointer<mapMarker>> m_markers;
    double m_opacity = 0.7;
    QMultiMap<qint64, graphicsItems*> m_byDevice;
    QPointer<RealPlayFormap> m_preview;
    std::list<std::string> m_cameraIds;
    graphicsItems* m_highLighted = nullptr;
};

} // namespace Ambrel
