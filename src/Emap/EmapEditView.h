#pragma once

#include <QGraphicsView>
#include <QList>
#include <QPointer>

class QToolButton;

namespace Ambrel {

class PointItem;
class graphicsItems;
class listParentEmap;
class mapMarker;
class miniMapWidget;

/// The map editor's view: devices, channels, alarm inputs and doors dropped from the device tree become points,
/// the wheel zooms, and a mini map in the lower right corner shows the whole map. The editor dialog fills it from the
/// map file and reads it back when it saves. GUI thread only.
class EmapEditView : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr double kMinScale = 0.14;
    static constexpr double kMaxScale = 2.0;
    static constexpr int kMiniMapSide = 160;

    explicit EmapEditView(QWidget* parent = nullptr);
    ~EmapEditView() override;

    void clearItems();
    graphicsItems* addItem(qint64 deviceID, const QString& name, int type, int channel, int channelType,
                           const QPointF& pos, double start, double span, double len);
    graphicsItems* addItem(qint64 deviceID, int type, int channel, int channelType, const QPointF& pos, double start,
                           double span, double len);
    mapMarker* addMarker(qint64 mapID, const QString& mapName, const QString& imagePath, const QPointF& pos);
    void setItemOpacity(double opacity);
    double itemOpacity() const { return m_opacity; }
    void setMiniMapPixmap(const QPixmap& pixmap);
    void setMapId(qint64 mapId) { m_mapId = mapId; }
    qint64 mapId() const { return m_mapId; }

    const QList<graphicsItems*>& points() const { return m_points; }
    /// Markers the scene has not deleted.
    QList<mapMarker*> markers() const;
    listParentEmap* parentList() const { return m_parents; }
    miniMapWidget* miniMap() const { return m_miniMap; }
    QToolButton* eagleEyeButton() const { return m_eagleEye; }
    PointItem* dragPreview() const { return m_preview; }

signals:
    void enterMarker(mapMarker* marker);

public slots:
    void onMiniMapButtonClicked(bool visable);
    void updateMiniMap();
    void onGotoPoint(QPoint pos);
    void onMarkerDelete();
    void onItemDelete();
    void onMarkerEnter();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void zoomBy(double factor);
    void DropPreview();
    graphicsItems* Adopt(graphicsItems* point);

    int m_refreshTimer = 0;
    QPointer<PointItem> m_preview;
    miniMapWidget* m_miniMap;
    QToolButton* m_eagleEye;
    QList<graphicsItems*> m_points;
    QList<QPointer<mapMarker>> m_markers;
    listParentEmap* m_parents;
    double m_opacity = 0.7;
    qint64 m_mapId = -1;
};

} // namespace Ambrel
