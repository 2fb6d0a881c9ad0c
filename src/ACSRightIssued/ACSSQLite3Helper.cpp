/*
 * Runs SQL text and prepared statements on one SQLite connection and reads the results row by row.
 * The database object checks that it is open, then hands a new statement to a query, which owns it
 * and steps it. Each row is copied into the query before its fields are read.
 */
#include "ACSRightIssued/ACSSQLite3Helper.h"

#include "kalp/Log.h"

#include <cstdlib>
#include <cstring>

namespace Ambrel {

ACSSQLite3Query::ACSSQLite3Query(std::unique_ptr<Common::SqliteStatement> statement)
    : m_statement(std::move(statement))
{
    m_failed = m_statement->Failed();
    if (!m_failed) {
        for (int column = 0; column < m_statement->ColumnCount(); ++column)
            m_names.emplace_back(m_statement->ColumnName(column));
    }
    // Loads the first row at once, so eof() is valid before any nextRow. The names must be read by
    // then, as they set the row's width.
    nextRow();
}

// After finalize there is no statement, and the call just leaves the query without a row.
void ACSSQLite3Query::nextRow()
{
    m_hasRow = m_statement && !m_statement->Failed() && m_statement->Next();
    if (m_statement && m_statement->Failed())
        m_failed = true;
    if (m_hasRow)
        ReadRow();
    else
        m_row.clear();
}

void ACSSQLite3Query::ReadRow()
{
    m_row.assign(m_names.size(), std::nullopt);
    for (size_t column = 0; column < m_names.size(); ++column) {
        // SQL NULL stays nullopt, which keeps it apart from an empty text.
        if (!m_statement->IsNull(static_cast<int>(column)))
            m_row[column] = m_statement->Blob(static_cast<int>(column));
    }
}

void ACSSQLite3Query::finalize()
{
    m_statement.reset();
    m_hasRow = false;
    m_row.clear();
}

// The pointer leads into m_row, so it is good only until the next nextRow or finalize.
const char* ACSSQLite3Query::fieldValue(int column) const
{
    if (!m_hasRow || column < 0 || column >= static_cast<int>(m_row.size()) || !m_row[column])
        return nullptr;
    return m_row[column]->constData();
}

// Names are compared without regard to ASCII case, and the first match wins.
const char* ACSSQLite3Query::fieldValue(const char* name) const
{
    for (size_t column = 0; column < m_names.size(); ++column) {
        if (qstricmp(m_names[column].constData(), name) == 0)
            return fieldValue(static_cast<int>(column));
    }
    return nullptr;
}

// nullValue stands in for NULL, a missing column or no row. Text is read up to its first
// non-digit: "42abc" gives 42, "abc" gives 0.
qint64 ACSSQLite3Query::getInt64Field(int column, qint64 nullValue) const
{
    const char* text = fieldValue(column);
    return text ? std::strtoll(text, nullptr, 10) : nullValue;
}

ACSSQLite3Statement::ACSSQLite3Statement(sqlite3* connection, const char* sql)
    : m_statement(std::make_unique<Common::SqliteStatement>(connection, sql))
    , m_connection(connection)
    , m_sql(sql)
{}

ACSSQLite3Query ACSSQLite3Statement::execQuery()
{
    // The query takes the statement over with its bound values; this one is ready again for a new run.
    auto taken = std::move(m_statement);
    // The new statement has no bound values, so they must be bound again before the next run.
    m_statement = std::make_unique<Common::SqliteStatement>(m_connection, m_sql.constData());
    return ACSSQLite3Query(std::move(taken));
}

bool ACSSQLite3DB::open(const QString& path)
{
    m_connection = Common::OpenSqlite(path);
    return isOpen();
}

void ACSSQLite3DB::CheckOpen() const
{
    if (!m_connection)
        throw ACSSQLite3Exception(ACSSQLite3Exception::kNotOpen, "Database not open");
}

ACSSQLite3Query ACSSQLite3DB::execQuery(const char* sql)
{
    CheckOpen();
    if (!sql || !*sql)
        return {};
    return ACSSQLite3Query(std::make_unique<Common::SqliteStatement>(m_connection.get(), sql));
}

int ACSSQLite3DB::execDML(const char* sql)
{
    CheckOpen();
    if (!sql || !*sql)
        return -1;
    const Common::SqliteLock lock(m_connection.get());
    char* error = nullptr;
    if (sqlite3_exec(m_connection.get(), sql, nullptr, nullptr, &error) == SQLITE_OK)
        return 0;
    LogFailedDML(error, sql);
    // sqlite3_exec allocated this text, so it is released here, after the log has used it.
    sqlite3_free(error);
    return -1;
}

void ACSSQLite3DB::LogFailedDML(const char* error, const char* sql)
{
    KALP_LOG(Trace, "ACSSQLite3DB::execDML  sqlite3_exec error Info : %s sql = %s", error ? error : "", sql);
}

ACSSQLite3Statement ACSSQLite3DB::compileStatement(const char* sql)
{
    CheckOpen();
    return ACSSQLite3Statement(m_connection.get(), sql);
}

} // namespace Ambrel
