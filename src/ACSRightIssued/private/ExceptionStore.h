#pragma once

#include "ACSRightIssued/AcsRightTypes.h"

#include <vector>

namespace Ambrel {

class ACSSQLite3DB;

/// The failed tasks kept in ACS_RIGHT_DOWN_EXCEPTION_TASK, one row per object. The caller holds the engine's lock.
class ExceptionStore
{
public:
    /// The 13 stored columns, in the order that the readers take them.
    static constexpr const char* kColumns =
        "SELECT TaskID, TaskType, TaskObjectID, TaskObjectExtID, TaskObjectName, TaskObjectType, TaskObjectOperType, "
        "TaskObjectState, TaskStartTime, TaskProgress, FailType, FailDescribe, TaskExtendInfo FROM "
        "ACS_RIGHT_DOWN_EXCEPTION_TASK";

    explicit ExceptionStore(ACSSQLite3DB& db)
        : m_db(db)
    {}

    /// Only persons and door groups are kept.
    static bool IsStoredObject(int objectType);
    /// The select of the tasks of these ids, every one for none, in the order they were stored.
    static QString SelectTasks(const std::vector<unsigned long>& taskIds);
    /// The tasks that a retry of `kind` takes, in the order it takes them: kind 10 the persons, then the door groups;
    /// any other kind the tasks of that object type.
    static std::vector<AcsDownRightTask> ChooseForRetry(const std::vector<AcsDownRightTask>& tasks, int kind);

    /// The first row into `task` (task and object id 0 first); false when there is none.
    bool ReadOne(const char* sql, AcsDownRightTask& task);
    void ReadAll(const char* sql, std::vector<AcsDownRightTask>& tasks);
    /// A succeeded task removes its object's row; a failed one adds it under the task's id, or refreshes it. False
    /// when the statement failed.
    bool Save(const AcsDownRightTask& task);
    /// Accepts the pending marks of the door groups: changes and removals return to 0, additions go. False when any
    /// of the statements failed; all of them run.
    bool AcceptDoorGroupMarks(bool several, const std::vector<unsigned long>& groups);
    /// Whether a row holds the task id.
    bool HoldsTaskId(quint32 taskId);
    /// Removes the rows of these task ids; false when the statement failed.
    bool DeleteTasks(const std::vector<unsigned long>& taskIds);

private:
    ACSSQLite3DB& m_db;
};

} // namespace Ambrel
