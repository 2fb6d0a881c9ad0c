#pragma once

#include "ACSRightIssued/AcsRightTypes.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "kalp/DMutex.h"

#include <vector>

namespace Ambrel {

class ACSSQLite3DB;

/// Finds the person rows that one kind of change concerns (a person, persons, door groups, a device, a rule, or every
/// pending change) with one query over the rights tables, and keeps them as the rows of the run being assembled. Ids
/// go into the query as numbers. Each collection holds the engine's lock while it runs; a query that SQLite rejects
/// leaves no rows.
class ChangeCollector
{
public:
    ChangeCollector(ACSSQLite3DB& db, kalp::DMutex& lock);

    /// The person rows of the last collection.
    std::vector<AcsDownDeviceUser>& Users() { return m_users; }
    /// The last collection's query.
    const QString& PendingSql() const { return m_pendingSql; }

    /// Every pending change, by person.
    bool GetChangeUser();
    bool GetChangeUser(unsigned long userId, ULVOModel::RightUserOperatorType_e kind);
    /// An empty list leaves the rows as they are.
    bool GetChangeUser(const std::vector<unsigned long>& userIds, ULVOModel::RightUserOperatorType_e kind);
    /// The group's own rows of its members, on the devices of the group.
    bool GetChangeUserFromDoorGroup(unsigned long doorGroupId, bool onlyChanged);
    /// The members' rows of every group with a door on a device of the listed groups.
    bool GetChangeUserFromDoorGroup(const std::vector<unsigned long>& doorGroupIds, bool onlyChanged);
    /// Every live row that reaches the device through a live door.
    bool GetDeviceAllUser(qint64 deviceId);
    bool GetChangeUserByDeviceAndPersonInfo(const std::vector<unsigned long>& deviceIds,
                                            const std::vector<unsigned long>& userIds);
    /// The listed persons' own rows of the group, on the group's devices.
    bool GetChangeUserByPersonAndDoorGroupInfo(const std::vector<unsigned long>& userIds, unsigned long doorGroupId);
    bool GetChangeUserByDeviceAndDoorGroupInfo(const std::vector<qint64>& deviceIds, unsigned long doorGroupId);
    bool GetChangeUserByDeviceAndFirstCardInfo(const std::vector<qint64>& deviceIds, unsigned long firstEnterId);
    bool GetChangeUserByDeviceAndAntiPassUserInfo(const std::vector<qint64>& deviceIds, unsigned long antiPassId);
    /// Runs the query as the pending one; false when SQLite rejected it. The caller holds the engine's lock.
    bool GetChangeUserBySql(QString sql, ULVOModel::RightUserOperatorType_e kind);
    /// The first one or two columns of a one-row query; empty texts when there is no row.
    bool QueryValue(const QString& sql, QString& first, QString& second);
    /// The live door groups of a person.
    void GetDoorGroupByPersonIDFromDB(std::vector<unsigned long>& groups, unsigned long personCode);

private:
    /// The members of a rule (its id in `membership`'s %1) whose door group has a door on a listed device.
    bool CollectRuleMembersOnDevices(unsigned long ruleId, const std::vector<qint64>& deviceIds,
                                     const QString& membership);
    /// Runs the pending query into the person rows.
    bool NotifyQueryPersonFinsh();

    ACSSQLite3DB& m_db;
    kalp::DMutex& m_lock;
    std::vector<AcsDownDeviceUser> m_users;
    QString m_pendingSql;
    int m_pendingKind = ULVOModel::RightUser_Modify;
};

} // namespace Ambrel
