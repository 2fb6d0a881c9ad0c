#pragma once

#include "Common/Export.h"
#include "RealPlayCtrl/TaskPlans/TaskPlanTypes.h"

#include <QAbstractTableModel>
#include <QMap>
#include <vector>

/// The channels of one window of a task as a table: number, channel name, preset, dwell time, stream type and a
/// cell of row buttons. It edits the caller's list in place and never owns it. GUI thread only.
///
/// Channel names and stream choices come from the host's device manager; each row keeps what it was told until its
/// channel or stream type changes. Without a device manager every row reads "Device is not valid".
class AMBREL_EXPORT QChnlModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NumberColumn,
        NameColumn,
        PresetColumn,
        TimeColumn,
        StreamColumn,
        OperationColumn,
        ColumnCount
    };
    /// The role that gives a row's raw values: the id (name column), the preset, the stream type (time column).
    static constexpr int RawValueRole = Qt::UserRole + 1;
    static constexpr int MinimumTimeSpan = 5;
    static constexpr int MaximumTimeSpan = 43200;

    explicit QChnlModel(QObject* parent = nullptr);
    ~QChnlModel() override;

    /// Binds the list; null keeps the previous one.
    void InitData(QList<ChnlInfo>* list);
    void Detach();
    void AppendData(const ChnlInfo& entry);
    void MoveRowUp(int row);
    void UpdateAllTimeSpans(int seconds);
    /// Only rows that offer the type.
    void UpdateAllStreamType(int type);
    void RowCountChangedNotify();

    QVariant StreamType(int type) const;
    /// -1 when no type has the text.
    int StreamTypeID(const QString& text) const;
    QVariant PrePosition(int preset) const;
    QVariant IdParser(const ChnlInfo& entry) const;
    /// The choices, then the current one; nothing when the cell cannot be edited.
    QVariant PrePositions(int row) const;
    QVariant StreamTypes(int row) const;
    /// Exactly four "$" fields, whose first and last read as numbers of 0 or more.
    static bool GetIdFromCStr(const char* text, qint64& deviceId, int& channel);

    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void SignalRowCountChanged(int rowCount);

private:
    struct RowCache
    {
        std::string id;
        int streamType = 0;
        QVariant name;
        QVariant streams;
    };

    const ChnlInfo* Entry(int row) const;
    /// The row's device answers, asked again when its channel or stream type changed.
    const RowCache& Cached(int row) const;
    QVariant AskStreamTypes(const ChnlInfo& entry) const;

    QList<ChnlInfo>* m_list = nullptr;
    QMap<int, QString> m_streamNames;
    mutable std::vector<RowCache> m_cache;
};
