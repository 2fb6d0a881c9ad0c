#pragma once

#include "Common/Export.h"

#include <QList>
#include <QString>

#include <string>

struct AlarmInfo;

/// The catalogue of alarm types, and the display names of types and sources. Callable from any thread.
class AMBREL_EXPORT AlarmSchemeCommon
{
public:
    /// The modes of GetDevChannelName; any other gives device and channel.
    static constexpr int kNameOfEmap = -2;
    static constexpr int kNameOfDevice = 0;
    /// The result of GetDevChannelName for a device that is offline.
    static constexpr int kDeviceOffline = -2;

    // The types of each group, in the order in which screens show them

    static QList<int> ChannelAlarm();
    static QList<int> ChannelAlarmIPC();
    static QList<int> ChannelAlarmNVR();
    /// The order depends on the client's language.
    static QList<int> IVSAlarm();
    static QList<int> DeviceError();
    static QList<int> DeviceErrorIPC();
    static QList<int> DeviceErrorNVR();
    static QList<int> AlarmHostEvent();
    static QList<int> DefenceEvent();
    static QList<int> ACSAlarmEvent();
    static QList<int> ACSAbnormalEvent();
    static QList<int> ACSNormalEvent();
    static QList<int> ACSNormalEventEx();
    static QList<int> ACSOpenDoorEvent();
    static QList<int> ACSDeveceError();
    static QList<int> AlarmTPCEvent();

    // Membership; these take no lock. A type can belong to both modules.

    static bool IsTypeBelongAlarmModule(int type);
    static bool IsTypeBelongACSModule(int type);
    static bool IsChannelAlarm(int type);
    static bool IsAlarmIn(int type);
    static bool IsDeviceError(int type);

    // Names

    static QString GetAlarmNameByType(int type, bool nameVoltage = false, int argument = 0);
    /// The name of a source, or a text that says why there is none. `result` receives 0, -1 or kDeviceOffline.
    static QString GetDevChannelName(QString strId, int unitType, int mode, QString separator, int* result = nullptr);
    /// The names of the organisation node, the device and the channel, each empty if unknown. The last field of
    /// `strId` is the channel's id, not its number.
    static QList<QString> ParseStrId(QString strId, int alarmType);
    /// Empty for the types that concern the whole device.
    static std::string GetChannelName(qint64 deviceId, int channel, int alarmType);
    std::string GetDeviceName(qint64 deviceId);

    /// Whether the scheme says nothing that a new one does not. The popup's layout alone does not count.
    static bool IsAlarmInfoDefault(const AlarmInfo* info);
};
