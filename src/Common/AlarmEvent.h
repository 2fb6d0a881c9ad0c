#pragma once

#include "Common/LocalTime.h"

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <tuple>

namespace AlarmState {
constexpr int Unknown = -1;
constexpr int Occurring = 1;
constexpr int Disappearing = 2;
constexpr int IvsPicture = 3;
} // namespace AlarmState

/// One alarm type of one source: the key of an alarm scheme.
struct AlarmTypeInfo
{
    /// The AlarmType that an alarm input raises.
    static constexpr int kAlarmInput = 2;

    AlarmTypeInfo() = default;
    AlarmTypeInfo(const QString& source, int alarmType)
        : strEventSource(source)
        , AlarmType(alarmType)
    {}

    /// Only source and type count, so two keys can select the same scheme and still be unequal. The sources are
    /// compared once, where a tuple compares them twice whenever they differ in the wrong direction or are equal.
    bool operator<(const AlarmTypeInfo& other) const
    {
        const int sources = strEventSource.compare(other.strEventSource);
        return sources != 0 ? sources < 0 : AlarmType < other.AlarmType;
    }

    bool operator==(const AlarmTypeInfo& other) const
    {
        return strEventSource == other.strEventSource && AlarmType == other.AlarmType && DeviceID == other.DeviceID &&
               ChannelNo == other.ChannelNo && nSourceParam == other.nSourceParam;
    }

    QString strEventSource; ///< A channel id text.
    int AlarmType = -1;
    int DeviceID = -1;
    int ChannelNo = -1;
    int nSourceParam = 0;
};

/// An alarm as listeners get it and the alarm log stores it.
struct AlarmEvent
{
    /// How alarm times are written, in the records and in the alarm log's rows (24-hour clock).
    static constexpr const char* kTimeFormat = Common::kLocalTimeFormat;

    AlarmTypeInfo typeInfo;
    int nCardEventArg1 = -1;
    int nCardEventArg2 = 0;
    bool bNoPopup = false;   ///< An access-control event that must not raise the popup.
    QString strSdkChannelID; ///< The source as the SDK names it, with the device's own channel number.
    int nAlarmStat = AlarmState::Unknown;
    QString strCardNo = QStringLiteral("");
    QString strPicPath;
    int nIvsParam = -1;
    QString strRulePath;        ///< The XML file of an IVS event.
    QDateTime dtAlarmTime;      ///< Local time.
    qint64 nAlarmTime = 0;      ///< The same time in seconds since 1970.
    QByteArray baDetail;        ///< The detail record that came with the report.
    bool bSchemeActive = false; ///< Access-control events only: the scheme was active on arrival.
    char szRemark[256] = {};    ///< Always terminated.
    QString strBasePicPath;
    int nUniqueID = 0;    ///< The key of the alarm in the log.
    QString strAlarmTime; ///< In kTimeFormat.
};

using AlarmEvent_t = AlarmEvent;

Q_DECLARE_METATYPE(AlarmEvent)
