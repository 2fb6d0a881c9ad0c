#pragma once

#include "ACSRightIssued/AcsRightTypes.h"

#include <QString>

#include <map>
#include <set>
#include <vector>

namespace Ambrel {

class ACSSQLite3DB;
class RightManagerAnalyse;

/// Brings the rights tables in line with what the devices hold once a task has ended: committed rows return to 0,
/// removed rows go, and after a failed door-group issue only what every device took is kept. Runs under the engine's
/// lock, on the thread that reported the task's end; it reaches the engine only through its public operations and
/// signals.
class AfterIssueCleanup
{
public:
    /// What the run's downloads reported, which a failed door-group issue is committed by.
    struct RunResults
    {
        const std::map<quint32, std::map<qint64, int>>& persons; ///< person -> device -> code (0 success)
        const std::set<qint64>& devices;                         ///< the devices that reported
        bool exceptionRun = false;                               ///< the task retries stored exceptions
    };

    AfterIssueCleanup(ACSSQLite3DB& db, RightManagerAnalyse& engine, RunResults results)
        : m_db(db)
        , m_engine(engine)
        , m_results(results)
    {}

    /// The clean-up of the task's object, by its kind of change; the task's fail type becomes 1 or 2.
    void Run(AcsDownRightTask& task, bool success);

private:
    using Ids = std::vector<quint32>;

    void ProcessPersonAfterEndWork(bool success, int kind, const Ids& ids);
    void ProcessDoorGroupAfterEndWork(bool success, int kind, bool batch, const Ids& ids);
    void DoorGroupsAfterFailure(bool batch, const Ids& ids);
    void ProcessUserRightAfterEndWork(bool success, const Ids& ids);
    void ProcessFirstEnterAfterEndWork(bool success, const Ids& ids)
    {
        RuleMembers("ACS_FIRSTENTER_USER", "FirstEnterCardID", success, ids);
    }
    void ProcessAntiPassAfterEndWork(bool success, const Ids& ids)
    {
        RuleMembers("ACS_ANTIPASS_USER", "AntiPassID", success, ids);
    }
    /// The first-enter and anti-passback memberships of the task's rules.
    void RuleMembers(const char* table, const char* ruleColumn, bool success, const Ids& ids);
    void FirstEnterOrphans();
    int Exec(const QString& sql);

    ACSSQLite3DB& m_db;
    RightManagerAnalyse& m_engine;
    RunResults m_results;
};

} // namespace Ambrel
