#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskGraphicsLayout.h"

#include <QGraphicsView>
#include <QSet>

#include <vector>

class BackgroundItem;

/// Stacks result cards one under the other over a graphics view (list mode 0), filtered by record type and channel
/// for device records and by a search text for the other cards. It does not own the items; the scene does.
/// GUI thread only.
class AMBREL_EXPORT GraphicsVerticalLayout : public VeskGUI::VeskGraphicsLayout
{
    Q_OBJECT
public:
    static constexpr int kListMode = 0;

    GraphicsVerticalLayout(int mode, QGraphicsView* view);
    ~GraphicsVerticalLayout() override;

    int AddItem(QGraphicsItem* item) override;
    int InsertItem(int index, QGraphicsItem* item) override;
    QGraphicsItem* ItemAt(int index) const override;
    QGraphicsItem* RemoveAt(int index) override;
    int IndexOf(QGraphicsItem* item) const override;
    int Count() const override;
    QList<QGraphicsItem*> Items() const override;
    bool SwapItems(int first, int second) override;
    QRectF ItemRect(int index) const override;
    void UpdateLayout() override;
    QGraphicsItem* ItemAtPos(const QPointF& scenePos) const override;

    /// Forgets the items, which stay in the scene, and lays out.
    void Clear();
    void SetItemLayoutMode(int mode) { m_itemLayoutMode = mode; }
    void SetRecordTypeMask(int mask) { m_recordTypeMask = mask; }
    void SetChannelFilter(const QString& cameraId) { m_channelFilter = cameraId; }
    void SetSearchText(const QString& text, bool update);
    void SelectItem(int index);
    /// Whether at least one shown device record or picture exists and all of them are checked.
    bool IsAllItemsChecked() const;
    void GetCheckedIndexes(std::vector<int>& indexes) const;

signals:
    void SignalVisibleItemChange(std::vector<int> shown);

private:
    bool PassesDeviceRecordFilters(BackgroundItem* card) const;
    bool IsCountedForChecks(BackgroundItem* card) const;

    const int m_mode;
    QList<QGraphicsItem*> m_items;
    QSet<QGraphicsItem*> m_members; ///< the same items, for quick membership
    int m_itemLayoutMode = 0;
    int m_recordTypeMask = -1;
    QString m_channelFilter;
    QString m_searchText;
};

/// The scrollable list of query results: record and picture cards, laid out by its layout, with the clicks,
/// checks and selection reported as signals. It owns its layout and, through its scene, the cards. GUI thread only.
class AMBREL_EXPORT QueryResultsShowView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit QueryResultsShowView(QWidget* parent = nullptr);
    ~QueryResultsShowView() override;

    void SetGraphicsLayout(VeskGUI::VeskGraphicsLayout* layout);
    VeskGUI::VeskGraphicsLayout* GetGraphicsLayout() const { return m_layout; }
    void SetBackgroundBrush(const QBrush& brush);
    void SetItemLayoutMode(int mode);
    /// Removes and deletes every card.
    void ClearItems();
    void SetRecordTypeFilter(int mask);
    void ApplyRecordTypeFilter(int mask);
    void SetChannelFilter(const QString& cameraId);
    int GetItemCount() const;
    bool IsAllItemsChecked() const;

signals:
    void SignalCurrentChanged(QGraphicsItem* pItem);
    void SignalClickedItem(QGraphicsItem* pItem, int iIndex);
    void SignalDoubleClickedItem(QGraphicsItem* pItem, int iIndex);
    void SignalDoubleClickDeviceRecordItem(QString strCameraID, uint iTime);
    void SignalCheckedDeviceRecordItem(QString strCameraID, void* pSingalRecordInfo, bool bCheck);
    void SignalCheckedItem(int iIndex, bool bChecked);
    void SignalCheckedLocalRecordItem(int iRecordFileID, bool bCheck);
    void SignalCancleChannelItemCheck(QString strCaremeID);
    void SignalCancleAllCheckedLocalRecordItems();

public slots:
    void OnSelectionChanged();
    void OnCancleChooseChannelItems(QString strCameraID);
    void OnCancleAllCheckedLocalRecordItems();
    void OnSelectAllDeviceRecords(bool bChecked);
    void OnSelectAllDevicePicture(bool bChecked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    GraphicsVerticalLayout* Vertical() const;

    VeskGUI::VeskGraphicsLayout* m_layout = nullptr;
    int m_itemLayoutMode = 1;
    bool m_reportSelection = true;
    QGraphicsScene* m_scene;
};
