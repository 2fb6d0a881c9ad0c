#pragma once

#include <QGraphicsObject>
#include <QPointF>
#include <QPointer>

class QGraphicsScene;
class QLineEdit;
class QMovie;

namespace Ambrel {

class CloseItem;
class TextItem;
class graphicsItems;

/// The kinds of map points, as map files keep them.
namespace PointType {
constexpr int Camera = 0;
constexpr int CameraGroup = 1;
constexpr int CameraSecond = 2;
constexpr int AlarmInput = 3;
constexpr int Door = 4;
constexpr int DoorMenu = 5;
/// Kinds below this are cameras: they play video and have a view sector.
constexpr int FirstNonCamera = AlarmInput;
} // namespace PointType

/// The pin of one map point: its picture by kind and state, its name label and alarm animation, the door menu at run
/// time and renaming and dragging in the editor. It reports to its point group, which owns it. GUI thread only.
class PointItem : public QGraphicsObject
{
    Q_OBJECT

public:
    /// The graphics item type by which views tell pins from other items.
    static constexpr int kType = UserType + 1;

    /// `owner` may be null (the editor's drag preview).
    PointItem(graphicsItems* owner, int pointType, bool editMode, QGraphicsItem* parent = nullptr);
    ~PointItem() override;

    int type() const override { return kType; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void setOnline(bool online);
    bool isOnline() const { return m_online; }
    void setDoorOpen(bool open);
    bool isDoorOpen() const { return m_doorOpen; }
    void setLight(bool light);
    bool light() const { return m_light; }
    bool isHover() const { return m_hover; }
    void setName(const QString& name);
    const QString& name() const { return m_name; }
    int pointType() const { return m_pointType; }

    QLineEdit* startEdit();
    QString editText() const;
    void endEdit();

    /// The animation plays until stopAlarm; a second start changes nothing.
    void startAlarm();
    void stopAlarm();
    bool isAlarming() const { return m_alarm != nullptr; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private slots:
    void onMovieUpdate(const QRect& rect);

private:
    int PinHeight() const;
    /// Picks the picture for the state; pictures come decoded from the skin, so this costs no file access.
    void Refresh();

    bool m_editMode;
    bool m_doorOpen = false;
    bool m_online = true;
    bool m_pressed = false;
    bool m_hover = false;
    int m_pointType;
    bool m_light = false;
    QString m_name;
    CloseItem* m_close = nullptr;
    TextItem* m_label;
    graphicsItems* m_owner;
    QMovie* m_alarm = nullptr;
    QPointF m_pressPos;
    QPixmap m_picture;
};

/// The view sector of a camera point: a yellow pie that shows where the camera looks.
class LocationItem : public QGraphicsItem
{
public:
    LocationItem(double radius, double start, double span, graphicsItems* owner, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void setLocation(double radius, double start, double span);
    bool isHover() const { return m_hover; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    double m_radius;
    double m_start;
    double m_span;
    bool m_hover = false;
    graphicsItems* m_owner;
};

/// A drag handle of a view sector in the editor: its start, middle or end.
class ButtonItem : public QGraphicsItem
{
public:
    enum HandleType
    {
        Start = 0,
        Middle = 1,
        End = 2
    };

    ButtonItem(graphicsItems* owner, int handleType, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    bool isHover() const { return m_hover; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    bool m_shown = false;
    bool m_hover = false;
    bool m_pressed = false;
    int m_handleType;
    graphicsItems* m_owner;
};

/// One point of a map: the device behind it, its pin and, for cameras, its view sector with the editor's handles.
/// It adds its items to the scene and owns them; if the scene goes first, the items went with it. GUI thread only.
class graphicsItems : public QObject
{
    Q_OBJECT

public:
    static constexpr double kDefaultRadius = 120;
    static constexpr double kDefaultStart = 210;
    static constexpr double kDefaultSpan = 120;

    graphicsItems(QGraphicsScene* scene, const QPointF& pos, int pointType, qint64 deviceId, int channel,
                  int channelType, bool editMode);
    ~graphicsItems() override;

    int getPointType() const { return m_pointType; }
    qint64 getDeviceId() const { return m_deviceId; }
    int getChannel() const { return m_channel; }
    int getChannelType() const { return m_channelType; }
    bool isEditMode() const { return m_editMode; }

    void setOnline(bool online);
    bool isOnline() const;
    void setDoorOpen(bool open);
    bool isDoorOpen() const;
    /// `changed`: the name is the point's own, which the map file keeps.
    void setName(const QString& text, bool changed);
    void setName(const QString& text);
    QString name() const;
    bool isNameChanged() const { return m_nameChanged; }
    void setHighLight(bool on);
    bool isHighLight() const { return m_highlight; }
    bool isLit() const { return m_lit; }

    QPointF pos() const { return m_pos; }
    void setPos(const QPointF& pos);
    void getLocation(double& radius, double& start, double& span) const;
    void setLocation(double radius, double start, double span);
    void setOpacity(double opacity);

    void startAlarm(int msec);
    void stopAlarm();
    bool isAlarming() const { return m_alarmTimer != 0; }
    /// Sends the door request; the pin changes only when the answer comes.
    void controlDoor(bool open);
    void startEditName();

    /// The pin, null once the scene has taken it.
    PointItem* pin() const { return m_pin; }

    // What the items call.
    void checkLight();
    void hideHandles(bool hide);
    void onPointMoved(const QPointF& pos);
    void onPointClicked();
    void dragHandle(int handleType, const QPointF& scenePos);

signals:
    void needDelete();
    void needRealPlay(bool start);
    void clicked();

public slots:
    void mCheckLight();
    void stopEdit(bool accept = false);
    void onNameEdited(const QString& str);

protected:
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceHandles();
    bool IsHovered() const;

    QPointer<PointItem> m_pin;
    LocationItem* m_sector = nullptr;
    ButtonItem* m_handles[3] = {};
    int m_alarmTimer = 0;
    int m_channel;
    int m_realPlayTimer = 0;
    bool m_editMode;
    bool m_lit = false;
    bool m_nameChanged = false;
    bool m_highlight = false;
    QPointF m_pos;
    QPointer<QGraphicsScene> m_scene;
    int m_pointType;
    int m_channelType;
    qint64 m_deviceId;
    double m_radius = kDefaultRadius;
    double m_start = kDefaultStart;
    double m_span = kDefaultSpan;
};

} // namespace Ambrel
