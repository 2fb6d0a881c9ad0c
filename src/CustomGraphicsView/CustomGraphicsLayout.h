#pragma once

#include "VeskGUI/VeskGraphicsLayout.h"
#include "kalp/DMutex.h"

#include <QList>
#include <QSet>

/// Places the cards of the card grid in its view's scene: rows (arrangements 0 and 1) or columns (2 and 3) of
/// `m_iLimitNum`, keeping at most `m_iMaxItemNum` cards and dropping the oldest. The scene owns the cards; every card
/// that leaves is deleted. GUI thread only; a listener of the view may call back into it.
class CustomGraphicsLayout : public VeskGUI::VeskGraphicsLayout
{
    Q_OBJECT

public:
    CustomGraphicsLayout(int iType, QGraphicsView* pView, bool bInsertOrder);
    /// The cards stay in the scene, which deletes them.
    ~CustomGraphicsLayout() override;

    int AddItem(QGraphicsItem* item) override;
    int InsertItem(int index, QGraphicsItem* item) override;
    QGraphicsItem* ItemAt(int index) const override;
    QGraphicsItem* TakeAt(int index) override;
    int IndexOf(QGraphicsItem* item) const override;
    int Count() const override;
    QList<QGraphicsItem*> Items() const override;
    bool SwapItems(int first, int second) override;
    QRectF ItemRect(int index) const override;
    void Clear() override;
    QGraphicsItem* ItemAtPos(const QPointF& scenePos) const override;
    void ResetScene() override;

    void Refresh();
    /// A limit of 0 or less counts as 1.
    void SetLimitNum(int limit);
    void SetMaxItemNum(int most);
    /// Where a scene point of a card shows in the viewport.
    void GetViewPos(QPoint* pPos, const QPointF& scenePos);

private:
    struct Grid;
    Grid Measure() const;
    /// Sets the scene rectangle and places the cards; only the newest one when no other card moves.
    void LayOut(bool onlyTheNewest);
    QPointF Position(const Grid& grid, int placed) const;
    /// Whether appending a card leaves every other card where it was.
    bool AppendsInPlace() const;
    static void Delete(QGraphicsItem* item);

    QGraphicsView* m_pView;
    QList<QGraphicsItem*> m_listItems;
    /// The same cards, to tell in constant time whether one is listed.
    QSet<QGraphicsItem*> m_members;
    int m_iType;
    kalp::DMutex m_mutex;
    int m_iLimitNum = 1;
    int m_iMaxItemNum = 100;
    bool m_bInsertOrder;
};
