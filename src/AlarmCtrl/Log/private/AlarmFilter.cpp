#include "AlarmCtrl/Log/private/AlarmFilter.h"

#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "Common/AlarmEvent.h"
#include "Common/Sqlite.h"

#include <QDateTime>
#include <QRegularExpression>

namespace Ambrel::AlarmLog {

std::optional<QStringList> ParseIdList(const std::string& text)
{
    const QString list = QString::fromStdString(text).trimmed();
    if (!list.startsWith('(') || !list.endsWith(')') || list.size() < 2)
        return std::nullopt;
    const QString inner = list.mid(1, list.size() - 2).trimmed();
    QStringList items;
    if (inner.isEmpty())
        return items;
    static const QRegularExpression item(QStringLiteral("^\\s*('?)(-?\\d{1,19})\\1\\s*$"));
    for (const QString& part : inner.split(',')) {
        const QRegularExpressionMatch match = item.match(part);
        bool isNumber = false;
        const qint64 value = match.captured(2).toLongLong(&isNumber);
        if (!match.hasMatch() || !isNumber)
            return std::nullopt;
        items << QString::number(value);
    }
    return items;
}

QString DateText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(AlarmEvent::kTimeFormat);
}

AlarmFilter& AlarmFilter::Devices(const std::string& list)
{
    // DEVICE_CODE is text, so the ids are compared as texts.
    return In("DEVICE_CODE", list, true);
}

AlarmFilter& AlarmFilter::Types(const std::string& list)
{
    return In("ALARM_TYPE", list, false);
}

AlarmFilter& AlarmFilter::In(const char* column, const std::string& list, bool asText)
{
    const std::optional<QStringList> items = ParseIdList(list);
    if (!items) {
        m_valid = false;
        return *this;
    }
    if (items->isEmpty()) {
        m_terms << QStringLiteral("0");
        return *this;
    }
    QStringList marks;
    for (const QString& item : *items) {
        marks << QStringLiteral("?");
        if (asText)
            m_values.emplace_back(item);
        else
            m_values.emplace_back(item.toLongLong());
    }
    // Not through the unique index, which leads with the device: a range of days is far narrower, and the date index
    // gives the rows in the order that the searches want.
    m_terms << QStringLiteral("+%1 IN (%2)").arg(column, marks.join(','));
    return *this;
}

AlarmFilter& AlarmFilter::Range(const AlarmQueryCondition& condition)
{
    m_terms << QStringLiteral("ALARM_DATE >= ? AND ALARM_DATE <= ?");
    m_values.emplace_back(DateText(condition.nStartTime));
    m_values.emplace_back(DateText(condition.nEndTime));
    return *this;
}

AlarmFilter& AlarmFilter::Keyword(const std::string& keyword)
{
    if (keyword.empty())
        return *this;
    m_terms << QStringLiteral(
        "DEVICE_CODE || ',' || CHANNEL_NAME || ',' || HANDLE_MESSAGE || ',' || ALARM_CODE LIKE ?");
    m_values.emplace_back(QStringLiteral("%%1%").arg(QString::fromStdString(keyword)));
    return *this;
}

AlarmFilter& AlarmFilter::Equals(const char* column, qint64 value, std::optional<qint64> any)
{
    if (any && value == *any)
        return *this;
    m_terms << QStringLiteral("%1 = ?").arg(column);
    m_values.emplace_back(value);
    return *this;
}

QString AlarmFilter::Where() const
{
    return m_terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_terms.join(QStringLiteral(" AND "));
}

Common::SqliteStatement& AlarmFilter::BindTo(Common::SqliteStatement& statement) const
{
    statement.Bind();
    for (const auto& value : m_values)
        std::visit([&](const auto& bound) { statement.Add(bound); }, value);
    return statement;
}

} // namespace Ambrel::AlarmLog
