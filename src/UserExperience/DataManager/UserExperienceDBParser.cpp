#include "UserExperience/DataManager/UserExperienceDBParser.h"

#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "kalp/Log.h"

#include <QDebug>

namespace {

constexpr char kFileName[] = "ExperiencePlan.db";
constexpr int kClosed = -1;

struct Column
{
    const char* name;
    const char* type;
};

struct Table
{
    const char* name;
    std::initializer_list<Column> columns;
};

// Declared as existing files have them, "intger" included.
const Table kTables[] = {
    {"UserOperateNote",
     {{"nNoteID", "integer primary key autoincrement NOT NULL"},
      {"szUserName", "varchar(64)"},
      {"szOperateTime", "varchar(64)"},
      {"nSolutionType", "integer"},
      {"szSolutionType", "varchar(32)"},
      {"nModuleType", "integer"},
      {"szModuleType", "varchar(32)"},
      {"nOperate", "integer"},
      {"szOperate", "varchar(256)"},
      {"szNote", "varchar(256)"}}},
    {"ResourcesWarning",
     {{"nID", "integer primary key autoincrement NOT NULL"},
      {"szOuccerTime", "varchar(64)"},
      {"nSystemCpu", "integer"},
      {"nSystemMemory", "integer"},
      {"nProcessCpu", "intger"},
      {"nProcessMemory", "intger"}}},
    {"UserFeedback",
     {{"nFeedID", "integer primary key autoincrement NOT NULL"},
      {"szUserName", "varchar(64)"},
      {"szOperateTime", "varchar(64)"},
      {"nSolutionType", "integer"},
      {"szMsg", "varchar(2048)"},
      {"nContactType", "intger"},
      {"szContact", "varchar(64)"}}},
    {"UserFeedbackAffix",
     {{"nAffixID", "integer primary key autoincrement NOT NULL"},
      {"nFeedID", "integer NOT NULL"},
      {"nAffixType", "integer"},
      {"szAffixPath", "varchar(256)"},
      {"szAffix", "varchar(2048)"},
      {"szOperateTime", "varchar(64)"}}},
};

// The report engine drains a backlog oldest first, so the note time is searched at every tick.
constexpr char kNoteTimeIndex[] = "create index if not exists UserOperateNoteTime on UserOperateNote(szOperateTime)";

QString CreateStatement(const Table& table)
{
    QStringList columns;
    for (const Column& column : table.columns)
        columns << QStringLiteral("%1 %2").arg(column.name, column.type);
    return QStringLiteral("create table if not exists %1(").arg(table.name) + columns.join(", ") + ")";
}

/// Holds the connection's lock for one operation; nothing when the store is closed.
class Operation
{
public:
    explicit Operation(sqlite3* connection)
        : m_lock(connection ? std::make_optional<Common::SqliteLock>(connection) : std::nullopt)
    {}

private:
    std::optional<Common::SqliteLock> m_lock;
};

} // namespace

UserExperienceDBParser::UserExperienceDBParser()
{
    InitDB();
}

UserExperienceDBParser::~UserExperienceDBParser()
{
    CloseDB();
}

void UserExperienceDBParser::InitDB()
{
    OpenDB(QGetAbsolutePath(kFileName, QGetDatabaseDirPath()));
    BeginRoutine();
    CreateTables();
    CommitRoutine();
}

int UserExperienceDBParser::OpenDB(const QString& path)
{
    if (m_db)
        return 0;
    sqlite3_initialize();
    const int result = sqlite3_openwithencrypt(path.toUtf8().constData(), &m_db);
    if (result != SQLITE_OK) {
        CloseDB();
        return result;
    }
    ExecOnce("PRAGMA foreign_keys = ON;");
    if (const int cache = ExecOnce("PRAGMA cache_size=20000;"); cache != SQLITE_OK) {
        CloseDB();
        return cache;
    }
    return 0;
}

void UserExperienceDBParser::CloseDB()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

int UserExperienceDBParser::CreateTables()
{
    if (!m_db)
        return kClosed;
    for (const Table& table : kTables)
        ExecOnce(CreateStatement(table));
    ExecOnce(kNoteTimeIndex);
    return 0;
}

int UserExperienceDBParser::ExecOnce(const QString& sql)
{
    if (!m_db)
        return kClosed;
    char* error = nullptr;
    const int result = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (error) {
        qWarning() << "UserNoteDatabaseParser ExecOnce failed, error =." << error;
        KALP_LOG(Error, "UserNoteDatabaseParser ExecOnce failed, error = %s", error);
        sqlite3_free(error);
    }
    return result;
}

void UserExperienceDBParser::BeginRoutine()
{
    if (m_transactionDepth == 0)
        ExecOnce("Begin");
    ++m_transactionDepth;
}

void UserExperienceDBParser::CommitRoutine()
{
    if (m_transactionDepth == 1)
        ExecOnce("COMMIT");
    --m_transactionDepth;
}

int UserExperienceDBParser::RollBackRoutine()
{
    const Operation operation(m_db);
    m_transactionDepth = 0;
    return ExecOnce("rollback");
}

sqlite3_stmt* UserExperienceDBParser::PrepareSQL(const QString& sql)
{
    if (!m_db)
        return nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

int UserExperienceDBParser::QueryInt(const QString& sql, int column, bool* found)
{
    if (found)
        *found = false;
    if (!m_db)
        return -1;
    const Operation operation(m_db);
    sqlite3_stmt* statement = PrepareSQL(sql);
    if (!statement)
        return -1;
    if (found)
        *found = true;
    int value = -1;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int(statement, column);
    } else if (found) {
        *found = false;
    }
    sqlite3_finalize(statement);
    return value;
}

// Writing operations: one transaction each; a failing row is logged and the rest still go in.

void UserExperienceDBParser::InsertOperateNotes(QVector<OperateNoteInfo>& notes)
{
    const Operation operation(m_db);
    BeginRoutine();
    if (m_db) {
        Common::SqliteStatement insert(
            m_db, "insert into UserOperateNote (szUserName, szOperateTime, nSolutionType, szSolutionType, "
                  "nModuleType, szModuleType, nOperate, szOperate, szNote) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const OperateNoteInfo& note : notes)
            insert
                .Bind(note.szUserName, note.szOperateTime, note.nSolutionType, note.szSolutionType, note.nModuleType,
                      note.szModuleType, note.nOperate, note.szOperate, note.szNote)
                .Execute();
    }
    CommitRoutine();
}

void UserExperienceDBParser::DeleteOperateNotes(const QString& time)
{
    const Operation operation(m_db);
    BeginRoutine();
    if (m_db)
        Common::SqliteStatement(m_db, "delete from UserOperateNote where szOperateTime <= ?").Bind(time).Execute();
    CommitRoutine();
}

void UserExperienceDBParser::DeleteOperateNoteIDs(const QVector<int>& ids)
{
    const Operation operation(m_db);
    BeginRoutine();
    if (m_db) {
        Common::SqliteStatement remove(m_db, "delete from UserOperateNote where nNoteID = ?");
        for (const int id : ids)
            remove.Bind(id).Execute();
    }
    CommitRoutine();
}

void UserExperienceDBParser::InsertResourcesWarnings(QVector<ResourcesWarningInfo>& warnings)
{
    const Operation operation(m_db);
    BeginRoutine();
    if (m_db) {
        Common::SqliteStatement insert(m_db, "insert into ResourcesWarning (szOuccerTime, nSystemCpu, nSystemMemory, "
                                             "nProcessCpu, nProcessMemory) values (?, ?, ?, ?, ?)");
        for (const ResourcesWarningInfo& warning : warnings)
            insert
                .Bind(warning.szOuccerTime, warning.nSystemCpu, warning.nSystemMemory, warning.nProcessCpu,
                      warning.nProcessMemory)
                .Execute();
    }
    CommitRoutine();
}

void UserExperienceDBParser::DeleteResourcesWarnings(const QString& time)
{
    const Operation operation(m_db);
    BeginRoutine();
    if (m_db)
        Common::SqliteStatement(m_db, "delete from ResourcesWarning where szOuccerTime < ?").Bind(time).Execute();
    CommitRoutine();
}

void UserExperienceDBParser::InsertUserFeedbacks(QVector<UserFeedbackInfo>& feedbacks)
{
    const Operation operation(m_db);
    BeginRoutine();
    if (m_db) {
        Common::SqliteStatement insert(m_db, "insert into UserFeedback (szUserName, szOperateTime, nSolutionType, "
                                             "szMsg, nContactType, szContact) values (?, ?, ?, ?, ?, ?)");
        Common::SqliteStatement insertAffix(m_db, "insert into UserFeedbackAffix (nFeedID, nAffixType, szAffixPath, "
                                                  "szAffix, szOperateTime) values (?, ?, ?, ?, ?)");
        for (const UserFeedbackInfo& feedback : feedbacks) {
            const bool stored = insert
                                    .Bind(feedback.szUserName, feedback.szOperateTime, feedback.nSolutionType,
                                          feedback.szMsg, feedback.nContactType, feedback.szContact)
                                    .Execute();
            // The row just stored, not the first of the same time; none when it was not stored.
            if (!stored || feedback.affixes.isEmpty())
                continue;
            const qint64 id = sqlite3_last_insert_rowid(m_db);
            for (const UserFeedbackAffixInfo& affix : feedback.affixes)
                insertAffix.Bind(id, affix.nAffixType, affix.szAffixPath, affix.szAffix, feedback.szOperateTime)
                    .Execute();
        }
    }
    CommitRoutine();
}

void UserExperienceDBParser::DeleteUserFeedbacks(const QString& time)
{
    const Operation operation(m_db);
    BeginRoutine();
    if (m_db) {
        Common::SqliteStatement(m_db, "delete from UserFeedback where szOperateTime < ?").Bind(time).Execute();
        Common::SqliteStatement(m_db, "delete from UserFeedbackAffix where szOperateTime < ?").Bind(time).Execute();
    }
    CommitRoutine();
}

int UserExperienceDBParser::GetFeedbackID(const QString& time, bool* found)
{
    if (found)
        *found = false;
    if (!m_db)
        return -1;
    const Operation operation(m_db);
    Common::SqliteStatement query(m_db, "select * from UserFeedback where szOperateTime = ?");
    if (!query.Bind(time).Next())
        return -1;
    if (found)
        *found = true;
    const int id = query.Int(0);
    query.Finish();
    return id;
}

// Selects append to the caller's list and never clear it.

void UserExperienceDBParser::SelectOperateNotes(QVector<OperateNoteInfo>& notes, const QString& time)
{
    if (!m_db)
        return;
    const Operation operation(m_db);
    Common::SqliteStatement query(
        m_db, "select nNoteID, szUserName, szOperateTime, nSolutionType, szSolutionType, nModuleType, szModuleType, "
              "nOperate, szOperate, szNote from UserOperateNote where szOperateTime < ? "
              "order by szOperateTime asc limit 100");
    for (query.Bind(time); query.Next();)
        notes.append({query.Int(0), query.Text(1), query.Text(2), query.Int(3), query.Text(4), query.Int(5),
                      query.Text(6), query.Int(7), query.Text(8), query.Text(9)});
}

void UserExperienceDBParser::SelectResourcesWarnings(QVector<ResourcesWarningInfo>& warnings, const QString& time)
{
    if (!m_db)
        return;
    const Operation operation(m_db);
    Common::SqliteStatement query(m_db, "select szOuccerTime, nSystemCpu, nSystemMemory, nProcessCpu, nProcessMemory "
                                        "from ResourcesWarning where szOuccerTime < ?");
    for (query.Bind(time); query.Next();)
        warnings.append({query.Text(0), query.Int(1), query.Int(2), query.Int(3), query.Int(4)});
}

void UserExperienceDBParser::SelectUserFeedbacks(QVector<UserFeedbackInfo>& feedbacks, const QString& time)
{
    if (!m_db)
        return;
    const Operation operation(m_db);
    Common::SqliteStatement query(m_db, "select nFeedID, szUserName, szOperateTime, nSolutionType, szMsg, "
                                        "nContactType, szContact from UserFeedback where szOperateTime < ?");
    for (query.Bind(time); query.Next();) {
        UserFeedbackInfo feedback{
            query.Text(1), query.Text(2), query.Int(3), query.Text(4), query.Int(5), query.Text(6), {}};
        SelectFeedbackAffixes(feedback.affixes, query.Int(0));
        feedbacks.append(feedback);
    }
}

void UserExperienceDBParser::SelectFeedbackAffixes(QVector<UserFeedbackAffixInfo>& affixes, int feedbackId)
{
    if (!m_db)
        return;
    const Operation operation(m_db);
    Common::SqliteStatement query(m_db,
                                  "select nAffixType, szAffixPath, szAffix from UserFeedbackAffix where nFeedID = ?");
    for (query.Bind(feedbackId); query.Next();)
        affixes.append({query.Int(0), query.Text(1), query.Text(2)});
}
