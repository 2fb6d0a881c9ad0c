/*
 * Plays the part of access controllers in memory, one record set per device id. Each SDK call
 * passes through Enter, which waits out the latency, checks that the device is online and returns
 * its controller with the mutex held until the call ends. Calls for a person or a face then look
 * up the failures set for them before changing anything. The reading methods and the failure
 * setters skip Enter, so they work on offline devices too and without delay.
 */
#include "host/sdk/AccessControlModule.h"

#include "host/devices/DeviceManager.h"

#include <thread>

namespace host {

AccessControlModule::AccessControlModule(const DeviceManager* devices)
    : m_devices(devices)
{}

void AccessControlModule::FailPerson(qint64 deviceId, quint32 userCode, int code)
{
    const std::lock_guard lock(m_mutex);
    // Indexing creates the controller, so a failure can be set up before the device is first
    // called.
    if (code == 0)
        m_controllers[deviceId].failures.erase(userCode);
    else
        m_controllers[deviceId].failures[userCode] = code;
}

void AccessControlModule::FailFace(qint64 deviceId, quint32 userCode, bool fail)
{
    const std::lock_guard lock(m_mutex);
    if (fail)
        m_controllers[deviceId].failedFaces.insert(userCode);
    else
        m_controllers[deviceId].failedFaces.erase(userCode);
}

void AccessControlModule::SetLatency(std::chrono::milliseconds latency)
{
    const std::lock_guard lock(m_mutex);
    m_latency = latency;
}

std::map<quint32, AccessControlModule::StoredPerson> AccessControlModule::Persons(qint64 deviceId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_controllers.find(deviceId);
    // A copy, which the caller can read without the lock. Asking about an unknown device does not
    // create a controller.
    return found == m_controllers.end() ? std::map<quint32, StoredPerson>{} : found->second.persons;
}

std::vector<JorvSdk::AcsHolidayRecord> AccessControlModule::Holidays(qint64 deviceId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_controllers.find(deviceId);
    return found == m_controllers.end() ? std::vector<JorvSdk::AcsHolidayRecord>{} : found->second.holidays;
}

std::vector<JorvSdk::AcsTimeZoneRecord> AccessControlModule::TimeZones(qint64 deviceId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_controllers.find(deviceId);
    return found == m_controllers.end() ? std::vector<JorvSdk::AcsTimeZoneRecord>{} : found->second.zones;
}

AccessControlModule::Controller* AccessControlModule::Enter(qint64 deviceId, std::unique_lock<std::mutex>& lock)
{
    std::chrono::milliseconds latency;
    {
        // Locked only for the read: sleeping under the mutex would hold up the calls for every
        // other device.
        const std::lock_guard reading(m_mutex);
        latency = m_latency;
    }
    if (latency.count() > 0)
        std::this_thread::sleep_for(latency); // stands for the network, on the caller's worker thread
    if (!m_devices || !m_devices->IsDeviceOnline(deviceId))
        return nullptr;
    lock = std::unique_lock(m_mutex);
    // The first call to an online device creates its empty controller.
    return &m_controllers[deviceId];
}

int AccessControlModule::ClearRecords(qint64 deviceId, int messageType)
{
    std::unique_lock<std::mutex> lock;
    Controller* controller = Enter(deviceId, lock);
    if (!controller)
        return kOffline;
    // Type 0 drops the persons together with their faces; any other value drops the faces alone.
    // Holidays, time zones, set failures and the record counter stay as they are.
    if (messageType == 0) {
        controller->persons.clear();
    } else {
        for (auto& [code, person] : controller->persons) {
            person.face.clear();
            person.faceRecordNumber = -1;
        }
    }
    return 0;
}

int AccessControlModule::AddPerson(qint64 deviceId, const JorvSdk::AcsPersonRecord& person, int& recordNumber)
{
    std::unique_lock<std::mutex> lock;
    Controller* controller = Enter(deviceId, lock);
    if (!controller)
        return kOffline;
    if (const int failure = controller->FailureOf(person.userCode))
        return failure;
    StoredPerson& stored = controller->persons[person.userCode];
    stored.record = person;
    // Adding a known user code again overwrites the record but keeps its number and face. Persons
    // and faces draw on one counter: on a new controller a person gets 1, their face 2 and the
    // next person 3.
    if (stored.recordNumber == 0)
        stored.recordNumber = controller->nextRecordNumber++;
    recordNumber = stored.recordNumber;
    return 0;
}

int AccessControlModule::UpdatePerson(qint64 deviceId, int recordNumber, const JorvSdk::AcsPersonRecord& person)
{
    std::unique_lock<std::mutex> lock;
    Controller* controller = Enter(deviceId, lock);
    if (!controller)
        return kOffline;
    if (const int failure = controller->FailureOf(person.userCode))
        return failure;
    // Creates the entry if it is missing; an existing one keeps its face.
    StoredPerson& stored = controller->persons[person.userCode];
    stored.record = person;
    // A device that lost the record takes it again under the number it is given.
    stored.recordNumber = recordNumber > 0 ? recordNumber : controller->nextRecordNumber++;
    return 0;
}

int AccessControlModule::DeletePerson(qint64 deviceId, quint32 userCode)
{
    std::unique_lock<std::mutex> lock;
    Controller* controller = Enter(deviceId, lock);
    if (!controller)
        return kOffline;
    if (const int failure = controller->FailureOf(userCode))
        return failure;
    // The face goes with the person. Erasing an unknown user code succeeds as well.
    controller->persons.erase(userCode);
    return 0;
}

int AccessControlModule::SetFace(qint64 deviceId, quint32 userCode, const std::string& faceData, int& recordNumber)
{
    std::unique_lock<std::mutex> lock;
    Controller* controller = Enter(deviceId, lock);
    if (!controller)
        return kOffline;
    if (controller->failedFaces.count(userCode))
        return kFaceFailed;
    // A face needs a stored person, so the person must be sent first; a missing one gives the same
    // code as a refused face.
    const auto person = controller->persons.find(userCode);
    if (person == controller->persons.end())
        return kFaceFailed;
    person->second.face = faceData;
    // Negative means that no number was given yet. Replacing a face keeps its number, while
    // ClearRecords resets it, so the next face draws a new one.
    if (person->second.faceRecordNumber < 0)
        person->second.faceRecordNumber = controller->nextRecordNumber++;
    recordNumber = person->second.faceRecordNumber;
    return 0;
}

int AccessControlModule::SetHolidays(qint64 deviceId, const std::vector<JorvSdk::AcsHolidayRecord>& holidays)
{
    std::unique_lock<std::mutex> lock;
    Controller* controller = Enter(deviceId, lock);
    if (!controller)
        return kOffline;
    // Replaces the whole list, whereas SetTimeZone adds one zone to those already stored.
    controller->holidays = holidays;
    return 0;
}

int AccessControlModule::SetTimeZone(qint64 deviceId, const JorvSdk::AcsTimeZoneRecord& zone)
{
    std::unique_lock<std::mutex> lock;
    Controller* controller = Enter(deviceId, lock);
    if (!controller)
        return kOffline;
    controller->zones.push_back(zone);
    return 0;
}

} // namespace host
