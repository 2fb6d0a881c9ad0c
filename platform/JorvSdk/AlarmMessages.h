#pragma once

#include "JorvSdk/JORVSDKCBMessage.h"

#include <QtGlobal>

#include <string>

namespace JorvSdk {

namespace MessageType {
constexpr int AlarmReport = 452;        ///< ADSReportAlarmMsg, from the alarm module
constexpr int RecentIvsAlarm = 464;     ///< QueryRecentIvsAlarmMsg, from the alarm module
constexpr int RecentIvsFace = 465;      ///< QueryRecentIvsFaceMsg, from the alarm module
constexpr int DevConnectStatus = 10009; ///< DevManagerNotifyConnectStatusMsg, from the device-manager module
} // namespace MessageType

/// The subCode of a DevManagerNotifyConnectStatusMsg that tells a change of the connection.
constexpr int kConnectStatusChanged = 2;

/// One alarm of a device. The pointers are borrowed from the SDK for the length of a call.
struct ADSReportAlarmMsg : JORVSDKCBMessage
{
    static constexpr int kTextSize = 256;
    static constexpr int kChannelIdSize = 64;

    ADSReportAlarmMsg()
        : JORVSDKCBMessage(MessageType::AlarmReport)
    {}

    qint64 devID = 0;
    char szChannelID[kChannelIdSize] = {}; ///< "device$unitType$unitIndex$channel" with the device's own number
    int lSdkAlarmType = 0;                 ///< The SDK's own code
    int kivAlarmType = 0;                  ///< The client's alarm type
    int nAlarmState = 0;                   ///< 1 begins, 2 ends
    qint64 nAlarmTime = 0;                 ///< Seconds since 1970, UTC
    char szMatchClass[64] = {};            ///< Face recognition: begins with "blocklist" for a blocklist match
    char szPersonID[64] = {};              ///< Face recognition: the person recognised
    const void* pDetail = nullptr;         ///< A record whose layout depends on the alarm type
    int nDetailLen = 0;
    const void* pPicData = nullptr;
    int nPicLen = 0;
    const void* pBasePicData = nullptr; ///< Access control: the person's reference picture
    int nBasePicLen = 0;
    bool bOpenAlarmScheme = false; ///< Written by the acceptance filter
    bool bOnlySaveData = false;    ///< Written by the acceptance filter
    int nIvsParam = 0;
    int nChannelNo = 0;
    int nSourceParam = 0;
    char szRemark[kTextSize] = {};
    std::string strPicPath;  ///< Written by the acceptance filter for IVS alarms
    std::string strRulePath; ///< Written by the acceptance filter for IVS alarms
    int nUniqueID = 0;
};

/// A device's connection changed.
struct DevManagerNotifyConnectStatusMsg : JORVSDKCBMessage
{
    DevManagerNotifyConnectStatusMsg()
        : JORVSDKCBMessage(MessageType::DevConnectStatus)
    {
        subCode = kConnectStatusChanged;
    }

    std::string address;
    int deviceType = 0;
    int port = 0;
    bool connected = false;
};

/// One analysis result of intelligent search, with all its pictures in one buffer. The handler writes the paths.
struct tagAiAlarmInfo
{
    static constexpr int kPathSize = 1024;
    static constexpr int kMaxFaces = 32;

    struct Face
    {
        int offset = 0;
        int length = 0;
        char path[kPathSize] = {};
    };

    quint32 alarmTime = 0; ///< Seconds since 1970, UTC
    int recordNumber = 0;
    bool hasPictureParts = false; ///< The buffer also holds a small picture and face pictures
    int bigOffset = 0;
    int bigLength = 0;
    char bigPath[kPathSize] = {};
    int smallOffset = 0;
    int smallLength = 0;
    char smallPath[kPathSize] = {};
    Face faces[kMaxFaces] = {};
    int faceCount = 0;
    const void* pictureData = nullptr;
    int pictureLength = 0;
    int aiAlarmType = 0;
    std::string channelId; ///< As in ADSReportAlarmMsg::szChannelID
    qint64 deviceId = 0;
};

/// One stored IVS alarm as a recent-alarm answer lists it: 1104 bytes, texts terminated UTF-8.
struct RecentIvsRecord
{
    static constexpr int kTextSize = 256;

    char reserved[68] = {};
    char szSource1[kTextSize] = {}; ///< The device's name
    char szSource2[kTextSize] = {}; ///< The channel's name
    qint32 nAlarmType = 0;
    quint64 nAlarmTime = 0; ///< Seconds since 1970
    char szRulePath[kTextSize] = {};
    char szPicPath[kTextSize] = {};
};
static_assert(sizeof(RecentIvsRecord) == 1104);

/// The answer to a recent IVS alarm or face query. The records are borrowed for the length of the call.
struct QueryRecentIvsMsgBase : JORVSDKCBMessage
{
    explicit QueryRecentIvsMsgBase(int messageType)
        : JORVSDKCBMessage(messageType)
    {}

    char reserved[4104] = {};
    qint32 nCount = 0;
    const RecentIvsRecord* pRecords = nullptr;
};

struct QueryRecentIvsAlarmMsg : QueryRecentIvsMsgBase
{
    QueryRecentIvsAlarmMsg()
        : QueryRecentIvsMsgBase(MessageType::RecentIvsAlarm)
    {}
};

struct QueryRecentIvsFaceMsg : QueryRecentIvsMsgBase
{
    QueryRecentIvsFaceMsg()
        : QueryRecentIvsMsgBase(MessageType::RecentIvsFace)
    {}
};

/// Where the fields of the access-control card-event record lie (JORVSDK_ACSCardEventInfo), in bytes.
namespace ACSCardEvent {
constexpr int kSize = 560;
constexpr int kDoorNumber = 16; ///< int32: the door as the device numbers it
constexpr int kLookupFlag = 20; ///< bool: the person is to be looked up
constexpr int kFirstArg = 24;   ///< int32
constexpr int kSecondArg = 28;  ///< int32
constexpr int kPersonId = 32;   ///< 32 bytes, system code page
constexpr int kPersonIdSize = 32;
constexpr int kPersonCode = 160; ///< 64 bytes
constexpr int kPersonCodeSize = 64;
constexpr int kDuressText = 136;        ///< 32 bytes: card and person texts of a duress alarm
constexpr int kMaliciousCardText = 148; ///< 32 bytes: the same of a malicious opening by card
constexpr int kCardNumber = 224;        ///< 32 bytes
constexpr int kCardNumberSize = 32;
constexpr int kLookupCode = 256;      ///< int32: the person is looked up only when 0
constexpr int kTemperature = 272;     ///< float
constexpr int kTemperatureUnit = 276; ///< int32: 0 Celsius, 1 Fahrenheit, 2 Kelvin
constexpr int kMaskFlag = 280;        ///< bool
} // namespace ACSCardEvent

/// The speed of a vehicle over-speed alarm's detail record: an int32 in km/h at its start.
namespace VehicleDetail {
constexpr int kSpeed = 0;
}

} // namespace JorvSdk
