#pragma once

#include <QtGlobal>

#include <string>
#include <vector>

namespace ULVOLogic {

/// One record that an access controller or an attendance terminal kept: a card swipe, a door opening or a refused
/// verification. Texts are in the local 8-bit encoding.
struct tagAccessCardRec
{
    std::string cardNo;
    std::string userId;
    int cardType = 0;
    int door = 0;
    qint64 time = 0; ///< Milliseconds since 1970, without the device's offset from UTC.
    bool success = false;
    int errorCode = 0;
    int recordValue = 0;
    int openMethod = 0;
    int readerId = 0;
    std::string picturePath; ///< On the device.
};

/// An attendance row of the client.
struct tagAccessAttendanceData
{
    quint64 personId = 0;
    qint64 reserved = 0;
    qint64 time = 0; ///< Milliseconds since 1970.
    int recordValue = 0;
    int openMethod = 0;
    std::string text;
    qint64 deviceId = 0;
    int door = 0;
    qint64 doorUniqueId = 0;
    std::string pictureName;
    std::string picturePath;
};

/// An access row of the client.
struct tagAccessEventRecord
{
    qint64 doorUniqueId = 0;
    qint64 reserved = 0;
    int door = 0;
    std::string text;
    std::string personName; ///< UTF-8.
    std::string cardNo;
    std::string channelId; ///< "device$1$0$door"
    int reserved2 = 0;
    int alarmType = 0;
    std::string time;      ///< Local, "yyyy-MM-dd hh:mm:ss".
    std::string eventTime; ///< The same.
    std::string personText;
    int openMethod = -1;
    int direction = -1; ///< 0 none, 1 in, 2 out.
    int personType = 0;
    std::string text2;
    int reserved3 = 0;
    int reserved4 = 0;
    bool flag = false;
    std::string text3;
    std::string text4;
    std::string pictureName;
};

/// A device, or a door of it, whose records count for attendance.
struct AttendancePoint
{
    qint64 deviceId = 0;
    int door = -1;
};

} // namespace ULVOLogic
