#pragma once

// The value records that the rights store, the download tasks and the issuing engine share. Plain values, copied
// freely; none has a lock of its own.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <array>
#include <list>
#include <map>
#include <vector>

namespace Ambrel {

/// What an issue task carries; the numbers are those that stored exception rows hold.
enum AcsRightDownType_e
{
    AcsRightDown_Default = 1,
    AcsRightDown_DoorGroup = 5,
    AcsRightDown_Person = 6,
    AcsRightDown_PersonBatch = 7,
    AcsRightDown_FirstCard = 8,
    AcsRightDown_FirstCardUser = 9,
    AcsRightDown_MultiCard = 10,
    AcsRightDown_MultiDoor = 11,
    AcsRightDown_AntiPassBack = 12,
    AcsRightDown_RemoteCheck = 13,
    AcsRightDown_Holiday = 14,
    AcsRightDown_TimeZone = 15,
    AcsRightDown_PersonDate = 18,
};

/// The kind of object an issue task is about.
enum AcsRightTaskObjectType_e
{
    AcsTaskObject_Person = 0,
    AcsTaskObject_DoorGroup = 1,
    AcsTaskObject_UserRight = 2,
    AcsTaskObject_FirstEnter = 3,
    AcsTaskObject_MultiCard = 4,
    AcsTaskObject_MultiDoor = 5,
    AcsTaskObject_AntiPass = 6,
    AcsTaskObject_RemoteCheck = 7,
    AcsTaskObject_Holiday = 8,
    AcsTaskObject_Period = 9,
    AcsTaskObject_None = 11,
};

/// The change marks of the rights tables' OperatorType column.
enum OperatorRight_e
{
    OperatorRight_None = 0,
    OperatorRight_Add = 1,
    OperatorRight_Modify = 2,
    OperatorRight_Delete = 3,
};

/// The rows of ACS_RIGHT_CONFIGURE, one per type.
enum AcsRightConfigureType_e
{
    AcsRightConfigure_ExceptionRun = 0,
    AcsRightConfigure_Tree1 = 1,
    AcsRightConfigure_Tree6 = 6,
};

/// The access-control device trees whose hidden nodes are kept; kind 0 is stored as configuration type 6.
enum ACSDeviceTreeType_e
{
    ACSDeviceTree_Main = 0,
    ACSDeviceTree_Last = 5,
};

/// The tables whose new keys GetTableKeyValue hands out.
enum RightManagerTableName_e
{
    RightTable_Holiday = 0,
    RightTable_TimeGroup,
    RightTable_Time,
    RightTable_DoorGroup,
    RightTable_FirstEnter,
    RightTable_MultiCard,
    RightTable_AntiPass,
    RightTable_MultiDoor,
    RightTable_RemoteCheck,
    RightTable_MultiCardUserGroup,
    RightTable_MultiCardUser,
};

struct AcsDoorGroup
{
    unsigned long DoorGroupID = 0;
    QString strName;
    int DoorGroupType = 0;
    int TimeZoneID = 0;
    int AuthType = 14;
    int OperatorType = 0;
};

struct AcsDoorGroupDoor
{
    unsigned long KeyID = 0;
    unsigned long DoorGroupID = 0;
    qint64 DeviceID = 0;
    int DoorID = 0;
    QString DoorSN;
    int OperatorType = 0;
    QString FaceDataBaseID;
    qint64 DoorUniqueID = 0;
};

struct AcsDoorGroupUser
{
    unsigned long KeyID = 0;
    unsigned long UserID = 0;
    unsigned long DoorGroupID = 0;
    int OperatorType = 0;
    int SyncDeviceOK = 0;
    int FirstEnter = 0;
};

struct AcsFirstEnterCard
{
    unsigned long KeyID = 0;
    qint64 DoorUniqueID = 0;
    int OperatorType = 0;
};

struct AcsMultiCard
{
    QString strKey; ///< The rule's text key, which its download names it by.
    int OperatorType = 0;
    std::vector<unsigned long> users;
};

struct AcsRemoteCheck
{
    unsigned long KeyID = 0;
    int OperatorType = 0;
};

struct AcsAntiPassBack
{
    unsigned long KeyID = 0;
    int nIndex = 0;
    std::vector<std::vector<int>> routes; ///< Each a list of door numbers.
    bool bEnable = false;
    unsigned long TimeZoneID = 0;
    qint64 DeviceID = 0;
    QString strName;
    int OperatorType = 0;
};

struct AcsMultiDoorLock
{
    unsigned long KeyID = 0;
    int nIndex = 0;
    std::vector<std::vector<int>> queues;
    int nEnable = 0;
    unsigned long TimeZoneID = 0;
    qint64 DeviceID = 0;
    QString strName;
    int OperatorType = 0;
};

struct AcsHoliday
{
    unsigned long HolidayID = 0;
    QString strName;
    QDate start;
    QDate end;
};

struct AcsHolidayGroup
{
    unsigned long HolidayGroupID = 0;
    QString strName;
    QString strName2;
    unsigned char flag = 0;
    int nDeviceNumber = 0;
    int operatorType = OperatorRight_Modify;
    std::vector<AcsHoliday> holidays;
};

/// 27 plain fields, in the order of the logic module's period record.
struct AcsTimeZonePeriod
{
    std::array<qint32, 27> fields = {};
};

struct AcsTimeZone
{
    unsigned long TimeZoneID = 0;
    QString strName;
    int nType = 0;
    unsigned char flag = 0;
    int nNumber = 0;
    int OperatorType = 0;
    std::vector<AcsTimeZonePeriod> periods;
};

/// One changed person, or with ids "3,9" a batch of them.
struct AcsChangePersonInfo
{
    unsigned long PersonCode = 0;
    QString strIDs;
    QString strName;
    int nState = 0;
    int nOperatorType = 0; ///< ULVOModel::RightUserOperatorType_e
};

struct AcsRightConfigInfo
{
    int type = AcsRightConfigure_ExceptionRun;
    int value = 0;
    QString strName;
    bool bEnable = false;
    QString strExtendInfo;
};

/// What a holiday download is about.
struct AcsHolidayDownItem
{
    int nHolidayGroupID = 0;
    int nDeviceID = 0;
    AcsHolidayGroup group;
    int nOperatorType = 0;
};

/// A request to issue one door group's change.
struct ACSRightDownInfo
{
    unsigned long DoorGroupID = 0;
    int nOperatorType = OperatorRight_Modify;
};

/// One device of a download, with the door rights of each door group on it.
struct AcsDownDevice
{
    static constexpr int kDoorCount = 128;

    qint64 DeviceID = 0;
    QString strDeviceName;
    std::map<int, QString> weekTimeZones{{255, QStringLiteral("0255")}}; ///< time-zone id -> mark and slot
    std::map<int, QString> holidayPlans;
    std::map<int, int> groupTimeZones; ///< door group -> time zone
    std::map<int, QString> doorMasks;  ///< door group -> 128 characters '0'/'1', one per door number
    bool bClearFirst = false;
    int nFaceKind = 0;
    bool bFirstChip = false;
    std::array<bool, 4> capabilities = {};
    std::array<int, 2> capabilityNumbers = {};
    std::map<int, QStringList> doorSerials;
    std::map<unsigned long, QString> personRecNo; ///< person code -> "rec0|rec1|doorRightOne"
    quint32 TaskID = 0;
    quint32 CurrentDoorGroupID = 0;
    int OperatorType = 19;
    QString FaceDataBaseID;
    int AuthType = 14;
    /// The live doors of every live door group on the device, so that a person keeps the doors of their other groups.
    std::map<int, QString> liveGroupMasks;

    bool IsContain(const unsigned long& doorGroupId) const { return doorMasks.count(int(doorGroupId)) != 0; }
    void SetPersonRecNo(const unsigned long& personCode, const int& recNo0, const int& recNo1, const bool& doorRightOne)
    {
        personRecNo[personCode] =
            QStringLiteral("%1|%2|%3").arg(recNo0).arg(recNo1).arg(doorRightOne ? QStringLiteral("1") : "0");
    }
};

/// One person row of a download: a membership with everything a device needs of the person.
struct AcsDownDeviceUser
{
    unsigned long KeyID = 0;
    unsigned long DoorGroupID = 0;
    unsigned long PersonCode = 0;
    int OperatorType = 0;
    int SyncDeviceOK = 0;
    QString strPersonID;
    unsigned long TimeZoneID = 0;
    QString strCardNo;
    QString strName;
    int nCardType = 0;
    QString strCardPassword;
    int nUseCount = 0;
    QDateTime validStart;
    QDateTime validEnd;
    std::array<QString, 3> fingerProperties;
    int nFirstEnter = 0;
    int nCardState = 0;
    QString strOpenDoorPassword;
    QString strPictures; ///< "|"-joined existing paths
    QString strFaceData;
    QString strIdentityCard;
    bool bPersonType = false;
    QStringList fingers;
    QStringList cards;
    QStringList cards2;
    std::vector<unsigned long> doorGroups; ///< every live door group of the person
};

/// One issue task of the engine.
struct AcsDownRightTask
{
    static constexpr int kMaxFailureLines = 100;

    quint32 TaskID = 0;
    AcsRightDownType_e TaskType = AcsRightDown_Default;
    quint32 TaskObjectID = 0;
    QString TaskObjectExtID;
    QString TaskObjectName;
    AcsRightTaskObjectType_e TaskObjectType = AcsTaskObject_None;
    int TaskObjectOperType = 0;
    int TaskObjectState = 0;
    QDateTime TaskStartTime;
    int TaskProgress = 0;
    int FailType = 2;
    QString FailDescribe;
    QString TaskExtendInfo;
    bool bSeveralPersons = false;
    int nFailureLines = 0;
    std::map<int, QList<quint32>> personIdsByOperator;
    std::map<qint64, quint32> devices;

    bool HasFailureInfo() const { return !FailDescribe.isEmpty(); }
    void AppendFailureInfo(const QString& line)
    {
        if (line.isEmpty() || nFailureLines > kMaxFailureLines)
            return;
        FailDescribe += nFailureLines < kMaxFailureLines ? line + QStringLiteral("\r\n") : QStringLiteral("......\r\n");
        ++nFailureLines;
    }
};

} // namespace Ambrel

/// The progress of a download: a device done (device > 0), or the final report (device 0, progress = total).
struct DownloadPersonProgress
{
    qint64 deviceId = 0;
    int taskId = 0;
    int progress = 0;
    int total = 0;
    QString text;
    unsigned long doorGroupId = 0;
};

/// What became of one person on one device.
struct DownloadPersonResult
{
    enum Operation
    {
        Add,
        Update,
        Delete
    };

    quint32 doorGroupId = 0;
    qint64 deviceId = 0;
    QString serialNumber;
    quint32 personCode = 0;
    int resultCode = 0; ///< 0, 1 success of message type 0 or 1; 2, 3 whole-device clears; 4 to 39 failures
    quint32 doorRight = 0;
    int recordNumber = 0;
    int reserved1 = 1;
    int reserved2 = 19;
    quint32 taskId = 0;
    Operation operation = Add;
};

Q_DECLARE_METATYPE(DownloadPersonProgress)
Q_DECLARE_METATYPE(DownloadPersonResult)
