#include "Playback/QueryResultsShowView.h"

#include "Playback/ResultCards.h"
#include "Playback/ResultColours.h"
#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskSkin.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

BackgroundItem* AsCard(QGraphicsItem* item)
{
    return dynamic_cast<BackgroundItem*>(item);
}

bool IsDeviceRecord(const BackgroundItem* card)
{
    return card->GetSourceType() == BackgroundItem::FromDevice && card->GetContentType() == BackgroundItem::Record;
}

bool IsDevicePicture(const BackgroundItem* card)
{
    return card->GetSourceType() == BackgroundItem::FromDevice && card->GetContentType() == BackgroundItem::Picture;
}

bool IsLocalRecord(const BackgroundItem* card)
{
    return card->GetSourceType() == BackgroundItem::FromLocalFile && card->GetContentType() == BackgroundItem::Record;
}

/// The texts that a search looks at, by kind.
QStringList SearchTexts(BackgroundItem* card)
{
    QString a, b, c;
    if (auto* picture = dynamic_cast<DevicePictureItem*>(card)) {
        picture->GetTexts(a, b, c);
        return {a, b, c};
    }
    if (auto* picture = dynamic_cast<LocalPictureItem*>(card)) {
        picture->GetTexts(a, b, c);
        return {a, b, c};
    }
    if (auto* record = dynamic_cast<LocalRecordItem*>(card)) {
        record->GetTexts(a, b);
        return {a, b};
    }
    return {};
}

} // namespace

// GraphicsVerticalLayout

GraphicsVerticalLayout::GraphicsVerticalLayout(int mode, QGraphicsView* view)
    : VeskGraphicsLayout(view)
    , m_mode(mode)
{
    qRegisterMetaType<std::vector<int>>("std::vector<int>");
    if (view)
        view->setAlignment(mode == kListMode ? Qt::AlignTop : Qt::AlignBottom);
}

GraphicsVerticalLayout::~GraphicsVerticalLayout() = default;

int GraphicsVerticalLayout::AddItem(QGraphicsItem* item)
{
    QGraphicsScene* scene = View() ? View()->scene() : nullptr;
    if (!item || !scene)
        return -1;
    if (m_members.contains(item))
        return m_items.indexOf(item);

    const QRect viewport = View()->viewport()->rect();
    QPointF position;
    QRectF sceneRect;
    if (m_mode == kListMode) {
        if (m_items.isEmpty()) {
            position = QPointF(viewport.x() + LeftMargin(), TopMargin());
        } else {
            QGraphicsItem* last = m_items.last();
            position = QPointF(LeftMargin(), last->scenePos().y() + VerticalSpacing() + last->boundingRect().height());
        }
        sceneRect = QRectF(viewport.x(), viewport.y(), viewport.width(),
                           position.y() + item->boundingRect().height() + TopMargin());
    }
    m_items.append(item);
    m_members.insert(item);
    if (item->scene() != scene)
        scene->addItem(item);
    item->setPos(position);
    scene->setSceneRect(sceneRect);
    return m_items.size() - 1;
}

int GraphicsVerticalLayout::InsertItem(int, QGraphicsItem*)
{
    return 0;
}

QGraphicsItem* GraphicsVerticalLayout::ItemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QGraphicsItem* GraphicsVerticalLayout::RemoveAt(int)
{
    return nullptr;
}

int GraphicsVerticalLayout::IndexOf(QGraphicsItem* item) const
{
    return m_items.indexOf(item);
}

int GraphicsVerticalLayout::Count() const
{
    return m_items.size();
}

QList<QGraphicsItem*> GraphicsVerticalLayout::Items() const
{
    return m_items;
}

bool GraphicsVerticalLayout::SwapItems(int first, int second)
{
    if (first >= 0 && second >= 0 && first < m_items.size() && second < m_items.size())
        m_items.swapItemsAt(first, second);
    return true;
}

QRectF GraphicsVerticalLayout::ItemRect(int) const
{
    return {};
}

bool GraphicsVerticalLayout::PassesDeviceRecordFilters(BackgroundItem* card) const
{
    auto* record = static_cast<DeviceRecordItem*>(card);
    return (m_recordTypeMask & record->GetRecordType()) != 0 && record->GetChannelId() == m_channelFilter;
}

void GraphicsVerticalLayout::UpdateLayout()
{
    QGraphicsScene* scene = View() ? View()->scene() : nullptr;
    if (!scene)
        return;
    if (m_items.isEmpty()) {
        emit SignalVisibleItemChange({});
        return;
    }
    if (m_mode != kListMode)
        return;

    const QRect viewport = View()->viewport()->rect();
    const qreal x = viewport.x() + LeftMargin();
    qreal y = viewport.y() + TopMargin();
    std::vector<int> shown;
    for (int i = 0; i < m_items.size(); ++i) {
        QGraphicsItem* item = m_items[i];
        item->hide();
        BackgroundItem* card = AsCard(item);
        if (!card)
            continue;
        bool visible = false;
        if (IsDeviceRecord(card)) {
            visible = PassesDeviceRecordFilters(card);
            if (visible)
                card->SetLayoutMode(m_itemLayoutMode);
        } else {
            card->SetLayoutMode(m_itemLayoutMode);
            const QStringList texts = SearchTexts(card);
            visible = m_searchText.isEmpty() || std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
                          return text.contains(m_searchText, Qt::CaseSensitive);
                      });
        }
        if (!visible)
            continue;
        const QRectF bounds = card->boundingRect();
        card->setPos(x, y);
        card->LayoutChildren();
        y += bounds.height() + (i + 1 < m_items.size() ? VerticalSpacing() : 0);
        card->show();
        shown.push_back(i);
    }
    scene->update();
    emit SignalVisibleItemChange(shown);
    scene->setSceneRect(viewport.x(), viewport.y(), viewport.width(), y + TopMargin());
}

QGraphicsItem* GraphicsVerticalLayout::ItemAtPos(const QPointF& scenePos) const
{
    QGraphicsScene* scene = View() ? View()->scene() : nullptr;
    if (!scene)
        return nullptr;
    for (QGraphicsItem* item : scene->items(scenePos)) {
        if (m_members.contains(item))
            return item;
    }
    return nullptr;
}

void GraphicsVerticalLayout::Clear()
{
    m_items.clear();
    m_members.clear();
    UpdateLayout();
}

void GraphicsVerticalLayout::SetSearchText(const QString& text, bool update)
{
    m_searchText = text;
    if (update)
        UpdateLayout();
}

void GraphicsVerticalLayout::SelectItem(int index)
{
    QGraphicsScene* scene = View() ? View()->scene() : nullptr;
    BackgroundItem* card = AsCard(ItemAt(index));
    if (!scene || !card)
        return;
    QPainterPath area;
    area.addRect(QRectF(card->pos(), card->boundingRect().size()));
    scene->setSelectionArea(area, Qt::IntersectsItemShape);
}

bool GraphicsVerticalLayout::IsCountedForChecks(BackgroundItem* card) const
{
    if (!card || !card->isVisible())
        return false;
    return IsDevicePicture(card) || (IsDeviceRecord(card) && PassesDeviceRecordFilters(card));
}

bool GraphicsVerticalLayout::IsAllItemsChecked() const
{
    int counted = 0;
    for (QGraphicsItem* item : m_items) {
        BackgroundItem* card = AsCard(item);
        if (!IsCountedForChecks(card))
            continue;
        if (!card->IsChecked())
            return false;
        ++counted;
    }
    return counted > 0;
}

void GraphicsVerticalLayout::GetCheckedIndexes(std::vector<int>& indexes) const
{
    indexes.clear();
    for (int i = 0; i < m_items.size(); ++i) {
        BackgroundItem* card = AsCard(m_items[i]);
        if (IsCountedForChecks(card) && card->IsChecked())
            indexes.push_back(i);
    }
}

// QueryResultsShowView

QueryResultsShowView::QueryResultsShowView(QWidget* parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
{
    // A list is searched by position only for clicks; a position index would be rebuilt at every added card.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(m_scene);
    m_scene->setBackgroundBrush(ResultListBackground());
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &QueryResultsShowView::OnSelectionChanged);
    setRenderHint(QPainter::Antialiasing, false);
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setDragMode(QGraphicsView::NoDrag);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QueryResultsShowView::SignalCancleChannelItemCheck, this,
            &QueryResultsShowView::OnCancleChooseChannelItems);
    connect(this, &QueryResultsShowView::SignalCancleAllCheckedLocalRecordItems, this,
            &QueryResultsShowView::OnCancleAllCheckedLocalRecordItems);
}

QueryResultsShowView::~QueryResultsShowView()
{
    ClearItems();
    delete m_layout;
}

GraphicsVerticalLayout* QueryResultsShowView::Vertical() const
{
    return qobject_cast<GraphicsVerticalLayout*>(m_layout);
}

void QueryResultsShowView::SetGraphicsLayout(VeskGUI::VeskGraphicsLayout* layout)
{
    if (!layout || layout == m_layout)
        return;
    m_layout = layout;
    m_layout->UpdateLayout();
}

void QueryResultsShowView::SetBackgroundBrush(const QBrush& brush)
{
    m_scene->setBackgroundBrush(brush);
}

void QueryResultsShowView::SetItemLayoutMode(int mode)
{
    m_itemLayoutMode = mode;
    if (GraphicsVerticalLayout* layout = Vertical()) {
        layout->SetItemLayoutMode(mode);
        layout->UpdateLayout();
    }
}

void QueryResultsShowView::ClearItems()
{
    m_reportSelection = false;
    if (GraphicsVerticalLayout* layout = Vertical()) {
        const QList<QGraphicsItem*> items = layout->Items();
        layout->Clear();
        for (QGraphicsItem* item : items) {
            m_scene->removeItem(item);
            delete item;
        }
    }
    // Restored whatever the layout, so that a view without cards goes on reporting its selection.
    m_reportSelection = true;
}

void QueryResultsShowView::SetRecordTypeFilter(int mask)
{
    if (GraphicsVerticalLayout* layout = Vertical())
        layout->SetRecordTypeMask(mask);
}

void QueryResultsShowView::ApplyRecordTypeFilter(int mask)
{
    if (GraphicsVerticalLayout* layout = Vertical()) {
        layout->SetRecordTypeMask(mask);
        layout->UpdateLayout();
    }
}

void QueryResultsShowView::SetChannelFilter(const QString& cameraId)
{
    if (GraphicsVerticalLayout* layout = Vertical()) {
        layout->SetChannelFilter(cameraId);
        layout->UpdateLayout();
    }
}

int QueryResultsShowView::GetItemCount() const
{
    return m_layout ? m_layout->Count() : 0;
}

bool QueryResultsShowView::IsAllItemsChecked() const
{
    const GraphicsVerticalLayout* layout = Vertical();
    return layout && layout->IsAllItemsChecked();
}

void QueryResultsShowView::OnSelectionChanged()
{
    if (!m_reportSelection)
        return;
    const QList<QGraphicsItem*> selected = m_scene->selectedItems();
    if (selected.isEmpty()) {
        emit SignalCurrentChanged(nullptr);
        return;
    }
    if (!m_layout)
        return;
    for (QGraphicsItem* item : selected) {
        if (m_layout->IndexOf(item) >= 0) {
            emit SignalCurrentChanged(item);
            return;
        }
    }
}

void QueryResultsShowView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    if (!m_layout)
        return;
    QGraphicsItem* item = m_layout->ItemAtPos(mapToScene(event->pos()));
    const int index = m_layout->IndexOf(item);
    emit SignalClickedItem(item, index);
    BackgroundItem* card = AsCard(item);
    if (!card)
        return;
    const bool checked = card->IsChecked();
    if (IsDeviceRecord(card)) {
        auto* record = static_cast<DeviceRecordItem*>(card);
        emit SignalCheckedDeviceRecordItem(record->GetChannelId(), record->GetRecordInfo(), checked);
    } else if (IsDevicePicture(card)) {
        emit SignalCheckedItem(index, checked);
    } else if (IsLocalRecord(card)) {
        emit SignalCheckedLocalRecordItem(static_cast<LocalRecordItem*>(card)->GetRecordFileID(), checked);
    }
}

void QueryResultsShowView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QGraphicsView::mouseDoubleClickEvent(event);
    if (!m_layout)
        return;
    for (QGraphicsItem* item : m_scene->items(mapToScene(event->pos()))) {
        const int index = m_layout->IndexOf(item);
        if (index < 0)
            continue;
        emit SignalDoubleClickedItem(item, index);
        BackgroundItem* card = AsCard(item);
        if (!card)
            continue;
        if (IsDeviceRecord(card)) {
            auto* record = static_cast<DeviceRecordItem*>(card);
            emit SignalDoubleClickDeviceRecordItem(record->GetChannelId(), record->GetStartTime());
        }
        break;
    }
}

void QueryResultsShowView::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
}

void QueryResultsShowView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (m_layout)
        m_layout->UpdateLayout();
}

void QueryResultsShowView::OnCancleChooseChannelItems(QString strCameraID)
{
    if (!m_layout)
        return;
    for (QGraphicsItem* item : m_layout->Items()) {
        BackgroundItem* card = AsCard(item);
        if (card && IsDeviceRecord(card) && static_cast<DeviceRecordItem*>(card)->GetChannelId() == strCameraID)
            card->SetChecked(false);
    }
}

void QueryResultsShowView::OnCancleAllCheckedLocalRecordItems()
{
    if (!m_layout)
        return;
    for (QGraphicsItem* item : m_layout->Items()) {
        BackgroundItem* card = AsCard(item);
        if (card && IsLocalRecord(card) && card->IsChecked())
            card->SetChecked(false);
    }
}

void QueryResultsShowView::OnSelectAllDeviceRecords(bool bChecked)
{
    if (!m_layout)
        return;
    for (QGraphicsItem* item : m_layout->Items()) {
        BackgroundItem* card = AsCard(item);
        if (!card || !IsDeviceRecord(card) || !card->isVisible())
            continue;
        if (card->IsChecked() != bChecked)
            card->SetChecked(bChecked);
        auto* record = static_cast<DeviceRecordItem*>(card);
        emit SignalCheckedDeviceRecordItem(record->GetChannelId(), record->GetRecordInfo(), bChecked);
    }
}

void QueryResultsShowView::OnSelectAllDevicePicture(bool bChecked)
{
    if (!m_layout)
        return;
    const QList<QGraphicsItem*> items = m_layout->Items();
    for (int i = 0; i < items.size(); ++i) {
        BackgroundItem* card = AsCard(items[i]);
        if (!card || !IsDevicePicture(card) || card->IsChecked() == bChecked)
            continue;
        card->SetChecked(bChecked);
        emit SignalCheckedItem(i, bChecked);
    }
}
