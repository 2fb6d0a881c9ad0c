/*
 * Turns the lists of saved views and view groups into bytes and back, and reads and writes the
 * files that hold them. Load joins the steps of reading: fetch the bytes, decode them, and set the
 * file aside when the decoder refuses it. A decoder builds its own list and returns it whole or
 * not at all, so a half-read list never reaches the caller. Each encoder and its decoder must keep
 * the same fields, widths and order, since the bytes carry no field names.
 */
#include "Views/private/ViewFiles.h"

#include "Common/FileUtil.h"
#include "SplitLayout/SplitStream.h"
#include "kalp/Log.h"

#include <QDataStream>

namespace ViewFiles {
namespace {

bool IsIntact(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok;
}

template <typename List, typename Decode>
Read Load(const QString& path, List& list, Decode decode)
{
    list.clear();
    const std::optional<QByteArray> bytes = Common::ReadWholeFile(path);
    if (!bytes)
        return Read::Missing;
    // An intact file without elements counts as Loaded, not Missing: its count of 0 decodes to an
    // empty list.
    if (std::optional<List> decoded = decode(*bytes)) {
        list = std::move(*decoded);
        return Read::Loaded;
    }
    KALP_LOG(Warning, "%s is damaged and is set aside", qUtf8Printable(path));
    if (!Common::SetDamagedFileAside(path))
        KALP_LOG(Error, "Cannot set %s aside", qUtf8Printable(path));
    return Read::Damaged;
}

} // namespace

bool IsStorable(const tagSplitInfo& layout)
{
    // Multiplied in 64 bits: 65536 rows by 65536 columns would wrap to 0 in 32 bits and pass as
    // small.
    return std::int64_t{layout.row} * layout.col <= tagSplitInfo::kMaxSlots && SplitLayout::IsWithinBounds(layout);
}

QByteArray EncodeViews(const ViewList& views)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << static_cast<quint32>(views.size());
    for (const auto& [id, view] : views) {
        stream << static_cast<qint32>(id) << static_cast<qint32>(view.entries.size());
        for (const ViewWndEntry& entry : view.entries)
            stream << entry.first << entry.second << entry.third << entry.text;
        stream << view.name;
        SplitLayout::WriteLayout(stream, view.layout);
    }
    return bytes;
}

std::optional<ViewList> DecodeViews(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    quint32 count = 0;
    stream >> count;
    ViewList views;
    for (quint32 index = 0; index < count && IsIntact(stream); ++index) {
        qint32 id = 0;
        qint32 entries = 0;
        stream >> id >> entries;
        if (entries < 0)
            return std::nullopt;
        ViewItemData view;
        // A count that is too high ends here once the data run out, instead of appending up to two
        // billion empty entries.
        for (qint32 entry = 0; entry < entries && IsIntact(stream); ++entry) {
            ViewWndEntry value;
            stream >> value.first >> value.second >> value.third >> value.text;
            view.entries.append(value);
        }
        stream >> view.name;
        SplitLayout::ReadLayout(stream, view.layout);
        if (!IsIntact(stream) || !IsStorable(view.layout))
            return std::nullopt;
        views.append({id, view});
    }
    // Needed for data too short to hold the count: the read leaves count at 0, the loop is
    // skipped, and only the stream's status tells this from an empty list.
    if (!IsIntact(stream))
        return std::nullopt;
    return views;
}

QByteArray EncodeGroups(const ViewGroupList& groups)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << static_cast<quint32>(groups.size());
    for (const auto& [id, group] : groups) {
        // Unlike in EncodeViews, the name comes before the counted items: a single group 3 with
        // views 5 and 7 gives 1, 3, 2, name, 5, 7.
        stream << static_cast<qint32>(id) << static_cast<qint32>(group.viewIds.size()) << group.name;
        for (const int view : group.viewIds)
            stream << static_cast<qint32>(view);
    }
    return bytes;
}

std::optional<ViewGroupList> DecodeGroups(const QByteArray& bytes)
{
    constexpr qint32 kNoView = -1;
    QDataStream stream(bytes);
    quint32 count = 0;
    stream >> count;
    ViewGroupList groups;
    for (quint32 index = 0; index < count && IsIntact(stream); ++index) {
        qint32 id = 0;
        qint32 views = 0;
        ViewGroupData group;
        stream >> id >> views >> group.name;
        if (views < 0)
            return std::nullopt;
        for (qint32 view = 0; view < views && IsIntact(stream); ++view) {
            qint32 viewId = 0;
            stream >> viewId;
            // The stored count includes the dropped ids, so each is read before it is judged: 5,
            // -1, 7 with a count of 3 becomes 5, 7.
            if (viewId != kNoView)
                group.viewIds.append(viewId);
        }
        if (!IsIntact(stream))
            return std::nullopt;
        groups.append({id, group});
    }
    if (!IsIntact(stream))
        return std::nullopt;
    return groups;
}

Read LoadViews(const QString& path, ViewList& list)
{
    return Load(path, list, DecodeViews);
}

Read LoadGroups(const QString& path, ViewGroupList& list)
{
    return Load(path, list, DecodeGroups);
}

bool Save(const QString& path, const QByteArray& bytes)
{
    if (Common::SaveAtomically(path, bytes))
        return true;
    KALP_LOG(Error, "Cannot write %s", qUtf8Printable(path));
    return false;
}

} // namespace ViewFiles
