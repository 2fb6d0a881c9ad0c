#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Ambrel::PersonQueries {

/// The one person SELECT of every collection, with its WHERE clause (and an ORDER BY) appended.
QString Select(const QString& where, const QString& orderBy = {});

/// "column = 5" for one id, "column IN (5 ,6,7) " for several; empty for none. Ids are numbers, so nothing that a
/// caller passes can change the statement.
template <typename Id>
QString IdCondition(const QString& column, const std::vector<Id>& ids)
{
    if (ids.empty())
        return {};
    if (ids.size() == 1)
        return column + QStringLiteral(" = ") + QString::number(ids.front());
    QString rest;
    for (size_t index = 1; index < ids.size(); ++index)
        rest += QLatin1Char(',') + QString::number(ids[index]);
    return QStringLiteral("%1 IN (%2 %3) ").arg(column, QString::number(ids.front()), rest);
}

/// The ids joined by "," for an IN list; "0" when there are none, so that the list is never empty.
template <typename Id>
QString IdList(const std::vector<Id>& ids)
{
    QStringList parts;
    for (const Id id : ids)
        parts << QString::number(id);
    return parts.isEmpty() ? QStringLiteral("0") : parts.join(QLatin1Char(','));
}

/// The decimal ids of a stored comma-separated text; anything else in it is dropped.
std::vector<unsigned long> ParseIds(const QString& text);

} // namespace Ambrel::PersonQueries
