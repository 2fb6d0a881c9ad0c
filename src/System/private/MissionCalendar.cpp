/*
 * Finds the missions that fell due within a span of time. Each rule function turns the settings
 * into a rule, or into nothing when its mission is off; MatchTime then looks for the latest due
 * time of that rule, and AppointmentsBetween gathers at most one appointment per rule. Times are
 * compared as wall clock readings labelled UTC, so both ends of the span should come from
 * WallClock.
 */
#include "System/private/MissionCalendar.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int kDaysPerWeek = 7;

// No rule waits longer than the one for the 31st; this bounds the search after a leap of the clock.
constexpr int kLongestPeriodDays = 62;

using DayRule = std::function<bool(const QDate&)>;

// Due at each of the times on each day that isOnDay accepts; with no times it is never due.
struct Rule
{
    TimerMission_e mission;
    DayRule isOnDay;
    std::vector<QTime> times;
};

bool EveryDay(const QDate&)
{
    return true;
}

/// Sunday 0, Monday 1 ... Saturday 6.
int GetCurWeekIndex(const QDate& date)
{
    // Qt counts Monday as 1 and Sunday as 7, so the remainder changes only Sunday, to 0.
    return date.dayOfWeek() % kDaysPerWeek;
}

DayRule MatchWeek(int weekday)
{
    return [weekday](const QDate& date) { return GetCurWeekIndex(date) == weekday; };
}

DayRule MatchDay(int dayOfMonth)
{
    // A 31 matches only in months that have that day; shorter months are passed over, not moved to
    // their last day.
    return [dayOfMonth](const QDate& date) { return date.day() == dayOfMonth; };
}

QTime TimeWithSeconds(const QString& text)
{
    // Text in another form gives an invalid time, which MatchTime skips.
    return QTime::fromString(text, "hh:mm:ss");
}

std::optional<Rule> TimeSyncRule(const tagSystemSetting& s)
{
    if (!s.m_bIsAutoCheckTime)
        return {};
    return Rule{Mission_SyncDeviceTime, EveryDay, {TimeWithSeconds(s.m_strAutoCheckTime)}};
}

std::optional<Rule> ExtractionRule(const tagSystemSetting& s)
{
    if (!s.m_bAttTimeExtract && !s.m_bACSTimeExtract)
        return {};

    Rule rule{Mission_ExtractBoth, EveryDay, {}};
    // Reached with at least one of the two on. If they differ, the one that is on decides; if both
    // are on, the mission stays at both.
    if (s.m_bAttTimeExtract != s.m_bACSTimeExtract)
        rule.mission = s.m_bAttTimeExtract ? Mission_ExtractAttendance : Mission_ExtractAccessControl;

    QStringList times = s.m_lstAttTimeExtractTime;
    // A period other than daily uses one weekday and only the first time of the list. An empty
    // list stays empty.
    if (s.m_iAttTimeExtractPeriod != tagSystemSetting::kDaily) {
        rule.isOnDay = MatchWeek(s.m_iAttTimeExtractWeek);
        times = times.mid(0, 1);
    }
    for (const QString& time : qAsConst(times))
        rule.times.push_back(QTime::fromString(time, "hh:mm"));
    return rule;
}

std::optional<Rule> CheckIsBackupTime(const tagSystemSetting& s)
{
    if (!s.m_bAutoBackup)
        return {};

    const QTime time = TimeWithSeconds(s.m_strBackupTime);
    switch (s.m_iBackupPeriod) {
    case tagSystemSetting::kDaily:
        return Rule{Mission_Backup, EveryDay, {time}};
    case tagSystemSetting::kWeekly:
        return Rule{Mission_Backup, MatchWeek(s.m_iBackupWeek), {time}};
    case tagSystemSetting::kMonthly:
        // Text that is not a number gives 0, which no day of a month matches, so no backup falls
        // due.
        return Rule{Mission_Backup, MatchDay(s.m_strBackupDay.toInt()), {time}};
    default:
        return {};
    }
}

std::optional<Rule> CleanUpRule(const tagSystemSetting& s)
{
    if (!s.m_bTimingClear)
        return {};
    return Rule{Mission_ClearExpiredData, EveryDay, {QTime(0, 0)}};
}

/// The latest time after `from`, up to and including `to`, at which the rule is due.
std::optional<QDateTime> MatchTime(const Rule& rule, const QDateTime& from, const QDateTime& to)
{
    std::optional<QDateTime> latest;
    // With a span from 1 January to 1 June the search begins on 31 March, 62 days before the end.
    // If the start lies on a later day than the end, the loop does not run.
    for (QDate day = std::max(from.date(), to.date().addDays(-kLongestPeriodDays)); day <= to.date();
         day = day.addDays(1)) {
        if (!rule.isOnDay(day))
            continue;
        for (const QTime& time : rule.times) {
            const QDateTime target(day, time, Qt::UTC);
            // The bound is `from` at first and then the best time so far. Between 07:00 and 12:00,
            // the times 06:00, 08:00 and 10:00 give only 10:00, so a long gap leads to one run,
            // not several. Leaving out `from` but including `to` keeps adjoining spans from
            // reporting the same time twice.
            if (time.isValid() && target > latest.value_or(from) && target <= to)
                latest = target;
        }
    }
    return latest;
}

} // namespace

QDateTime WallClock(const QDateTime& local)
{
    // Relabels the reading without converting it: 08:00 local becomes 08:00 UTC. No hour is then
    // missing or doubled when daylight saving time changes.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

std::vector<Appointment> AppointmentsBetween(const tagSystemSetting& settings, const QDateTime& from,
                                             const QDateTime& to)
{
    std::vector<Appointment> due;
    // The results follow this order of the rules, not the order of their times.
    for (const auto ruleOf : {TimeSyncRule, ExtractionRule, CheckIsBackupTime, CleanUpRule}) {
        if (const std::optional<Rule> rule = ruleOf(settings)) {
            if (const std::optional<QDateTime> time = MatchTime(*rule, from, to))
                due.push_back({rule->mission, *time});
        }
    }
    return due;
}
