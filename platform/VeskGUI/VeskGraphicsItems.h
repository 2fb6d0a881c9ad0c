#pragma once

#include <QGraphicsItem>
#include <QGraphicsSimpleTextItem>

namespace VeskGUI {

/// One line of text for a graphics scene, elided to its rectangle.
class VeskSimpleTextItem : public QGraphicsSimpleTextItem
{
public:
    using QGraphicsSimpleTextItem::QGraphicsSimpleTextItem;

    /// In item coordinates. Until it is set, the item is as large as its text.
    void SetRect(const QRectF& rect);
    void SetTextPen(const QPen& pen);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF m_rect;
};

/// A 16 x 16 check box for a graphics scene; it toggles itself when clicked.
class VeskCheckBoxItem : public QGraphicsItem
{
public:
    using QGraphicsItem::QGraphicsItem;

    bool IsChecked() const;
    void SetChecked(bool checked);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool m_checked = false;
};

} // namespace VeskGUI
