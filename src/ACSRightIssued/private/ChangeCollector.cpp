#include "ACSRightIssued/private/ChangeCollector.h"

#include "ACSRightIssued/ACSSQLite3Helper.h"
#include "ACSRightIssued/private/PersonQueries.h"
#include "Common/LocalTime.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Common/Scramble.h"
#include "Common/qcommon.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "kalp/DMutex.h"

#include <QDir>
#include <QFile>

#include <map>

namespace Ambrel {

namespace {

QString Latin1(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

ChangeCollector::ChangeCollector(ACSSQLite3DB& db, kalp::DMutex& lock)
    : m_db(db)
    , m_lock(lock)
{}

bool ChangeCollector::GetChangeUserBySql(QString sql, ULVOModel::RightUserOperatorType_e kind)
{
    m_pendingSql = std::move(sql);
    m_pendingKind = kind;
    return NotifyQueryPersonFinsh();
}

bool ChangeCollector::GetChangeUser()
{
    const kalp::DMutexGuard lock(m_lock);
    return GetChangeUserBySql(PersonQueries::Select(QStringLiteral("A.OperatorType != 0"), QStringLiteral("A.UserID")),
                              ULVOModel::RightUser_Modify);
}

bool ChangeCollector::GetChangeUser(unsigned long userId, ULVOModel::RightUserOperatorType_e kind)
{
    const kalp::DMutexGuard lock(m_lock);
    return GetChangeUserBySql(PersonQueries::Select(QStringLiteral("A.UserID = %1").arg(userId)), kind);
}

bool ChangeCollector::GetChangeUser(const std::vector<unsigned long>& userIds, ULVOModel::RightUserOperatorType_e kind)
{
    const kalp::DMutexGuard lock(m_lock);
    if (userIds.empty())
        return true;
    return GetChangeUserBySql(
        PersonQueries::Select(QStringLiteral("A.UserID IN(%1)").arg(PersonQueries::IdList(userIds))), kind);
}

namespace {

/// Members of the groups (`groups` the condition on a group id) whose row's group has a door on a device of the
/// groups; with `ownRows` only the rows of the groups themselves.
QString MembersOnGroupDevices(const QString& groups, bool onlyChanged, bool ownRows)
{
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_USER U WHERE U.DoorGroupID %1 AND A.UserID = U.UserID%2) "
               "AND EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_DOOR D WHERE D.DoorGroupID = C.DoorGroupID%3 AND "
               "EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_DOOR GD WHERE GD.DoorGroupID %1%4 AND GD.DeviceID = "
               "D.DeviceID))")
        .arg(groups, onlyChanged ? QStringLiteral(" AND U.OperatorType <> 0") : QString(),
             onlyChanged ? QStringLiteral(" AND D.OperatorType <> 0") : QString(),
             ownRows ? QStringLiteral(" AND GD.DoorGroupID = C.DoorGroupID") : QString());
}

} // namespace

bool ChangeCollector::GetChangeUserFromDoorGroup(unsigned long doorGroupId, bool onlyChanged)
{
    const kalp::DMutexGuard lock(m_lock);
    m_users.clear();
    // Only the group's own rows: a member's other groups on the same devices are not this issue's.
    return GetChangeUserBySql(
        PersonQueries::Select(MembersOnGroupDevices(QStringLiteral("= %1").arg(doorGroupId), onlyChanged, true)),
        ULVOModel::RightUser_Modify);
}

bool ChangeCollector::GetChangeUserFromDoorGroup(const std::vector<unsigned long>& doorGroupIds, bool onlyChanged)
{
    const kalp::DMutexGuard lock(m_lock);
    m_users.clear();
    if (doorGroupIds.empty())
        return true;
    const QString groups = doorGroupIds.size() == 1
                               ? QStringLiteral(" = %1").arg(doorGroupIds.front())
                               : QStringLiteral(" IN (%1) ").arg(PersonQueries::IdList(doorGroupIds));
    return GetChangeUserBySql(PersonQueries::Select(MembersOnGroupDevices(groups, onlyChanged, false)),
                              ULVOModel::RightUser_Modify);
}

bool ChangeCollector::GetDeviceAllUser(qint64 deviceId)
{
    const kalp::DMutexGuard lock(m_lock);
    return GetChangeUserBySql(
        PersonQueries::Select(QStringLiteral("EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_DOOR D WHERE D.DoorGroupID = "
                                             "C.DoorGroupID AND D.DeviceID = %1 AND D.OperatorType <> 3) AND "
                                             "A.OperatorType <> 3 AND C.OperatorType <> 3")
                                  .arg(deviceId)),
        ULVOModel::RightUser_Modify);
}

bool ChangeCollector::GetChangeUserByDeviceAndPersonInfo(const std::vector<unsigned long>& deviceIds,
                                                         const std::vector<unsigned long>& userIds)
{
    const kalp::DMutexGuard lock(m_lock);
    m_users.clear();
    if (deviceIds.empty() || userIds.empty())
        return true;
    return GetChangeUserBySql(
        PersonQueries::Select(QStringLiteral("(%1 OR A.OperatorType <> 0) AND EXISTS (SELECT 1 FROM "
                                             "ACS_DOOR_GROUP_DOOR D WHERE D.DoorGroupID = C.DoorGroupID AND %2)")
                                  .arg(PersonQueries::IdCondition(QStringLiteral("A.UserID"), userIds),
                                       PersonQueries::IdCondition(QStringLiteral("D.DeviceID"), deviceIds))),
        ULVOModel::RightUser_Modify);
}

bool ChangeCollector::GetChangeUserByPersonAndDoorGroupInfo(const std::vector<unsigned long>& userIds,
                                                            unsigned long doorGroupId)
{
    const kalp::DMutexGuard lock(m_lock);
    m_users.clear();
    if (doorGroupId == 0 || userIds.empty())
        return true;
    return GetChangeUserBySql(
        PersonQueries::Select(QStringLiteral("%1 AND EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_DOOR D WHERE D.DoorGroupID "
                                             "= C.DoorGroupID AND EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_DOOR GD WHERE "
                                             "GD.DoorGroupID = %2 AND GD.DoorGroupID = C.DoorGroupID AND "
                                             "GD.DeviceID = D.DeviceID))")
                                  .arg(PersonQueries::IdCondition(QStringLiteral("A.UserID"), userIds))
                                  .arg(doorGroupId)),
        ULVOModel::RightUser_Modify);
}

namespace {

/// Persons of a rule's membership table whose door group has a door on a listed device.
QString RuleMembersOnDevices(const QString& membership, const std::vector<qint64>& deviceIds)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 AND A.UserID = U.UserID) AND EXISTS (SELECT 1 FROM "
                          "ACS_DOOR_GROUP_DOOR D WHERE D.DoorGroupID = C.DoorGroupID AND %2)")
        .arg(membership, PersonQueries::IdCondition(QStringLiteral("D.DeviceID"), deviceIds));
}

} // namespace

bool ChangeCollector::CollectRuleMembersOnDevices(unsigned long ruleId, const std::vector<qint64>& deviceIds,
                                                  const QString& membership)
{
    const kalp::DMutexGuard lock(m_lock);
    m_users.clear();
    if (ruleId == 0 || deviceIds.empty())
        return true;
    return GetChangeUserBySql(PersonQueries::Select(RuleMembersOnDevices(membership.arg(ruleId), deviceIds)),
                              ULVOModel::RightUser_Modify);
}

bool ChangeCollector::GetChangeUserByDeviceAndDoorGroupInfo(const std::vector<qint64>& deviceIds,
                                                            unsigned long doorGroupId)
{
    return CollectRuleMembersOnDevices(
        doorGroupId, deviceIds,
        QStringLiteral("ACS_DOOR_GROUP_USER U WHERE U.DoorGroupID = %1 AND U.OperatorType <> 0"));
}

bool ChangeCollector::GetChangeUserByDeviceAndFirstCardInfo(const std::vector<qint64>& deviceIds,
                                                            unsigned long firstEnterId)
{
    return CollectRuleMembersOnDevices(firstEnterId, deviceIds,
                                       QStringLiteral("ACS_FIRSTENTER_USER U WHERE U.FirstEnterCardID = %1"));
}

bool ChangeCollector::GetChangeUserByDeviceAndAntiPassUserInfo(const std::vector<qint64>& deviceIds,
                                                               unsigned long antiPassId)
{
    return CollectRuleMembersOnDevices(antiPassId, deviceIds,
                                       QStringLiteral("ACS_ANTIPASS_USER U WHERE U.AntiPassID = %1"));
}

bool ChangeCollector::QueryValue(const QString& sql, QString& first, QString& second)
{
    first.clear();
    second.clear();
    ACSSQLite3Query query = m_db.execQuery(sql.toUtf8().constData());
    if (query.eof())
        return !query.failed();
    first = query.getStringField(0);
    if (query.numFields() > 1)
        second = query.getStringField(1);
    return true;
}

bool ChangeCollector::NotifyQueryPersonFinsh()
{
    const QString pictureFolder = QGetPictureDirPath() + QStringLiteral("/PersonPic/");
    m_users.clear();
    ACSSQLite3Query query = m_db.execQuery(m_pendingSql.toUtf8().constData());
    // A person in many groups is read from the data model once.
    struct PersonExtras
    {
        QStringList fingers;
        QStringList cards;
        std::vector<unsigned long> groups;
    };
    std::map<unsigned long, PersonExtras> extras;
    for (; !query.eof(); query.nextRow()) {
        AcsDownDeviceUser row;
        row.KeyID = static_cast<unsigned long>(query.getInt64Field(0));
        row.PersonCode = static_cast<unsigned long>(query.getInt64Field(1));
        row.DoorGroupID = static_cast<unsigned long>(query.getInt64Field(2));
        row.OperatorType = query.getIntField(3);
        row.strIdentityCard = Latin1(query.fieldValue(4));
        row.SyncDeviceOK = query.getIntField(5);
        row.strPersonID = query.getStringField(6);
        row.strName = query.getStringField(7);
        row.bPersonType = query.getIntField(8) == 1;
        row.strCardNo = query.getStringField(9);
        row.nCardState = query.getIntField(10);
        row.nCardType = query.getIntField(11);
        row.nUseCount = query.getIntField(12);
        if (!query.fieldIsNull(13))
            row.validStart = QDateTime::fromString(query.getStringField(13), Common::kLocalTimeFormat);
        if (!query.fieldIsNull(14))
            row.validEnd = QDateTime::fromString(query.getStringField(14), Common::kLocalTimeFormat);
        if (!query.fieldIsNull(15))
            row.strCardPassword = QUnscrambleString(query.getStringField(15));
        row.nFirstEnter = query.getIntField(16);
        for (int finger = 0; finger < 3; ++finger)
            row.fingerProperties[finger] = Latin1(query.fieldValue(17 + finger));
        QStringList pictures;
        for (const QString& part : query.getStringField(21).split(QLatin1Char('|'))) {
            // A picture name is a file in the picture folder, never a path that leads elsewhere.
            if (part.isEmpty() || QDir::isAbsolutePath(part) || part.contains(QStringLiteral("..")))
                continue;
            const QString path = QCommon::PatchPath(pictureFolder, part);
            if (QFile::exists(path))
                pictures << path;
        }
        row.strPictures = pictures.join(QLatin1Char('|'));
        row.TimeZoneID = static_cast<unsigned long>(query.getInt64Field(22));
        switch (m_pendingKind) {
        case ULVOModel::RightUser_Delete:
            row.OperatorType = OperatorRight_Delete;
            break;
        case ULVOModel::RightUser_LossCard:
            row.nCardState = 2;
            break;
        case ULVOModel::RightUser_Freeze:
            row.nCardState = 1;
            break;
        case ULVOModel::RightUser_Unfreeze:
            row.nCardState = 0;
            break;
        default:
            row.nCardState %= 2;
            break;
        }
        row.strFaceData = Latin1(query.fieldValue(23));
        auto known = extras.find(row.PersonCode);
        if (known == extras.end()) {
            PersonExtras person;
            if (const ULVOModel::ACSUserDataManager* persons = g_ModuleManager.pACSUserDataManager) {
                person.fingers = persons->GetFingerDataFromMemEx(static_cast<quint32>(row.PersonCode));
                person.cards = persons->GetCardDataFromMemEx(static_cast<quint32>(row.PersonCode));
            }
            GetDoorGroupByPersonIDFromDB(person.groups, row.PersonCode);
            known = extras.emplace(row.PersonCode, std::move(person)).first;
        }
        row.fingers = known->second.fingers;
        row.cards = known->second.cards;
        row.cards2 = known->second.cards;
        row.doorGroups = known->second.groups;
        m_users.push_back(std::move(row));
    }
    const bool failed = query.failed();
    query.finalize();
    if (failed)
        m_users.clear();
    return !failed;
}

void ChangeCollector::GetDoorGroupByPersonIDFromDB(std::vector<unsigned long>& groups, unsigned long personCode)
{
    const kalp::DMutexGuard lock(m_lock);
    groups.clear();
    // Only live memberships: a removed one no longer opens its doors.
    for (ACSSQLite3Query query = m_db.execQuery("SELECT DoorGroupID FROM ACS_DOOR_GROUP_USER WHERE UserID = ? AND "
                                                "OperatorType <> 3 ORDER BY DoorGroupID",
                                                static_cast<qint64>(personCode));
         !query.eof(); query.nextRow())
        groups.push_back(static_cast<unsigned long>(query.getInt64Field(0)));
}

} // namespace Ambrel
