#pragma once

#include "Common/Sqlite.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Ambrel {

/// Thrown only when a statement is run on a connection that is not open.
class ACSSQLite3Exception : public std::runtime_error
{
public:
    static constexpr int kNotOpen = 1000;

    ACSSQLite3Exception(int code, const char* text)
        : std::runtime_error(text)
        , m_code(code)
    {}
    int errorCode() const { return m_code; }
    const char* errorMessage() const { return what(); }

private:
    int m_code;
};

/// The rows of one query, read one at a time. A failed query reads as having no row; failed() tells it apart.
class ACSSQLite3Query
{
public:
    ACSSQLite3Query() = default;
    explicit ACSSQLite3Query(std::unique_ptr<Common::SqliteStatement> statement);

    bool eof() const { return !m_hasRow; }
    void nextRow();
    void finalize();
    int numFields() const { return static_cast<int>(m_names.size()); }
    /// The column's text, null for SQL NULL or a column that does not exist.
    const char* fieldValue(int column) const;
    const char* fieldValue(const char* name) const;
    bool fieldIsNull(int column) const { return fieldValue(column) == nullptr; }
    qint64 getInt64Field(int column, qint64 nullValue = 0) const;
    int getIntField(int column, int nullValue = 0) const { return static_cast<int>(getInt64Field(column, nullValue)); }
    QString getStringField(int column) const { return QString::fromUtf8(fieldValue(column)); }
    bool failed() const { return m_failed; }

private:
    void ReadRow();

    std::unique_ptr<Common::SqliteStatement> m_statement;
    std::vector<QByteArray> m_names;
    std::vector<std::optional<QByteArray>> m_row;
    bool m_hasRow = false;
    bool m_failed = false;
};

/// A statement with values bound to its "?" places, run many times.
class ACSSQLite3Statement
{
public:
    ACSSQLite3Statement(sqlite3* connection, const char* sql);

    template <typename... Values>
    ACSSQLite3Statement& bind(const Values&... values)
    {
        m_statement->Bind(values...);
        return *this;
    }
    /// 0 on success, -1 on failure.
    int execDML() { return m_statement->Execute() ? 0 : -1; }
    ACSSQLite3Query execQuery();

private:
    std::unique_ptr<Common::SqliteStatement> m_statement;
    sqlite3* m_connection;
    QByteArray m_sql;
};

/// One connection to a rights database. Callable from any thread; SQLite serialises the statements.
class ACSSQLite3DB
{
public:
    ACSSQLite3DB() = default;
    ~ACSSQLite3DB() { close(); }
    ACSSQLite3DB(const ACSSQLite3DB&) = delete;
    ACSSQLite3DB& operator=(const ACSSQLite3DB&) = delete;

    /// False when the file cannot be opened; the connection then stays closed.
    bool open(const QString& path);
    void close() { m_connection.reset(); }
    bool isOpen() const { return m_connection != nullptr; }
    sqlite3* handle() const { return m_connection.get(); }

    /// Throws ACSSQLite3Exception when not open. Empty or rejected text gives a query without rows.
    ACSSQLite3Query execQuery(const char* sql);
    /// 0 on success, -1 for an empty text or a failing statement, which is logged.
    int execDML(const char* sql);
    /// A statement that takes bound values. Throws when not open.
    ACSSQLite3Statement compileStatement(const char* sql);

    /// Values bound in order to the "?" places of the text.
    template <typename... Values>
    ACSSQLite3Query execQuery(const char* sql, const Values&... values)
    {
        auto statement = compileStatement(sql);
        statement.bind(values...);
        return statement.execQuery();
    }
    template <typename... Values>
    int execDML(const char* sql, const Values&... values)
    {
        auto statement = compileStatement(sql);
        if (statement.bind(values...).execDML() == 0)
            return 0;
        LogFailedDML(sqlite3_errmsg(handle()), sql);
        return -1;
    }

private:
    void CheckOpen() const;
    static void LogFailedDML(const char* error, const char* sql);

    Common::SqliteConnection m_connection;
};

} // namespace Ambrel
