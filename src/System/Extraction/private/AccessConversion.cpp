#include "System/Extraction/private/AccessConversion.h"

#include <QRegularExpression>

#include <utility>

namespace AccessConversion {
namespace {

constexpr int kMinCardLength = 8;
constexpr int kShownCardDigits = 4;
constexpr int kDoorOpenedAlarm = 104;
constexpr int kBlocklistCardType = 4;
constexpr int kPatrolCardType = 3;

constexpr std::pair<int, int> kErrorAlarmTypes[] = {
    {0x10, 120}, {0x12, 120}, {0x11, 121}, {0x13, 123}, {0x14, 124}, {0x15, 125}, {0x16, 126}, {0x17, 127},
    {0x18, 128}, {0x19, 129}, {0x1A, 130}, {0x20, 131}, {0x21, 132}, {0x30, 133}, {0x40, 134}, {0x41, 135},
    {0x42, 136}, {0x43, 137}, {0x44, 138}, {0x45, 139}, {0x46, 186}, {0x47, 187}, {0x50, 140}, {0x51, 141},
    {0x52, 182}, {0x60, 142}, {0x61, 161}, {0x62, 162}, {0x65, 183}, {0x66, 184}, {0xA1, 166}, {0xA2, 163},
    {0xA3, 167}, {0xA4, 164}, {0xA5, 165}, {0xA7, 185}, {0xA8, 189},
};

} // namespace

QString ValidCardNo(const QString& cardNo)
{
    static const QRegularExpression kAlphanumeric("^[a-zA-Z0-9]*$");
    const bool valid = !cardNo.isEmpty() && kAlphanumeric.match(cardNo).hasMatch() && cardNo != "00000000" &&
                       cardNo.size() >= kMinCardLength;
    return valid ? cardNo : QString();
}

QString MaskedCardNo(const QString& cardNo)
{
    if (cardNo.size() <= kShownCardDigits)
        return QString(cardNo.size(), '*');
    return QString(cardNo.size() - kShownCardDigits, '*') + cardNo.right(kShownCardDigits);
}

QString PictureName(const QString& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

int AlarmTypeByErrorCode(int errorCode)
{
    for (const auto& [code, type] : kErrorAlarmTypes) {
        if (code == errorCode)
            return type;
    }
    return -1;
}

int AccessSubAlarmType(const Ambrel::tagAttendanceCardRec& record)
{
    if (!record.bStatus || record.nErrorCode != 0)
        return AlarmTypeByErrorCode(record.nErrorCode);
    if (record.nCardType == kBlocklistCardType)
        return kBlocklistAlarm;
    if (record.nCardType == kPatrolCardType)
        return kPatrolCardAlarm;
    const int method = record.nOpenMethod;
    if (method >= 1 && method <= 13)
        return 105 + method;
    if (method >= 14 && method <= 27)
        return 133 + method;
    return kDoorOpenedAlarm;
}

Direction PassDirection(int readerId, bool twoWayDoor, bool readerFlag)
{
    if (readerId == Ambrel::tagAttendanceCardRec::kNoReader)
        return NoDirection;
    const bool odd = readerId % 2 != 0;
    if (twoWayDoor)
        return (odd == readerFlag) ? Entering : Leaving;
    return readerFlag ? Entering : Leaving;
}

} // namespace AccessConversion
