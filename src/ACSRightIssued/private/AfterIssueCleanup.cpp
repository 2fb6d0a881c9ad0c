#include "ACSRightIssued/private/AfterIssueCleanup.h"

#include "ACSRightIssued/RightManagerAnalyse.h"
#include "ACSRightIssued/private/PersonQueries.h"

namespace Ambrel {

namespace {

std::vector<quint32> Codes(const QString& ids)
{
    std::vector<quint32> codes;
    for (const unsigned long id : PersonQueries::ParseIds(ids))
        codes.push_back(static_cast<quint32>(id));
    return codes;
}

} // namespace

int AfterIssueCleanup::Exec(const QString& sql)
{
    return m_engine.m_db.execDML(sql.toUtf8().constData());
}

void RightManagerAnalyse::ProcessDBDataAfterEndWork(AcsDownRightTask& task, bool success)
{
    AfterIssueCleanup(*this).Run(task, success);
}

void AfterIssueCleanup::Run(AcsDownRightTask& task, bool success)
{
    task.FailType = success ? 1 : 2;
    const auto handle = [&](int kind, bool batch, const QString& ids) {
        switch (task.TaskObjectType) {
        case AcsTaskObject_Person:
            ProcessPersonAfterEndWork(success, kind, batch, ids);
            break;
        case AcsTaskObject_DoorGroup:
            ProcessDoorGroupAfterEndWork(success, kind, batch, ids);
            break;
        case AcsTaskObject_UserRight:
            ProcessUserRightAfterEndWork(success, batch, ids);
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
    if (!task.bSeveralPersons) {
        handle(task.TaskObjectOperType, false, QString::number(task.TaskObjectID));
        return;
    }
    for (const auto& [kind, ids] : task.personIdsByOperator) {
        if (ids.isEmpty())
            continue;
        QStringList parts;
        for (const quint32 id : ids)
            parts << QString::number(id);
        handle(kind, true, parts.join(QLatin1Char(',')));
    }
}

void AfterIssueCleanup::FirstEnterOrphans()
{
    Exec(QStringLiteral(
        "DELETE FROM ACS_FIRSTENTER_USER WHERE NOT EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_USER U JOIN "
        "ACS_DOOR_GROUP_DOOR D ON D.DoorGroupID = U.DoorGroupID JOIN ACS_FIRSTENTER F ON F.KeyID = "
        "ACS_FIRSTENTER_USER.FirstEnterCardID WHERE U.UserID = ACS_FIRSTENTER_USER.UserID AND D.DoorUniqueID = "
        "F.DoorUniqueID)"));
}

void AfterIssueCleanup::ProcessPersonAfterEndWork(bool success, int kind, bool batch, const QString& ids)
{
    Q_UNUSED(batch)
    if (success) {
        FirstEnterOrphans();
        const QString list = PersonQueries::NumericIdList(ids);
        const std::vector<quint32> codes = Codes(ids);
        if (kind == ULVOModel::RightUser_Delete) {
            Exec(QStringLiteral("DELETE FROM ACS_DOOR_GROUP_USER WHERE UserID IN (%1)").arg(list));
            Exec(QStringLiteral("DELETE FROM ACS_FIRSTENTER_USER WHERE UserID IN (%1)").arg(list));
            m_engine.DeleteMultiCardUserGroupToUser(std::vector<unsigned long>(codes.begin(), codes.end()));
            if (m_engine.m_exceptionRun && !codes.empty() && m_engine.Persons()) {
                m_engine.Persons()->DeletePersonInfoInDB(codes);
                m_engine.Persons()->DeletePersonID(codes);
            }
        }
        const bool stateChange = kind == ULVOModel::RightUser_LossCard || kind == ULVOModel::RightUser_Freeze ||
                                 kind == ULVOModel::RightUser_Unfreeze;
        if (stateChange && m_engine.m_exceptionRun && m_engine.Persons()) {
            for (const quint32 code : codes) {
                ULVOModel::_PERSON person;
                if (m_engine.Persons()->GetPersonByID(code, person, true) && person.nCode == code) {
                    person.nState = kind == ULVOModel::RightUser_Freeze ? 1 : 0;
                    m_engine.Persons()->UpdatePersonInfoToDB(code, person, false);
                }
            }
        }
    }
    if (kind == ULVOModel::RightUser_Add || kind == ULVOModel::RightUser_Modify)
        emit m_engine.SignalRefreshPerson();
}

void AfterIssueCleanup::ProcessDoorGroupAfterEndWork(bool success, int kind, bool batch, const QString& ids)
{
    if (!success) {
        DoorGroupsAfterFailure(batch, ids);
        return;
    }
    const QString list = PersonQueries::NumericIdList(ids);
    const std::vector<unsigned long> groups = PersonQueries::ParseIds(ids);
    for (const unsigned long group : groups) {
        std::vector<qint64> removed;
        m_engine.QueryDelDevIDFromGroup(group, removed);
        if (!removed.empty() && m_engine.Persons())
            m_engine.Persons()->RemovePersonDownStatusToDBEx(static_cast<quint32>(group), removed);
    }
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
    FirstEnterOrphans();
    if (kind == OperatorRight_Delete) {
        m_engine.InitDoorGroup();
        for (const unsigned long group : groups) {
            if (m_engine.Persons())
                m_engine.Persons()->RemovePersonDownStatusToDBExByGroup(static_cast<quint32>(group));
        }
    }
    if (m_engine.m_exceptionRun)
        emit m_engine.SignalRefreshDoorGroup();
    emit m_engine.SignalRefreshPerson();
}

void AfterIssueCleanup::DoorGroupsAfterFailure(bool batch, const QString& ids)
{
    Q_UNUSED(batch)
    const size_t deviceCount = m_engine.m_resultDevices.size();
    std::vector<unsigned long> succeeded;
    std::vector<unsigned long> failed;
    for (const auto& [person, devices] : m_engine.m_personResults) {
        // A person not heard of from every device did not reach them all.
        const bool complete = devices.size() >= deviceCount;
        const bool anyFailure =
            std::any_of(devices.begin(), devices.end(), [](const auto& device) { return device.second != 0; });
        (complete && !anyFailure ? succeeded : failed).push_back(person);
    }
    if (succeeded.empty() && failed.empty())
        return;
    const QString list = PersonQueries::NumericIdList(ids);
    const QString done = PersonQueries::IdList(succeeded);
    std::set<qint64> commit;
    for (const unsigned long group : PersonQueries::ParseIds(ids)) {
        std::vector<qint64> devices;
        m_engine.QueryDevIDFromGroup(group, devices);
        commit.insert(devices.begin(), devices.end());
    }
    std::map<quint32, std::vector<ULVOModel::PersonDownStatusInfo>> statuses;
    if (m_engine.Persons())
        m_engine.Persons()->GetAllPersonDownStatusFromDBEx(statuses);
    for (const auto& [person, records] : statuses) {
        for (const auto& record : records)
            commit.erase(record.deviceId);
    }
    Exec(
        QStringLiteral("UPDATE ACS_DOOR_GROUP_USER SET OperatorType = 0, SyncDeviceOK = 1 WHERE DoorGroupID IN(%1) AND "
                       "OperatorType <> 0 AND OperatorType <> 3 AND UserID IN(%2);")
            .arg(list, done));
    // Only the removals that reached every device are forgotten; the others are sent again.
    Exec(QStringLiteral("DELETE FROM ACS_DOOR_GROUP_USER WHERE DoorGroupID IN(%1) AND OperatorType = 3 AND UserID "
                        "IN(%2);")
             .arg(list, done));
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
    Exec(QStringLiteral("DELETE FROM ACS_DOOR_GROUP_USER WHERE DoorGroupID IN(%1) AND OperatorType = 1;").arg(list));
    if (m_engine.m_exceptionRun)
        emit m_engine.SignalRefreshDoorGroup();
    emit m_engine.SignalRefreshPerson();
}

void AfterIssueCleanup::ProcessUserRightAfterEndWork(bool success, bool batch, const QString& ids)
{
    Q_UNUSED(batch)
    if (!success)
        return;
    const QString list = PersonQueries::NumericIdList(ids);
    Exec(QStringLiteral("UPDATE ACS_DOOR_GROUP_USER SET OperatorType = 0, SyncDeviceOK = 1 WHERE UserID IN(%1) AND "
                        "OperatorType <> 0 AND OperatorType <> 3;")
             .arg(list));
    Exec(QStringLiteral("DELETE FROM ACS_DOOR_GROUP_USER WHERE UserID IN(%1) AND OperatorType = 3;").arg(list));
    FirstEnterOrphans();
}

void AfterIssueCleanup::RuleMembers(const char* table, const char* ruleColumn, bool success, const QString& ids)
{
    // Only the rows of this task's rules: another rule's pending rows wait for their own issue.
    const QString rules = QStringLiteral("%1 IN(%2)").arg(QLatin1String(ruleColumn), PersonQueries::NumericIdList(ids));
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
