/*
 * Writes alarm schemes to the SQLite file inside the one transaction that the constructor opens. A
 * write method turns its key into a row id through GetAlarmUniqueID or BaseRowId, which add
 * missing rows, and then updates that row or replaces the rows that carry the id. Statements go
 * through Query, whose m_failed flag stops later ones, so the write methods check nothing and
 * Commit gives the verdict. Write the parts of one scheme together, since only the latest key is
 * cached.
 */
#include "AlarmCtrl/Schemes/private/SchemeWriter.h"

#include "AlarmCtrl/Schemes/private/SchemeSchema.h"
#include "kalp/Log.h"

#include <QHash>

#include <set>
#include <vector>

namespace Ambrel {
namespace {

using Row = Common::SqliteStatement;

/// Up to so many schemes, scanning the tables costs less than indexing them.
constexpr int kMostSchemesWithoutIndexes = 4;

} // namespace

// m_failed is declared after m_transaction, so the transaction has been tried when its state is
// read. If it did not open, the writer starts out failed and runs nothing.
SchemeWriter::SchemeWriter(sqlite3* database)
    : m_database(database)
    , m_transaction(database)
    , m_failed(!m_transaction.IsOpen())
{}

template <typename OnRow, typename... Values>
void SchemeWriter::Query(const char* sql, OnRow onRow, const Values&... values)
{
    if (m_failed)
        return;
    // The map compares the address of `sql`, not its text, so a buffer reused for other SQL would
    // get the old statement back.
    Row& statement = m_statements.try_emplace(sql, m_database, sql).first->second;
    for (statement.Bind(values...); statement.Next();)
        onRow(statement);
    m_failed = statement.Failed();
    if (m_failed)
        KALP_LOG(Error, "AlarmSchemeDatabaseParser ExecOnce failed, error = %s", sqlite3_errmsg(m_database));
}

template <typename... Values>
int SchemeWriter::Run(const char* sql, const Values&... values)
{
    Query(
        sql, [](const Row&) {}, values...);
    // SQLite keeps the count of the last completed change, so a failed or skipped statement must
    // give 0 and not that older number.
    return m_failed ? 0 : sqlite3_changes(m_database);
}

// The same values are bound to both statements, so their placeholders must match in number and
// order. If several rows match, the first counts: ids 3 and 7 give 3. The result is 0 after a
// failure.
template <typename... Values>
qint64 SchemeWriter::FindOrAdd(const char* select, const char* insert, const Values&... values)
{
    std::optional<qint64> id;
    Query(
        select, [&](const Row& row) { id = id.value_or(row.Int64(0)); }, values...);
    // A failed select also leaves `id` empty, but Run then does nothing and returns 0, so no row
    // is added by mistake.
    if (!id && Run(insert, values...) > 0)
        id = sqlite3_last_insert_rowid(m_database);
    return id.value_or(0);
}

qint64 SchemeWriter::GetAlarmUniqueID(const AlarmTypeInfo& key)
{
    if (m_current && m_current->key == key)
        return m_current->id;

    // Counted before the lookup, so that the fifth scheme's own queries already have the indexes.
    // Keys in the order A, A, B, A count as three.
    CountSchemes(1);
    // Older files may hold a key several times; the first is the one that is read.
    const qint64 id = FindOrAdd(
        "select AlarmUniqueID from AlarmUniqueID where strEventSource = ? and AlarmType = ? order by 1",
        "insert into AlarmUniqueID(strEventSource, AlarmType) values(?, ?)", key.strEventSource, key.AlarmType);
    Run("update AlarmUniqueID set DeviceID = ?, ChannelNo = ? where AlarmUniqueID = ?", key.DeviceID, key.ChannelNo,
        id);
    m_current = Current{key, id, std::nullopt};
    return id;
}

qint64 SchemeWriter::BaseRowId(const AlarmTypeInfo& key)
{
    const qint64 id = GetAlarmUniqueID(key);
    if (!m_current->baseRowId) {
        m_current->baseRowId = FindOrAdd("select id from AlarmBaseInfo where AlarmUniqueID = ? order by id",
                                         "insert into AlarmBaseInfo(AlarmUniqueID) values(?)", id);
    }
    return *m_current->baseRowId;
}

qint64 SchemeWriter::GetLinkVideoID(const QString& camera)
{
    return FindOrAdd("select AlarmLinkVideoID from AlarmLinkVideoID where strLinkDevID = ?",
                     "insert into AlarmLinkVideoID(strLinkDevID) values(?)", camera);
}

qint64 SchemeWriter::GetLinkAlarmOutID(const QString& output)
{
    return FindOrAdd("select AlarmLinkAlarmOutID from AlarmLinkAlarmOutID where strLinkAlarmID = ?",
                     "insert into AlarmLinkAlarmOutID(strLinkAlarmID) values(?)", output);
}

void SchemeWriter::UpdateModifyTime()
{
    Run("update BaseInfo set ModifyTime = ?", QDateTime::currentDateTime().toString("yyyy/M/d hh:mm:ss"));
}

// Single lookups build the indexes at the fifth scheme; Delete adds its whole batch at once. A
// failed build sets m_failed like a failed statement, which prevents the commit.
void SchemeWriter::CountSchemes(int count)
{
    m_schemeCount += count;
    if (m_failed || m_indexed || m_schemeCount <= kMostSchemesWithoutIndexes)
        return;
    m_indexed = true;
    m_failed = !SchemeSchema::CreateWorkingIndexes(m_database);
}

void SchemeWriter::WriteFlags(const AlarmTypeInfo& key, bool open, bool attachPicture, bool onlySave)
{
    // BaseRowId runs while the arguments are evaluated, so the row exists before the update
    // starts.
    Run("update AlarmBaseInfo set bOpen = ?, bAttachPic = ?, bOnlySave = ? where id = ?", open, attachPicture, onlySave,
        BaseRowId(key));
}

void SchemeWriter::WriteNotify(const AlarmTypeInfo& key, const AlarmNotify& notify)
{
    Run("update AlarmBaseInfo set bOpenSound = ?, bEmapTwinkle = ?, bSendEmail = ?, bDetailsPopup = ?, "
        "bSaveRecord = ?, StreamType = ?, Time = ? where id = ?",
        notify.bOpenSound, notify.bEmapTwinkle, notify.bSendEmail, notify.bDetailsPopup, notify.bSaveRecord,
        notify.StreamType, notify.Time, BaseRowId(key));
}

// Replaces the scheme's whole list, so an empty map removes its videos.
void SchemeWriter::WriteWndVideo(const AlarmTypeInfo& key, const QMap<int, AlarmVideoWndInfo>& windows)
{
    const qint64 id = GetAlarmUniqueID(key);
    Run("delete from AlarmLinkVideoInfo where AlarmUniqueID = ?", id);
    for (auto window = windows.begin(); window != windows.end(); ++window) {
        const qint64 camera = GetLinkVideoID(window->strLinkDevID);
        Run("insert into AlarmLinkVideoInfo(AlarmUniqueID, AlarmLinkVideoID, WindowID, bOpen, bRecord, Preposition, "
            "StreamType, Time) values(?, ?, ?, ?, ?, ?, ?, ?)",
            id, camera, window.key(), window->bOpenVideo, window->bRecord, window->Preposition, window->StreamType,
            window->Time);
    }
}

void SchemeWriter::WriteSplitInfo(const AlarmTypeInfo& key, const tagSplitInfo& layout)
{
    Run("update AlarmBaseInfo set SplitRow = ?, SplitCloum = ?, SplitCount = ? where id = ?", layout.row, layout.col,
        layout.count, BaseRowId(key));

    const qint64 id = GetAlarmUniqueID(key);
    QHash<qint64, qint64> rowOfSlot;
    Query(
        "select windowID, id from AlarmSplitInfo where AlarmUniqueID = ? order by id",
        [&](const Row& row) { rowOfSlot.insert(row.Int64(0), row.Int64(1)); }, id);

    // With 4 slots now and 9 rows in the file, slots 0 to 3 are updated and the rows of 4 to 8 are
    // not touched.
    for (int index = 0; index < SplitLayout::SlotCount(layout); ++index) {
        const tagCustomWnd& slot = layout.wnd[index];
        if (rowOfSlot.contains(index)) {
            Run("update AlarmSplitInfo set bEnable = ?, iCombine = ?, X1 = ?, X2 = ?, Y1 = ?, Y2 = ? where id = ?",
                slot.enable, slot.combine, slot.x1, slot.x2, slot.y1, slot.y2, rowOfSlot.value(index));
        } else {
            Run("insert into AlarmSplitInfo(AlarmUniqueID, windowID, bEnable, iCombine, X1, X2, Y1, Y2) "
                "values(?, ?, ?, ?, ?, ?, ?, ?)",
                id, index, slot.enable, slot.combine, slot.x1, slot.x2, slot.y1, slot.y2);
        }
    }
}

void SchemeWriter::WriteDoors(const AlarmTypeInfo& key, const std::list<AlarmDoorInfo>& doors)
{
    const qint64 id = GetAlarmUniqueID(key);
    Run("delete from AlarmLinkDoorInfo where AlarmUniqueID = ?", id);
    for (const AlarmDoorInfo& door : doors) {
        // A door listed twice ends up as one row with the last bAlwaysOpen. Text that is no number
        // becomes id 0.
        const qint64 row = FindOrAdd("select id from AlarmLinkDoorInfo where AlarmUniqueID = ? and AlarmLinkDoorID = ?",
                                     "insert into AlarmLinkDoorInfo(AlarmUniqueID, AlarmLinkDoorID) values(?, ?)", id,
                                     door.AlarmLinkDoorID.toLongLong());
        Run("update AlarmLinkDoorInfo set bAlwaysOpen = ? where id = ?", door.bAlwaysOpen, row);
    }
}

void SchemeWriter::WriteOutputs(const AlarmTypeInfo& key, const QList<AlarmOutInfo>& outputs)
{
    const qint64 id = GetAlarmUniqueID(key);
    Run("delete from AlarmLinkAlarmOutInfo where AlarmUniqueID = ?", id);
    for (const AlarmOutInfo& output : outputs) {
        const qint64 outputId = GetLinkAlarmOutID(output.strLinkAlarmID);
        const qint64 row = FindOrAdd(
            "select id from AlarmLinkAlarmOutInfo where AlarmUniqueID = ? and AlarmLinkAlarmOutID = ?",
            "insert into AlarmLinkAlarmOutInfo(AlarmUniqueID, AlarmLinkAlarmOutID) values(?, ?)", id, outputId);
        Run("update AlarmLinkAlarmOutInfo set bAutoOpen = ?, Time = ? where id = ?", output.bAutoOpen, output.Time,
            row);
    }
}

// `days` must point to at least kDays entries. Days are stored from 1, so days[0] becomes Day 1,
// and a day without windows gets no row.
void SchemeWriter::WriteDefenceTime(const AlarmTypeInfo& key, const DefenceWindows* days)
{
    const qint64 id = GetAlarmUniqueID(key);
    Run("delete from AlarmDefenceTimeInfo where AlarmUniqueID = ?", id);
    for (int day = 0; day < AlarmInfo::kDays; ++day) {
        for (const auto& [begin, end] : days[day]) {
            Run("insert into AlarmDefenceTimeInfo(AlarmUniqueID, Day, Begin, End) values(?, ?, ?, ?)", id, day + 1,
                begin, end);
        }
    }
}

// With no keys, Listed deletes nothing and Unlisted deletes each scheme that has an event source.
// The ids are collected first, so the table does not change while the select is still reading it.
void SchemeWriter::Delete(Selection selection, const QList<AlarmTypeInfo>& keys)
{
    const std::set<AlarmTypeInfo> listed(keys.begin(), keys.end());
    std::vector<qint64> ids;
    Query("select AlarmUniqueID, strEventSource, AlarmType from AlarmUniqueID where strEventSource is not null",
          [&](const Row& row) {
              const bool isListed = listed.count({row.Text(1), row.Int(2)}) > 0;
              if (isListed == (selection == Listed))
                  ids.push_back(row.Int64(0));
          });

    // The cached scheme may be among those deleted, and a later write to it would use an id that
    // is gone.
    m_current.reset();
    CountSchemes(static_cast<int>(ids.size()));
    for (const qint64 id : ids)
        Run("delete from AlarmUniqueID where AlarmUniqueID = ?", id);
}

bool SchemeWriter::Commit()
{
    if (m_schemeCount > 0)
        UpdateModifyTime();
    // m_failed is read here because UpdateModifyTime may just have set it. The indexes are dropped
    // inside the transaction, so the committed file has none of them.
    return !m_failed && (!m_indexed || SchemeSchema::DropWorkingIndexes(m_database)) && m_transaction.Commit();
}

} // namespace Ambrel
