#pragma once

#include "Common/Export.h"

#include <QSortFilterProxyModel>

#include <memory>

namespace Ambrel {
class SortKeyCache;
}

/// A sort proxy for views whose rows may hold IPv4 addresses. The source model gives each item of a sortable
/// column its own sort keys: their count at Qt::UserRole + 10, key i at Qt::UserRole + 11 + i (nine at most), and
/// "IP" at Qt::UserRole + 20 when the keys are addresses. Addresses compare octet by octet as numbers and sort
/// before texts without one; other keys compare as texts in the byte order of GB18030. Every cell is centred and
/// shows its text as tool tip. Filtering is the base class's. On the thread of its model.
class AMBREL_EXPORT QListSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    static constexpr int kKeyCountRole = Qt::UserRole + 10;
    static constexpr int kFirstKeyRole = Qt::UserRole + 11;
    static constexpr int kKeyKindRole = Qt::UserRole + 20;

    explicit QListSortFilterProxyModel(QObject* parent = nullptr);
    ~QListSortFilterProxyModel() override;

    QVariant data(const QModelIndex& index, int role) const override;
    void setSourceModel(QAbstractItemModel* model) override;

protected:
    /// Items with different key counts, or in different columns, are never less than each other.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    /// The keys of each row, read and converted once until the source changes.
    std::unique_ptr<Ambrel::SortKeyCache> m_keys;
    QList<QMetaObject::Connection> m_sourceConnections;
};
