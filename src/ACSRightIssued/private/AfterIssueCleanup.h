#pragma once

#include "ACSRightIssued/AcsRightTypes.h"

#include <QString>

#include <vector>

namespace Ambrel {

class RightManagerAnalyse;

/// Brings the rights tables in line with what the devices hold once a task has ended: committed rows return to 0,
/// removed rows go, and after a failed door-group issue only what every device took is kept. Runs under the engine's
/// lock, on the thread that reported the task's end.
class AfterIssueCleanup
{
public:
    explicit AfterIssueCleanup(RightManagerAnalyse& engine)
        : m_engine(engine)
    {}

    void Run(AcsDownRightTask& task, bool success);

private:
    void ProcessPersonAfterEndWork(bool success, int kind, bool batch, const QString& ids);
    void ProcessDoorGroupAfterEndWork(bool success, int kind, bool batch, const QString& ids);
    void DoorGroupsAfterFailure(bool batch, const QString& ids);
    void ProcessUserRightAfterEndWork(bool success, bool batch, const QString& ids);
    void ProcessFirstEnterAfterEndWork(bool success, const QString& ids)
    {
        RuleMembers("ACS_FIRSTENTER_USER", "FirstEnterCardID", success, ids);
    }
    void ProcessAntiPassAfterEndWork(bool success, const QString& ids)
    {
        RuleMembers("ACS_ANTIPASS_USER", "AntiPassID", success, ids);
    }
    /// The first-enter and anti-passback memberships of the task's rules.
    void RuleMembers(const char* table, const char* ruleColumn, bool success, const QString& ids);
    void FirstEnterOrphans();
    int Exec(const QString& sql);

    RightManagerAnalyse& m_engine;
};

} // namespace Ambrel
