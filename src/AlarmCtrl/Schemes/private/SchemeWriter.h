#pragma once

#include "AlarmCtrl/Schemes/AlarmInfo.h"
#include "Common/Sqlite.h"

#include <optional>
#include <unordered_map>

namespace Ambrel {

/// One write transaction on the scheme database, rolled back unless committed. After the first failure it runs no
/// further statement, and cannot be committed.
class SchemeWriter
{
public:
    enum Selection
    {
        Listed,
        Unlisted
    };

    explicit SchemeWriter(sqlite3* database);

    void WriteFlags(const AlarmTypeInfo& key, bool open, bool attachPicture, bool onlySave);
    void WriteNotify(const AlarmTypeInfo& key, const AlarmNotify& notify);
    void WriteWndVideo(const AlarmTypeInfo& key, const QMap<int, AlarmVideoWndInfo>& windows);
    /// The slots of an earlier, larger layout stay in the file.
    void WriteSplitInfo(const AlarmTypeInfo& key, const tagSplitInfo& layout);
    void WriteDoors(const AlarmTypeInfo& key, const std::list<AlarmDoorInfo>& doors);
    void WriteOutputs(const AlarmTypeInfo& key, const QList<AlarmOutInfo>& outputs);
    void WriteDefenceTime(const AlarmTypeInfo& key, const DefenceWindows* days);
    void Delete(Selection selection, const QList<AlarmTypeInfo>& keys);

    bool Failed() const { return m_failed; }
    [[nodiscard]] bool Commit();

private:
    /// Runs a statement, which is prepared once; `sql` is a literal.
    template <typename OnRow, typename... Values>
    void Query(const char* sql, OnRow onRow, const Values&... values);
    /// The number of rows that the statement changed.
    template <typename... Values>
    int Run(const char* sql, const Values&... values);
    /// The id that `select` finds for the values, or else that of the row which `insert` adds for them.
    template <typename... Values>
    qint64 FindOrAdd(const char* select, const char* insert, const Values&... values);

    /// The id of the key's row, which is added if missing.
    qint64 GetAlarmUniqueID(const AlarmTypeInfo& key);
    /// The ids of a linked camera and of a linked output in their tables, likewise.
    qint64 GetLinkVideoID(const QString& camera);
    qint64 GetLinkAlarmOutID(const QString& output);
    /// Once per transaction that changed a scheme.
    void UpdateModifyTime();
    /// The id of the key's row in AlarmBaseInfo, likewise.
    qint64 BaseRowId(const AlarmTypeInfo& key);
    void CountSchemes(int count);

    /// The scheme whose parts are being written.
    struct Current
    {
        AlarmTypeInfo key;
        qint64 id;
        std::optional<qint64> baseRowId;
    };

    sqlite3* m_database;
    Common::SqliteTransaction m_transaction;
    std::unordered_map<const char*, Common::SqliteStatement> m_statements;
    std::optional<Current> m_current;
    int m_schemeCount = 0;
    bool m_indexed = false;
    bool m_failed;
};

} // namespace Ambrel
