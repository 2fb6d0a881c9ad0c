#pragma once

#include <QGraphicsObject>

class QLineEdit;

namespace Ambrel {

class CloseItem;
class TextItem;

/// A hot area of a map that leads to another map: a tag with the linked map's name above it. Double-clicking it
/// asks its view to enter that map; in the editor it can be dragged, renamed and deleted. GUI thread only.
class mapMarker : public QGraphicsObject
{
    Q_OBJECT

public:
    static constexpr qint64 kNotLinked = -1;

    mapMarker(const QString& name, const QString& picturePath, bool editMode, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    /// Links the marker; a known map gives it its name and the picture in the map folder.
    void setMapId(qint64 id);
    qint64 getMapId() const { return m_mapId; }
    const QString& getName() const { return m_name; }
    const QString& getPicture() const { return m_picture; }
    void setName(const QString& text);
    void setLight(bool light);
    bool light() const { return m_light; }

    void startEditName();
    void stopEdit(bool accept);

signals:
    void needDelete();
    void needEnter();

public slots:
    void onNameEdited(const QString& str);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int PinHeight() const;

    qint64 m_mapId = kNotLinked;
    bool m_pressed = false;
    bool m_hover = false;
    bool m_dragging = false;
    bool m_editMode;
    QString m_name;
    QString m_picture;
    bool m_light = false;
    CloseItem* m_close = nullptr;
    TextItem* m_label;
    QPointF m_pressPos;
};

} // namespace Ambrel
