/*
 * Decides which scheme applies to an alarm and whether the alarm counts at a given time. IsActive
 * begins with the key's own scheme; if that is missing or closed, host alarms are settled by any
 * open scheme of their type on the same device, and two further types by the scheme of a related
 * type. What passes must still belong to a supported module and be within its defence time, which
 * the caller's TimeCheck judges. Apart from IsActive, which may insert a scheme, the lookups leave
 * the map as it is.
 */
#include "AlarmCtrl/Schemes/private/SchemeLookups.h"

#include "AlarmCtrl/Schemes/AlarmCodes.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "Common/ChannelId.h"
#include "kalp/Log.h"

#include <climits>

/// Logs the answer for the `key` in scope.
#define LOG_ANSWER(answer, reason, ...)                                                                                \
    KALP_LOG(Trace, "[AlarmScheme] " answer ": devID=%s, alarmType=%d" reason, qUtf8Printable(key.strEventSource),     \
             key.AlarmType, ##__VA_ARGS__)

namespace Ambrel::Schemes {
namespace {

/// A type that is also armed by the scheme of another type of its source.
struct Proxy
{
    int type;
    const char* name;
    int armedBy;
    const char* armedByName;
};

// Works in one direction: an open low-voltage scheme arms high voltage, but not the reverse.
constexpr Proxy kProxies[] = {
    {AlarmCode::VoltageHigh, "VOLTAGE_HIGH", AlarmCode::VoltageLow, "VOLTAGE_LOW"},
    {AlarmCode::MultiPerson, "ACCESS_METHOD_PEOPLE", AlarmCode::CombiNeedVerify, "COMBI"},
};

bool IsHostModeChange(int type)
{
    return type == AlarmCode::BypassModeChange || type == AlarmCode::DefenceArmModeChange ||
           type == AlarmCode::SubsystemArmModeChange;
}

bool IsHostAlarm(int type)
{
    // IsActive treats all five types alike, whereas FindLinkage redirects just the three mode
    // changes.
    return IsHostModeChange(type) || type == AlarmCode::CancelAlarm || type == AlarmCode::DefenceError;
}

/// The first scheme with the key's device and type that passes the test.
template <typename Test>
const AlarmInfo* FindOfSameDevice(const AlarmSchemeMap& schemes, const AlarmTypeInfo& key, Test passes)
{
    const QString device = Ambrel::ChannelId::DeviceText(key.strEventSource).toString();
    const QString prefix = device + '$';
    // Relies on the map being sorted by source first and type second: INT_MIN puts the start
    // before every type of the bare device source.
    for (auto entry = schemes.lowerBound({device, INT_MIN}); entry != schemes.end(); ++entry) {
        const QString& source = entry.key().strEventSource;
        const bool sameDevice = source == device || source.startsWith(prefix);
        // For device "7" the prefix is "7$". A source such as "70$1$0$0" sorts behind everything
        // that starts with "7$", so the search can end there. A foreign source that sorts between
        // "7" and "7$" is merely skipped.
        if (!sameDevice && source > prefix)
            break;
        if (sameDevice && entry.key().AlarmType == key.AlarmType && passes(source, *entry))
            return &*entry;
    }
    return nullptr;
}

bool IsArmedByDevice(const AlarmSchemeMap& schemes, const AlarmTypeInfo& key)
{
    // Just the open flag counts here. IsActive returns this answer as final, without the module
    // and time checks.
    if (FindOfSameDevice(schemes, key, [](const QString&, const AlarmInfo& scheme) { return scheme.bOpen; })) {
        LOG_ANSWER("IsAlarmTypeActive=true", " (host alarm, matched by same device with bOpen=true)");
        return true;
    }
    LOG_ANSWER("IsAlarmTypeActive=false", ", reason=no host alarm with same device and bOpen=true");
    return false;
}

bool IsEnabledByProxy(const AlarmSchemeMap& schemes, const AlarmTypeInfo& key)
{
    for (const Proxy& proxy : kProxies) {
        if (proxy.type != key.AlarmType)
            continue;
        // Same source, other type: high voltage on one input is armed by low voltage on that very
        // input, not by another input of the device.
        const AlarmInfo* other = Find(schemes, {key.strEventSource, proxy.armedBy});
        if (other && other->bOpen)
            return true;
        LOG_ANSWER("IsAlarmTypeActive=false", "(%s), reason=%s notFound=%d or bOpen=%d", proxy.name, proxy.armedByName,
                   !other, false);
        return false;
    }
    LOG_ANSWER("IsAlarmTypeActive=false", ", reason=scheme notFound=%d or bOpen=%d", !schemes.contains(key), false);
    return false;
}

} // namespace

WeekTime WeekTime::Of(const QDateTime& localTime)
{
    if (!localTime.isValid())
        return {};
    // Qt counts Monday as 1 and Sunday as 7, and the remainder turns Sunday into 0. Wednesday
    // 01:00:30 gives day 3 and second 3630.
    return {localTime.date().dayOfWeek() % AlarmInfo::kDays, QTime(0, 0).secsTo(localTime.time())};
}

WeekTime WeekTime::Now()
{
    // Converting to local time costs far more than the rest of a lookup, so it is done once a second.
    thread_local qint64 convertedSecond = -1;
    // Each thread keeps its own pair, so no lock is needed.
    thread_local WeekTime converted;
    // Tests for a different second, not a later one, so that a clock that was set back is
    // converted again too.
    if (const qint64 now = QDateTime::currentSecsSinceEpoch(); now != convertedSecond) {
        converted = Of(QDateTime::fromSecsSinceEpoch(now));
        convertedSecond = now;
    }
    return converted;
}

bool IsArmedAt(const AlarmInfo& scheme, WeekTime time)
{
    // An invalid time is never armed, and -1 must not reach the index below.
    if (time.day < 0)
        return false;
    const DefenceWindows& windows = scheme.listDefenceTime[time.day];
    return std::any_of(windows.begin(), windows.end(), [&](const QPair<int, int>& window) {
        // Both ends belong to the window: 28800 to 64800 covers 08:00:00 up to and including
        // 18:00:00. A day without windows is not armed at all.
        return window.first <= time.second && time.second <= window.second;
    });
}

const AlarmInfo* Find(const AlarmSchemeMap& schemes, const AlarmTypeInfo& key)
{
    const auto found = schemes.find(key);
    // The pointer leads into the map and must not be used after its scheme has been removed.
    return found == schemes.end() ? nullptr : &*found;
}

const AlarmInfo* FindLinkage(const AlarmSchemeMap& schemes, const AlarmTypeInfo& key)
{
    const AlarmInfo* own = Find(schemes, key);
    // The key needs a scheme of its own even for a mode change; without one the result is null,
    // whatever the host has.
    if (!own || !IsHostModeChange(key.AlarmType))
        return own;
    // The host's scheme is the first of the same device and type whose source ends in "$0". For
    // "7$2$0$4" that could be "7$1$0$0".
    const AlarmInfo* ofHost = FindOfSameDevice(
        schemes, key, [](const QString& source, const AlarmInfo&) { return source.endsWith(QLatin1String("$0")); });
    return ofHost ? ofHost : own;
}

bool IsActive(AlarmSchemeMap& schemes, const AlarmTypeInfo& key, TimeCheck isArmed)
{
    const AlarmInfo* own = Find(schemes, key);
    if (!own || !own->bOpen) {
        if (IsHostAlarm(key.AlarmType))
            return IsArmedByDevice(schemes, key);
        if (!IsEnabledByProxy(schemes, key))
            return false;
    }
    if (!AlarmSchemeCommon::IsTypeBelongAlarmModule(key.AlarmType) &&
        !AlarmSchemeCommon::IsTypeBelongACSModule(key.AlarmType)) {
        LOG_ANSWER("IsAlarmTypeActive=false", ", reason=alarm type not belong to alarm/acs module");
        return false;
    }
    // Without a scheme of its own, a key gets this far only through a proxy. The new scheme has
    // default values, and the time check below uses its defence times, not those of the proxy.
    if (!own)
        own = &schemes[key];
    if (!isArmed(*own)) {
        LOG_ANSWER("IsAlarmTypeActive=false", ", reason=out of arm/defence time");
        return false;
    }
    // The flag can be 0 here, when a proxy armed the type.
    LOG_ANSWER("IsAlarmTypeActive=true", ", bOpen=%d", own->bOpen);
    return true;
}

bool IsStoreOnly(const AlarmSchemeMap& schemes, const AlarmTypeInfo& key, TimeCheck isArmed)
{
    const AlarmInfo* scheme = Find(schemes, key);
    if (!scheme) {
        LOG_ANSWER("IsAlarmTypeOnlySaveData=false", ", reason=scheme not found");
        return false;
    }
    // The time matters just for a scheme that is set to store only, and whether the scheme is open
    // plays no part.
    if (scheme->bOnlySave && !isArmed(*scheme)) {
        LOG_ANSWER("IsAlarmTypeOnlySaveData=false", ", reason=out of arm/defence time");
        return false;
    }
    KALP_LOG(Trace, "[AlarmScheme] IsAlarmTypeOnlySaveData=%d: devID=%s, alarmType=%d", scheme->bOnlySave,
             qUtf8Printable(key.strEventSource), key.AlarmType);
    return scheme->bOnlySave;
}

} // namespace Ambrel::Schemes
