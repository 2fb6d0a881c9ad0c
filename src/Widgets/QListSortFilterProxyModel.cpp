/*
 * Sorts rows by keys that the source items supply under their own roles, not by the displayed
 * text. lessThan asks SortKeyCache for the keys of both items and compares them in order until one
 * pair differs. The cache has Read fetch and convert a top-level item's keys on first use and
 * files them by source column and row. A change in the source makes those numbers stale, so
 * setSourceModel connects the source's change signals to a handler that empties the cache.
 */
#include "Widgets/QListSortFilterProxyModel.h"

#include "kalp/DCharsetConv.h"

#include <QRegularExpression>

#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Ambrel {
namespace {

constexpr char kAddressKind[] = "IP";
constexpr int kOctets = 4;
enum CodePage
{
    Utf8 = 1,
    Local = 2,
    Collating = 5,
};

/// Matches an address anywhere in a text.
const QRegularExpression& AddressPattern()
{
    static const QRegularExpression pattern(
        R"(((2[0-4][0-9]|25[0-5]|[01]?[0-9][0-9]?)\.){3}(2[0-4][0-9]|25[0-5]|[01]?[0-9][0-9]?))");
    return pattern;
}

/// The text in the collating code page.
QByteArray Collated(const QString& text)
{
    // Set up once per thread and not shared between threads; SetCP has to run before the first
    // conversion.
    thread_local kalp::DCharsetConv converter = [] {
        kalp::DCharsetConv made(Utf8, Local);
        made.SetCP(Utf8, Collating);
        return made;
    }();
    const QByteArray utf8 = text.toUtf8();
    // Zero-filled, so the text read back below ends at the latest where the converter stops
    // writing. A text of 4 bytes gets 22.
    std::vector<char> buffer(size_t(utf8.size()) * 3 + 10, '\0');
    converter.Conv(utf8.constData(), utf8.size(), buffer.data(), int(buffer.size()));
    return QByteArray(buffer.data());
}

// Both forms of a key are worked out on reading, so that the many comparisons of a sort need no
// conversion.
struct Key
{
    QByteArray collated;
    bool isAddress;
    /// Each piece up to the next ".", read as a number (0 when it is none).
    std::array<int, kOctets> octets;
};

struct RowKeys
{
    bool addressKind = false;
    std::vector<Key> keys;
};

RowKeys Read(const QModelIndex& index)
{
    RowKeys row;
    const QVariant kind = index.data(QListSortFilterProxyModel::kKeyKindRole);
    row.addressKind = kind.isValid() && kind.toString() == kAddressKind;
    const int count = qMax(index.data(QListSortFilterProxyModel::kKeyCountRole).toInt(), 0);
    row.keys.reserve(size_t(count));
    for (int key = 0; key < count; ++key) {
        const QString text = index.data(QListSortFilterProxyModel::kFirstKeyRole + key).toString();
        Key parsed{Collated(text), AddressPattern().match(text).hasMatch(), {}};
        QStringRef rest(&text);
        for (int& octet : parsed.octets) {
            const int dot = rest.indexOf('.');
            octet = (dot < 0 ? rest : rest.left(dot)).toInt();
            rest = dot < 0 ? QStringRef() : rest.mid(dot + 1);
        }
        row.keys.push_back(std::move(parsed));
    }
    return row;
}

/// -1, 0 or 1 as key `a` compares with key `b`; `addresses` says how.
int Compare(const Key& a, const Key& b, bool addresses)
{
    if (addresses && a.isAddress && b.isAddress)
        return a.octets < b.octets ? -1 : a.octets == b.octets ? 0 : 1;
    // A zero byte may stand inside a converted text; like the buffers it came from, it ends the comparison there.
    return std::strcmp(a.collated.constData(), b.collated.constData());
}

} // namespace

class SortKeyCache
{
public:
    /// The keys of a top-level item, read once; those of other items are read each time.
    const RowKeys& Of(const QModelIndex& index, RowKeys& scratch)
    {
        // Row numbers repeat under different parents, so row and column do not identify a child
        // item.
        if (index.parent().isValid())
            return scratch = Read(index);
        std::vector<std::optional<RowKeys>>& column = m_columns[index.column()];
        // Grows to the whole row count at once: lessThan holds a reference to the left row while
        // it asks for the right one, and a second resize would leave that reference dangling.
        if (size_t(index.row()) >= column.size())
            column.resize(size_t(qMax(index.model()->rowCount(), index.row() + 1)));
        std::optional<RowKeys>& row = column[size_t(index.row())];
        if (!row)
            row = Read(index);
        return *row;
    }

    void Clear() { m_columns.clear(); }

private:
    std::unordered_map<int, std::vector<std::optional<RowKeys>>> m_columns;
};

} // namespace Ambrel

using Ambrel::RowKeys;

QListSortFilterProxyModel::QListSortFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_keys(std::make_unique<Ambrel::SortKeyCache>())
{}

QListSortFilterProxyModel::~QListSortFilterProxyModel() = default;

QVariant QListSortFilterProxyModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    // What the source supplies for alignment and tool tip is not asked.
    case Qt::TextAlignmentRole:
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        return QSortFilterProxyModel::data(index, Qt::DisplayRole).toString();
    default:
        return QSortFilterProxyModel::data(index, role);
    }
}

void QListSortFilterProxyModel::setSourceModel(QAbstractItemModel* model)
{
    // An earlier model may live on, and its signals would still clear the keys of the new one.
    for (const QMetaObject::Connection& connection : qAsConst(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    // The same row and column numbers would otherwise find the old model's keys.
    m_keys->Clear();
    // Connected before the base class connects its own handlers, so that the keys are forgotten before the base
    // re-sorts what changed.
    if (model) {
        // Clearing on both sides of a change also drops keys read between the two signals, when
        // row numbers may be about to shift.
        const auto forget = [this] { m_keys->Clear(); };
        m_sourceConnections = {
            connect(model, &QAbstractItemModel::dataChanged, this, forget),
            connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, forget),
            connect(model, &QAbstractItemModel::rowsInserted, this, forget),
            connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget),
            connect(model, &QAbstractItemModel::rowsRemoved, this, forget),
            connect(model, &QAbstractItemModel::rowsMoved, this, forget),
            connect(model, &QAbstractItemModel::columnsInserted, this, forget),
            connect(model, &QAbstractItemModel::columnsRemoved, this, forget),
            connect(model, &QAbstractItemModel::columnsMoved, this, forget),
            connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, forget),
            connect(model, &QAbstractItemModel::layoutChanged, this, forget),
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, forget),
            connect(model, &QAbstractItemModel::modelReset, this, forget),
        };
    }
    QSortFilterProxyModel::setSourceModel(model);
}

bool QListSortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (left.column() != right.column())
        return false;
    // One for each side, as both items may be children and the references below would otherwise
    // share one buffer.
    RowKeys scratchLeft;
    RowKeys scratchRight;
    const RowKeys& a = m_keys->Of(left, scratchLeft);
    const RowKeys& b = m_keys->Of(right, scratchRight);
    if (a.keys.size() != b.keys.size())
        return false;
    // Only the left item says what kind its keys are.
    for (size_t key = 0; key < a.keys.size(); ++key) {
        if (a.addressKind && a.keys[key].isAddress != b.keys[key].isAddress)
            return a.keys[key].isAddress; // addresses before other texts
        if (const int order = Ambrel::Compare(a.keys[key], b.keys[key], a.addressKind))
            return order < 0;
    }
    // Equal keys are not less, as a strict ordering requires.
    return false;
}
