#include "CustomGraphicsView/CustomItemViewWidget.h"

#include "CustomGraphicsView/CustomDataView.h"
#include "CustomGraphicsView/CustomGraphicsLayout.h"
#include "CustomGraphicsView/private/CustomDataItem.h"
#include "UICommonMdl/CommonFun.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

struct Ui_CustomItemViewWidget
{
    QHBoxLayout* horizontalLayout_2;
    QWidget* wgtBaseContain;
    QVBoxLayout* verticalLayout;
    CustomDataView* wgtDataView;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName("CustomItemViewWidget");
        form->resize(352, 280);
        form->setWindowTitle("CustomItemViewWidget");
        horizontalLayout_2 = new QHBoxLayout(form);
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        wgtBaseContain = new QWidget(form);
        wgtBaseContain->setObjectName("wgtBaseContain");
        wgtBaseContain->setMinimumSize(352, 0);
        wgtBaseContain->setMaximumSize(16777215, 16777215);
        verticalLayout = new QVBoxLayout(wgtBaseContain);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        wgtDataView = new CustomDataView(wgtBaseContain);
        wgtDataView->setObjectName("wgtDataView");
        wgtDataView->setStyleSheet(QString());
        verticalLayout->addWidget(wgtDataView);
        horizontalLayout_2->addWidget(wgtBaseContain);
    }
};

namespace Ambrel {
namespace {

constexpr int kMargin = 10;
constexpr int kSpacing = 5;

} // namespace

CustomItemViewWidget::CustomItemViewWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_CustomItemViewWidget)
{
    ui->setupUi(this);
    setObjectName("CustomItemViewWidget");
    UICommonMdl::CommonFun::SetStyleSheet(this, "CustomGraphicsView", QString(), "Ambrel");
    ui->wgtDataView->InitScene();
}

CustomItemViewWidget::~CustomItemViewWidget()
{
    delete m_pLayout;
    delete ui;
}

CustomDataItem* CustomItemViewWidget::Card(QGraphicsItem* item)
{
    return item ? dynamic_cast<CustomDataItem*>(item) : nullptr;
}

void CustomItemViewWidget::InitLayout(int iType, int iItemWidth, int iItemHeight, bool bHideHScrollBar,
                                      bool bInsertOrder)
{
    if (!m_pLayout)
        m_pLayout = new CustomGraphicsLayout(iType, ui->wgtDataView, bInsertOrder);
    m_pLayout->SetScenceMargins(kMargin, kMargin, kMargin, kMargin);
    m_pLayout->SetHorizontalSpacing(kSpacing);
    m_pLayout->SetVerticalSpacing(kSpacing);
    if (bHideHScrollBar)
        ui->wgtDataView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Once, however often the layout is set up: a second connection would report every scroll twice.
    connect(ui->wgtDataView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CustomItemViewWidget::OnScrollValueChanged, Qt::UniqueConnection);
    m_rectItem = QRectF(0, 0, iItemWidth, iItemHeight);
}

void CustomItemViewWidget::ResetBoundingRect(int iWidth, int iHeight)
{
    m_rectItem = QRectF(0, 0, iWidth, iHeight);
}

QRectF CustomItemViewWidget::GetBoundingRect()
{
    return m_rectItem;
}

void CustomItemViewWidget::SetLimitNum(int limit)
{
    if (m_pLayout)
        m_pLayout->SetLimitNum(limit);
}

void CustomItemViewWidget::SetMaxItemNum(int most)
{
    if (m_pLayout)
        m_pLayout->SetMaxItemNum(most);
}

void CustomItemViewWidget::SetHorizontalSpacing(int spacing)
{
    if (m_pLayout)
        m_pLayout->SetHorizontalSpacing(spacing);
}

void CustomItemViewWidget::SetVerticalSpacing(int spacing)
{
    if (m_pLayout)
        m_pLayout->SetVerticalSpacing(spacing);
}

void CustomItemViewWidget::SetScenceMargins(int left, int top, int right, int bottom)
{
    if (m_pLayout)
        m_pLayout->SetScenceMargins(left, top, right, bottom);
}

void CustomItemViewWidget::GetScenceMargins(int* left, int* top, int* right, int* bottom) const
{
    if (m_pLayout)
        m_pLayout->GetScenceMargins(left, top, right, bottom);
}

void CustomItemViewWidget::DetachComponent() {}

void CustomItemViewWidget::AddVariantItem(QVariant itemInfo, std::vector<CustomItemPic> pics,
                                          std::vector<CustomItemBtn> btns, QString strDefaultPic, int iType, int iIndex,
                                          bool bRemovePicFiles)
{
    if (!m_pLayout)
        return;
    const QMutexLocker lock(&m_mutex);
    auto* card = new CustomDataItem(itemInfo, int(m_rectItem.width()), int(m_rectItem.height()), iType, iIndex);
    card->LoadPicPath(std::move(pics), strDefaultPic, bRemovePicFiles);
    card->SetOperateBtn(std::move(btns));
    connect(card, &CustomDataItem::SignalDrawDataItem, this, &CustomItemViewWidget::SignalDrawDataItem);
    connect(card, &CustomDataItem::SignalBtnClick, this, &CustomItemViewWidget::OnBtnClick);
    connect(card, &CustomDataItem::SignalDoubleClick, this, &CustomItemViewWidget::SignalDoubleClick);
    if (m_pLayout->AddItem(card) < 0)
        delete card;
    ui->wgtDataView->centerOn(0, 0);
    update();
}

void CustomItemViewWidget::LoadPicPath(QGraphicsItem* item, std::vector<CustomItemPic> pics, QString strDefaultPic)
{
    if (CustomDataItem* card = Card(item))
        card->LoadPicPath(std::move(pics), strDefaultPic, false);
}

void CustomItemViewWidget::UpdateItemInfo(QGraphicsItem* item, QVariant itemInfo)
{
    if (CustomDataItem* card = Card(item))
        card->SetItemInfo(itemInfo);
}

bool CustomItemViewWidget::GetVariantItem(QGraphicsItem* item, QVariant& itemInfo)
{
    CustomDataItem* card = Card(item);
    if (card)
        card->GetItemInfo(itemInfo);
    return card;
}

bool CustomItemViewWidget::GetVariantType(QGraphicsItem* item, int& type)
{
    CustomDataItem* card = Card(item);
    if (card)
        card->GetItemType(type);
    return card;
}

bool CustomItemViewWidget::GetVariantIndex(QGraphicsItem* item, int& index)
{
    CustomDataItem* card = Card(item);
    if (card)
        card->GetItemIndex(index);
    return card;
}

bool CustomItemViewWidget::GetPicPixmap(QGraphicsItem* item, std::vector<QPixmap>& pictures)
{
    CustomDataItem* card = Card(item);
    if (card)
        card->GetPicPixmap(pictures);
    return card;
}

bool CustomItemViewWidget::GetOperateBtnItem(QGraphicsItem* item,
                                             std::map<QGraphicsPixmapItem*, CustomItemBtn>& buttons)
{
    CustomDataItem* card = Card(item);
    if (card)
        card->GetOperateBtnItem(buttons);
    return card;
}

bool CustomItemViewWidget::GetTextItem(QGraphicsItem* item, int iKey, VeskGUI::VeskSimpleTextItem** ppItem)
{
    CustomDataItem* card = Card(item);
    if (card)
        card->GetTextItem(iKey, ppItem);
    return card;
}

void CustomItemViewWidget::SetBtnIsChecked(QGraphicsItem* item, int iBtnIndex, bool checked)
{
    if (CustomDataItem* card = Card(item))
        card->SetBtnIsChecked(iBtnIndex, checked);
}

void CustomItemViewWidget::SetBtnShow(QGraphicsItem* item, int iBtnIndex, bool show)
{
    if (CustomDataItem* card = Card(item))
        card->SetBtnShow(iBtnIndex, show);
}

void CustomItemViewWidget::SetBtnChecked(QGraphicsItem* item, int iBtnIndex, bool checked)
{
    if (CustomDataItem* card = Card(item))
        card->SetBtnChecked(iBtnIndex, checked);
}

bool CustomItemViewWidget::GetMouseHover(QGraphicsItem* item)
{
    CustomDataItem* card = Card(item);
    return card && card->GetMouseHover();
}

bool CustomItemViewWidget::GetPictureLoadStatus(QGraphicsItem* item)
{
    CustomDataItem* card = Card(item);
    return card && card->GetPictureLoadStatus();
}

bool CustomItemViewWidget::GetItemIsSelected(QGraphicsItem* item)
{
    CustomDataItem* card = Card(item);
    return card && card->isSelected();
}

bool CustomItemViewWidget::GetIsSelect(QGraphicsItem* item)
{
    CustomDataItem* card = Card(item);
    return card && card->GetIsSelect();
}

void CustomItemViewWidget::SetIsSelect(QGraphicsItem* item, bool select)
{
    if (CustomDataItem* card = Card(item))
        card->SetIsSelect(select);
}

void CustomItemViewWidget::SetAllIsSelect(bool select)
{
    for (QGraphicsItem* item : GetGraphicsItems())
        SetIsSelect(item, select);
}

QGraphicsItem* CustomItemViewWidget::GetGraphicsItem()
{
    return m_pLayout ? m_pLayout->ItemAt(0) : nullptr;
}

QList<QGraphicsItem*> CustomItemViewWidget::GetGraphicsItems()
{
    return m_pLayout ? m_pLayout->Items() : QList<QGraphicsItem*>();
}

QList<QGraphicsItem*> CustomItemViewWidget::GetAllSelectItems()
{
    QList<QGraphicsItem*> selected;
    for (QGraphicsItem* item : GetGraphicsItems())
        if (item->isSelected())
            selected.append(item);
    return selected;
}

int CustomItemViewWidget::GetScenceLeftMargins(QGraphicsItem* item) const
{
    if (!item || !item->scene() || !m_pLayout)
        return -1;
    QPoint position;
    m_pLayout->GetViewPos(&position, item->scenePos());
    return position.x();
}

void CustomItemViewWidget::RefreshLayout()
{
    if (m_pLayout)
        m_pLayout->Refresh();
}

void CustomItemViewWidget::ReLayout()
{
    if (m_pLayout)
        m_pLayout->Clear();
}

void CustomItemViewWidget::UpdateListView()
{
    ReLayout();
}

void CustomItemViewWidget::ResetScence()
{
    if (m_pLayout)
        m_pLayout->ResetScene();
}

void CustomItemViewWidget::SetVScrollBarValue(int value)
{
    ui->wgtDataView->verticalScrollBar()->setValue(value);
}

void CustomItemViewWidget::OnScrollValueChanged(int iValue)
{
    const auto* slider = qobject_cast<QScrollBar*>(sender());
    if (slider)
        emit SignalVScrollBarValueChanged(slider->minimum(), slider->maximum(), iValue);
}

void CustomItemViewWidget::OnBtnClick(int iBtnIndex, QVariant& itemInfo, int iIndex)
{
    emit SignalBtnClick(iBtnIndex, itemInfo, iIndex);
    for (QGraphicsItem* item : GetGraphicsItems()) {
        CustomDataItem* card = Card(item);
        int index = 0;
        card->GetItemIndex(index);
        if (index != iIndex)
            card->SetIsSelect(false);
    }
}

void CustomItemViewWidget::OnDoubleClick(QVariant& qvData, int, int)
{
    emit SignalDoubleClick(qvData, 0, 0);
}

} // namespace Ambrel
