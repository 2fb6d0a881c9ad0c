#include "RightsFixture.h"

#include "Common/Paths.h"
#include "support/Files.h"
#include "support/Wait.h"

#include <QDesktopServices>
#include <QDir>

DownloadPersonResult PersonResult(quint32 person, qint64 device, int code, unsigned long task,
                                  DownloadPersonResult::Operation operation)
{
    DownloadPersonResult result;
    result.doorGroupId = 7;
    result.deviceId = device;
    result.personCode = person;
    result.resultCode = code;
    result.doorRight = 1;
    result.recordNumber = 40 + static_cast<int>(person);
    result.taskId = static_cast<quint32>(task);
    result.operation = operation;
    return result;
}

UrlCatcher::UrlCatcher()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

RightsFixture::RightsFixture(bool startEmpty)
{
    // The tests of one process share its data folder; each starts from empty tables.
    for (const char* table :
         {"ACS_DOOR_GROUP", "ACS_DOOR_GROUP_DOOR", "ACS_DOOR_GROUP_USER", "ACS_FIRSTENTER", "ACS_FIRSTENTER_USER",
          "ACS_ANTIPASS_USER", "ACS_RIGHT_CONFIGURE", "ACS_RIGHT_DOWN_EXCEPTION_TASK", "ACS_MULTICARD_USER",
          "ACM_owner", "ACS_HOLIDAY", "ACS_PERSON_DOWN_STATUS", "ACS_OWNER_FACEDATA"})
        if (startEmpty)
            Access::Db().execDML(QStringLiteral("DELETE FROM %1").arg(table).toUtf8().constData());
    for (const char* table : {"ACS_DEVICE_PERSION", "SMARTLOCK_DEVICE_PERSION"})
        if (startEmpty)
            Access::DeviceDb().execDML(QStringLiteral("DELETE FROM %1").arg(table).toUtf8().constData());
    // The engine read the door groups before the tables were emptied.
    if (startEmpty)
        Engine().InitDoorGroup();
    QObject::connect(&Engine(), &Ambrel::RightManagerAnalyse::SignalTaskFinished, &m_context,
                     [this](unsigned long, bool success) { m_finished.push_back(success); });
}

RightsFixture::~RightsFixture()
{
    Ambrel::RightManagerAnalyse::UnInstance();
}

qint64 RightsFixture::AddController(const std::string& name, int type, bool online)
{
    host::Device device;
    device.name = name;
    device.type = type;
    device.online = online;
    device.AddChannels(UnitType::Door, 4, "Door");
    return m_host.Devices().Add(device);
}

void RightsFixture::AddPerson(quint32 code, const QString& name, const QString& face, const QString& picture)
{
    ULVOModel::_PERSON person;
    person.nCode = code;
    person.strUserId = QStringLiteral("P%1").arg(code);
    person.strName = name;
    person.strCardNo = QStringLiteral("C%1").arg(code);
    person.strFaceData = face;
    if (!picture.isEmpty()) {
        person.strPicture = picture;
        WriteFile(QGetPictureDirPath() + "/PersonPic/" + picture, "jpeg " + name.toUtf8());
    }
    ASSERT_TRUE(m_host.Persons().AddOwner(person));
}

void RightsFixture::AddDoorGroup(unsigned long group, int mark, int timeZone)
{
    Exec(QStringLiteral("INSERT INTO ACS_DOOR_GROUP(DoorGroupID, DoorGroupName, TimeZoneID, OperatorType) VALUES(%1, "
                        "'Group %1', %2, %3)")
             .arg(group)
             .arg(timeZone)
             .arg(mark));
}

void RightsFixture::AddDoor(unsigned long group, qint64 device, int door, int mark, const QString& faceDatabase)
{
    Exec(QStringLiteral("INSERT INTO ACS_DOOR_GROUP_DOOR(DoorGroupID, DeviceID, DoorID, DoorSN, OperatorType, "
                        "FaceDataBaseID) VALUES(%1, %2, %3, 'SN%2-%3', %4, '%5')")
             .arg(group)
             .arg(device)
             .arg(door)
             .arg(mark)
             .arg(faceDatabase));
}

void RightsFixture::AddMember(unsigned long group, quint32 person, int mark)
{
    Exec(QStringLiteral("INSERT INTO ACS_DOOR_GROUP_USER(UserID, DoorGroupID, OperatorType, SyncDeviceOK) VALUES(%1, "
                        "%2, %3, 0)")
             .arg(person)
             .arg(group)
             .arg(mark));
}

void RightsFixture::AddMembers(unsigned long group, quint32 first, quint32 count)
{
    const QString numbers =
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT %1 UNION ALL SELECT x + 1 FROM n WHERE x < %2) ")
            .arg(first)
            .arg(first + count - 1);
    Exec(QStringLiteral("INSERT OR REPLACE INTO ACM_owner(OWNER_CODE, OWNER_ID, OWNER_Name, CARD_NUMBER) %1 SELECT x, "
                        "'P' || x, 'Person ' || x, 'C' || x FROM n")
             .arg(numbers));
    Exec(QStringLiteral("INSERT INTO ACS_DOOR_GROUP_USER(UserID, DoorGroupID, OperatorType, SyncDeviceOK) %1 SELECT x, "
                        "%2, 1, 0 FROM n")
             .arg(numbers)
             .arg(group));
}

void RightsFixture::Exec(const QString& sql)
{
    ASSERT_EQ(Access::Db().execDML(sql.toUtf8().constData()), 0) << sql.toStdString();
}

QStringList RightsFixture::Column(const QString& sql)
{
    QStringList values;
    for (auto query = Access::Db().execQuery(sql.toUtf8().constData()); !query.eof(); query.nextRow())
        values << query.getStringField(0);
    return values;
}

int RightsFixture::Count(const QString& sql)
{
    return Column(sql).value(0).toInt();
}

bool RightsFixture::WaitForTask()
{
    const size_t before = m_finished.size();
    if (!WaitUntil([&] { return m_finished.size() > before; }, 60000))
        return false;
    // The engine forgets the run once its issue thread has taken the end in.
    return WaitUntil([&] { return !Engine().IsBusy(); }) && m_finished[before];
}

std::string RightsFixture::StoredMask(qint64 device, quint32 person, int doors)
{
    const auto persons = Controllers().Persons(device);
    const auto found = persons.find(person);
    return found == persons.end() ? std::string("absent") : found->second.record.doorMask.substr(0, doors);
}
