/*
 * Shows the recordings of a borrowed record set as cards, one page at a time, with a select-all
 * switch, a save button and a page control. SetRecordsInfo resets the page and sizes the page
 * control from the largest channel; ShowPage then rebuilds the cards from the current page number,
 * type mask and query window. HasRecords applies the same IsListed test to the whole set, so it
 * can be true while the current page is empty. Checks made in the list are relayed to the owner
 * and also drive m_allSelected, while m_current and m_visible keep one visible card selected. The
 * record set has to outlive its use here.
 */
#include "RealPlayCtrl/ThumbnailGrid/ThumbnailWidget.h"

#include "Common/qcommon.h"
#include "KWX/NetTime.h"
#include "KWX/RecordFile.h"
#include "Playback/QueryResultsShowView.h"
#include "Playback/ResultCards.h"
#include "Playback/ResultColours.h"
#include "RealPlayCtrl/VideoWindow/MonitorPageComponent.h"
#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "kalp/Log.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kCardWidth = 180;
constexpr int kCardHeight = 100;

/// The icon of a record type: 0 normal, 1 motion, 2 car id; -1 for none.
int IconOf(int type)
{
    switch (type) {
    case 0:
        return 0;
    case 1:
    case 2:
    case 5:
        return 1;
    case 3:
        return 2;
    default:
        return -1;
    }
}

// The types that share an icon are also filtered together: type 5 has icon 1, so a mask of 2, 4 or
// 8 lists it, as it does types 1 and 2. A type without an icon is not listed under any mask.
bool TypeListed(int type, int mask)
{
    switch (IconOf(type)) {
    case 0:
        return mask & 1;
    case 1:
        return mask & 14;
    case 2:
        return mask & 128;
    default:
        return false;
    }
}

QToolButton* SmallButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(18, 18);
    return button;
}

} // namespace

ThumbnailWidget::ThumbnailWidget(QWidget* parent)
    : QFrame(parent)
{
    setObjectName("ThumbnailWidget");
    setWindowTitle("ThumbnailWidget");
    resize(200, 344);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setMinimumSize(200, 0);

    auto* column = new QVBoxLayout(this);
    column->setObjectName("verticalLayout");
    column->setSpacing(6);
    column->setContentsMargins(9, 9, 9, 9);
    auto* row = new QHBoxLayout;
    row->setObjectName("horizontalLayout");
    row->setSpacing(6);
    // A margin of -1 stays unset, so only the right one is fixed here.
    row->setContentsMargins(-1, -1, 10, -1);
    m_selectAll = SmallButton(this, "btnSelectAllSwitch");
    m_selectAll->setCheckable(true);
    m_selectAll->setToolTip(tr("Select All"));
    m_save = SmallButton(this, "btnSaveRecord");
    m_pages = new MonitorPageComponent(this);
    m_pages->setObjectName("wgtPageControl");
    row->addWidget(m_selectAll);
    row->addWidget(m_save);
    row->addWidget(m_pages);
    column->addLayout(row);
    m_list = new QueryResultsShowView(this);
    m_list->setObjectName("widget");
    m_list->setMinimumHeight(300);
    column->addWidget(m_list);
    m_save->setToolTip(tr("Save"));

    auto* layout = new GraphicsVerticalLayout(GraphicsVerticalLayout::kListMode, m_list);
    layout->SetScenceMargins(2, 0, 0, 0);
    m_list->SetGraphicsLayout(layout);
    UICommonMdl::CommonFun::SetStyleSheet(this, QString(), QStringLiteral("ThumbnailWidget.css"),
                                          QStringLiteral("MonitorUI"));
    const QString folder = UICommonMdl::CommonFun::GetSkinPath(QStringLiteral("MonitorUI"), QString());
    // The index is the number that IconOf returns. No separator is added, so the skin path has to
    // end with one.
    m_icons[0] = QPixmap(folder + "Icon_Normal.png");
    m_icons[1] = QPixmap(folder + "Icon_Motion_Detection.png");
    m_icons[2] = QPixmap(folder + "Icon_carID.png");

    connect(this, &ThumbnailWidget::SignalShowCameraRecords, this, &ThumbnailWidget::OnHandleShowCameraRecords);
    connect(this, &ThumbnailWidget::SignalCancleChannelItemCheck, m_list,
            &QueryResultsShowView::SignalCancleChannelItemCheck);
    connect(this, &ThumbnailWidget::SignalSelectAllChannelItems, m_list,
            &QueryResultsShowView::OnSelectAllDeviceRecords);
    connect(m_list, &QueryResultsShowView::SignalClickedItem, this, &ThumbnailWidget::OnClickedItem);
    connect(m_list, &QueryResultsShowView::SignalCurrentChanged, this, &ThumbnailWidget::OnCurrentChanged);
    // The same signal is connected twice: it is relayed to the owner first, then updates the
    // select-all switch.
    connect(m_list, &QueryResultsShowView::SignalCheckedDeviceRecordItem, this,
            &ThumbnailWidget::SignalCheckedDeviceRecordItem);
    connect(m_list, &QueryResultsShowView::SignalCheckedDeviceRecordItem, this,
            &ThumbnailWidget::OnCheckedDeviceRecordItem);
    connect(m_list, &QueryResultsShowView::SignalDoubleClickDeviceRecordItem, this,
            &ThumbnailWidget::SignalDoubleClickDeviceRecordItem);
    connect(layout, &GraphicsVerticalLayout::SignalVisibleItemChange, this, &ThumbnailWidget::OnVisibleItemChange);
    connect(m_selectAll, &QToolButton::clicked, this, &ThumbnailWidget::OnSelectAllSwitchClicked);
    // The owner saves first; then the page is rebuilt without checks.
    connect(m_save, &QToolButton::clicked, this, &ThumbnailWidget::SignalSaveRecord);
    connect(m_save, &QToolButton::clicked, this, &ThumbnailWidget::OnClearSelectStation);
    connect(m_pages, &MonitorPageComponent::SignalOnPage, this, &ThumbnailWidget::OnPage);
}

ThumbnailWidget::~ThumbnailWidget()
{
    // The list reports its last, empty page as it dies; this panel must still be whole to hear it.
    delete m_list;
}

void ThumbnailWidget::SetUserQueryTime(const QDateTime& start, const QDateTime& end)
{
    m_windowStart = start;
    m_windowEnd = end;
}

// Starts again at the first page. A null set leaves the list empty and the page control at a total
// of 0.
void ThumbnailWidget::SetRecordsInfo(KWX::QueryRecFileSet* records)
{
    m_records = records;
    m_page = 0;
    m_list->ClearItems();
    m_list->SetRecordTypeFilter(m_typeMask);
    m_allSelected = false;
    RefreshSelectAll();
    // Every page holds the same stretch of each channel, so the largest channel decides how many there are.
    int total = 0;
    int largest = 0;
    for (int i = 0; records && i < records->listCount; ++i) {
        // The sum goes only to the log. Two channels with 30 and 70 files give a total of 100, but
        // the pages are counted for 70.
        total += records->lists[i].fileCount;
        largest = std::max(largest, records->lists[i].fileCount);
    }
    KALP_LOG(Warning, "m_pRecords->nCount = %d", total);
    m_pages->SetTotalCount(largest, kPerPage);
    m_pageCount = m_pages->PageCount();
    if (records)
        ShowPage();
}

int ThumbnailWidget::GetItemCount() const
{
    return m_list->GetItemCount();
}

// Stops at the first listed recording, but walks the whole set when there is none; the owner's
// timer calls this often, so the test should stay cheap.
bool ThumbnailWidget::HasRecords() const
{
    for (int i = 0; m_records && i < m_records->listCount; ++i) {
        const KWX::QueryRecFileList& list = m_records->lists[i];
        for (int j = 0; j < list.fileCount; ++j) {
            if (IsListed(&list.files[j]))
                return true;
        }
    }
    return false;
}

// The pointer must refer to a KWX::RecordFileInfo, since the cast cannot check it.
bool ThumbnailWidget::IsListed(const void* recordPointer) const
{
    const auto& record = *static_cast<const KWX::RecordFileInfo*>(recordPointer);
    if (!TypeListed(record.recordType, m_typeMask))
        return false;
    const QDateTime start = KWX::ToDateTime(record.startTime);
    const QDateTime end = KWX::ToDateTime(record.endTime);
    // Any overlap with the query window is enough, but touching is not. For 10:00 to 11:00, a
    // recording from 09:50 to 10:05 is listed, and one from 09:30 to 10:00 is not.
    return end > m_windowStart && start < m_windowEnd;
}

// Replaces all cards, so the checks are lost; the clear signal goes out and the switch is reset to
// match the new, unchecked cards.
void ThumbnailWidget::ShowPage()
{
    emit SignalClearCheckedRecordItem();
    m_list->ClearItems();
    m_allSelected = false;
    RefreshSelectAll();
    m_list->SetRecordTypeFilter(m_typeMask);
    if (!m_records)
        return;

    auto* layout = qobject_cast<GraphicsVerticalLayout*>(m_list->GetGraphicsLayout());
    for (int group = 0; group < m_records->listCount; ++group) {
        KWX::QueryRecFileList& list = m_records->lists[group];
        const QString cameraId = QString::fromUtf8(list.cameraId);
        std::string deviceName;
        std::string channelName;
        // Looked up once per channel, as all its cards carry the same name.
        QCommon::GetDeviceNameAndChannelName(cameraId.toStdString(), deviceName, channelName);
        const QString name = QString::fromStdString(deviceName) + ' ' + QString::fromStdString(channelName);
        // The page is cut by file index before the filter runs, so it may show fewer than kPerPage
        // cards, or none. If kPerPage were 50, m_page 1 would cover indexes 50 to 99, and a
        // channel with 40 files would add nothing.
        for (int i = m_page * kPerPage; i < list.fileCount && i < (m_page + 1) * kPerPage; ++i) {
            KWX::RecordFileInfo* record = &list.files[i];
            if (!IsListed(record))
                continue;
            auto* card = new DeviceRecordItem(0, 0, kCardWidth, kCardHeight, nullptr, nullptr);
            card->setPen(ResultListBackground());
            card->UpdateItemSize();
            layout->AddItem(card);
            // IsListed has already dropped the types for which IconOf gives -1.
            if (const int icon = IconOf(record->recordType); icon >= 0)
                card->SetPixmap(m_icons[icon]);
            card->SetChannelName(name);
            card->SetChannelId(cameraId);
            // The card gets the address of the entry inside the borrowed set, not of a local copy.
            card->SetRecordInfo(record);
            card->SetChecked(false);
        }
    }
}

// Puts the button back in line with m_allSelected, which is the state that counts. setChecked does
// not raise clicked, so this cannot start a select-all.
void ThumbnailWidget::RefreshSelectAll()
{
    m_selectAll->setChecked(m_allSelected);
}

void ThumbnailWidget::SelectCurrent()
{
    auto* layout = qobject_cast<GraphicsVerticalLayout*>(m_list->GetGraphicsLayout());
    if (!layout)
        return;
    layout->SelectItem(m_current);
    // There may be no item at this index; otherwise the view scrolls until the card shows with 50
    // pixels to spare above and below.
    if (QGraphicsItem* item = layout->ItemAt(m_current))
        m_list->ensureVisible(item, 0, 50);
}

void ThumbnailWidget::OnHandleShowCameraRecords(QString strCameraID)
{
    m_list->SetChannelFilter(strCameraID);
    // Another channel filter can change the answer, so the switch is worked out anew.
    m_allSelected = m_list->IsAllItemsChecked();
    RefreshSelectAll();
}

void ThumbnailWidget::OnClickedItem(QGraphicsItem*, int index)
{
    m_current = index;
}

// Keeps the current card if it is still shown, else takes the first one: with m_current 4 and 2,
// 5, 7 shown, it becomes 2. When nothing is shown, m_current is left as it was.
void ThumbnailWidget::OnVisibleItemChange(std::vector<int> shown)
{
    m_visible = std::move(shown);
    if (m_visible.empty())
        return;
    if (std::find(m_visible.begin(), m_visible.end(), m_current) == m_visible.end())
        m_current = m_visible.front();
    SelectCurrent();
}

void ThumbnailWidget::OnCurrentChanged(QGraphicsItem* item)
{
    // A null item means that the list has lost its current card; it is selected again as long as
    // it is visible. A real item needs nothing here, because clicks set m_current through
    // OnClickedItem.
    if (!item && std::find(m_visible.begin(), m_visible.end(), m_current) != m_visible.end())
        SelectCurrent();
}

void ThumbnailWidget::OnSelectAllSwitchClicked()
{
    // Flips the flag rather than reading the button, whose own toggle is then overwritten with the
    // same state.
    m_allSelected = !m_allSelected;
    RefreshSelectAll();
    emit SignalSelectAllChannelItems(m_allSelected);
}

void ThumbnailWidget::OnCheckedDeviceRecordItem(QString, void*, bool checked)
{
    // One unchecked card is enough to turn the switch off; the list is asked only after a card was
    // checked.
    m_allSelected = checked && m_list->IsAllItemsChecked();
    RefreshSelectAll();
}

void ThumbnailWidget::OnClearSelectStation()
{
    m_allSelected = false;
    RefreshSelectAll();
    ShowPage();
}

void ThumbnailWidget::OnPage(int page)
{
    // The page control counts from 1, m_page from 0.
    m_page = page - 1;
    ShowPage();
}

void ThumbnailWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
}
