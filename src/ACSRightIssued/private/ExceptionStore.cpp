#include "ACSRightIssued/private/ExceptionStore.h"

#include "ACSRightIssued/ACSSQLite3Helper.h"
#include "ACSRightIssued/private/PersonQueries.h"
#include "Common/LocalTime.h"

namespace Ambrel {

namespace {

constexpr int kSucceeded = 1;

void ReadException(const ACSSQLite3Query& query, AcsDownRightTask& task)
{
    const auto number = [&](int column, auto& field) {
        if (!query.fieldIsNull(column))
            field = static_cast<std::decay_t<decltype(field)>>(query.getInt64Field(column));
    };
    number(0, task.TaskID);
    number(1, task.TaskType);
    number(2, task.TaskObjectID);
    if (!query.fieldIsNull(3))
        task.TaskObjectExtID = QString::fromLatin1(query.fieldValue(3));
    if (!query.fieldIsNull(4))
        task.TaskObjectName = query.getStringField(4);
    number(5, task.TaskObjectType);
    number(6, task.TaskObjectOperType);
    number(7, task.TaskObjectState);
    if (!query.fieldIsNull(8))
        task.TaskStartTime = QDateTime::fromString(query.getStringField(8), Common::kLocalTimeFormat);
    number(9, task.TaskProgress);
    number(10, task.FailType);
    if (!query.fieldIsNull(11))
        task.FailDescribe = query.getStringField(11);
    if (!query.fieldIsNull(12))
        task.TaskExtendInfo = query.getStringField(12);
}

} // namespace

bool ExceptionStore::IsStoredObject(int objectType)
{
    return objectType == AcsTaskObject_Person || objectType == AcsTaskObject_DoorGroup ||
           objectType == AcsTaskObject_UserRight;
}

QString ExceptionStore::SelectTasks(const std::vector<unsigned long>& taskIds)
{
    const QString where =
        taskIds.empty() ? QString() : QStringLiteral(" WHERE TaskID IN (%1)").arg(PersonQueries::IdList(taskIds));
    return QLatin1String(kColumns) + where + QStringLiteral(" ORDER BY KeyID");
}

std::vector<AcsDownRightTask> ExceptionStore::ChooseForRetry(const std::vector<AcsDownRightTask>& tasks, int kind)
{
    constexpr int kAllKinds = 10;
    std::vector<AcsDownRightTask> chosen;
    const auto take = [&](auto wanted) {
        std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(chosen),
                     [&](const AcsDownRightTask& task) { return wanted(task.TaskObjectType); });
    };
    if (kind == kAllKinds) {
        take([](int type) { return type == AcsTaskObject_Person || type == AcsTaskObject_UserRight; });
        take([](int type) { return type == AcsTaskObject_DoorGroup; });
    } else {
        take([kind](int type) { return type == kind; });
    }
    return chosen;
}

bool ExceptionStore::HoldsTaskId(quint32 taskId)
{
    const ACSSQLite3Query query = m_db.execQuery(
        QStringLiteral("SELECT 1 FROM ACS_RIGHT_DOWN_EXCEPTION_TASK WHERE TaskID = %1 LIMIT 1").arg(taskId).toUtf8());
    return !query.failed() && !query.eof();
}

bool ExceptionStore::DeleteTasks(const std::vector<unsigned long>& taskIds)
{
    return m_db.execDML(QStringLiteral("DELETE FROM ACS_RIGHT_DOWN_EXCEPTION_TASK WHERE TaskID IN (%1)")
                            .arg(PersonQueries::IdList(taskIds))
                            .toUtf8()
                            .constData()) == 0;
}

bool ExceptionStore::ReadOne(const char* sql, AcsDownRightTask& task)
{
    task.TaskID = 0;
    task.TaskObjectID = 0;
    ACSSQLite3Query query = m_db.execQuery(sql);
    if (query.eof())
        return false;
    ReadException(query, task);
    return true;
}

void ExceptionStore::ReadAll(const char* sql, std::vector<AcsDownRightTask>& tasks)
{
    tasks.clear();
    for (ACSSQLite3Query query = m_db.execQuery(sql); !query.eof(); query.nextRow()) {
        AcsDownRightTask task;
        ReadException(query, task);
        tasks.push_back(task);
    }
}

bool ExceptionStore::Save(const AcsDownRightTask& task)
{
    const qint64 objectId = task.TaskObjectID;
    const int objectType = task.TaskObjectType;
    int failed = 0;
    if (task.FailType == kSucceeded) {
        failed =
            m_db.execDML("DELETE FROM ACS_RIGHT_DOWN_EXCEPTION_TASK WHERE TaskObjectID = ? AND TaskObjectExtID = ? "
                         "AND TaskObjectType = ?",
                         objectId, task.TaskObjectExtID, objectType);
    } else {
        ACSSQLite3Query existing =
            m_db.execQuery("SELECT KeyID FROM ACS_RIGHT_DOWN_EXCEPTION_TASK WHERE TaskObjectID = "
                           "? AND TaskObjectExtID = ? AND TaskObjectType = ?",
                           objectId, task.TaskObjectExtID, objectType);
        const bool found = !existing.eof();
        const qint64 key = existing.getInt64Field(0);
        existing.finalize();
        const QString now = QDateTime::currentDateTime().toString(Common::kLocalTimeFormat);
        if (!found) {
            failed = m_db.execDML(
                "INSERT INTO ACS_RIGHT_DOWN_EXCEPTION_TASK(TaskID, TaskType, TaskObjectID, TaskObjectExtID, "
                "TaskObjectName, TaskObjectType, TaskObjectOperType, TaskObjectState, TaskStartTime, TaskProgress, "
                "FailType, FailDescribe, TaskExtendInfo) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 2, ?, ?)",
                static_cast<qint64>(task.TaskID), static_cast<int>(task.TaskType), objectId, task.TaskObjectExtID,
                task.TaskObjectName, objectType, task.TaskObjectOperType, task.TaskObjectState, now, task.FailDescribe,
                task.TaskExtendInfo);
        } else if (task.TaskObjectName.isEmpty()) {
            failed = m_db.execDML("UPDATE ACS_RIGHT_DOWN_EXCEPTION_TASK SET TaskObjectOperType = ?, TaskObjectState = "
                                  "?, TaskStartTime = ?, FailDescribe = ?, TaskExtendInfo = ? WHERE KeyID = ?",
                                  task.TaskObjectOperType, task.TaskObjectState, now, task.FailDescribe,
                                  task.TaskExtendInfo, key);
        } else {
            failed = m_db.execDML("UPDATE ACS_RIGHT_DOWN_EXCEPTION_TASK SET TaskObjectOperType = ?, TaskObjectState = "
                                  "?, TaskStartTime = ?, FailDescribe = ?, TaskExtendInfo = ?, TaskObjectName = ? "
                                  "WHERE KeyID = ?",
                                  task.TaskObjectOperType, task.TaskObjectState, now, task.FailDescribe,
                                  task.TaskExtendInfo, task.TaskObjectName, key);
        }
    }
    return failed == 0;
}

bool ExceptionStore::AcceptDoorGroupMarks(bool several, const std::vector<unsigned long>& groups)
{
    const QString condition = several ? QStringLiteral("DoorGroupID IN(%1)").arg(PersonQueries::IdList(groups))
                                      : QStringLiteral("DoorGroupID =%1").arg(groups.empty() ? 0 : groups.front());
    const QString statements[] = {
        QStringLiteral("UPDATE ACS_DOOR_GROUP_USER SET OperatorType = 0, SyncDeviceOK = 1 WHERE %1 AND OperatorType IN "
                       "(2, 3);"),
        QStringLiteral("DELETE FROM ACS_DOOR_GROUP_USER WHERE  %1 AND OperatorType = 1;"),
        QStringLiteral("UPDATE ACS_DOOR_GROUP_DOOR SET OperatorType = 0 WHERE %1 AND OperatorType IN (2, 3);"),
        QStringLiteral("DELETE FROM ACS_DOOR_GROUP_DOOR WHERE %1 AND OperatorType = 1;"),
        QStringLiteral("UPDATE ACS_DOOR_GROUP SET OperatorType = 0 WHERE %1 AND OperatorType = 3;"),
    };
    int failures = 0;
    for (const QString& statement : statements)
        failures += m_db.execDML(statement.arg(condition).toUtf8().constData()) != 0;
    return failures == 0;
}

} // namespace Ambrel
