#pragma once

#include "AlarmCtrl/Schemes/AlarmInfo.h"

// Which scheme applies to an alarm, and whether it is armed. Nothing here walks further than one device's schemes.
namespace Ambrel::Schemes {

struct WeekTime
{
    static WeekTime Of(const QDateTime& localTime);
    static WeekTime Now();

    int day = -1; ///< 0 is Sunday; -1 for an invalid date.
    int second = 0;
};

using TimeCheck = bool (*)(const AlarmInfo&);

bool IsArmedAt(const AlarmInfo& scheme, WeekTime time);

/// Null if the key has no scheme.
const AlarmInfo* Find(const AlarmSchemeMap& schemes, const AlarmTypeInfo& key);
/// Like Find, but for a mode change of an alarm host's input the host's own scheme stands in, if it has one.
const AlarmInfo* FindLinkage(const AlarmSchemeMap& schemes, const AlarmTypeInfo& key);

/// A type that is armed through another's scheme gets a default one of its own, which the linkages then find.
bool IsActive(AlarmSchemeMap& schemes, const AlarmTypeInfo& key, TimeCheck isArmed);
bool IsStoreOnly(const AlarmSchemeMap& schemes, const AlarmTypeInfo& key, TimeCheck isArmed);

} // namespace Ambrel::Schemes
