#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <variant>
#include <vector>

struct AlarmQueryCondition;

namespace Common {
class SqliteStatement;
}

namespace Ambrel::AlarmLog {

/// The items of a list text such as "(7,'12')"; nothing if the text is not such a list of integers.
std::optional<QStringList> ParseIdList(const std::string& text);

/// The WHERE clause of a search, built condition by condition, with every value bound in its order.
///
///     AlarmFilter filter;
///     filter.Devices(condition.strDeviceList).Range(condition);
///     SqliteStatement query(db, ("SELECT COUNT(1) FROM adm_log_alarm" + filter.Where()).toUtf8());
///     if (filter.IsValid() && filter.BindTo(query).Next()) ...
class AlarmFilter
{
public:
    /// DEVICE_CODE in the list.
    AlarmFilter& Devices(const std::string& list);
    /// ALARM_TYPE in the list.
    AlarmFilter& Types(const std::string& list);
    /// ALARM_DATE within the condition's times, both included.
    AlarmFilter& Range(const AlarmQueryCondition& condition);
    /// Any of the four text columns contains the keyword; nothing for an empty one.
    AlarmFilter& Keyword(const std::string& keyword);
    /// The column equals the value, unless the value is `any`.
    AlarmFilter& Equals(const char* column, qint64 value, std::optional<qint64> any = std::nullopt);

    /// False if a list text could not be read; do not run the statement then.
    bool IsValid() const { return m_valid; }
    /// " WHERE ..." or nothing.
    QString Where() const;
    /// Binds every value; returns the statement.
    Common::SqliteStatement& BindTo(Common::SqliteStatement& statement) const;

private:
    AlarmFilter& In(const char* column, const std::string& list, bool asText);

    QStringList m_terms;
    std::vector<std::variant<qint64, QString>> m_values;
    bool m_valid = true;
};

/// The local-time text of a time in seconds since 1970, as ALARM_DATE holds it.
QString DateText(qint64 seconds);

} // namespace Ambrel::AlarmLog
