#pragma once

#include "Common/Export.h"

#include <QDateTime>
#include <QFrame>
#include <QPixmap>

#include <vector>

class MonitorPageComponent;
class QGraphicsItem;
class QToolButton;
class QueryResultsShowView;

namespace KWX {
struct QueryRecFileSet;
}

/// The record panel of the grid with thumbnails: the recordings of a query result in the user's window and of the
/// wanted types, one card each, paged by 50 recordings of the largest channel, with check-all and save buttons.
/// The record set is borrowed and must stay valid while the panel pages through it. GUI thread only.
class AMBREL_EXPORT ThumbnailWidget : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kPerPage = 50;

    explicit ThumbnailWidget(QWidget* parent = nullptr);
    ~ThumbnailWidget() override;

    /// Null clears the list. Shows the first page.
    void SetRecordsInfo(KWX::QueryRecFileSet* records);
    /// Bits 0, 1 to 3 and 7 list record types 0, 1, 2 and 5, and 3.
    void SetQueryRecordType(int mask) { m_typeMask = mask; }
    void SetUserQueryTime(const QDateTime& start, const QDateTime& end);
    /// The cards of the current page.
    int GetItemCount() const;
    /// Whether any page lists a recording.
    bool HasRecords() const;

signals:
    void SignalShowCameraRecords(QString strCameraID);
    void SignalCheckedDeviceRecordItem(QString strCameraID, void* record, bool checked);
    void SignalDoubleClickDeviceRecordItem(QString strCameraID, unsigned int time);
    void SignalSaveRecord();
    void SignalCancleChannelItemCheck(QString strCameraID);
    void SignalSelectAllChannelItems(bool checked);
    void SignalClearCheckedRecordItem();

private slots:
    void OnHandleShowCameraRecords(QString strCameraID);
    void OnClickedItem(QGraphicsItem* item, int index);
    void OnVisibleItemChange(std::vector<int> shown);
    void OnCurrentChanged(QGraphicsItem* item);
    void OnSelectAllSwitchClicked();
    void OnCheckedDeviceRecordItem(QString strCameraID, void* record, bool checked);
    void OnClearSelectStation();
    void OnPage(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPage();
    void RefreshSelectAll();
    void SelectCurrent();
    /// Whether the recording passes the type mask and overlaps the query window.
    bool IsListed(const void* record) const;

    QToolButton* m_selectAll;
    QToolButton* m_save;
    MonitorPageComponent* m_pages;
    QueryResultsShowView* m_list;
    KWX::QueryRecFileSet* m_records = nullptr;
    int m_typeMask = 0;
    QPixmap m_icons[3];
    int m_current = 0;
    std::vector<int> m_visible;
    QDateTime m_windowStart;
    QDateTime m_windowEnd;
    bool m_allSelected = false;
    int m_page = 0;
    int m_pageCount = 1;
};
