#pragma once

#include "Common/Export.h"
#include "CustomGraphicsView/CustomItemRecords.h"

#include <QList>
#include <QRectF>
#include <QRecursiveMutex>
#include <QVariant>
#include <QWidget>

#include <map>
#include <vector>

class CustomDataItem;
class CustomGraphicsLayout;
class QGraphicsItem;
class QGraphicsPixmapItem;
class QPainter;
struct Ui_CustomItemViewWidget;

namespace VeskGUI {
class VeskSimpleTextItem;
}

namespace Ambrel {

/// Records shown as a grid of cards in a graphics view. The widget draws no card contents: each paint of a card
/// reaches the user through SignalDrawDataItem, who draws with that painter. Call InitLayout once before adding
/// cards. Every QGraphicsItem argument is a card of this widget; anything else counts as none. GUI thread only; a
/// slot connected to the widget's signals may call back into it.
class AMBREL_EXPORT CustomItemViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CustomItemViewWidget(QWidget* parent = nullptr);
    ~CustomItemViewWidget() override;

    void InitLayout(int iType, int iItemWidth, int iItemHeight, bool bHideHScrollBar, bool bInsertOrder);
    /// The size of cards added from now on.
    void ResetBoundingRect(int iWidth, int iHeight);
    QRectF GetBoundingRect();
    void SetLimitNum(int limit);
    void SetMaxItemNum(int most);
    void SetHorizontalSpacing(int spacing);
    void SetVerticalSpacing(int spacing);
    void SetScenceMargins(int left, int top, int right, int bottom);
    void GetScenceMargins(int* left, int* top, int* right, int* bottom) const;
    void DetachComponent();

    void AddVariantItem(QVariant itemInfo, std::vector<CustomItemPic> pics, std::vector<CustomItemBtn> btns,
                        QString strDefaultPic, int iType, int iIndex, bool bRemovePicFiles);
    void LoadPicPath(QGraphicsItem* item, std::vector<CustomItemPic> pics, QString strDefaultPic);
    void UpdateItemInfo(QGraphicsItem* item, QVariant itemInfo);
    bool GetVariantItem(QGraphicsItem* item, QVariant& itemInfo);
    bool GetVariantType(QGraphicsItem* item, int& type);
    bool GetVariantIndex(QGraphicsItem* item, int& index);
    bool GetPicPixmap(QGraphicsItem* item, std::vector<QPixmap>& pictures);
    bool GetOperateBtnItem(QGraphicsItem* item, std::map<QGraphicsPixmapItem*, CustomItemBtn>& buttons);
    bool GetTextItem(QGraphicsItem* item, int iKey, VeskGUI::VeskSimpleTextItem** ppItem);
    void SetBtnIsChecked(QGraphicsItem* item, int iBtnIndex, bool checked);
    void SetBtnShow(QGraphicsItem* item, int iBtnIndex, bool show);
    void SetBtnChecked(QGraphicsItem* item, int iBtnIndex, bool checked);
    bool GetMouseHover(QGraphicsItem* item);
    bool GetPictureLoadStatus(QGraphicsItem* item);
    bool GetItemIsSelected(QGraphicsItem* item);
    bool GetIsSelect(QGraphicsItem* item);
    void SetIsSelect(QGraphicsItem* item, bool select);
    void SetAllIsSelect(bool select);
    /// The oldest card; null for none.
    QGraphicsItem* GetGraphicsItem();
    /// Oldest first.
    QList<QGraphicsItem*> GetGraphicsItems();
    QList<QGraphicsItem*> GetAllSelectItems();
    /// The card's x in viewport coordinates; -1 for a card in no scene.
    int GetScenceLeftMargins(QGraphicsItem* item) const;

    void RefreshLayout();
    /// Deletes every card.
    void ReLayout();
    void UpdateListView();
    void ResetScence();
    void SetVScrollBarValue(int value);

signals:
    void SignalDrawDataItem(QPainter* painter, QGraphicsItem* pGraphicsItem);
    void SignalBtnClick(int iBtnIndex, QVariant& itemInfo, int iIndex = 0);
    void SignalDoubleClick(QVariant& itemInfo, int iType = 0, int iIndex = 0);
    void SignalVScrollBarValueChanged(int iMininum, int iMaxinum, int iValue);

private slots:
    void OnScrollValueChanged(int iValue);
    void OnBtnClick(int iBtnIndex, QVariant& itemInfo, int iIndex);
    void OnDoubleClick(QVariant& qvData, int iType, int iIndex);

private:
    static CustomDataItem* Card(QGraphicsItem* item);

    Ui_CustomItemViewWidget* ui;
    CustomGraphicsLayout* m_pLayout = nullptr;
    /// Recursive: adding a card moves the view, whose scroll signal may add the next one.
    QRecursiveMutex m_mutex;
    QRectF m_rectItem{0, 0, 120, 80};
};

} // namespace Ambrel
