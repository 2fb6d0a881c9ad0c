#pragma once

#include "AlarmCtrl/AlarmViews/private/AlarmRows.h"
#include "Common/AlarmEventHandleInfo.h"
#include "Common/Export.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

/// The alarms of the alarm list, newest first and at most 1000, shown one page at a time in eleven columns, with
/// their handling. Queued alarms are inserted as one batch by a 1000 ms timer. Handled rows are reported through
/// SignalRequestWriteToLog for the display to store. GUI thread only; owned by its AlarmEventDisplay.
class AMBREL_EXPORT QAlarmEventModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        ColNumber = 0,
        ColOccurTime,
        ColEventType,
        ColDeviceName,
        ColChannelName,
        ColEventDetail,
        ColHandlePerson,
        ColHandleTime,
        ColHandleRemark,
        ColHandleStatus,
        ColOperation,
        ColumnCount
    };

    /// Column 9: the handling state; column 2: the alarm state.
    static constexpr int StateRole = Qt::UserRole + 1;
    /// Column 2: true for an intelligent alarm that has a picture to show.
    static constexpr int PictureRole = Qt::UserRole + 2;
    static constexpr int kMostRows = 1000;
    static constexpr int kBatchMs = 1000;

    explicit QAlarmEventModel(QObject* parent = nullptr);
    ~QAlarmEventModel() override;

    /// Values below 1 are ignored.
    void SetRowsPerPage(int rows);
    /// Clamped to the pages there are.
    void SetCurPage(int page);
    int GetRowsPerPage() const { return m_nRowsPerPage; }
    int GetCurPage() const { return m_nCurPage; }

    /// Queues the alarm for the next batch.
    void AddRow(const AlarmEvent& event);
    /// Inserts a batch now; a record of `records` whose occur time matches an alarm replaces its row.
    void AddRows(const QList<AlarmEvent>& events, const QMap<AlarmTypeInfo, QList<AlarmEventHandleInfo>>& records);
    /// Handles the checked unhandled rows of the page. 0 if one was handled; -1, with a notice, if none.
    int ModifyRemarksSelected(QString remark);
    /// Applies a handling that the alarm log announced. -1 for a record that is not handled, else 0.
    int ConfirmSpecified(const AlarmEventHandleInfo& record);
    /// The row of the page; null outside it. Valid until the rows change.
    const AlarmEventHandleInfo* GetHandledEvent(int row) const;
    int GetHandledCount() const { return m_nHandledCount; }
    int GetUnHandledCount() const { return m_nUnHandledCount; }
    void RowCountChangedNotify();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void SignalRowCountChanged(int rows);
    void SignalAlarmEventHandled(int row);
    /// 0 none checked, 1 some, 2 all rows of the page.
    void SignalSelectionChanged(int state);
    void SignalRequestWriteToLog(int row);
    void SignalHandleCountChanged(int handled, int unhandled);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    using Key = Ambrel::AlarmRows::RepeatKey;

    int First() const { return m_nCurPage * m_nRowsPerPage; }
    /// The rows of the page as the list has them.
    int NaturalRowCount() const;
    /// Absolute index of a valid page row; -1 otherwise.
    int AbsoluteRow(const QModelIndex& index) const;
    int PageCheckState() const;
    bool IsRepeat(const Key& key) const { return m_repeats.contains(key); }
    AlarmEventHandleInfo BuildRow(const AlarmEvent& event,
                                  const QMap<AlarmTypeInfo, QList<AlarmEventHandleInfo>>& records) const;
    /// Prepends the row, dropping the oldest beyond the cap.
    void InsertRow(AlarmEventHandleInfo row);
    void Forget(const AlarmEventHandleInfo& row);
    void UpdateInPlace(const QList<const AlarmEvent*>& fresh,
                       const QMap<AlarmTypeInfo, QList<AlarmEventHandleInfo>>& records);
    /// Handles the page row with the remark. False if it is handled already.
    bool Handle(int row, const std::function<QString(const QString& time)>& remark, bool changedFirst);
    void Reset(int page, int rowsPerPage);
    const QList<QString>& Names(const AlarmEventHandleInfo& row) const;

    QList<AlarmEventHandleInfo> m_lstRows;
    int m_nRowsPerPage = 20;
    int m_nCurPage = 0;
    QList<int> m_lstChecked;
    int m_nHandledCount = 0;
    int m_nUnHandledCount = 0;
    QString m_strUserName;
    int m_nTimerId = 0;
    bool m_bPending = false;
    QList<AlarmEvent> m_lstPendingEvents;
    QMap<AlarmTypeInfo, QList<AlarmEventHandleInfo>> m_mapPendingHandleInfo;

    /// How many rows have each key, for the repeat test.
    QHash<Key, int> m_repeats;
    /// Names of a source by (source, type), emptied with every batch so that renamed devices show anew.
    mutable QHash<QPair<QString, int>, QList<QString>> m_names;
    /// While one batch is announced: the page's row count as the views were told.
    std::optional<int> m_announcedRows;
};
