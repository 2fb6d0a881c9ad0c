/*
 * Loads all stored schemes from SQLite into one map. The key table is read first and gives every
 * key a blank scheme, plus an index from the stored id to that scheme. Then each part's query runs
 * once over its whole table, and the index leads each row to the scheme that its reader fills in.
 * All of this happens inside one savepoint, and a failure in any table discards the whole result.
 */
#include "AlarmCtrl/Schemes/private/SchemeReader.h"

#include "Common/Sqlite.h"

#include <QHash>

namespace Ambrel {
namespace {

using Row = Common::SqliteStatement;

bool Flag(const Row& row, int column)
{
    return row.Int64(column) != 0;
}

void ReadBaseInfo(const Row& row, AlarmInfo& scheme)
{
    // Column 0 holds the scheme's id, so the values start at 1. The numbers follow the order of
    // the select list in kParts and have to change together with it.
    scheme.bOpen = Flag(row, 1);
    scheme.bOnlySave = Flag(row, 2);
    scheme.bAttachPic = Flag(row, 3);
    scheme.tNotify = {Flag(row, 4), Flag(row, 5), Flag(row, 6), Flag(row, 7), Flag(row, 8), row.Int(9), row.Int(10)};

    tagSplitInfo& layout = scheme.tVideoLink.tSplitInfo;
    layout.row = row.Int(11);
    layout.col = row.Int(12);
    // Clamped while still 64 bits wide: 4294967297 would otherwise shrink to 1 and pass for a real
    // count, and -3 becomes 0.
    layout.count = static_cast<int>(std::clamp<qint64>(row.Int64(13), 0, tagSplitInfo::kMaxSlots));
}

void ReadSplitInfo(const Row& row, AlarmInfo& scheme)
{
    tagSplitInfo& layout = scheme.tVideoLink.tSplitInfo;
    // The slot indexes a fixed array, so a row outside the layout that ReadBaseInfo has set is
    // ignored.
    if (const qint64 slot = row.Int64(1); slot >= 0 && slot < SplitLayout::SlotCount(layout))
        layout.wnd[slot] = {Flag(row, 2), row.Int(3), row.Int(4), row.Int(5), row.Int(6), row.Int(7)};
}

void ReadVideoLink(const Row& row, AlarmInfo& scheme)
{
    AlarmVideoLinkInfo& link = scheme.tVideoLink;
    // Tested in 64 bits, after which the narrower read below cannot change the number. If a window
    // has several rows, the one with the highest id stays.
    if (const qint64 window = row.Int64(1); window >= 0 && window < link.tSplitInfo.count)
        link.mapWndVideo[row.Int(1)] = {row.Text(2), row.Int(3), row.Int(4), Flag(row, 5), Flag(row, 6), row.Int(7)};
}

void ReadAlarmOut(const Row& row, AlarmInfo& scheme)
{
    scheme.listAlarmOut.append({row.Text(1), Flag(row, 2), row.Int(3)});
}

void ReadDoor(const Row& row, AlarmInfo& scheme)
{
    scheme.listDoor.push_back({row.Text(1), Flag(row, 2)});
}

void ReadDefenceTime(const Row& row, AlarmInfo& scheme)
{
    const int day = row.Int(1);
    const int begin = row.Int(2);
    const int end = row.Int(3);
    // Stored days run from 1 for Sunday to 7, the list from 0. A window cannot run past midnight
    // in one row: 79200 to 21600 has its begin behind its end and is ignored.
    if (day >= 1 && day <= AlarmInfo::kDays && begin >= 0 && begin <= end)
        scheme.listDefenceTime[day - 1].append({begin, end});
}

struct Part
{
    void (*read)(const Row&, AlarmInfo&);
    const char* query; ///< The first column is the scheme's id.
};

constexpr Part kParts[] = {
    // First, because the layout's size bounds the slots and windows. Backwards, so that a scheme's first row wins.
    {ReadBaseInfo, "select AlarmUniqueID, bOpen, bOnlySave, bAttachPic, bOpenSound, bEmapTwinkle, bSendEmail, "
                   "bDetailsPopup, bSaveRecord, StreamType, Time, SplitRow, SplitCloum, SplitCount "
                   "from AlarmBaseInfo order by id desc"},
    {ReadSplitInfo,
     "select AlarmUniqueID, windowID, bEnable, iCombine, X1, Y1, X2, Y2 from AlarmSplitInfo order by id"},
    {ReadVideoLink, "select AlarmUniqueID, WindowID, strLinkDevID, Preposition, StreamType, bOpen, bRecord, Time "
                    "from AlarmLinkVideoInfo join AlarmLinkVideoID using(AlarmLinkVideoID) order by id"},
    {ReadAlarmOut, "select AlarmUniqueID, strLinkAlarmID, bAutoOpen, Time "
                   "from AlarmLinkAlarmOutInfo join AlarmLinkAlarmOutID using(AlarmLinkAlarmOutID) order by id"},
    {ReadDoor, "select AlarmUniqueID, AlarmLinkDoorID, bAlwaysOpen from AlarmLinkDoorInfo order by id"},
    {ReadDefenceTime, "select AlarmUniqueID, Day, Begin, End from AlarmDefenceTimeInfo order by id"},
};

/// What a scheme is when only its key is stored.
AlarmInfo SchemeWithoutRows()
{
    AlarmInfo scheme;
    scheme.bAttachPic = false;
    scheme.tVideoLink.tSplitInfo = tagSplitInfo::Zeroed();
    // ReadDefenceTime appends to these lists, so they have to start empty. A scheme with no stored
    // windows is then armed at no time.
    for (DefenceWindows& day : scheme.listDefenceTime)
        day.clear();
    return scheme;
}

std::optional<AlarmSchemeMap> ReadTables(sqlite3* database)
{
    AlarmSchemeMap schemes;
    // Points at the schemes inside the map, so nothing may be removed from the map or copied out
    // of it while the parts are read.
    QHash<qint64, AlarmInfo*> byId;
    const AlarmInfo blank = SchemeWithoutRows();

    Row keys(database, "select AlarmUniqueID, strEventSource, AlarmType, DeviceID, ChannelNo from AlarmUniqueID "
                       "where strEventSource is not null order by AlarmUniqueID");
    while (keys.Next()) {
        AlarmTypeInfo key(keys.Text(1), keys.Int(2));
        key.DeviceID = keys.Int(3);
        key.ChannelNo = keys.Int(4);
        // Rows come by rising id, so of two with the same key, say ids 3 and 9, the first wins. Id
        // 9 does not enter the index, and its rows in the other tables are passed over.
        if (!schemes.contains(key))
            byId.insert(keys.Int64(0), &*schemes.insert(key, blank));
    }
    // The loop ends in the same way after the last row and after an error; this tells them apart,
    // so that a partial map is not taken for a full one.
    if (keys.Failed())
        return std::nullopt;

    for (const Part& part : kParts) {
        Row row(database, part.query);
        while (row.Next()) {
            // Rows whose id has no scheme in the index are skipped.
            if (AlarmInfo* scheme = byId.value(row.Int64(0)))
                part.read(row, *scheme);
        }
        if (row.Failed())
            return std::nullopt;
    }
    return schemes;
}

} // namespace

std::optional<AlarmSchemeMap> ReadSchemes(sqlite3* database)
{
    // One state of the file for all tables, without asking for the right to write.
    if (!Common::SqliteExecute(database, "savepoint reading"))
        return std::nullopt;
    std::optional<AlarmSchemeMap> schemes = ReadTables(database);
    // Needed after a failed read as well, or the savepoint would stay open and hold its view of
    // the file.
    Common::SqliteExecute(database, "release reading");
    return schemes;
}

} // namespace Ambrel
