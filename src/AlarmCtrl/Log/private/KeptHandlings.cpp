/*
 * Turns the queue's waiting handlings into JSON text and back, so that they outlast a close. Both
 * directions must agree on the key names and on how times and remark are written. Decoding is all
 * or nothing: one damaged entry refuses the whole text, and HandlingQueue then sets the file
 * aside.
 */
#include "AlarmCtrl/Log/private/KeptHandlings.h"

#include "Common/TextUtil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string_view>

namespace Ambrel::AlarmLog {
namespace {

/// An invalid time stays invalid.
QJsonValue TimeToJson(const QDateTime& time)
{
    return time.isValid() ? QJsonValue(QString::number(time.toMSecsSinceEpoch())) : QJsonValue();
}

// Two kinds of absence: an invalid time means none was stored, while nothing means the value is
// damaged.
std::optional<QDateTime> TimeFromJson(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return QDateTime();
    bool ok = false;
    // The milliseconds are stored as text, such as "1500" for 1.5 seconds after the epoch. A bare
    // JSON number is refused, since toString gives an empty string for it.
    const qint64 ms = value.toString().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

} // namespace

QByteArray EncodeKeptHandlings(const QList<KeptHandling>& handlings)
{
    QJsonArray array;
    for (const KeptHandling& kept : handlings) {
        const AlarmEventHandleInfo& record = kept.record;
        // Both times are needed: waitsFrom can be later than the record's own alarmTime when
        // merged handlings gave different ones. Base 64 carries remark bytes that are not valid
        // UTF-8 unchanged.
        array.append(QJsonObject{
            {"uniqueId", record.nUniqueID},
            {"channel", record.strSdkChannelID},
            {"alarmTime", TimeToJson(record.dtAlarmTime)},
            {"waitsFrom", TimeToJson(kept.alarmTime)},
            {"user", record.strHandleUser},
            {"handleDate", TimeToJson(record.dtHandleDate)},
            {"message", record.strHandleMessage},
            {"handleStat", record.nHandleStat},
            {"remark", QString::fromLatin1(Common::FieldBytes(record.szRemark).toBase64())},
            {"writesRemark", kept.writesRemark},
        });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

std::optional<QList<KeptHandling>> DecodeKeptHandlings(const QByteArray& content)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<KeptHandling> handlings;
    for (const QJsonValue& value : document.array()) {
        // A value that is no object gives an empty one here, so the lookups are harmless until the
        // check below refuses it.
        const QJsonObject object = value.toObject();
        const std::optional<QDateTime> alarmTime = TimeFromJson(object.value("alarmTime"));
        const std::optional<QDateTime> waitsFrom = TimeFromJson(object.value("waitsFrom"));
        const std::optional<QDateTime> handleDate = TimeFromJson(object.value("handleDate"));
        // Only the id and state must be present, as numbers. A missing time passes as invalid, a
        // missing text as empty, and a missing writesRemark as false.
        if (!value.isObject() || !object.value("uniqueId").isDouble() || !object.value("handleStat").isDouble() ||
            !alarmTime || !waitsFrom || !handleDate)
            return std::nullopt;
        KeptHandling kept;
        AlarmEventHandleInfo& record = kept.record;
        record.nUniqueID = object.value("uniqueId").toInt();
        record.strSdkChannelID = object.value("channel").toString();
        record.dtAlarmTime = *alarmTime;
        record.strHandleUser = object.value("user").toString();
        record.dtHandleDate = *handleDate;
        record.strHandleMessage = object.value("message").toString();
        record.nHandleStat = object.value("handleStat").toInt();
        const QByteArray remark = QByteArray::fromBase64(object.value("remark").toString().toLatin1());
        Common::CopyText(record.szRemark, std::string_view(remark.constData(), std::size_t(remark.size())));
        kept.writesRemark = object.value("writesRemark").toBool();
        kept.alarmTime = *waitsFrom;
        handlings << kept;
    }
    // An empty array gives an empty list, not nothing.
    return handlings;
}

} // namespace Ambrel::AlarmLog
