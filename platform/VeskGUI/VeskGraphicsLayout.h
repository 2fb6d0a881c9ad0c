#pragma once

#include <QList>
#include <QObject>
#include <QRectF>

class QGraphicsItem;
class QGraphicsView;

namespace VeskGUI {

/// Places the items of a graphics view's scene. The base keeps the spacings and margins; a derived layout decides
/// where the items go. GUI thread only.
class VeskGraphicsLayout : public QObject
{
    Q_OBJECT
public:
    /// The view, whose scene the layout fills, outlives it.
    explicit VeskGraphicsLayout(QGraphicsView* view, QObject* parent = nullptr);

    // What a derived layout implements; each does nothing by default.
    virtual int AddItem(QGraphicsItem* item);
    virtual int InsertItem(int index, QGraphicsItem* item);
    virtual QGraphicsItem* ItemAt(int index) const;
    virtual QGraphicsItem* RemoveAt(int index);
    /// Takes the item out of the layout without deleting it.
    virtual QGraphicsItem* TakeAt(int index);
    virtual int IndexOf(QGraphicsItem* item) const;
    virtual int Count() const;
    virtual QList<QGraphicsItem*> Items() const;
    virtual bool SwapItems(int first, int second);
    virtual QRectF ItemRect(int index) const;
    virtual void UpdateLayout();
    /// Removes and deletes every item.
    virtual void Clear();
    virtual QGraphicsItem* ItemAtPos(const QPointF& scenePos) const;
    /// Sets the scene rectangle for one row or column.
    virtual void ResetScene();

    void SetHorizontalSpacing(int spacing) { m_horizontalSpacing = spacing; }
    void SetVerticalSpacing(int spacing) { m_verticalSpacing = spacing; }
    int HorizontalSpacing() const { return m_horizontalSpacing; }
    int VerticalSpacing() const { return m_verticalSpacing; }
    /// Left, top, right and bottom, in scene pixels.
    void SetScenceMargins(int left, int top, int right, int bottom);
    /// Any of the outputs may be null.
    void GetScenceMargins(int* left, int* top, int* right, int* bottom) const;
    int LeftMargin() const { return m_margins[0]; }
    int TopMargin() const { return m_margins[1]; }

protected:
    QGraphicsView* View() const { return m_view; }

private:
    QGraphicsView* m_view;
    int m_horizontalSpacing = 0;
    int m_verticalSpacing = 0;
    int m_margins[4] = {};
};

} // namespace VeskGUI
