#pragma once

#include <QtGlobal>

#include <string>

/// What an alarm log search asks for.
struct AlarmQueryCondition
{
    std::string strDeviceList; ///< "(7,'12')": device ids, each may stand in single quotes.
    qint64 nStartTime = 0;     ///< Seconds since 1970, inclusive.
    qint64 nEndTime = 0;       ///< Seconds since 1970, inclusive.
    std::string strTypeList;   ///< "(3,302)": alarm types.
    std::string strKeyword;    ///< UTF-8; empty for none.
    int nPage = 0;             ///< From 1; 0 or less for every row.
    int nPageSize = 0;
    int nAlarmStat = -1;  ///< -1 for any.
    int nHandleStat = -1; ///< -1 for any.
    int nChannel = 0;     ///< Only the per-channel list reads it.
};
