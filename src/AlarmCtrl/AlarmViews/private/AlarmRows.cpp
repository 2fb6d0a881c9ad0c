/*
 * Turns one alarm into the texts of its list row, its first handling record and the key by which
 * repeats are found. EventTypeText joins the type's name, a detail taken from the remark and the
 * state, while EventDetailText reads the access-control record. PrepareHandling words the state
 * from the host's current bits or from the remark, and AddPrepared files the result by source. No
 * alarm is remembered between calls; the caller owns the containers.
 */
#include "AlarmCtrl/AlarmViews/private/AlarmRows.h"

#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "Common/ByteReader.h"
#include "Common/CurrentState.h"
#include "Common/TextUtil.h"
#include "JorvSdk/AlarmMessages.h"

#include <QCoreApplication>
#include <QStringList>

#include <climits>

namespace Ambrel::AlarmRows {
namespace {

// Looks the text up in the "QAlarmEventModel" context, not in the one of QObject::tr, so a text
// moved from one call to the other loses its translation.
QString ModelText(const char* text)
{
    return QCoreApplication::translate("QAlarmEventModel", text);
}

QString SubType(const AlarmEvent& event)
{
    return QString::fromLocal8Bit(Common::FieldBytes(event.szRemark));
}

/// The alarm host's state word for the type, from its state bits; empty when no bit says.
QString HostStateText(int type, int bits)
{
    struct Word
    {
        int bit;
        const char* text;
    };
    static const Word kArming[] = {{CCurrentState::Arming, "Arming"}, {CCurrentState::Disarm, "Disarm"}};
    static const Word kBypass[] = {
        {CCurrentState::Bypass, "Bypass"}, {CCurrentState::Normal, "Normal"}, {CCurrentState::Isolate, "Isolate"}};
    // The first word in table order whose bit is set wins: with Arming and Disarm both set, the
    // result is "Arming".
    const auto pick = [bits](const auto& words) {
        for (const Word& word : words) {
            if (bits & word.bit)
                return QObject::tr(word.text);
        }
        return QString();
    };
    return type == Type::Bypass ? pick(kBypass) : pick(kArming);
}

struct SubTypeWord
{
    const char* subType;
    const char* detail;
};

constexpr SubTypeWord kSubTypes[] = {
    {"human", "Human"},
    {"vehicle", "Vehicle"},
    {"nonmotor", "Non-motor Vehicle"},
    {"motor", "Motor Vehicle"},
    {"crowd_exceed", "crowd_area"},
    {"crowd_density", "crowd_overall"},
    {"crowd_density_exceed", "area and overall"},
    {"number_enter", "Enter"},
    {"number_exit", "Exit"},
    {"number_inside", "number_inside"},
};

} // namespace

std::optional<AlarmEventHandleInfo> PrepareHandling(const AlarmEvent& event)
{
    const int type = event.typeInfo.AlarmType;
    QString state;
    switch (type) {
    case Type::DefenceArea:
    case Type::Bypass:
    case Type::Zone52:
    case Type::Zone53:
        state = HostStateText(type, CCurrentState::Instance()->GetType());
        break;
    case Type::StateWord42:
    case Type::StateWord47:
    case Type::StateWord55:
        // The remark itself is the source text for tr(), so a word without a translation appears
        // as it came.
        state = QObject::tr(SubType(event).toUtf8().constData());
        break;
    default:
        return std::nullopt;
    }
    AlarmEventHandleInfo record;
    // Assigns only the event part of the record; the handling fields keep their defaults until
    // they are set below.
    static_cast<AlarmEvent&>(record) = event;
    record.strHandleMessage = QObject::tr("current state: ") + state;
    record.nHandleStat = HandleState::NotHandled;
    return record;
}

void AddPrepared(PendingHandling& records, const AlarmEvent& event)
{
    if (auto record = PrepareHandling(event))
        records[event.typeInfo].append(std::move(*record));
}

QString EventTypeText(const AlarmEvent& event)
{
    const int type = event.typeInfo.AlarmType;
    QString text = AlarmSchemeCommon::GetAlarmNameByType(type, false, 0);
    if (type == Type::Bypass || type == Type::NameOnly54)
        return text;

    const QByteArray subType = Common::FieldBytes(event.szRemark);
    QString detail;
    // A remark "NumDetection$5" splits into two parts and adds "(5person)" before translation.
    // With no '$' or more than one, nothing is added.
    if (subType.startsWith("NumDetection")) {
        const QList<QByteArray> parts = subType.split('$');
        if (parts.size() == 2)
            text += "(" + QString::fromUtf8(parts[1]) + ModelText("person") + ")";
    } else {
        // The whole remark must match, so "crowd_density" does not catch "crowd_density_exceed".
        for (const SubTypeWord& word : kSubTypes) {
            if (subType == word.subType) {
                detail = ModelText(word.detail);
                break;
            }
        }
    }
    if (!detail.isEmpty())
        text += "/" + detail;
    // The zone types leave out "Occur" but still get "/Disappear" from the second branch.
    if (event.nAlarmStat == AlarmState::Occurring && type != Type::DefenceArea && type != Type::Zone52 &&
        type != Type::Zone53)
        text += "/" + ModelText("Occur");
    else if (event.nAlarmStat == AlarmState::Disappearing)
        text += "/" + ModelText("Disappear");
    return text;
}

QString EventDetailText(const AlarmEvent& event)
{
    const int type = event.typeInfo.AlarmType;
    if (type != Type::Temperature && type != Type::TemperatureNoMask)
        return {};
    namespace Card = JorvSdk::ACSCardEvent;
    const Common::ByteReader card(event.baDetail);
    QString text;
    const float temperature = card.Read<float>(Card::kTemperature).value_or(0.0f);
    if (temperature != 0.0f) {
        static const QString kUnits[] = {QStringLiteral("\u00B0C"), QStringLiteral("\u00B0F"), QStringLiteral("K")};
        // A missing unit or one outside 0 to 2 drops the temperature. For type 183, 36.5 with unit
        // 0 and mask flag 0 gives "36.5°C,No Mask" before translation.
        const int unit = card.Read<qint32>(Card::kTemperatureUnit).value_or(-1);
        if (unit >= 0 && unit < 3)
            text = QString::number(double(temperature), 'f', 1) + kUnits[unit];
    }
    // A record too short to hold the flag says nothing about a mask.
    const std::optional<quint8> mask = card.Read<quint8>(Card::kMaskFlag);
    if (type == Type::Temperature && mask && *mask == 0) {
        if (!text.isEmpty())
            text += ",";
        text += QObject::tr("No Mask");
    }
    return text;
}

RepeatKey RepeatKey::Of(const AlarmEvent& event)
{
    // The second as the time's own date and clock read it, as "yyyyMMddhhmmss" would show it, without the
    // conversion to UTC that a burst of alarms cannot afford.
    const QDateTime& time = event.dtAlarmTime;
    // Times of 12:00:00.100 and 12:00:00.900 on one day both end in second 43200 and so count as a
    // repeat. Invalid times share LLONG_MIN, which no valid time reaches.
    const qint64 second =
        time.isValid() ? time.date().toJulianDay() * 86400 + time.time().msecsSinceStartOfDay() / 1000 : LLONG_MIN;
    return {event.typeInfo, event.nAlarmStat, second};
}

// Equal keys must hash equally, so mix in only what operator== compares. The leading :: is needed
// because this overload hides the global ones for plain integers.
uint qHash(const RepeatKey& key, uint seed)
{
    return ::qHash(key.source.strEventSource, seed) ^ ::qHash(key.source.AlarmType) ^ ::qHash(key.state << 8) ^
           ::qHash(key.second) ^ ::qHash(key.source.DeviceID * 31 + key.source.ChannelNo);
}

} // namespace Ambrel::AlarmRows
