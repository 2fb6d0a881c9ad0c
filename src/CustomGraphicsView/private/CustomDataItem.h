#pragma once

#include "CustomGraphicsView/CustomItemRecords.h"

#include <QGraphicsItem>
#include <QObject>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

class QGraphicsPixmapItem;
class QImage;

namespace VeskGUI {
class VeskSimpleTextItem;
}

/// One card of the card grid: a record with a type and an index, its pictures, its buttons and its text items. It
/// paints nothing itself: painting hands the painter to whoever listens to SignalDrawDataItem. GUI thread only.
class CustomDataItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    CustomDataItem(QVariant itemInfo, int iWidth, int iHeight, int iType, int iIndex);
    ~CustomDataItem() override;

    /// Loads every picture within the call, a file decoded at the size of its box; the load status is then that of the
    /// last picture. The card repaints when it got pictures.
    void LoadPicPath(std::vector<CustomItemPic> pics, QString strDefaultPic, bool bRemovePicFiles);
    void SetOperateBtn(std::vector<CustomItemBtn> btns);
    void SetItemInfo(QVariant itemInfo);
    void GetItemInfo(QVariant& itemInfo) const;
    void GetItemType(int& type) const;
    void GetItemIndex(int& index) const;
    void GetPicPixmap(std::vector<QPixmap>& pictures) const;
    void GetOperateBtnItem(std::map<QGraphicsPixmapItem*, CustomItemBtn>& buttons) const;
    bool GetMouseHover() const { return m_bHover; }
    bool GetPictureLoadStatus() const { return m_bPicLoaded; }
    bool GetIsSelect() const { return m_bIsSelect; }
    void SetIsSelect(bool select);
    /// Made empty on first request; the card owns it.
    void GetTextItem(int iKey, VeskGUI::VeskSimpleTextItem** ppItem);
    void SetBtnIsChecked(int iBtnIndex, bool checked);
    void SetBtnShow(int iBtnIndex, bool show);
    void SetBtnChecked(int iBtnIndex, bool checked);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void sgnSuggestted(void* item);
    void SignalDrawDataItem(QPainter* painter, QGraphicsItem* pGraphicsItem);
    void SignalBtnPress(QString text);
    void SignalBtnClick(int iBtnIndex, QVariant& itemInfo, int iIndex = 0);
    void SignalDoubleClick(QVariant& itemInfo, int iType = 0, int iIndex = 0);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private slots:
    void OnMenuClicked(bool checked);

private:
    enum Role
    {
        TypeRole = 1,
        InfoRole = 2,
        IndexRole = 3
    };

    /// Whether the button's picture-0 rectangle, at its item's place, holds the point (edges included).
    static bool Holds(const QGraphicsPixmapItem* item, const CustomItemBtn& button, const QPointF& point);
    CustomItemBtn* FirstButton(int iBtnIndex, bool checkableOnly);
    void DeleteButtons();

    std::vector<QPixmap> m_vecPixmap;
    /// Where files are decoded; made by the first load.
    std::unique_ptr<QImage> m_pImage;
    std::map<QGraphicsPixmapItem*, CustomItemBtn> m_mapBtn;
    int m_iHeight;
    int m_iWidth;
    bool m_bHover = false;
    bool m_bPicLoaded = false;
    std::map<int, VeskGUI::VeskSimpleTextItem*> m_mapTextItem;
    std::vector<QString> m_vecRemoveFile;
    bool m_bIsSelect = false;
};
