/*
 * Settles the rights tables once an issue task has ended. Run picks a handler by the task's object
 * type, and the handlers translate success or failure into SQL, largely on the column
 * OperatorType: 0 is settled, 1 a pending addition, 3 a pending removal, other values a pending
 * change. A success resets marks to 0 and drops the rows marked 3. A failed door-group task is
 * settled person by person from the per-device results in m_results, so those must still hold the
 * finished run when Run is called. The engine supplies group and device lookups and the refresh
 * signals.
 */
#include "ACSRightIssued/private/AfterIssueCleanup.h"

#include "ACSRightIssued/ACSSQLite3Helper.h"
#include "ACSRightIssued/RightManagerAnalyse.h"
#include "ACSRightIssued/private/PersonQueries.h"
#include "Common/ModuleManager.h"
#include "ULVOModel/ACSUserDataManager.h"

namespace Ambrel {

namespace {

// Read afresh at each call and null while the host has no person store, so callers test it before
// use.
ULVOModel::ACSUserDataManager* Persons()
{
    return g_ModuleManager.pACSUserDataManager;
}

} // namespace

// The UTF-8 temporary lives until the end of the full expression, so the pointer stays valid for
// the whole call.
int AfterIssueCleanup::Exec(const QString& sql)
{
    return m_db.execDML(sql.toUtf8().constData());
}

void AfterIssueCleanup::Run(AcsDownRightTask& task, bool success)
{
    // Written into the caller's task: 1 after a success, 2 after a failure. Object types without a
    // handler get this change and nothing else.
    task.FailType = success ? 1 : 2;
    const auto handle = [&](int kind, const Ids& ids) {
        switch (task.TaskObjectType) {
        case AcsTaskObject_Person:
            ProcessPersonAfterEndWork(success, kind, ids);
            break;
        case AcsTaskObject_DoorGroup:
            ProcessDoorGroupAfterEndWork(success, kind, task.bSeveralPersons, ids);
            break;
        case AcsTaskObject_UserRight:
            ProcessUserRightAfterEndWork(success, ids);
            break;
        case AcsTaskObject_FirstEnter:
            ProcessFirstEnterAfterEndWork(success, ids);
            break;
        case AcsTaskObject_AntiPass:
            ProcessAntiPassAfterEndWork(success, ids);
            break;
        default:
            break;
        }
    };
    // A single task carries one object and one operation. A batch holds its ids sorted by
    // operation, so the handler runs once per operation and the refresh signals can be emitted
    // several times for one task.
    if (!task.bSeveralPersons) {
        handle(task.TaskObjectOperType, {task.TaskObjectID});
        return;
    }
    for (const auto& [kind, ids] : task.personIdsByOperator) {
        if (!ids.isEmpty())
            handle(kind, Ids(ids.begin(), ids.end()));
    }
}

// Deletes a first-enter member when no door group links that user to the rule's door, and also
// when the rule itself is gone, because the joins then find nothing. The marks are not looked at:
// a link still marked 3 keeps the member, so callers working on marks must delete those links
// first.
void AfterIssueCleanup::FirstEnterOrphans()
{
    Exec(QStringLiteral(
        "DELETE FROM ACS_FIRSTENTER_USER WHERE NOT EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_USER U JOIN "
        "ACS_DOOR_GROUP_DOOR D ON D.DoorGroupID = U.DoorGroupID JOIN ACS_FIRSTENTER F ON F.KeyID = "
        "ACS_FIRSTENTER_USER.FirstEnterCardID WHERE U.UserID = ACS_FIRSTENTER_USER.UserID AND D.DoorUniqueID = "
        "F.DoorUniqueID)"));
}

// A failure changes no table here; an add or modify still emits the refresh.
void AfterIssueCleanup::ProcessPersonAfterEndWork(bool success, int kind, const Ids& codes)
{
    if (success) {
        FirstEnterOrphans();
        const QString list = PersonQueries::IdList(codes);
        if (kind == ULVOModel::RightUser_Delete) {
            Exec(QStringLiteral("DELETE FROM ACS_DOOR_GROUP_USER WHERE UserID IN (%1)").arg(list));
            Exec(QStringLiteral("DELETE FROM ACS_FIRSTENTER_USER WHERE UserID IN (%1)").arg(list));
            m_engine.DeleteMultiCardUserGroupToUser(std::vector<unsigned long>(codes.begin(), codes.end()));
            // The person record itself is removed only when a stored exception task is retried,
            // and after the rights rows that refer to it.
            if (m_results.exceptionRun && !codes.empty() && Persons()) {
                Persons()->DeletePersonInfoInDB(codes);
                Persons()->DeletePersonID(codes);
            }
        }
        const bool stateChange = kind == ULVOModel::RightUser_LossCard || kind == ULVOModel::RightUser_Freeze ||
                                 kind == ULVOModel::RightUser_Unfreeze;
        if (stateChange && m_results.exceptionRun && Persons()) {
            for (const quint32 code : codes) {
                ULVOModel::_PERSON person;
                if (Persons()->GetPersonByID(code, person, true) && person.nCode == code) {
                    // Freeze stores state 1; loss of card and unfreeze both store 0. The code
                    // comparison above keeps a record that does not belong to this person from
                    // being written back.
                    person.nState = kind == ULVOModel::RightUser_Freeze ? 1 : 0;
                    Persons()->UpdatePersonInfoToDB(code, person, false);
                }
            }
        }
    }
    if (kind == ULVOModel::RightUser_Add || kind == ULVOModel::RightUser_Modify)
        emit m_engine.SignalRefreshPerson();
}

void AfterIssueCleanup::ProcessDoorGroupAfterEndWork(bool success, int kind, bool batch, const Ids& groups)
{
    if (!success) {
        DoorGroupsAfterFailure(batch, groups);
        return;
    }
    const QString list = PersonQueries::IdList(groups);
    for (const quint32 group : groups) {
        // The removed devices are looked up before the statements below delete the door rows
        // marked 3.
        std::vector<qint64> removed;
        m_engine.QueryDelDevIDFromGroup(group, removed);
        if (!removed.empty() && Persons())
            Persons()->RemovePersonDownStatusToDBEx(static_cast<quint32>(group), removed);
    }
    // Marks 0 and 3 are left out, so a row marked 1 becomes 0 while one marked 3 waits for the
    // delete that follows.
    Exec(
        QStringLiteral("UPDATE ACS_DOOR_GROUP_USER SET OperatorType = 0, SyncDeviceOK = 1 WHERE DoorGroupID IN(%1) AND "
                       "OperatorType <> 0 AND OperatorType <> 3;")
            .arg(list));
    Exec(QStringLiteral("DELETE FROM ACS_DOOR_GROUP_USER WHERE DoorGroupID IN(%1) AND OperatorType = 3;").arg(list));
    Exec(
        QStringLiteral("UPDATE ACS_DOOR_GROUP_DOOR SET OperatorType = 0 WHERE DoorGroupID IN(%1) AND OperatorType <> 0 "
                       "AND OperatorType <> 3;")
            .arg(list));
    Exec(QStringLiteral("DELETE FROM ACS_DOOR_GROUP_DOOR WHERE DoorGroupID IN(%1) AND OperatorType = 3;").arg(list));
    Exec(QStringLiteral("DELETE FROM ACS_DOOR_GROUP WHERE DoorGroupID IN(%1) AND OperatorType = 3;").arg(list));
    // Runs after the user and door links are gone, since it judges members by the links that
    // remain.
    FirstEnterOrphans();
    if (kind == OperatorRight_Delete) {
        m_engine.InitDoorGroup();
        for (const quint32 group : groups) {
            if (Persons())
                Persons()->RemovePersonDownStatusToDBExByGroup(static_cast<quint32>(group));
        }
    }
    if (m_results.exceptionRun)
        emit m_engine.SignalRefreshDoorGroup();
    emit m_engine.SignalRefreshPerson();
}

// Keeps what reached the devices and takes back the additions that did not. Without any person
// result it returns early: all marks stay pending and no signal is emitted.
void AfterIssueCleanup::DoorGroupsAfterFailure(bool batch, const Ids& groups)
{
    const size_t deviceCount = m_results.devices.size();
    std::vector<unsigned long> succeeded;
    std::vector<unsigned long> failed;
    for (const auto& [person, devices] : m_results.persons) {
        // A person not heard of from every device did not reach them all.
        const bool complete = devices.size() >= deviceCount;
        // With 3 devices, results 0, 0, 0 count as success; 0, 0 alone is incomplete, and 0, 5, 0
        // holds a failure, so both of those persons count as failed.
        const bool anyFailure =
            std::any_of(devices.begin(), devices.end(), [](const auto& device) { return device.second != 0; });
        (complete && !anyFailure ? succeeded : failed).push_back(person);
    }
    if (succeeded.empty() && failed.empty())
        return;
    const QString list = PersonQueries::IdList(groups);
    const QString done = PersonQueries::IdList(succeeded);
    std::set<qint64> commit;
    for (const quint32 group : groups) {
        std::vector<qint64> devices;
        m_engine.QueryDevIDFromGroup(group, devices);
        commit.insert(devices.begin(), devices.end());
    }
    std::map<quint32, std::vector<ULVOModel::PersonDownStatusInfo>> statuses;
    if (Persons())
        Persons()->GetAllPersonDownStatusFromDBEx(statuses);
    // A device drops out as soon as any person has a status record on it, whichever group that
    // person belongs to. What remains are the groups' devices without a single record, and only
    // their door rows are settled below.
    for (const auto& [person, records] : statuses) {
        for (const auto& record : records)
            commit.erase(record.deviceId);
    }
    // Must come before the additions are taken back. A person added with mark 1 who succeeded
    // becomes 0 here and survives; one who failed still has 1 and is deleted.
    Exec(
        QStringLiteral("UPDATE ACS_DOOR_GROUP_USER SET OperatorType = 0, SyncDeviceOK = 1 WHERE DoorGroupID IN(%1) AND "
                       "OperatorType <> 0 AND OperatorType <> 3 AND UserID IN(%2);")
            .arg(list, done));
    // Only the removals that reached every device are forgotten; the others are sent again.
    Exec(QStringLiteral("DELETE FROM ACS_DOOR_GROUP_USER WHERE DoorGroupID IN(%1) AND OperatorType = 3 AND UserID "
                        "IN(%2);")
             .arg(list, done));
    const QString takeBackAdditions =
        QStringLiteral("DELETE FROM ACS_DOOR_GROUP_USER WHERE DoorGroupID IN(%1) AND OperatorType = 1;").arg(list);
    // One group takes back its additions before its doors are committed, a batch after.
    if (!batch)
        Exec(takeBackAdditions);
    // Door rows of devices outside this set keep their marks and stay pending.
    for (const qint64 device : commit) {
        Exec(QStringLiteral("UPDATE ACS_DOOR_GROUP_DOOR SET OperatorType = 0 WHERE DoorGroupID IN(%1) AND OperatorType "
                            "<> 0 AND OperatorType <> 3 AND DeviceID = %2;")
                 .arg(list)
                 .arg(device));
        Exec(
            QStringLiteral("DELETE FROM ACS_DOOR_GROUP_DOOR WHERE DoorGroupID IN(%1) AND OperatorType = 3 AND DeviceID "
                           "= %2;")
                .arg(list)
                .arg(device));
    }
    if (batch)
        Exec(takeBackAdditions);
    if (m_results.exceptionRun)
        emit m_engine.SignalRefreshDoorGroup();
    emit m_engine.SignalRefreshPerson();
}

// The ids are persons, so their links in every door group are settled. After a failure the marks
// stay as they were.
void AfterIssueCleanup::ProcessUserRightAfterEndWork(bool success, const Ids& ids)
{
    if (!success)
        return;
    const QString list = PersonQueries::IdList(ids);
    Exec(QStringLiteral("UPDATE ACS_DOOR_GROUP_USER SET OperatorType = 0, SyncDeviceOK = 1 WHERE UserID IN(%1) AND "
                        "OperatorType <> 0 AND OperatorType <> 3;")
             .arg(list));
    Exec(QStringLiteral("DELETE FROM ACS_DOOR_GROUP_USER WHERE UserID IN(%1) AND OperatorType = 3;").arg(list));
    FirstEnterOrphans();
}

// Commits or rolls back a rule's member rows. Rows marked 0, 1 and 3 end as 0, 0 and deleted after
// a success, but as 0, deleted and 0 after a failure: the additions vanish and the removals become
// members again. Table and column names go into the SQL text as they are, so they must be valid
// identifiers.
void AfterIssueCleanup::RuleMembers(const char* table, const char* ruleColumn, bool success, const Ids& ids)
{
    // Only the rows of this task's rules: another rule's pending rows wait for their own issue.
    const QString rules = QStringLiteral("%1 IN(%2)").arg(QLatin1String(ruleColumn), PersonQueries::IdList(ids));
    if (success) {
        Exec(QStringLiteral("UPDATE %1 SET OperatorType = 0, SyncDeviceOK = 1 WHERE OperatorType <> 0 AND OperatorType "
                            "<> 3 AND %2;")
                 .arg(QLatin1String(table), rules));
        Exec(QStringLiteral("DELETE FROM %1 WHERE OperatorType = 3 AND %2;").arg(QLatin1String(table), rules));
    } else {
        Exec(QStringLiteral("UPDATE %1 SET OperatorType = 0, SyncDeviceOK = 1 WHERE OperatorType <> 1 AND %2;")
                 .arg(QLatin1String(table), rules));
        Exec(QStringLiteral("DELETE FROM %1 WHERE OperatorType = 1 AND %2;").arg(QLatin1String(table), rules));
    }
}

} // namespace Ambrel
