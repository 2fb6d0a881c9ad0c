#include "ACSRightIssued/RightManagerAnalyse.h"

#include "ACSRightIssued/ACSRightIssued.h"
#include "ACSRightIssued/private/AfterIssueCleanup.h"
#include "ACSRightIssued/private/ErrorPersonPictures.h"
#include "ACSRightIssued/private/ExceptionStore.h"
#include "ACSRightIssued/private/FailureReasons.h"
#include "ACSRightIssued/private/PersonQueries.h"
#include "ACSRightIssued/private/RightConfigStore.h"
#include "ACSRightIssued/private/RightSchema.h"
#include "Common/GlobalDataCenter.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Common/Scramble.h"
#include "Common/qcommon.h"
#include "JorvSdk/IJORVSDKAccessControl.h"
#include "ULVOLogic/IACSScheduleService.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOLogic/ILogicModule.h"
#include "ULVOModel/ACSTreeModelExpand.h"
#include "VeskGUI/VeskWaitDialog.h"
#include "kalp/Log.h"

#include "Common/FileUtil.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <mutex>

namespace Ambrel {

namespace {

std::mutex g_instanceMutex;
RightManagerAnalyse* g_instance = nullptr;

constexpr int kTickMs = 1000;
constexpr int kRunningFailType = 4;
constexpr int kSucceededFailType = 1;
constexpr int kFailedFailType = 2;
constexpr qint64 kTaskWaitMs = 86'400'000;
constexpr int kPollMs = 100;
constexpr int kFlushRows = 512;
constexpr int kDeviceTypes[] = {DeviceType::Camera, DeviceType::NetworkRecorder, DeviceType::IntelligentServer};
constexpr int kMaxDoorId = AcsDownDevice::kDoorCount - 1;
constexpr auto kDateTimeFormat = "yyyy-MM-dd hh:mm:ss";

bool SplitsPerFaceDatabase(int deviceType)
{
    return std::find(std::begin(kDeviceTypes), std::end(kDeviceTypes), deviceType) != std::end(kDeviceTypes);
}

bool IsRecordNumberDevice(int deviceType)
{
    return deviceType == DeviceType::AccessController || deviceType == DeviceType::DoorStation;
}

ULVOLogic::IACSScheduleService* Schedules()
{
    return dynamic_cast<ULVOLogic::IACSScheduleService*>(g_ModuleManager.pLogicModule);
}

/// Sets a door's place in a group's mask: '0' for a removed door, '1' otherwise.
void ApplyDoor(QString& mask, int door, bool removed)
{
    mask = (QString(AcsDownDevice::kDoorCount, QLatin1Char('0')) + mask).right(AcsDownDevice::kDoorCount);
    mask[door] = removed ? QLatin1Char('0') : QLatin1Char('1');
}

QString Latin1(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

RightManagerAnalyse* RightManagerAnalyse::GetInstance()
{
    const std::lock_guard lock(g_instanceMutex);
    if (!g_instance) {
        g_instance = new RightManagerAnalyse;
        g_instance->InitDataBase();
    }
    return g_instance;
}

void RightManagerAnalyse::UnInstance()
{
    const std::lock_guard lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

RightManagerAnalyse::RightManagerAnalyse()
    : m_issued(std::make_unique<ACSRightIssued>(
          JorvSdk::FindModule<JorvSdk::IJORVSDKAccessControl>(g_ModuleManager.pJorvSdk)))
{
    // Both run on the pool thread that reports, as the engine's bookkeeping must see a result before the next.
    connect(
        m_issued.get(), &ACSRightIssued::SignalDownloadProgress, this,
        [this](const DownloadPersonProgress& progress) {
            SlotDownloadProgress(progress.deviceId, progress.taskId, progress.progress, progress.total, progress.text,
                                 progress.doorGroupId);
        },
        Qt::DirectConnection);
    connect(m_issued.get(), &ACSRightIssued::SignalPersonDownResult, this, &RightManagerAnalyse::OnPersonDownResult,
            Qt::DirectConnection);
    connect(m_issued.get(), &ACSRightIssued::SignalDownloadMessage, this, &RightManagerAnalyse::SignalDownloadMessage);
}

RightManagerAnalyse::~RightManagerAnalyse()
{
    // A run that is under way ends at its next person, so that the issue thread, which waits for it, can stop.
    m_stopping = true;
    {
        const kalp::DMutexGuard lock(m_dbMutex);
        m_queue.clear();
        for (const auto& [id, task] : m_tasks)
            CancelDownTask(id);
    }
    if (m_issueThread) {
        m_issueThread->quit();
        m_issueThread->wait();
    }
    m_issued->WaitForDone();
    FlushDeviceRows();
    delete m_issueTimer;
    delete m_personDateTimer;
    delete m_exceptionTimer;
}

ULVOModel::ACSUserDataManager* RightManagerAnalyse::Persons() const
{
    return g_ModuleManager.pACSUserDataManager;
}

void RightManagerAnalyse::InitDataBase()
{
    const QString folder = QString::fromStdString(Common::DataCenter().GetDatabaseDirPath());
    QDir().mkpath(folder);
    const QString shared = Persons() ? Persons()->Path() : folder + QStringLiteral("ACSUser.db");
    if (!m_db.open(shared) || !CreateRightTables(m_db))
        KALP_LOG(Error, "The rights database %s is not usable", qUtf8Printable(shared));
    const QString devices = folder + QStringLiteral("ACSRightDeviceDbFile.db");
    if (!m_deviceDb.open(devices) || !CreateDeviceTables(m_deviceDb))
        KALP_LOG(Error, "The device rights database %s is not usable", qUtf8Printable(devices));
    if (m_db.isOpen())
        InitDoorGroup();
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        StartTimers();
        return;
    }
    // Made by a device thread's block-list question: the engine and its timers belong to the GUI thread, so they
    // start there, once its event loop runs.
    moveToThread(application->thread());
    m_issued->moveToThread(application->thread());
    QMetaObject::invokeMethod(
        this, [this] { StartTimers(); }, Qt::QueuedConnection);
}

void RightManagerAnalyse::StartTimers()
{
    StartTimeRunRightDown();
    if (m_db.isOpen())
        LoadExceptionRunPlan();
}

void RightManagerAnalyse::StartTimeRunRightDown()
{
    KALP_LOG(Info, "CurrentThreadID:%d", static_cast<int>(reinterpret_cast<quintptr>(QThread::currentThreadId())));
    if (!m_issueTimer)
        m_issueTimer = new QTimer;
    if (!m_personDateTimer)
        m_personDateTimer = new QTimer;
    if (!m_issueThread)
        m_issueThread = new QThread(this);
    m_issueTimer->moveToThread(m_issueThread);
    m_issueTimer->stop();
    m_issueTimer->setInterval(kTickMs);
    connect(m_issueTimer, &QTimer::timeout, this, &RightManagerAnalyse::OnRightDownTimerRun, Qt::DirectConnection);
    connect(m_issueThread, &QThread::started, m_issueTimer, qOverload<>(&QTimer::start));
    connect(m_issueThread, &QThread::finished, m_issueTimer, &QTimer::stop, Qt::DirectConnection);
    m_personDateTimer->stop();
    m_personDateTimer->setInterval(kTickMs);
    connect(m_personDateTimer, &QTimer::timeout, this, &RightManagerAnalyse::OnRestPersonDateTimerRun,
            Qt::DirectConnection);
    m_personDateTimer->start();
    if (!m_issueThread->isRunning())
        m_issueThread->start(QThread::InheritPriority);
}

void RightManagerAnalyse::OnRestPersonDateTimerRun()
{
    // Nothing re-issues on validity dates: devices check a person's validity themselves.
}

void RightManagerAnalyse::SetParentWindow(QWidget* parent)
{
    m_parentWindow = parent;
}

bool RightManagerAnalyse::checkUserInBlackList(const char* ownerId) const
{
    const ULVOModel::ACSUserDataManager* persons = Persons();
    if (!ownerId || !*ownerId || !persons || !persons->Database())
        return false;
    Common::SqliteStatement query(persons->Database(),
                                  "SELECT 1 FROM ACS_CARD WHERE OWNER_ID = ? AND CARD_TYPE = ? UNION ALL "
                                  "SELECT 1 FROM ACM_owner WHERE OWNER_ID = ? AND CARD_TYPE = ? LIMIT 1");
    return query.Bind(ownerId, ULVOModel::kBlocklistCard, ownerId, ULVOModel::kBlocklistCard).Next();
}

bool RightManagerAnalyse::GetDoorReaderByDoorID(qint64 doorId, ULVOModel::_AcsReaderInfo& reader)
{
    const ULVOModel::ACSUserDataManager* persons = Persons();
    return persons && persons->GetDoorReader(doorId, reader);
}

RightManagerAnalyseResult_e RightManagerAnalyse::DeleteDoorGroupDepDBByDepID(unsigned long departmentId)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    try {
        return m_db.execDML("DELETE FROM ACS_DOOR_GROUP_DEP WHERE DepID = ?", static_cast<qint64>(departmentId)) == 0
                   ? RightManagerAnalyse_Success
                   : RightManagerAnalyse_Failed;
    } catch (const ACSSQLite3Exception&) {
        return RightManagerAnalyse_Failed;
    }
}

// ---- Change collection ---------------------------------------------------------------------------------------

bool RightManagerAnalyse::GetChangeUserBySql(QString sql, ULVOModel::RightUserOperatorType_e kind)
{
    m_pendingSql = std::move(sql);
    m_pendingKind = kind;
    return NotifyQueryPersonFinsh();
}

bool RightManagerAnalyse::GetChangeUser()
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return GetChangeUserBySql(PersonQueries::Select(QStringLiteral("A.OperatorType != 0"), QStringLiteral("A.UserID")),
                              ULVOModel::RightUser_Modify);
}

bool RightManagerAnalyse::GetChangeUser(unsigned long userId, ULVOModel::RightUserOperatorType_e kind)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return GetChangeUserBySql(PersonQueries::Select(QStringLiteral("A.UserID = %1").arg(userId)), kind);
}

bool RightManagerAnalyse::GetChangeUser(const std::vector<unsigned long>& userIds,
                                        ULVOModel::RightUserOperatorType_e kind)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    if (userIds.empty())
        return true;
    return GetChangeUserBySql(
        PersonQueries::Select(QStringLiteral("A.UserID IN(%1)").arg(PersonQueries::IdList(userIds))), kind);
}

bool RightManagerAnalyse::GetChangeUserFromDoorGroup(unsigned long doorGroupId, bool onlyChanged)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    m_users.clear();
    const QString changed = onlyChanged ? QStringLiteral(" AND U.OperatorType <> 0") : QString();
    const QString changedDoor = onlyChanged ? QStringLiteral(" AND D.OperatorType <> 0") : QString();
    // Only the group's own rows: a member's other groups on the same devices are not this issue's.
    return GetChangeUserBySql(
        PersonQueries::Select(
            QStringLiteral(
                "EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_USER U WHERE U.DoorGroupID = %1 AND A.UserID = U.UserID%2) "
                "AND EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_DOOR D WHERE D.DoorGroupID = C.DoorGroupID%3 AND "
                "EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_DOOR GD WHERE GD.DoorGroupID = %1 AND GD.DoorGroupID = "
                "C.DoorGroupID AND GD.DeviceID = D.DeviceID))")
                .arg(QString::number(doorGroupId), changed, changedDoor)),
        ULVOModel::RightUser_Modify);
}

bool RightManagerAnalyse::GetChangeUserFromDoorGroup(const std::vector<unsigned long>& doorGroupIds, bool onlyChanged)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    m_users.clear();
    if (doorGroupIds.empty())
        return true;
    const QString groups = doorGroupIds.size() == 1
                               ? QStringLiteral(" = %1").arg(doorGroupIds.front())
                               : QStringLiteral(" IN (%1) ").arg(PersonQueries::IdList(doorGroupIds));
    const QString changed = onlyChanged ? QStringLiteral(" AND U.OperatorType <> 0") : QString();
    const QString changedDoor = onlyChanged ? QStringLiteral(" AND D.OperatorType <> 0") : QString();
    return GetChangeUserBySql(
        PersonQueries::Select(
            QStringLiteral(
                "EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_USER U WHERE U.DoorGroupID %1 AND A.UserID = U.UserID%2) "
                "AND EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_DOOR D WHERE D.DoorGroupID = C.DoorGroupID%3 AND "
                "EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_DOOR GD WHERE GD.DoorGroupID %1 AND GD.DeviceID = "
                "D.DeviceID))")
                .arg(groups, changed, changedDoor)),
        ULVOModel::RightUser_Modify);
}

bool RightManagerAnalyse::GetDeviceAllUser(qint64 deviceId)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return GetChangeUserBySql(
        PersonQueries::Select(QStringLiteral("EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_DOOR D WHERE D.DoorGroupID = "
                                             "C.DoorGroupID AND D.DeviceID = %1 AND D.OperatorType <> 3) AND "
                                             "A.OperatorType <> 3 AND C.OperatorType <> 3")
                                  .arg(deviceId)),
        ULVOModel::RightUser_Modify);
}

bool RightManagerAnalyse::GetChangeUserByDeviceAndPersonInfo(const std::vector<unsigned long>& deviceIds,
                                                             const std::vector<unsigned long>& userIds)
{
    const kalp::DMutexGuard lock(m_dbMutex);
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

bool RightManagerAnalyse::GetChangeUserByPersonAndDoorGroupInfo(const std::vector<unsigned long>& userIds,
                                                                unsigned long doorGroupId)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    m_users.clear();
    if (doorGroupId == 0 || userIds.empty())
        return true;
    return GetChangeUserBySql(
        PersonQueries::Select(QStringLiteral("%1 AND EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_DOOR D WHERE D.DoorGroupID "
                                             "= C.DoorGroupID AND EXISTS (SELECT 1 FROM ACS_DOOR_GROUP_DOOR GD WHERE "
                                             "GD.DoorGroupID = %2 AND GD.DeviceID = D.DeviceID))")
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

bool RightManagerAnalyse::CollectRuleMembersOnDevices(unsigned long ruleId, const std::vector<qint64>& deviceIds,
                                                      const QString& membership)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    m_users.clear();
    if (ruleId == 0 || deviceIds.empty())
        return true;
    return GetChangeUserBySql(PersonQueries::Select(RuleMembersOnDevices(membership.arg(ruleId), deviceIds)),
                              ULVOModel::RightUser_Modify);
}

bool RightManagerAnalyse::GetChangeUserByDeviceAndDoorGroupInfo(const std::vector<qint64>& deviceIds,
                                                                unsigned long doorGroupId)
{
    return CollectRuleMembersOnDevices(
        doorGroupId, deviceIds,
        QStringLiteral("ACS_DOOR_GROUP_USER U WHERE U.DoorGroupID = %1 AND U.OperatorType <> 0"));
}

bool RightManagerAnalyse::GetChangeUserByDeviceAndFirstCardInfo(const std::vector<qint64>& deviceIds,
                                                                unsigned long firstEnterId)
{
    return CollectRuleMembersOnDevices(firstEnterId, deviceIds,
                                       QStringLiteral("ACS_FIRSTENTER_USER U WHERE U.FirstEnterCardID = %1"));
}

bool RightManagerAnalyse::GetChangeUserByDeviceAndAntiPassUserInfo(const std::vector<qint64>& deviceIds,
                                                                   unsigned long antiPassId)
{
    return CollectRuleMembersOnDevices(antiPassId, deviceIds,
                                       QStringLiteral("ACS_ANTIPASS_USER U WHERE U.AntiPassID = %1"));
}

bool RightManagerAnalyse::QueryValue(const QString& sql, QString& first, QString& second)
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

bool RightManagerAnalyse::NotifyQueryPersonFinsh()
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
            row.validStart = QDateTime::fromString(query.getStringField(13), kDateTimeFormat);
        if (!query.fieldIsNull(14))
            row.validEnd = QDateTime::fromString(query.getStringField(14), kDateTimeFormat);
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
            if (const ULVOModel::ACSUserDataManager* persons = Persons()) {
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

void RightManagerAnalyse::GetDoorGroupByPersonIDFromDB(std::vector<unsigned long>& groups, unsigned long personCode)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    groups.clear();
    // Only live memberships: a removed one no longer opens its doors.
    for (ACSSQLite3Query query = m_db.execQuery("SELECT DoorGroupID FROM ACS_DOOR_GROUP_USER WHERE UserID = ? AND "
                                                "OperatorType <> 3 ORDER BY DoorGroupID",
                                                static_cast<qint64>(personCode));
         !query.eof(); query.nextRow())
        groups.push_back(static_cast<unsigned long>(query.getInt64Field(0)));
}

// ---- Device gathering ----------------------------------------------------------------------------------------

bool RightManagerAnalyse::SetUpDevice(qint64 deviceId, int mode, bool readRecordNumbers, DeviceForm form,
                                      AcsDownDevice& device)
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    ULVOLogic::DeviceInfo info;
    if (!manager || manager->GetDeviceInfo(deviceId, info) != 0)
        return false;
    const int type = manager->GetDeviceType(deviceId);
    device = AcsDownDevice();
    device.DeviceID = deviceId;
    if (form == DeviceForm::Listed)
        device.strDeviceName = QString::fromStdString(info.name);
    device.nFaceKind = mode;
    ULVOModel::AcsDeviceTraits traits;
    if (const ULVOModel::ACSTreeModelExpand* tree = g_ModuleManager.pACSTreeModelExpand)
        traits = tree->Traits(deviceId);
    if (traits.inExpandList)
        device.nFaceKind = 2;
    else if (traits.facePhoto)
        device.nFaceKind = 3;
    else if (traits.faceData)
        device.nFaceKind = 4;
    if (type == DeviceType::SmartLock)
        device.nFaceKind = 5;
    device.bFirstChip = traits.firstChipBsc;
    device.capabilities = traits.capabilities;
    if (form == DeviceForm::Gathered)
        device.capabilityNumbers = traits.capabilityNumbers;
    if (IsRecordNumberDevice(type) && readRecordNumbers && manager->IsDeviceOnline(deviceId))
        GetPersonRecNo(deviceId, device);
    return true;
}

void RightManagerAnalyse::FillSchedules(AcsDownDevice& device)
{
    const ULVOLogic::IACSScheduleService* schedules = Schedules();
    if (!schedules)
        return;
    for (const auto& zone : schedules->GetWeekTimeZones(device.DeviceID)) {
        QString& text = device.weekTimeZones[zone.timeZoneId];
        if (text.isEmpty() || text == QLatin1String("00"))
            text = QString::number(zone.mark) + QString::number(zone.slot);
    }
    for (const auto& plan : schedules->GetHolidayPlans(device.DeviceID)) {
        QString& text = device.holidayPlans[plan.planId];
        if (text.isEmpty() || text == QLatin1String("00"))
            text = QString::number(plan.mark) + QString::number(plan.slot);
    }
}

bool RightManagerAnalyse::GetAllDevice(int mode)
{
    m_devices.clear();
    std::vector<qint64> ids;
    if (g_ModuleManager.pDeviceManager)
        g_ModuleManager.pDeviceManager->GetAllDeviceIds(ids);
    std::map<qint64, AcsDownDevice> records;
    for (const qint64 id : ids) {
        AcsDownDevice device;
        if (SetUpDevice(id, mode, true, DeviceForm::Gathered, device))
            records.emplace(id, std::move(device));
    }
    QMap<qint64, AcsDownDevice*> map;
    for (auto& [id, device] : records)
        map.insert(id, &device);
    return GetDeviceRightInfo(&map);
}

bool RightManagerAnalyse::GetChangeDevice(const std::vector<qint64>& changedDeviceIds)
{
    m_devices.clear();
    if (changedDeviceIds.empty())
        return true;
    const std::set<qint64> wanted(changedDeviceIds.begin(), changedDeviceIds.end());
    std::vector<qint64> ids;
    if (g_ModuleManager.pDeviceManager)
        g_ModuleManager.pDeviceManager->GetAllDeviceIds(ids);
    std::map<qint64, AcsDownDevice> records;
    for (const qint64 id : ids) {
        AcsDownDevice device;
        if (wanted.count(id) && SetUpDevice(id, 0, true, DeviceForm::Changed, device))
            records.emplace(id, std::move(device));
    }
    QMap<qint64, AcsDownDevice*> map;
    for (auto& [id, device] : records)
        map.insert(id, &device);
    return GetDeviceRightInfo(&map);
}

void RightManagerAnalyse::ReadDoorRows(const std::function<AcsDownDevice*(qint64, unsigned long)>& recordOf)
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    std::set<std::pair<qint64, QString>> seen;
    ACSSQLite3Query query =
        m_db.execQuery("SELECT G.DoorGroupID,G.TimeZoneID,G.AuthType,D.DeviceID,D.DoorID,D.DoorSN,D.OperatorType,"
                       "D.FaceDataBaseID FROM ACS_DOOR_GROUP_DOOR AS D LEFT JOIN ACS_DOOR_GROUP AS G ON D.DoorGroupID "
                       "= G.DoorGroupID ORDER BY D.DeviceID;");
    for (; !query.eof(); query.nextRow()) {
        const char* deviceText = query.fieldValue("DeviceID");
        const qint64 deviceId = deviceText && *deviceText ? QByteArray(deviceText).toLongLong() : -1;
        const int door = query.getIntField(4, -1);
        const int group = query.getIntField(0);
        if (deviceId < 0 || door < 0 || door > kMaxDoorId)
            continue;
        AcsDownDevice* device = recordOf(deviceId, static_cast<unsigned long>(group));
        if (!device)
            continue;
        const int operatorType = query.getIntField(6);
        ApplyDoor(device->doorMasks[group], door, operatorType == OperatorRight_Delete);
        device->CurrentDoorGroupID = static_cast<quint32>(group);
        device->doorSerials[group].append(Latin1(query.fieldValue(5)));
        device->groupTimeZones[group] = query.getIntField(1);
        device->FaceDataBaseID = query.getStringField(7);
        device->AuthType = query.getIntField(2);
        // While gathering, such a device goes to the list once per face database, with that database's doors.
        const int type = manager ? manager->GetDeviceType(deviceId) : DeviceType::Unknown;
        if (m_gathering && SplitsPerFaceDatabase(type) && seen.emplace(deviceId, device->FaceDataBaseID).second) {
            device->OperatorType = operatorType;
            m_devices.push_back(*device);
            device->CurrentDoorGroupID = 0;
            device->doorSerials.clear();
            device->doorMasks.clear();
            device->FaceDataBaseID.clear();
        }
    }
}

void RightManagerAnalyse::AppendGathered(const std::vector<const AcsDownDevice*>& devices)
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    for (const AcsDownDevice* device : devices) {
        const int type = manager ? manager->GetDeviceType(device->DeviceID) : DeviceType::Unknown;
        if (!m_gathering || !SplitsPerFaceDatabase(type))
            m_devices.push_back(*device);
    }
}

bool RightManagerAnalyse::GetDeviceRightInfo(const QMap<qint64, AcsDownDevice*>* devices)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    for (AcsDownDevice* device : *devices)
        FillSchedules(*device);
    ReadDoorRows([devices](qint64 deviceId, unsigned long) { return devices->value(deviceId, nullptr); });
    std::vector<const AcsDownDevice*> all(devices->begin(), devices->end());
    AppendGathered(all);
    return true;
}

bool RightManagerAnalyse::GetAllDevice(unsigned long doorGroupId, int mode)
{
    m_devices.clear();
    std::vector<qint64> ids;
    if (g_ModuleManager.pDeviceManager)
        g_ModuleManager.pDeviceManager->GetAllDeviceIds(ids);
    std::map<qint64, AcsDownDevice> records;
    for (const qint64 id : ids) {
        AcsDownDevice device;
        if (SetUpDevice(id, mode, true, DeviceForm::Gathered, device)) {
            FillSchedules(device);
            records.emplace(id, std::move(device));
        }
    }
    const kalp::DMutexGuard lock(m_dbMutex);
    ReadDoorRows([&](qint64 deviceId, unsigned long group) -> AcsDownDevice* {
        const auto found = records.find(deviceId);
        return group == doorGroupId && found != records.end() ? &found->second : nullptr;
    });
    std::vector<const AcsDownDevice*> all;
    for (const auto& [id, device] : records)
        all.push_back(&device);
    AppendGathered(all);
    return true;
}

bool RightManagerAnalyse::GetDevices(std::vector<AcsDownDevice>& out, std::vector<qint64> deviceIds, int mode,
                                     bool readRecordNumbers)
{
    for (const qint64 id : deviceIds) {
        AcsDownDevice device;
        if (!SetUpDevice(id, mode, readRecordNumbers, DeviceForm::Listed, device))
            continue;
        FillSchedules(device);
        const kalp::DMutexGuard lock(m_dbMutex);
        for (ACSSQLite3Query query = m_db.execQuery(
                 "SELECT G.DoorGroupID,G.TimeZoneID,D.DoorID, D.OperatorType FROM ACS_DOOR_GROUP_DOOR AS D LEFT JOIN "
                 "ACS_DOOR_GROUP AS G ON D.DoorGroupID = G.DoorGroupID WHERE D.DeviceID = ?",
                 id);
             !query.eof(); query.nextRow()) {
            const int door = query.getIntField(2, -1);
            if (door < 0 || door > kMaxDoorId)
                continue;
            const int group = query.getIntField(0);
            ApplyDoor(device.doorMasks[group], door, query.getIntField(3) == OperatorRight_Delete);
            device.groupTimeZones[group] = query.getIntField(1);
        }
        out.push_back(std::move(device));
    }
    return true;
}

bool RightManagerAnalyse::GetDevice(std::vector<AcsDownDevice>& out, qint64 deviceId, int mode, bool readRecordNumbers)
{
    return GetDevices(out, {deviceId}, mode, readRecordNumbers);
}

void RightManagerAnalyse::GetDeviceFromDoorGroup(std::vector<AcsDownDevice>& devices,
                                                 const std::vector<unsigned long>& doorGroupIds)
{
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                                 [&](const AcsDownDevice& device) {
                                     return std::none_of(doorGroupIds.begin(), doorGroupIds.end(),
                                                         [&](unsigned long id) { return device.IsContain(id); });
                                 }),
                  devices.end());
}

void RightManagerAnalyse::ResetDownDeviceClearStatus(std::vector<AcsDownDevice>& devices, bool clear)
{
    for (AcsDownDevice& device : devices)
        device.bClearFirst = clear;
}

void RightManagerAnalyse::GeAntiPassBackUserDoorID(const AcsAntiPassBack* rule, int doorCount, char* doorFlags)
{
    if (!rule || rule->routes.empty() || !doorFlags)
        return;
    QString doors;
    for (const auto& route : rule->routes) {
        for (const int door : route)
            doors += QStringLiteral("%1").arg(door, 2, 10, QLatin1Char('0')).left(2);
    }
    const auto has = [&](const char* number) { return doors.contains(QLatin1String(number)); };
    switch (doorCount) {
    case 1:
        doorFlags[0] = 1;
        break;
    case 2:
        if (has("01") || has("02"))
            doorFlags[0] = 1;
        if (has("03") || has("04"))
            doorFlags[1] = 1;
        break;
    case 4: {
        const char* numbers[] = {"01", "02", "03", "04"};
        for (int index = 0; index < 4; ++index) {
            if (has(numbers[index]))
                doorFlags[index] = 1;
        }
        break;
    }
    default:
        break;
    }
}

void RightManagerAnalyse::filterDevice(std::vector<AcsDownDevice>& devices, const std::vector<AcsDownDeviceUser>& users,
                                       qint64 deviceId)
{
    std::set<unsigned long> groups;
    for (const AcsDownDeviceUser& user : users)
        groups.insert(user.DoorGroupID);
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                                 [&](const AcsDownDevice& device) {
                                     if (deviceId > 0 && device.DeviceID != deviceId)
                                         return true;
                                     for (const auto& [group, mask] : device.doorMasks) {
                                         if (groups.count(static_cast<unsigned long>(group)))
                                             return false;
                                     }
                                     return true;
                                 }),
                  devices.end());
}

void RightManagerAnalyse::correctDeviceDoorGroupID(std::vector<AcsDownDevice>& devices,
                                                   const std::vector<AcsDownDeviceUser>& users)
{
    for (AcsDownDevice& device : devices) {
        const auto first = std::find_if(users.begin(), users.end(), [&](const AcsDownDeviceUser& user) {
            return device.IsContain(user.DoorGroupID);
        });
        if (first != users.end())
            device.CurrentDoorGroupID = static_cast<quint32>(first->DoorGroupID);
    }
}

void RightManagerAnalyse::AddTaskID(std::vector<AcsDownDevice>& devices, std::vector<AcsDownDeviceUser>& users,
                                    int taskId)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    const auto task = m_tasks.find(static_cast<quint32>(taskId));
    if (task == m_tasks.end())
        return;
    for (AcsDownDevice& device : devices) {
        device.TaskID = static_cast<quint32>(taskId);
        for (const AcsDownDeviceUser& user : users) {
            if (device.IsContain(user.DoorGroupID)) {
                task->second.devices[device.DeviceID] = static_cast<quint32>(taskId);
                break;
            }
        }
    }
}

void RightManagerAnalyse::AddTaskID(std::vector<AcsDownDevice>& devices, int taskId)
{
    for (AcsDownDevice& device : devices)
        device.TaskID = static_cast<quint32>(taskId);
}

void RightManagerAnalyse::FillLiveGroupMasks(std::vector<AcsDownDevice>& devices)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    std::map<qint64, std::map<int, QString>> masks;
    for (ACSSQLite3Query query = m_db.execQuery(
             "SELECT D.DoorGroupID, D.DeviceID, D.DoorID FROM ACS_DOOR_GROUP_DOOR D JOIN ACS_DOOR_GROUP G ON "
             "D.DoorGroupID = G.DoorGroupID WHERE D.OperatorType <> 3 AND G.OperatorType <> 3");
         !query.eof(); query.nextRow()) {
        const int door = query.getIntField(2, -1);
        if (door >= 0 && door <= kMaxDoorId)
            ApplyDoor(masks[query.getInt64Field(1)][query.getIntField(0)], door, false);
    }
    for (AcsDownDevice& device : devices)
        device.liveGroupMasks = masks[device.DeviceID];
}

bool RightManagerAnalyse::GetPersonRecNo(const qint64& deviceId, AcsDownDevice& device)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    struct Numbers
    {
        int record0 = -1;
        int record1 = -1;
        bool doorRightOne = false;
    };
    std::map<unsigned long, Numbers> persons;
    for (ACSSQLite3Query query = m_deviceDb.execQuery("SELECT UserCode, MsgType, DeviceRecNo, DoorRight FROM "
                                                      "ACS_DEVICE_PERSION WHERE DeviceID = ? order by UserCode",
                                                      deviceId);
         !query.eof(); query.nextRow()) {
        Numbers& numbers = persons[static_cast<unsigned long>(query.getInt64Field(0))];
        if (query.getIntField(1) == 0) {
            numbers.record0 = query.getIntField(2, -1);
            numbers.doorRightOne = query.getInt64Field(3) == 1;
        } else if (query.getIntField(1) == 1) {
            numbers.record1 = query.getIntField(2, -1);
        }
    }
    for (const auto& [code, numbers] : persons)
        device.SetPersonRecNo(code, numbers.record0, numbers.record1, numbers.doorRightOne);
    return true;
}

// ---- Tasks and runs ------------------------------------------------------------------------------------------

void RightManagerAnalyse::GetDownRightDataTask(qint64 object, AcsRightDownType_e type, AcsDownRightTask& task)
{
    task.TaskStartTime = QDateTime::currentDateTime();
    task.TaskType = type;
    const auto* item = reinterpret_cast<const void*>(static_cast<quintptr>(object));
    const auto personState = [this](unsigned long code, QString* name) {
        ULVOModel::_PERSON person;
        if (!Persons() || !Persons()->GetPersonByID(static_cast<quint32>(code), person, true))
            return 0;
        if (name)
            *name = person.strName;
        return person.nState;
    };
    const auto personObjectType = [](int kind) {
        return kind == ULVOModel::RightUser_UserRight || kind == ULVOModel::RightUser_Add ? AcsTaskObject_UserRight
                                                                                          : AcsTaskObject_Person;
    };
    switch (type) {
    case AcsRightDown_DoorGroup: {
        const auto& group = *static_cast<const AcsDoorGroup*>(item);
        task.TaskObjectID = static_cast<quint32>(group.DoorGroupID);
        task.TaskObjectOperType = group.OperatorType;
        if (group.DoorGroupType == 2)
            task.FailDescribe.clear();
        task.TaskObjectName = group.strName;
        task.TaskObjectType = AcsTaskObject_DoorGroup;
        break;
    }
    case AcsRightDown_Person:
    case AcsRightDown_PersonDate: {
        const auto& change = *static_cast<const AcsChangePersonInfo*>(item);
        task.TaskObjectID = static_cast<quint32>(change.PersonCode);
        task.TaskObjectOperType = change.nOperatorType;
        QString name;
        task.TaskObjectState = personState(change.PersonCode, &name);
        task.TaskObjectName = change.strName.isEmpty() ? name : change.strName;
        task.TaskObjectType = personObjectType(change.nOperatorType);
        task.TaskExtendInfo = QString::number(change.PersonCode);
        break;
    }
    case AcsRightDown_PersonBatch: {
        const auto& change = *static_cast<const AcsChangePersonInfo*>(item);
        task.TaskObjectType = personObjectType(change.nOperatorType);
        const QStringList parts = change.strIDs.split(QLatin1Char(','));
        // The persons are stored with the task, so that a retry or a cancel finds them again.
        task.TaskExtendInfo = PersonQueries::NumericIdList(change.strIDs);
        if (parts.size() < 2)
            break;
        task.TaskObjectID = static_cast<quint32>(change.PersonCode);
        task.TaskObjectOperType = change.nOperatorType;
        task.bSeveralPersons = true;
        QList<quint32> ids;
        for (const QString& part : parts) {
            const quint32 id = part.toUInt();
            ids << id;
            QString name;
            task.TaskObjectState = personState(id, &name);
            if (!name.isEmpty())
                task.TaskObjectName = name;
        }
        task.personIdsByOperator[change.nOperatorType] = ids;
        break;
    }
    case AcsRightDown_FirstCard:
    case AcsRightDown_FirstCardUser: {
        const auto& rule = *static_cast<const AcsFirstEnterCard*>(item);
        task.TaskObjectID = static_cast<quint32>(rule.KeyID);
        task.TaskObjectOperType = rule.OperatorType;
        task.TaskObjectName = type == AcsRightDown_FirstCard ? tr("FirstCard") : tr("FirstCardUser");
        task.TaskObjectType = AcsTaskObject_FirstEnter;
        break;
    }
    case AcsRightDown_MultiCard: {
        auto& rule = *const_cast<AcsMultiCard*>(static_cast<const AcsMultiCard*>(item));
        QueryUsersFromMultiCard(rule, true);
        task.TaskObjectID = 0;
        task.TaskObjectExtID = rule.strKey;
        task.TaskObjectOperType = rule.OperatorType;
        task.TaskObjectName = tr("MultiCard");
        task.TaskObjectType = AcsTaskObject_MultiCard;
        break;
    }
    case AcsRightDown_MultiDoor: {
        const auto& rule = *static_cast<const AcsMultiDoorLock*>(item);
        task.TaskObjectID = static_cast<quint32>(rule.KeyID);
        task.TaskObjectOperType = rule.OperatorType;
        task.TaskObjectName = tr("MultiDoor");
        task.TaskObjectType = AcsTaskObject_MultiDoor;
        break;
    }
    case AcsRightDown_AntiPassBack:
        task.TaskObjectID = static_cast<quint32>(static_cast<const AcsAntiPassBack*>(item)->KeyID);
        task.TaskObjectName = tr("AntiPassBack");
        task.TaskObjectType = AcsTaskObject_AntiPass;
        break;
    case AcsRightDown_RemoteCheck: {
        const auto& rule = *static_cast<const AcsRemoteCheck*>(item);
        task.TaskObjectID = static_cast<quint32>(rule.KeyID);
        task.TaskObjectOperType = rule.OperatorType;
        task.TaskObjectName = tr("Remote Check");
        task.TaskObjectType = AcsTaskObject_RemoteCheck;
        break;
    }
    case AcsRightDown_Holiday:
        task.TaskObjectName = tr("Holiday");
        task.TaskObjectType = AcsTaskObject_Holiday;
        break;
    case AcsRightDown_TimeZone: {
        const auto& zone = *static_cast<const AcsTimeZone*>(item);
        task.TaskObjectID = static_cast<quint32>(zone.TimeZoneID);
        task.TaskObjectOperType = zone.OperatorType;
        task.TaskObjectName = tr("Period");
        task.TaskObjectType = AcsTaskObject_Period;
        break;
    }
    default:
        break;
    }
    task.TaskID = m_taskCounter++;
    task.TaskProgress = 0;
    task.FailType = kRunningFailType;
}

unsigned long RightManagerAnalyse::AddDownRightDataTask(qint64 item, AcsRightDownType_e type)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    AcsDownRightTask task;
    GetDownRightDataTask(item, type, task);
    m_tasks[task.TaskID] = task;
    m_startFailed = false;
    return task.TaskID;
}

void RightManagerAnalyse::CloseTask(int taskId)
{
    SlotDownloadProgress(0, taskId, 1, 1, QString(), 0);
}

void RightManagerAnalyse::CloseUnstartedTask(quint32 taskId)
{
    {
        const kalp::DMutexGuard lock(m_dbMutex);
        m_startFailed = true;
        // A task that never reached its devices has failed, whatever its downloads did not report.
        if (const auto task = m_tasks.find(taskId); task != m_tasks.end())
            task->second.AppendFailureInfo(tr("The download could not start"));
    }
    CloseTask(static_cast<int>(taskId));
}

void RightManagerAnalyse::GetListIDData(const char* sql, QList<unsigned long>& ids)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    ids.clear();
    for (ACSSQLite3Query query = m_db.execQuery(sql); !query.eof(); query.nextRow())
        ids << static_cast<unsigned long>(query.getInt64Field(0));
}

RightManagerAnalyseResult_e RightManagerAnalyse::QueryTimeZoneFromDB(const char* sql, std::list<AcsTimeZone>& zones)
{
    if (ULVOLogic::IACSScheduleService* schedules = Schedules()) {
        std::list<ULVOLogic::AcsTimeZoneInfo> found;
        schedules->QueryTimeZones(sql, found);
        for (const auto& info : found) {
            AcsTimeZone zone;
            zone.TimeZoneID = info.id;
            zone.strName = QString::fromStdString(info.name);
            zones.push_back(zone);
        }
    }
    return RightManagerAnalyse_Success;
}

void RightManagerAnalyse::TranAntiPassBackToLogicInfo(const AcsAntiPassBack& rule, ULVOLogic::tagRepeatEnterRoute& out)
{
    for (const auto& route : rule.routes) {
        ULVOLogic::tagRepeatEnterRoute::Route logic;
        logic.doorCount = static_cast<int>(route.size());
        for (const int door : route)
            logic.doors.push_back(std::to_string(door));
        out.routes.push_back(std::move(logic));
    }
    out.enable = !rule.routes.empty() && rule.bEnable;
    out.index = rule.nIndex;
    out.timeSection = GetTimeZoneNumberInDevice(rule.TimeZoneID, static_cast<unsigned long>(rule.DeviceID)) - 1;
    out.name = rule.strName.toLocal8Bit().toStdString();
}

void RightManagerAnalyse::TranABLockRouteToLogicInfo(const AcsMultiDoorLock& rule, ULVOLogic::tagABLockRoute& out)
{
    for (const auto& queue : rule.queues)
        out.routes.push_back({static_cast<int>(queue.size()), queue});
    out.enable = !rule.queues.empty() && rule.nEnable != 0;
    out.index = rule.nIndex;
    out.timeSection = GetTimeZoneNumberInDevice(rule.TimeZoneID, static_cast<unsigned long>(rule.DeviceID)) - 1;
    out.name = rule.strName.toLocal8Bit().toStdString();
    // A rule being deleted is handed over switched off.
    if (rule.OperatorType == OperatorRight_Delete)
        out.enable = false;
}

void RightManagerAnalyse::ULVOLogicPeriod2KWXperiod(const ULVOLogic::AcsTimeZonePeriod& from, AcsTimeZonePeriod& to)
{
    for (size_t field = 1; field < to.fields.size(); ++field)
        to.fields[field] = from.fields[field];
    to.fields[0] = from.fields[0];
}

bool RightManagerAnalyse::IsBusy() const
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return m_busy || !m_queue.empty();
}

bool RightManagerAnalyse::QueuePrepared(quint32 taskId, unsigned long doorGroupId, bool exceptionRun)
{
    AddTaskID(m_devices, m_users, static_cast<int>(taskId));
    QueuedRun run;
    run.taskId = taskId;
    run.doorGroupId = doorGroupId;
    run.exceptionRun = exceptionRun;
    run.devices = m_devices;
    run.users = m_users;
    FillLiveGroupMasks(run.devices);
    m_queue.push_back(std::move(run));
    return true;
}

void RightManagerAnalyse::FinishWithoutDownload(AcsDownRightTask task, bool exceptionRun)
{
    const bool wasExceptionRun = m_exceptionRun;
    m_exceptionRun = exceptionRun;
    ProcessDBDataAfterEndWork(task, true);
    SaveExceptionTask(task);
    m_exceptionRun = wasExceptionRun;
    emit SignalTaskFinished(task.TaskID, true);
}

bool RightManagerAnalyse::QueuePersonRun(const AcsChangePersonInfo& change, bool exceptionRun)
{
    filterDevice(m_devices, m_users, 0);
    correctDeviceDoorGroupID(m_devices, m_users);
    const bool batch = change.strIDs.contains(QLatin1Char(','));
    const AcsRightDownType_e type = batch ? AcsRightDown_PersonBatch : AcsRightDown_Person;
    if (m_devices.empty()) {
        // No device holds the person: the tables are in step with the devices already.
        AcsDownRightTask task;
        GetDownRightDataTask(reinterpret_cast<qint64>(&change), type, task);
        FinishWithoutDownload(task, exceptionRun);
        return true;
    }
    const quint32 taskId = static_cast<quint32>(AddDownRightDataTask(reinterpret_cast<qint64>(&change), type));
    return QueuePrepared(taskId, m_devices.front().CurrentDoorGroupID, exceptionRun);
}

bool RightManagerAnalyse::QueueDoorGroupRun(const AcsDoorGroup& group, bool exceptionRun)
{
    GetDeviceFromDoorGroup(m_devices, {group.DoorGroupID});
    filterDevice(m_devices, m_users, 0);
    correctDeviceDoorGroupID(m_devices, m_users);
    if (m_devices.empty() || m_users.empty()) {
        AcsDownRightTask task;
        GetDownRightDataTask(reinterpret_cast<qint64>(&group), AcsRightDown_DoorGroup, task);
        FinishWithoutDownload(task, exceptionRun);
        return true;
    }
    const quint32 taskId =
        static_cast<quint32>(AddDownRightDataTask(reinterpret_cast<qint64>(&group), AcsRightDown_DoorGroup));
    return QueuePrepared(taskId, group.DoorGroupID, exceptionRun);
}

namespace {

AcsChangePersonInfo ChangeOf(const std::vector<unsigned long>& codes, ULVOModel::RightUserOperatorType_e kind)
{
    AcsChangePersonInfo change;
    change.PersonCode = codes.empty() ? 0 : codes.front();
    change.strIDs = PersonQueries::IdList(codes);
    change.nOperatorType = kind;
    return change;
}

} // namespace

bool RightManagerAnalyse::RightDataDownPersonChange(unsigned long personCode, ULVOModel::RightUserOperatorType_e kind)
{
    return RightDataDownPersonChange(std::vector<unsigned long>{personCode}, kind);
}

bool RightManagerAnalyse::RightDataDownPersonChange(const std::vector<unsigned long>& personCodes,
                                                    ULVOModel::RightUserOperatorType_e kind)
{
    if (personCodes.empty())
        return true;
    try {
        const kalp::DMutexGuard lock(m_dbMutex);
        m_gathering = true;
        GetAllDevice(0);
        m_gathering = false;
        m_users.clear();
        if (!GetChangeUser(personCodes, kind))
            return false;
        if (m_users.empty())
            return true;
        return QueuePersonRun(ChangeOf(personCodes, kind), m_exceptionRun);
    } catch (const ACSSQLite3Exception& error) {
        m_gathering = false;
        KALP_LOG(Error, "person issue: %s", error.what());
        return false;
    }
}

bool RightManagerAnalyse::RightDataDownVisitorChange(unsigned long personCode, ULVOModel::RightUserOperatorType_e kind)
{
    try {
        const kalp::DMutexGuard lock(m_dbMutex);
        GetAllDevice(0);
        m_users.clear();
        if (!GetChangeUser(personCode, kind))
            return false;
        if (m_users.empty())
            return true;
        return QueuePersonRun(ChangeOf({personCode}, kind), m_exceptionRun);
    } catch (const ACSSQLite3Exception& error) {
        KALP_LOG(Error, "visitor issue: %s", error.what());
        return false;
    }
}

bool RightManagerAnalyse::GetDoorGroupRigthDownData(ACSRightDownInfo& info)
{
    try {
        const kalp::DMutexGuard lock(m_dbMutex);
        AcsDoorGroup group;
        ACSSQLite3Query query = m_db.execQuery("SELECT DoorGroupID, DoorGroupName, DoorGroupType, OperatorType FROM "
                                               "ACS_DOOR_GROUP WHERE DoorGroupID = ?",
                                               static_cast<qint64>(info.DoorGroupID));
        if (query.failed())
            return false;
        group.DoorGroupID = info.DoorGroupID;
        group.OperatorType = info.nOperatorType;
        if (!query.eof()) {
            group.strName = query.getStringField(1);
            group.DoorGroupType = query.getIntField(2);
        }
        query.finalize();
        m_gathering = true;
        GetAllDevice(info.DoorGroupID, 0);
        m_gathering = false;
        if (!GetChangeUserFromDoorGroup(info.DoorGroupID, false))
            return false;
        return QueueDoorGroupRun(group, m_exceptionRun);
    } catch (const ACSSQLite3Exception& error) {
        m_gathering = false;
        KALP_LOG(Error, "door group issue: %s", error.what());
        return false;
    }
}

bool RightManagerAnalyse::RightDataDownDoorGroup(const ACSRightDownInfo& info)
{
    ACSRightDownInfo request = info;
    bool result = false;
    VeskGUI::VeskSingleton<VeskGUI::VeskWaitDialogWatcher>::Instance()->RunWithWaitDialog(
        this, &RightManagerAnalyse::GetDoorGroupRigthDownData, request, nullptr, m_parentWindow, &result);
    return result;
}

void RightManagerAnalyse::CancelDownTask(unsigned long taskId)
{
    {
        const kalp::DMutexGuard lock(m_dbMutex);
        const auto task = m_tasks.find(static_cast<quint32>(taskId));
        if (task == m_tasks.end() || task->second.FailType != kRunningFailType)
            return;
        // A cancelled task has not reached every device, so it must not count as done.
        task->second.AppendFailureInfo(tr("The download was cancelled"));
    }
    m_issued->CancelTask(static_cast<quint32>(taskId));
}

void RightManagerAnalyse::OnRightDownTimerRun()
{
    QueuedRun run;
    {
        const kalp::DMutexGuard lock(m_dbMutex);
        if (m_busy || m_queue.empty())
            return;
        run = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        if (run.exceptionRun)
            m_exceptionTasks[run.taskId] = true;
    }
    if (!m_issued->DownRightPersons(run.devices, run.users, run.taskId, run.doorGroupId))
        CloseUnstartedTask(run.taskId);
    TaskIsFinished(run.taskId);
    const kalp::DMutexGuard lock(m_dbMutex);
    m_exceptionTasks.erase(run.taskId);
    m_busy = false;
}

bool RightManagerAnalyse::TaskIsFinished(unsigned long taskId)
{
    KALP_LOG(Info, "in TaskID:[%d]", static_cast<int>(taskId));
    const QDateTime deadline = QDateTime::currentDateTime().addMSecs(kTaskWaitMs);
    bool startFailed = false;
    const auto running = [&] {
        const kalp::DMutexGuard lock(m_dbMutex);
        startFailed = m_startFailed;
        const auto task = m_tasks.find(static_cast<quint32>(taskId));
        return task != m_tasks.end() && task->second.FailType == kRunningFailType;
    };
    bool cancelled = false;
    while (running()) {
        if (!cancelled && (startFailed || m_stopping || QDateTime::currentDateTime() >= deadline)) {
            cancelled = true;
            CancelDownTask(taskId);
            if (startFailed)
                CloseTask(static_cast<int>(taskId));
        }
        std::unique_lock wait(m_finishMutex);
        m_finished.wait_for(wait, std::chrono::milliseconds(kPollMs));
    }
    bool success = false;
    {
        const kalp::DMutexGuard lock(m_dbMutex);
        if (const auto task = m_tasks.find(static_cast<quint32>(taskId)); task != m_tasks.end()) {
            success = task->second.FailType == kSucceededFailType;
            m_tasks.erase(task);
        }
        m_currentTaskId = 0;
    }
    KALP_LOG(Info, "out TaskID:[%d]", static_cast<int>(taskId));
    return success;
}

void RightManagerAnalyse::SlotDownloadProgress(qint64 deviceId, int taskId, int progress, int total, QString text,
                                               unsigned long doorGroupId)
{
    Q_UNUSED(doorGroupId)
    bool ended = false;
    bool success = false;
    try {
        const kalp::DMutexGuard lock(m_dbMutex);
        if (deviceId > 0) {
            m_resultDevices.insert(deviceId);
            FlushDeviceRows();
        }
        const auto found = m_tasks.find(static_cast<quint32>(taskId));
        if (deviceId != 0 || progress < total || found == m_tasks.end() || found->second.FailType != kRunningFailType)
            return;
        AcsDownRightTask& task = found->second;
        FlushDeviceRows();
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            task.AppendFailureInfo(line);
        task.TaskProgress = total;
        success = !task.HasFailureInfo();
        const bool wasExceptionRun = m_exceptionRun;
        m_exceptionRun = m_exceptionTasks.count(task.TaskID) != 0;
        ProcessDBDataAfterEndWork(task, success);
        SaveExceptionTask(task);
        CopyErrorPersonPicAndShow();
        m_exceptionRun = wasExceptionRun;
        m_personResults.clear();
        m_resultDevices.clear();
        ended = true;
    } catch (const ACSSQLite3Exception& error) {
        KALP_LOG(Error, "end of task %d: %s", taskId, error.what());
        const kalp::DMutexGuard lock(m_dbMutex);
        if (const auto found = m_tasks.find(static_cast<quint32>(taskId)); found != m_tasks.end())
            found->second.FailType = kFailedFailType;
        ended = true;
    }
    if (ended) {
        {
            const std::lock_guard wake(m_finishMutex);
        }
        m_finished.notify_all();
        emit SignalTaskFinished(static_cast<unsigned long>(taskId), success);
    }
}

// ---- Person results ------------------------------------------------------------------------------------------

void RightManagerAnalyse::OnPersonDownResult(const DownloadPersonResult& result)
{
    try {
        switch (result.operation) {
        case DownloadPersonResult::Add:
            OnAddPersonDownResult(result, result.taskId);
            break;
        case DownloadPersonResult::Update:
            OnUpdatePersonDownResult(result, result.taskId);
            break;
        case DownloadPersonResult::Delete:
            OnDelPersonDownResult(result, result.taskId);
            break;
        }
    } catch (const ACSSQLite3Exception& error) {
        KALP_LOG(Error, "person result: %s", error.what());
    }
}

void RightManagerAnalyse::OnWritePersonDownResult(const DownloadPersonResult& result, unsigned long taskId,
                                                  void (RightManagerAnalyse::*store)(const DownloadPersonResult&))
{
    const kalp::DMutexGuard lock(m_dbMutex);
    const bool success = result.resultCode == 0 || result.resultCode == 1;
    if (success)
        (this->*store)(result);
    else
        SetPersonDownFailureResult(result, taskId);
    UpdateSmartLockDevicePersonRight(result, success ? 1 : 2, QString());
}

void RightManagerAnalyse::OnAddPersonDownResult(const DownloadPersonResult& result, unsigned long taskId)
{
    OnWritePersonDownResult(result, taskId, &RightManagerAnalyse::InsertPersonInfoRefDevice);
}

void RightManagerAnalyse::OnUpdatePersonDownResult(const DownloadPersonResult& result, unsigned long taskId)
{
    OnWritePersonDownResult(result, taskId, &RightManagerAnalyse::UpdatePersonInfoRefDevice);
}

void RightManagerAnalyse::OnDelPersonDownResult(const DownloadPersonResult& result, unsigned long taskId)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    constexpr int kLastClearCode = 3;
    const bool success = result.resultCode >= 0 && result.resultCode <= kLastClearCode;
    if (success && result.serialNumber.isEmpty())
        DeletePersonInfoRefDevice(result);
    else if (!success)
        SetPersonDownFailureResult(result, taskId);
    UpdateSmartLockDevicePersonRight(result, success ? 4 : 5, QString());
}

void RightManagerAnalyse::NoteSuccess(const DownloadPersonResult& result)
{
    // A failure on this device earlier in the run is kept.
    if (m_personResults[result.personCode].emplace(result.deviceId, 0).second && result.personCode != 0 && Persons())
        Persons()->RemovePersonDownStatus({result.personCode, result.doorGroupId, result.deviceId, 0});
    m_resultDevices.insert(result.deviceId);
}

// Rows are written in batches: a run of thousands of persons must not cost a transaction for each.
void RightManagerAnalyse::InsertPersonInfoRefDevice(const DownloadPersonResult& result)
{
    m_pendingDeviceRows.push_back(result);
    if (m_pendingDeviceRows.size() >= kFlushRows)
        FlushDeviceRows();
    NoteSuccess(result);
}

void RightManagerAnalyse::UpdatePersonInfoRefDevice(const DownloadPersonResult& result)
{
    // An update of a person whose row went missing stores the row again, so that its record number is not lost.
    InsertPersonInfoRefDevice(result);
}

void RightManagerAnalyse::DeletePersonInfoRefDevice(const DownloadPersonResult& result)
{
    FlushDeviceRows();
    int failed = 0;
    if (result.personCode != 0 || result.resultCode < 2) {
        failed =
            m_deviceDb.execDML("DELETE FROM ACS_DEVICE_PERSION WHERE DeviceID = ? AND UserCode = ? AND MsgType = ?",
                               result.deviceId, result.personCode, result.resultCode);
    } else {
        const int messageType = result.resultCode == 2 ? 0 : result.resultCode == 3 ? 1 : 2;
        failed = m_deviceDb.execDML("DELETE FROM ACS_DEVICE_PERSION WHERE DeviceID = ? AND MsgType = ?",
                                    result.deviceId, messageType);
    }
    if (failed)
        KALP_LOG(Warning, "DeletePersonInfoRefDevice error");
    NoteSuccess(result);
}

void RightManagerAnalyse::FlushDeviceRows()
{
    const kalp::DMutexGuard lock(m_dbMutex);
    if (m_pendingDeviceRows.empty() || !m_deviceDb.isOpen())
        return;
    Common::SqliteTransaction transaction(m_deviceDb.handle());
    ACSSQLite3Statement insert = m_deviceDb.compileStatement(
        "INSERT OR REPLACE INTO ACS_DEVICE_PERSION (DeviceID, UserCode, MsgType, DoorRight, DeviceRecNo) VALUES(?, ?, "
        "?, ?, ?)");
    for (const DownloadPersonResult& row : m_pendingDeviceRows) {
        if (insert.bind(row.deviceId, row.personCode, row.resultCode, row.doorRight, row.recordNumber).execDML() != 0)
            KALP_LOG(Warning, "InsertPersonInfoRefDevice error");
    }
    if (!transaction.Commit())
        KALP_LOG(Warning, "InsertPersonInfoRefDevice error");
    m_pendingDeviceRows.clear();
}

void RightManagerAnalyse::SetPersonDownFailureResult(const DownloadPersonResult& result, unsigned long taskId)
{
    constexpr int kFirstFailure = 4;
    const auto task = m_tasks.find(static_cast<quint32>(taskId));
    if (result.resultCode < kFirstFailure || task == m_tasks.end() || task->second.FailType != kRunningFailType)
        return;
    QString deviceName = QString::number(result.deviceId);
    ULVOLogic::DeviceInfo info;
    if (g_ModuleManager.pDeviceManager && g_ModuleManager.pDeviceManager->GetDeviceInfo(result.deviceId, info) == 0)
        deviceName = QString::fromStdString(info.name);
    ULVOModel::_PERSON person;
    if (Persons())
        Persons()->GetPersonByID(result.personCode, person, true);
    task->second.AppendFailureInfo(
        QStringLiteral("%1:%2(%3)")
            .arg(deviceName, FailureReason(result.resultCode, ReasonUse::FailureLine), person.strName));
    m_personResults[result.personCode][result.deviceId] = result.resultCode;
    m_resultDevices.insert(result.deviceId);
    // The data model keeps which device a person's rights did not reach, so that the device's door marks wait.
    if (Persons())
        Persons()->AddPersonDownStatus({result.personCode, result.doorGroupId, result.deviceId, result.resultCode});
}

void RightManagerAnalyse::UpdateSmartLockDevicePersonRight(const DownloadPersonResult& result, int status,
                                                           const QString& errorInfo)
{
    constexpr int kRightRemoved = 6;
    const kalp::DMutexGuard lock(m_dbMutex);
    if (result.serialNumber.isEmpty())
        return;
    const QString now = QDateTime::currentDateTime().toString(kDateTimeFormat);
    ACSSQLite3Query existing = m_deviceDb.execQuery(
        "SELECT ID FROM SMARTLOCK_DEVICE_PERSION WHERE DeviceID = ? AND SN = ? AND UserCode = ? AND DoorGroupID = ?",
        result.deviceId, result.serialNumber, result.personCode, result.doorGroupId);
    const bool found = !existing.eof();
    existing.finalize();
    const int failed =
        found ? m_deviceDb.execDML("UPDATE SMARTLOCK_DEVICE_PERSION SET StatusTime = ?, Status = ?, ErrorInfo = ? "
                                   "WHERE DeviceID = ? AND SN = ? AND UserCode = ? AND DoorGroupID = ?",
                                   now, status, errorInfo, result.deviceId, result.serialNumber, result.personCode,
                                   result.doorGroupId)
              : m_deviceDb.execDML("INSERT INTO SMARTLOCK_DEVICE_PERSION (DeviceID,SN,UserCode,DoorGroupID,StatusTime,"
                                   "Status,ErrorInfo) VALUES(?, ?, ?, ?, ?, ?, ?)",
                                   result.deviceId, result.serialNumber, result.personCode, result.doorGroupId, now,
                                   status, errorInfo);
    if (failed)
        KALP_LOG(Trace, "UpdateSmartLockDevicePersonRight sql = %s", found ? "UPDATE" : "INSERT");
    if (status == kRightRemoved)
        DeleteSmartLockRightDate(result.deviceId, result.serialNumber, result.personCode, result.doorGroupId);
    emit SignalRefreshSmartLockPersonInfo();
}

void RightManagerAnalyse::DeleteSmartLockRightDate(qint64 deviceId, const QString& serialNumber,
                                                   unsigned long personCode, unsigned long doorGroupId)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    m_deviceDb.execDML("DELETE FROM SMARTLOCK_DEVICE_PERSION WHERE DeviceID = ? AND SN = ? AND UserCode = ? AND "
                       "DoorGroupID = ?",
                       deviceId, serialNumber, static_cast<qint64>(personCode), static_cast<qint64>(doorGroupId));
}

// ---- Keys ----------------------------------------------------------------------------------------------------

namespace {

/// Table and column names come only from the engine's own list, never from outside.
bool IsName(const QString& text)
{
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return kName.match(text).hasMatch();
}

} // namespace

unsigned long RightManagerAnalyse::GetMaxValue(QString table, QString column)
{
    table = table.trimmed();
    column = column.trimmed();
    const kalp::DMutexGuard lock(m_dbMutex);
    unsigned long& cached = m_keyCache[table];
    if (cached != 0)
        return cached + 1;
    // A rejected question reads as an empty table, but caches nothing: the next call asks again.
    if (!IsName(table) || !IsName(column))
        return 1;
    ACSSQLite3Query query = m_db.execQuery(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table).toUtf8());
    if (query.failed())
        return 1;
    const unsigned long largest = query.eof() ? 0 : static_cast<unsigned long>(query.getInt64Field(0));
    cached = largest + 1;
    return cached;
}

void RightManagerAnalyse::SetMaxValue(QString table, int count)
{
    table = table.trimmed();
    const kalp::DMutexGuard lock(m_dbMutex);
    unsigned long& cached = m_keyCache[table];
    if (cached == 0 && IsName(table)) {
        // Seeded from the table, so that a raise before the first question cannot hand out a key in use.
        static const std::map<QString, QString> kKeyColumns = {
            {QStringLiteral("ACS_HOLIDAY"), QStringLiteral("HolidayID")},
            {QStringLiteral("ACS_TIME_GROUP"), QStringLiteral("TimeZoneID")},
            {QStringLiteral("ACS_TIME"), QStringLiteral("TimeID")},
            {QStringLiteral("ACS_DOOR_GROUP"), QStringLiteral("DoorGroupID")},
            {QStringLiteral("ACS_RIGHT_DOWN_EXCEPTION_TASK"), QStringLiteral("TaskID")},
        };
        const auto column = kKeyColumns.find(table);
        ACSSQLite3Query query =
            m_db.execQuery(QStringLiteral("SELECT MAX(%1) FROM %2")
                               .arg(column == kKeyColumns.end() ? QStringLiteral("KeyID") : column->second, table)
                               .toUtf8());
        if (!query.failed() && !query.eof())
            cached = static_cast<unsigned long>(query.getInt64Field(0));
    }
    cached += static_cast<unsigned long>(count);
}

unsigned long RightManagerAnalyse::GetMinNoUseValue(QString table, QString column)
{
    table = table.trimmed();
    column = column.trimmed();
    if (!IsName(table) || !IsName(column))
        return 1;
    const kalp::DMutexGuard lock(m_dbMutex);
    ACSSQLite3Query query =
        m_db.execQuery(QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2").arg(column, table).toUtf8());
    unsigned long smallest = 0;
    unsigned long largest = 0;
    if (!query.eof()) {
        smallest = static_cast<unsigned long>(query.getInt64Field(0));
        if (!query.fieldIsNull(1)) {
            largest = static_cast<unsigned long>(query.getInt64Field(1));
            m_keyCache[table] = largest;
        }
    }
    return smallest < 2 ? largest + 1 : smallest - 1;
}

unsigned long RightManagerAnalyse::GetTableKeyValue(RightManagerTableName_e table)
{
    struct Key
    {
        const char* table;
        const char* column;
    };
    static constexpr Key kKeys[] = {
        {"ACS_HOLIDAY", "HolidayID"},    {"ACS_TIME_GROUP", "TimeZoneID"},
        {"ACS_TIME", "TimeID"},          {"ACS_DOOR_GROUP", "DoorGroupID"},
        {"ACS_FIRSTENTER", "KeyID"},     {"ACS_MULTICARD", "KeyID"},
        {"ACS_ANTIPASS", "KeyID"},       {"ACS_MULTIDOOR", "KeyID"},
        {"ACS_REMOTECHECK", "KeyID"},    {"ACS_MULTICARD_USERGROUP", "KeyID"},
        {"ACS_MULTICARD_USER", "KeyID"},
    };
    if (table < 0 || table >= static_cast<int>(std::size(kKeys)))
        return 0;
    const Key& key = kKeys[table];
    return table == RightTable_Holiday ? GetMinNoUseValue(key.table, key.column) : GetMaxValue(key.table, key.column);
}

// ---- Store queries -------------------------------------------------------------------------------------------

void RightManagerAnalyse::QueryDevIDFromGroup(unsigned long doorGroupId, std::vector<qint64>& devices)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    for (ACSSQLite3Query query = m_db.execQuery("SELECT DeviceID FROM ACS_DOOR_GROUP_DOOR WHERE DoorGroupID = ?",
                                                static_cast<qint64>(doorGroupId));
         !query.eof(); query.nextRow())
        devices.push_back(query.getInt64Field(0));
}

void RightManagerAnalyse::QueryDelDevIDFromGroup(unsigned long doorGroupId, std::vector<qint64>& devices)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    for (ACSSQLite3Query query =
             m_db.execQuery("SELECT DeviceID FROM ACS_DOOR_GROUP_DOOR WHERE DoorGroupID = ? AND OperatorType = 3",
                            static_cast<qint64>(doorGroupId));
         !query.eof(); query.nextRow())
        devices.push_back(query.getInt64Field(0));
}

void RightManagerAnalyse::InitDoorGroup()
{
    const kalp::DMutexGuard lock(m_dbMutex);
    m_doorGroups.clear();
    for (ACSSQLite3Query query = m_db.execQuery("SELECT DoorGroupID, DoorGroupName, DoorGroupType, TimeZoneID, "
                                                "AuthType, OperatorType FROM ACS_DOOR_GROUP ORDER BY DoorGroupID");
         !query.eof(); query.nextRow()) {
        AcsDoorGroup group;
        group.DoorGroupID = static_cast<unsigned long>(query.getInt64Field(0));
        group.strName = query.getStringField(1);
        group.DoorGroupType = query.getIntField(2);
        group.TimeZoneID = query.getIntField(3);
        group.AuthType = query.getIntField(4);
        group.OperatorType = query.getIntField(5);
        m_doorGroups.push_back(group);
    }
}

std::vector<AcsDoorGroup> RightManagerAnalyse::DoorGroups() const
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return m_doorGroups;
}

RightManagerAnalyseResult_e
RightManagerAnalyse::DeleteMultiCardUserGroupToUser(const std::vector<unsigned long>& personCodes, QWidget* parent)
{
    Q_UNUSED(parent)
    if (personCodes.empty())
        return RightManagerAnalyse_Success;
    const kalp::DMutexGuard lock(m_dbMutex);
    return m_db.execDML(QStringLiteral("DELETE FROM ACS_MULTICARD_USER WHERE UserCodeID IN (%1);")
                            .arg(PersonQueries::IdList(personCodes))
                            .toUtf8()
                            .constData()) == 0
               ? RightManagerAnalyse_Success
               : RightManagerAnalyse_Failed;
}

RightManagerAnalyseResult_e RightManagerAnalyse::QueryUsersFromMultiCard(AcsMultiCard& rule, bool withUsers)
{
    rule.users.clear();
    if (!withUsers)
        return RightManagerAnalyse_Success;
    const kalp::DMutexGuard lock(m_dbMutex);
    ACSSQLite3Query query = m_db.execQuery("SELECT U.UserCodeID FROM ACS_MULTICARD_USER U JOIN ACS_MULTICARD_USERGROUP "
                                           "G ON U.UserGroupID = G.KeyID WHERE G.MultiCardKey = ?",
                                           rule.strKey);
    for (; !query.eof(); query.nextRow())
        rule.users.push_back(static_cast<unsigned long>(query.getInt64Field(0)));
    return query.failed() ? RightManagerAnalyse_Failed : RightManagerAnalyse_Success;
}

int RightManagerAnalyse::GetTimeZoneNumberInDevice(unsigned long timeZoneId, unsigned long deviceId)
{
    constexpr unsigned long kAlways = 255;
    if (timeZoneId == 0 || timeZoneId == kAlways)
        return 0;
    const ULVOLogic::IACSScheduleService* schedules = Schedules();
    return schedules ? schedules->GetTimeZoneSlot(timeZoneId, static_cast<qint64>(deviceId)) : 0;
}

// ---- Holidays ------------------------------------------------------------------------------------------------

void RightManagerAnalyse::InitHolidayByTimeTemplateInfo(const ULVOLogic::AcsPlanTempletInfo_t& templ,
                                                        AcsHolidayGroup& group)
{
    group.strName = QString::fromStdString(templ.name);
    group.strName2 = QString::fromStdString(templ.name2);
    for (const auto& entry : templ.holidays) {
        AcsHoliday holiday;
        holiday.HolidayID = static_cast<unsigned long>(entry.id);
        holiday.strName = QString::fromStdString(entry.name);
        holiday.start = QDate::fromString(QString::fromStdString(entry.start), QStringLiteral("yyyy-MM-dd"));
        holiday.end = QDate::fromString(QString::fromStdString(entry.end), QStringLiteral("yyyy-MM-dd"));
        group.holidays.push_back(holiday);
    }
}

bool RightManagerAnalyse::DownHolidayInfo(std::list<AcsHolidayGroup>* groups, unsigned long deviceId,
                                          unsigned int deviceNumber, OperatorRight_e kind)
{
    if (!groups || groups->empty())
        return true;
    for (AcsHolidayGroup& group : *groups) {
        group.nDeviceNumber = static_cast<int>(deviceNumber);
        group.operatorType = kind;
    }
    AcsHolidayDownItem item;
    item.nHolidayGroupID = static_cast<int>(groups->front().HolidayGroupID);
    item.nDeviceID = static_cast<int>(deviceId);
    item.group = groups->front();
    item.nOperatorType = kind;
    std::vector<AcsDownDevice> devices;
    GetDevice(devices, static_cast<qint64>(deviceId), 0, true);
    if (devices.empty())
        return true;
    const auto taskId =
        static_cast<quint32>(AddDownRightDataTask(reinterpret_cast<qint64>(&item), AcsRightDown_Holiday));
    m_currentTaskId = static_cast<int>(taskId);
    AddTaskID(devices, static_cast<int>(taskId));
    if (!m_issued->DownRightDataList(devices, *groups, AcsRightDown_Holiday))
        CloseUnstartedTask(taskId);
    return TaskIsFinished(taskId);
}

bool RightManagerAnalyse::DownHolidayTimeZoneInfo(const ULVOLogic::AcsPlanTempletInfo_t& templ, unsigned long deviceId,
                                                  unsigned long door)
{
    ULVOLogic::IACSScheduleService* schedules = Schedules();
    if (schedules)
        schedules->Reload();
    AcsHolidayGroup group;
    InitHolidayByTimeTemplateInfo(templ, group);
    group.operatorType = OperatorRight_Add;
    group.HolidayGroupID = static_cast<unsigned long>(templ.id);
    group.flag = 1;
    std::list<AcsHolidayGroup> groups{group};
    if (const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager) {
        static constexpr int kExcluded[] = {DeviceType::Unknown, DeviceType::DoorStation, DeviceType::NetworkRecorder,
                                            DeviceType::Camera, DeviceType::IntelligentServer};
        const int type = manager->GetDeviceType(static_cast<qint64>(deviceId));
        if (std::find(std::begin(kExcluded), std::end(kExcluded), type) != std::end(kExcluded))
            return false;
    }
    if (!schedules)
        return true;
    schedules->BindTemplate(static_cast<qint64>(deviceId), static_cast<int>(door), templ.id);
    std::map<int, int> numbers;
    for (const auto& entry : schedules->GetTemplateDevices(templ.id))
        numbers[entry.deviceId] = entry.deviceNumber;
    bool ok = true;
    for (const auto& [device, number] : numbers) {
        ok = DownHolidayInfo(&groups, static_cast<unsigned long>(device), static_cast<unsigned int>(number),
                             OperatorRight_Add) &&
             ok;
        AcsTimeZone zone;
        zone.TimeZoneID = static_cast<unsigned long>(templ.id);
        zone.strName = QString::fromStdString(templ.name);
        zone.nType = 1;
        zone.flag = 1;
        zone.nNumber = templ.number;
        AcsTimeZonePeriod period;
        ULVOLogicPeriod2KWXperiod(templ.holidayPeriod, period);
        zone.periods.push_back(period);
        std::vector<AcsDownDevice> devices;
        GetDevice(devices, device, 0, true);
        if (devices.empty())
            continue;
        const auto taskId =
            static_cast<quint32>(AddDownRightDataTask(reinterpret_cast<qint64>(&zone), AcsRightDown_TimeZone));
        m_currentTaskId = static_cast<int>(taskId);
        AddTaskID(devices, static_cast<int>(taskId));
        if (!m_issued->DownRightData(devices, zone, AcsRightDown_TimeZone))
            CloseUnstartedTask(taskId);
        ok = TaskIsFinished(taskId) && ok;
    }
    return ok;
}

bool RightManagerAnalyse::RightDataDownHolidayFromDB(unsigned long taskId)
{
    bool result = false;
    VeskGUI::VeskSingleton<VeskGUI::VeskWaitDialogWatcher>::Instance()->RunWithWaitDialog(
        this, &RightManagerAnalyse::TaskIsFinished, taskId, nullptr, m_parentWindow, &result);
    return result;
}

// ---- Exception tasks -----------------------------------------------------------------------------------------

bool RightManagerAnalyse::GetExceptionTaskBySql(const char* sql, AcsDownRightTask& task)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return ExceptionStore(m_db).ReadOne(sql, task);
}

bool RightManagerAnalyse::GetExceptionTaskBySql(const char* sql, std::vector<AcsDownRightTask>& tasks)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    ExceptionStore(m_db).ReadAll(sql, tasks);
    return true;
}

RightManagerAnalyseResult_e RightManagerAnalyse::SaveExceptionTask(const AcsDownRightTask& task)
{
    if (!ExceptionStore::IsStoredObject(task.TaskObjectType))
        return RightManagerAnalyse_Success;
    const kalp::DMutexGuard lock(m_dbMutex);
    const bool saved = ExceptionStore(m_db).Save(task);
    emit SignalRefreshException(task.TaskObjectType);
    return saved ? RightManagerAnalyse_Success : RightManagerAnalyse_Failed;
}

bool RightManagerAnalyse::ProcessDoorGroupDataBeforeCancelException(bool several, const QString& ids)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return ExceptionStore(m_db).AcceptDoorGroupMarks(several, ids);
}

bool RightManagerAnalyse::QueryExceptionTask(const std::vector<unsigned long>& taskIds,
                                             std::vector<AcsDownRightTask>& tasks)
{
    const QString where =
        taskIds.empty() ? QString() : QStringLiteral(" WHERE TaskID IN (%1)").arg(PersonQueries::IdList(taskIds));
    return GetExceptionTaskBySql(
        (QLatin1String(ExceptionStore::kColumns) + where + QStringLiteral(" ORDER BY KeyID")).toUtf8().constData(),
        tasks);
}

bool RightManagerAnalyse::RetryExceptionTasks(const std::vector<AcsDownRightTask>& tasks, bool wait)
{
    Q_UNUSED(wait)
    bool ok = true;
    for (const AcsDownRightTask& stored : tasks) {
        const kalp::DMutexGuard lock(m_dbMutex);
        const bool wasExceptionRun = m_exceptionRun;
        m_exceptionRun = true;
        if (stored.TaskObjectType == AcsTaskObject_DoorGroup) {
            ACSRightDownInfo info;
            info.DoorGroupID = stored.TaskObjectID;
            info.nOperatorType = stored.TaskObjectOperType;
            ok = GetDoorGroupRigthDownData(info) && ok;
        } else if (ExceptionStore::IsStoredObject(stored.TaskObjectType)) {
            // A batch keeps its persons in the extend info; a single task names its person as its object.
            std::vector<unsigned long> codes = PersonQueries::ParseIds(stored.TaskExtendInfo);
            if (codes.empty())
                codes.push_back(stored.TaskObjectID);
            ok = RightDataDownPersonChange(
                     codes, static_cast<ULVOModel::RightUserOperatorType_e>(stored.TaskObjectOperType)) &&
                 ok;
        }
        m_exceptionRun = wasExceptionRun;
    }
    return ok;
}

bool RightManagerAnalyse::DownExceptionTask(int kind, bool wait)
{
    constexpr int kAllKinds = 10;
    std::vector<AcsDownRightTask> all;
    QueryExceptionTask({}, all);
    std::vector<AcsDownRightTask> chosen;
    const auto take = [&](auto wanted) {
        for (const AcsDownRightTask& task : all) {
            if (wanted(task.TaskObjectType))
                chosen.push_back(task);
        }
    };
    if (kind == kAllKinds) {
        take([](int type) { return type == AcsTaskObject_Person || type == AcsTaskObject_UserRight; });
        take([](int type) { return type == AcsTaskObject_DoorGroup; });
    } else {
        take([kind](int type) { return type == kind; });
    }
    return RetryExceptionTasks(chosen, wait);
}

bool RightManagerAnalyse::DownExceptionTask(const std::vector<unsigned long>& taskIds, bool wait)
{
    if (taskIds.empty())
        return true;
    std::vector<AcsDownRightTask> tasks;
    QueryExceptionTask(taskIds, tasks);
    return RetryExceptionTasks(tasks, wait);
}

bool RightManagerAnalyse::DownExceptionTask(const AcsDownRightTask& task, bool wait)
{
    return RetryExceptionTasks({task}, wait);
}

bool RightManagerAnalyse::DeleteExceptionTask(const std::vector<unsigned long>& taskIds)
{
    if (taskIds.empty())
        return true;
    std::vector<AcsDownRightTask> tasks;
    QueryExceptionTask(taskIds, tasks);
    std::vector<unsigned long> groups;
    for (const AcsDownRightTask& task : tasks) {
        if (task.TaskObjectType == AcsTaskObject_DoorGroup)
            groups.push_back(task.TaskObjectID);
    }
    bool ok = true;
    if (!groups.empty())
        ok = ProcessDoorGroupDataBeforeCancelException(groups.size() >= 2, PersonQueries::IdList(groups));
    const kalp::DMutexGuard lock(m_dbMutex);
    ok = m_db.execDML(QStringLiteral("DELETE FROM ACS_RIGHT_DOWN_EXCEPTION_TASK WHERE TaskID IN (%1)")
                          .arg(PersonQueries::IdList(taskIds))
                          .toUtf8()
                          .constData()) == 0 &&
         ok;
    for (const AcsDownRightTask& task : tasks)
        emit SignalRefreshException(task.TaskObjectType);
    if (!groups.empty())
        emit SignalRefreshDoorGroup();
    return ok;
}

void RightManagerAnalyse::StartTimeRunException()
{
    if (!m_exceptionTimer)
        m_exceptionTimer = new QTimer;
    m_exceptionTimer->stop();
    disconnect(m_exceptionTimer, &QTimer::timeout, this, &RightManagerAnalyse::OnExceptionTimerRun);
    connect(m_exceptionTimer, &QTimer::timeout, this, &RightManagerAnalyse::OnExceptionTimerRun);
    m_exceptionTimer->start(kTickMs);
}

namespace {

/// The first moment at `time` of day that is not before this minute.
QDateTime NextOccurrence(const QTime& time, const QDateTime& now)
{
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    QDateTime next(now.date(), QTime(time.hour(), time.minute()));
    while (next < minute)
        next = next.addDays(1);
    return next;
}

} // namespace

void RightManagerAnalyse::LoadExceptionRunPlan()
{
    QTime time;
    bool enabled = false;
    if (!ReadExceptionTaskTimeRunInfo(time, enabled))
        return;
    m_exceptionRunTime = time;
    m_exceptionRunEnabled = enabled;
    m_nextExceptionRun = NextOccurrence(time, QDateTime::currentDateTime());
    if (enabled)
        StartTimeRunException();
}

void RightManagerAnalyse::OnExceptionTimerRun()
{
    disconnect(m_exceptionTimer, &QTimer::timeout, this, &RightManagerAnalyse::OnExceptionTimerRun);
    const QDateTime now = QDateTime::currentDateTime();
    const bool modules = g_ModuleManager.pDeviceManager && g_ModuleManager.pJorvSdk;
    if (m_exceptionRunEnabled && modules && m_nextExceptionRun.isValid() && now >= m_nextExceptionRun) {
        if (!IsBusy()) {
            try {
                DownExceptionTask(10, true);
            } catch (const ACSSQLite3Exception& error) {
                KALP_LOG(Error, "exception retry: %s", error.what());
            }
        }
        m_nextExceptionRun = NextOccurrence(m_exceptionRunTime, now.addSecs(60));
    }
    if (m_exceptionRunEnabled)
        connect(m_exceptionTimer, &QTimer::timeout, this, &RightManagerAnalyse::OnExceptionTimerRun);
}

// ---- Configuration rows --------------------------------------------------------------------------------------

bool RightManagerAnalyse::ReadRightConfigureInfo(AcsRightConfigInfo& info, AcsRightConfigureType_e type)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return RightConfigStore(m_db).Read(info, type);
}

bool RightManagerAnalyse::SaveRightConfigureInfo(const AcsRightConfigInfo& info)
{
    const kalp::DMutexGuard lock(m_dbMutex);
    return RightConfigStore(m_db).Save(info);
}

bool RightManagerAnalyse::SaveExceptionTaskTimeRunInfo(const QTime& time, bool enabled)
{
    AcsRightConfigInfo info;
    info.type = AcsRightConfigure_ExceptionRun;
    info.value = QTime(0, 0).msecsTo(time);
    info.bEnable = enabled;
    if (!SaveRightConfigureInfo(info))
        return false;
    const bool switchedOn = enabled && !m_exceptionRunEnabled;
    m_exceptionRunEnabled = enabled;
    m_exceptionRunTime = time;
    // The next run that is still to come, so that a time of day already past today waits for tomorrow.
    m_nextExceptionRun = NextOccurrence(time, QDateTime::currentDateTime());
    if (switchedOn)
        StartTimeRunException();
    return true;
}

bool RightManagerAnalyse::ReadExceptionTaskTimeRunInfo(QTime& time, bool& enabled)
{
    AcsRightConfigInfo info;
    if (!ReadRightConfigureInfo(info, AcsRightConfigure_ExceptionRun))
        return false;
    time = QTime(0, 0).addMSecs(info.value);
    enabled = info.bEnable;
    return true;
}

bool RightManagerAnalyse::SaveDeviceTreeHideNodesInfo(ACSDeviceTreeType_e tree,
                                                      const std::map<qint64, std::set<int>>& hidden)
{
    AcsRightConfigInfo info;
    return RightConfigStore::EncodeHiddenNodes(tree, hidden, info) && SaveRightConfigureInfo(info);
}

bool RightManagerAnalyse::ReadDeviceTreeHideNodesInfo(ACSDeviceTreeType_e tree, std::map<qint64, std::set<int>>& hidden)
{
    AcsRightConfigInfo info;
    const int type = RightConfigStore::TreeConfigureType(tree);
    if (type < 0 || !ReadRightConfigureInfo(info, static_cast<AcsRightConfigureType_e>(type)))
        return false;
    RightConfigStore::DecodeHiddenNodes(info, hidden);
    return true;
}

// ---- Failed-person pictures ----------------------------------------------------------------------------------

void RightManagerAnalyse::CopyErrorPersonPicAndShow()
{
    const QString folder = ErrorPersonPictures::Folder();
    if (ErrorPersonPictures::Collect(m_personResults, Persons(), folder) > 0 && QDir(folder).exists()) {
        // The file browser is opened from the GUI thread, whichever thread ended the run.
        QMetaObject::invokeMethod(
            this, [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }, Qt::QueuedConnection);
    }
}

void RightManagerAnalyse::CopyPersonPicToTargetDir(const ULVOModel::_PERSON& person, const QString& targetDir)
{
    ErrorPersonPictures::CopyPersonPicToTargetDir(person, targetDir);
}

void RightManagerAnalyse::CopyFileW(const QString& source, const QString& target)
{
    ErrorPersonPictures::CopyFileW(source, target);
}

} // namespace Ambrel
