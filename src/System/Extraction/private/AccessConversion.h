#pragma once

#include "System/Extraction/AttendanceCardRec.h"

#include <QString>

/// The rules that turn device records into the client's attendance and access rows. Plain functions of values.
namespace AccessConversion {

/// The alarm type of a door that a blocklisted card or person opened.
constexpr int kBlocklistAlarm = 119;
constexpr int kPatrolCardAlarm = 129;

/// The card number, or an empty text when it is not one that names a card.
QString ValidCardNo(const QString& cardNo);
/// The card number as a log may show it: all but its last four characters hidden.
QString MaskedCardNo(const QString& cardNo);
/// The part after the last "/", the whole path when it has none.
QString PictureName(const QString& path);

/// The alarm type of a refused verification's error code; -1 for an unknown one.
int AlarmTypeByErrorCode(int errorCode);
/// The alarm type of an access record.
int AccessSubAlarmType(const Ambrel::tagAttendanceCardRec& record);

enum Direction
{
    NoDirection = 0,
    Entering = 1,
    Leaving = 2,
};
/// Which way a person passed, from the reader's number, the door and the reader's recorded flag.
Direction PassDirection(int readerId, bool twoWayDoor, bool readerFlag);

} // namespace AccessConversion
