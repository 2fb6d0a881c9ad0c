/*
 * Sends persons, holidays and time zones to many devices in parallel. Each public Down call packs
 * its data into a job, and Start queues that job once per device on the pool. The jobs of one call
 * share a DownloadRun, which holds their count, failure text and cancel flag. SendPersons folds
 * the membership rows into one plan per person, works out the doors and calls the SDK, with one
 * signal per outcome. The last job of a run emits the final progress and takes the run out of
 * m_runs.
 */
#include "ACSRightIssued/ACSRightIssued.h"

#include "Common/LocalTime.h"
#include "JorvSdk/IJORVSDKAccessControl.h"
#include "kalp/Log.h"

#include <QThreadPool>

#include <atomic>
#include <set>

namespace Ambrel {

namespace detail {

// Shared by all jobs of one Start call. The ids and total are set before the first job is queued
// and only read after that; done and text change only under mutex. The cancel flag is atomic
// because it is set without that mutex.
struct DownloadRun
{
    quint32 taskId = 0;
    unsigned long doorGroupId = 0;
    int total = 0;
    std::atomic<bool> cancelled = false;
    std::mutex mutex;
    int done = 0;
    QString text; ///< the device failures that no person result carries
};

} // namespace detail

namespace {

constexpr int kFirstFailureCode = 4;
constexpr int kLastFailureCode = 39;
// Marks a person or face without a known record number; any other number turns the send into an
// update.
constexpr int kNoRecord = -1;
constexpr int kSmartLockFaceKind = 5;
constexpr int kDefaultSlot = 255;
constexpr int kPersonMessage = 0;
constexpr int kFaceMessage = 1;
constexpr int kClearedPersons = 2;
constexpr int kClearedFaces = 3;

// Offline is tested first, then 4 to 39 pass through and any other non-zero answer becomes
// kSendFailure. A raw 1, 2 or 3 must not get out, since the receiver of a result reads those as
// successes.
int ResultCode(int answer)
{
    if (answer == 0)
        return 0;
    if (answer == JorvSdk::IJORVSDKAccessControl::kOffline)
        return ACSRightIssued::kDeviceOffline;
    return answer >= kFirstFailureCode && answer <= kLastFailureCode ? answer : ACSRightIssued::kSendFailure;
}

/// The doors a person may open on the device: those of each of their live door groups there.
QString PersonMask(const AcsDownDevice& device, const std::set<unsigned long>& groups)
{
    QString mask(AcsDownDevice::kDoorCount, QLatin1Char('0'));
    for (const unsigned long group : groups) {
        const auto found = device.liveGroupMasks.find(static_cast<int>(group));
        if (found == device.liveGroupMasks.end())
            continue;
        // The masks are joined with OR: "1100" and "0110" give "1110" in the first four places.
        // The size check allows for a stored mask shorter than kDoorCount.
        for (int door = 0; door < AcsDownDevice::kDoorCount && door < found->second.size(); ++door) {
            if (found->second[door] == QLatin1Char('1'))
                mask[door] = QLatin1Char('1');
        }
    }
    return mask;
}

// Packs the mask into bits, first character lowest: "1010" gives 1 + 4 = 5. Doors from index 32 on
// have no bit and are left out.
quint32 DoorRight(const QString& mask)
{
    constexpr int kRightBits = 32;
    quint32 right = 0;
    for (int door = 0; door < kRightBits && door < mask.size(); ++door) {
        if (mask[door] == QLatin1Char('1'))
            right |= 1u << door;
    }
    return right;
}

// The stored text is one mark character followed by the slot, so "0255" gives 255. An unknown
// zone, a text under two characters or a slot that is no number gives kDefaultSlot.
int TimeZoneSlot(const AcsDownDevice& device, unsigned long timeZoneId)
{
    const auto found = device.weekTimeZones.find(static_cast<int>(timeZoneId));
    if (found == device.weekTimeZones.end() || found->second.size() < 2)
        return kDefaultSlot;
    bool ok = false;
    const int slot = found->second.mid(1).toInt(&ok);
    return ok ? slot : kDefaultSlot;
}

JorvSdk::AcsPersonRecord PersonRecord(const AcsDownDeviceUser& row, const QString& mask, int slot,
                                      const QString& serial)
{
    JorvSdk::AcsPersonRecord record;
    record.userCode = static_cast<quint32>(row.PersonCode);
    record.userId = row.strPersonID.toStdString();
    record.name = row.strName.toStdString();
    record.cardNumber = row.strCardNo.toStdString();
    record.cardType = row.nCardType;
    record.cardState = row.nCardState;
    record.password = row.strCardPassword.toStdString();
    record.validFrom = row.validStart.toString(Common::kLocalTimeFormat).toStdString();
    record.validTo = row.validEnd.toString(Common::kLocalTimeFormat).toStdString();
    record.doorMask = mask.toStdString();
    record.timeZoneSlot = slot;
    record.serialNumber = serial.toStdString();
    return record;
}

// All rows of one person on one device. The row pointer leads into the users vector of the running
// job, so a plan must not outlive that call.
struct PersonPlan
{
    const AcsDownDeviceUser* row = nullptr;
    std::set<unsigned long> live;
    std::set<unsigned long> removed;
};

} // namespace

ACSRightIssued::ACSRightIssued(JorvSdk::IJORVSDKAccessControl* sdk, QObject* parent)
    : QObject(parent)
    , m_sdk(sdk)
    , m_pool(std::make_unique<QThreadPool>())
{
    // The signals leave on pool threads, and a queued connection can only carry types that are
    // registered.
    qRegisterMetaType<DownloadPersonProgress>();
    qRegisterMetaType<DownloadPersonResult>();
    m_pool->setMaxThreadCount(kMaxThreads);
}

ACSRightIssued::~ACSRightIssued()
{
    {
        const std::lock_guard lock(m_runsMutex);
        for (const auto& run : m_runs)
            run->cancelled = true;
    }
    // Waits outside the lock, because the last job of each run needs m_runsMutex to remove it.
    // Jobs use this object, so none may be left when its members go.
    m_pool->waitForDone();
}

// Several runs may carry the same task id, and all of them are marked. Nothing is taken out of the
// pool's queue.
void ACSRightIssued::CancelTask(quint32 taskId)
{
    const std::lock_guard lock(m_runsMutex);
    for (const auto& run : m_runs) {
        if (run->taskId == taskId)
            run->cancelled = true;
    }
}

void ACSRightIssued::WaitForDone()
{
    m_pool->waitForDone();
}

bool ACSRightIssued::Start(const std::vector<AcsDownDevice>& devices, quint32 taskId, unsigned long doorGroupId,
                           DeviceJob job)
{
    if (!m_sdk || devices.empty())
        return false;
    auto run = std::make_shared<detail::DownloadRun>();
    run->taskId = taskId;
    run->doorGroupId = doorGroupId;
    run->total = static_cast<int>(devices.size());
    {
        // Registered before any job is queued: a fast last job could otherwise look for the run
        // before it is in the list, and the entry would then stay.
        const std::lock_guard lock(m_runsMutex);
        m_runs.push_back(run);
    }
    for (const AcsDownDevice& device : devices) {
        // Device and job are captured by value, so the caller's lists may go as soon as Start
        // returns.
        m_pool->start([this, run, device, job] {
            QString text;
            // A cancelled job skips only the device work. It still counts below, or done would
            // never reach total and the final report would not come.
            if (!run->cancelled) {
                try {
                    text = job(device, *run);
                } catch (const std::exception& error) {
                    KALP_LOG(Error, "download to device %lld failed: %s", device.DeviceID, error.what());
                    text = tr("%1:%2").arg(device.strDeviceName, tr("Send data failure"));
                }
            }
            // Held during the emits, so reports leave in counting order: 1 of 3, 2 of 3, 3 of 3,
            // then the final one. A directly connected slot runs under this lock.
            const std::lock_guard lock(run->mutex);
            if (!text.isEmpty())
                run->text += text;
            ++run->done;
            emit SignalDownloadProgress(
                {device.DeviceID, int(run->taskId), run->done, run->total, {}, run->doorGroupId});
            if (run->done == run->total) {
                emit SignalDownloadProgress({0, int(run->taskId), run->total, run->total, run->text, run->doorGroupId});
                // The lock order is run mutex first, then m_runsMutex; no code here takes them the
                // other way round. The captured pointer keeps the run alive after the erase.
                const std::lock_guard runs(m_runsMutex);
                m_runs.erase(std::remove(m_runs.begin(), m_runs.end(), run), m_runs.end());
            }
        });
    }
    return true;
}

bool ACSRightIssued::DownRightPersons(const std::vector<AcsDownDevice>& devices,
                                      const std::vector<AcsDownDeviceUser>& users, quint32 taskId,
                                      unsigned long doorGroupId)
{
    return Start(devices, taskId, doorGroupId, [this, users](const AcsDownDevice& device, detail::DownloadRun& run) {
        return SendPersons(device, users, run);
    });
}

// Returns an empty text in all cases, because each failure is already reported through
// SignalPersonDownResult.
QString ACSRightIssued::SendPersons(const AcsDownDevice& device, const std::vector<AcsDownDeviceUser>& users,
                                    detail::DownloadRun& run)
{
    // Rows of door groups that the device lacks are skipped. Person 7 with a live row for group 3
    // and a deleted one for group 5 becomes one plan with live {3} and removed {5}, so the device
    // gets one call for both. The first row supplies the personal data.
    std::map<unsigned long, PersonPlan> plans;
    for (const AcsDownDeviceUser& row : users) {
        if (!device.IsContain(row.DoorGroupID))
            continue;
        PersonPlan& plan = plans[row.PersonCode];
        if (!plan.row)
            plan.row = &row;
        (row.OperatorType == OperatorRight_Delete ? plan.removed : plan.live).insert(row.DoorGroupID);
    }
    const auto serials = device.doorSerials.find(static_cast<int>(device.CurrentDoorGroupID));
    const QString serial = device.nFaceKind == kSmartLockFaceKind && serials != device.doorSerials.end()
                               ? serials->second.value(0)
                               : QString();
    const auto report = [&](DownloadPersonResult::Operation operation, quint32 person, unsigned long group, int code,
                            quint32 doorRight, int recordNumber) {
        DownloadPersonResult result;
        result.doorGroupId = static_cast<quint32>(group);
        result.deviceId = device.DeviceID;
        result.serialNumber = serial;
        result.personCode = person;
        result.resultCode = code;
        result.doorRight = doorRight;
        result.recordNumber = recordNumber;
        result.taskId = run.taskId;
        result.operation = operation;
        emit SignalPersonDownResult(result);
    };

    // Once set, no more person calls go to the device, but each remaining person is still reported
    // with kDeviceOffline.
    bool offline = false;
    if (device.bClearFirst) {
        const int persons = ResultCode(m_sdk->ClearRecords(device.DeviceID, kPersonMessage));
        // Faces are cleared only after the persons were; otherwise the persons' failure code is
        // reported for both.
        const int faces = persons == 0 ? ResultCode(m_sdk->ClearRecords(device.DeviceID, kFaceMessage)) : persons;
        offline = persons == kDeviceOffline;
        report(DownloadPersonResult::Delete, 0, device.CurrentDoorGroupID, persons == 0 ? kClearedPersons : persons, 0,
               0);
        report(DownloadPersonResult::Delete, 0, device.CurrentDoorGroupID, faces == 0 ? kClearedFaces : faces, 0, 0);
    }
    for (const auto& [code, plan] : plans) {
        if (run.cancelled)
            break;
        const AcsDownDeviceUser& row = *plan.row;
        // Removed groups are erased last, so they win over both other sources: doorGroups {3, 5}
        // with removed {5} leaves {3}.
        std::set<unsigned long> groups(row.doorGroups.begin(), row.doorGroups.end());
        groups.insert(plan.live.begin(), plan.live.end());
        for (const unsigned long group : plan.removed)
            groups.erase(group);
        const QString mask = PersonMask(device, groups);
        const quint32 right = DoorRight(mask);
        int record0 = kNoRecord;
        int record1 = kNoRecord;
        // After a clear the old record numbers no longer apply, so they are ignored and the
        // persons are added anew. Otherwise "12|-1|1" gives person record 12 and no face record;
        // the third part is not used here.
        if (const auto known = device.personRecNo.find(code);
            !device.bClearFirst && known != device.personRecNo.end()) {
            const QStringList parts = known->second.split(QLatin1Char('|'));
            record0 = parts.value(0, QStringLiteral("-1")).toInt();
            record1 = parts.value(1, QStringLiteral("-1")).toInt();
        }
        const quint32 person = static_cast<quint32>(code);
        // No door left on this device means the person is deleted there, even when no record
        // number is known.
        if (!mask.contains(QLatin1Char('1'))) {
            const int result = offline ? kDeviceOffline : ResultCode(m_sdk->DeletePerson(device.DeviceID, person));
            offline = offline || result == kDeviceOffline;
            report(DownloadPersonResult::Delete, person, row.DoorGroupID, result == 0 ? kPersonMessage : result, 0,
                   record0);
            // No separate face call is made; the second result only covers the face record that
            // was known.
            if (result == 0 && record1 != kNoRecord)
                report(DownloadPersonResult::Delete, person, row.DoorGroupID, kFaceMessage, 0, record1);
            continue;
        }
        const JorvSdk::AcsPersonRecord record = PersonRecord(row, mask, TimeZoneSlot(device, row.TimeZoneID), serial);
        const bool known = record0 != kNoRecord;
        int recordNumber = record0;
        int result = kDeviceOffline;
        if (!offline) {
            result = ResultCode(known ? m_sdk->UpdatePerson(device.DeviceID, record0, record)
                                      : m_sdk->AddPerson(device.DeviceID, record, recordNumber));
        }
        offline = offline || result == kDeviceOffline;
        const auto operation = known ? DownloadPersonResult::Update : DownloadPersonResult::Add;
        report(operation, person, row.DoorGroupID, result == 0 ? kPersonMessage : result, right, recordNumber);
        // A face is sent only after the person was accepted, and only with face data and a device
        // whose face kind is not 0.
        if (result != 0 || row.strFaceData.isEmpty() || device.nFaceKind == 0)
            continue;
        int faceNumber = record1;
        const int face = ResultCode(m_sdk->SetFace(device.DeviceID, person, row.strFaceData.toStdString(), faceNumber));
        offline = offline || face == kDeviceOffline;
        // Judged by the face's own record number, so an updated person can still get an added
        // face.
        report(record1 != kNoRecord ? DownloadPersonResult::Update : DownloadPersonResult::Add, person, row.DoorGroupID,
               face == 0 ? kFaceMessage : face, right, faceNumber);
    }
    return {};
}

bool ACSRightIssued::DownRightDataList(const std::vector<AcsDownDevice>& devices,
                                       const std::list<AcsHolidayGroup>& items, int type)
{
    if (type != AcsRightDown_Holiday)
        return false;
    std::vector<JorvSdk::AcsHolidayRecord> holidays;
    for (const AcsHolidayGroup& group : items) {
        // The groups are flattened into one list, in which each holiday keeps its group's device
        // number.
        for (const AcsHoliday& holiday : group.holidays)
            holidays.push_back({group.nDeviceNumber, holiday.strName.toStdString(),
                                holiday.start.toString(Qt::ISODate).toStdString(),
                                holiday.end.toString(Qt::ISODate).toStdString()});
    }
    // The guard keeps front() off an empty vector; Start then returns false. The task id is that
    // of the first device.
    return Start(devices, devices.empty() ? 0 : devices.front().TaskID, 0,
                 [this, holidays](const AcsDownDevice& device, detail::DownloadRun&) {
                     return m_sdk->SetHolidays(device.DeviceID, holidays) == 0
                                ? QString()
                                : tr("%1:%2").arg(device.strDeviceName, tr("Send data failure")) + "\r\n";
                 });
}

bool ACSRightIssued::DownRightData(const std::vector<AcsDownDevice>& devices, const AcsTimeZone& item, int type)
{
    if (type != AcsRightDown_TimeZone)
        return false;
    JorvSdk::AcsTimeZoneRecord zone;
    zone.id = static_cast<quint32>(item.TimeZoneID);
    zone.name = item.strName.toStdString();
    // The periods are laid end to end, 27 numbers each, so two periods give 54 values and the
    // second starts at index 27.
    for (const AcsTimeZonePeriod& period : item.periods)
        zone.period.insert(zone.period.end(), period.fields.begin(), period.fields.end());
    return Start(devices, devices.empty() ? 0 : devices.front().TaskID, 0,
                 [this, zone](const AcsDownDevice& device, detail::DownloadRun&) {
                     return m_sdk->SetTimeZone(device.DeviceID, zone) == 0
                                ? QString()
                                : tr("%1:%2").arg(device.strDeviceName, tr("Send data failure")) + "\r\n";
                 });
}

} // namespace Ambrel
