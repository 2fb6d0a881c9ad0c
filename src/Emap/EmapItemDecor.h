#pragma once

#include <QGraphicsObject>
#include <QGraphicsTextItem>

class QGraphicsProxyWidget;
class QLineEdit;

namespace Ambrel {

/// The name label above a pin or marker, which can open a one-line editor in place. It never takes the mouse: what
/// lies under it does. A child of its pin or marker; GUI thread only.
class TextItem : public QGraphicsTextItem
{
public:
    explicit TextItem(QGraphicsItem* parent);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QPainterPath shape() const override;

    /// The editor's line edit, null when one is open already.
    QLineEdit* startEdit(const QString& text);
    /// The trimmed text being edited; empty without an editor.
    QString editText() const;
    void endEdit();

private:
    QGraphicsProxyWidget* m_editor = nullptr;
};

/// The delete button at the top right of a pin or marker in the map editor. GUI thread only.
class CloseItem : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit CloseItem(QGraphicsItem* parent);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    /// A press released over the button.
    void clicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    bool m_pressed = false;
    bool m_hover = false;
};

/// The map's pictures of the current skin ("Emap/<file>"), from the skin's picture cache.
QPixmap MapPicture(const QString& file);

} // namespace Ambrel
