#pragma once

#include <cstdint>

namespace JorvSdk {

/// One stored alarm as the SDK's searches give it. Texts are UTF-8 and always terminated.
struct ADSAlarmInfo
{
    int32_t nAlarmType = 0;
    int32_t nAlarmStructure = 0;
    int32_t nAlarmStat = 0;
    char szDeviceCode[64] = {};
    int32_t nChannel = 0;
    int64_t nAlarmTime = 0; ///< Seconds since 1970.
    int32_t nAlarmGrade = 0;
    char szHandleMessage[4096] = {};
    char szChannelName[256] = {};
    int32_t nDevType = 0;
    int32_t nHandleStat = 0;
    char szRulePath[256] = {};
    char szPicPath[256] = {};
    char szRemark[256] = {};
    int32_t nUniqueID = 0;
};

} // namespace JorvSdk
