#pragma once

#include "JorvSdk/IJORVSDKAccessControl.h"
#include "host/sdk/SdkModule.h"

#include <chrono>
#include <map>
#include <mutex>
#include <set>

namespace host {

class DeviceManager;

/// Simulated access controllers: each device of the device manager stores what it is sent, as long as it is online.
/// A test can make a person or a face fail, or slow every call down. Callable from any thread.
class AccessControlModule : public SdkModule<JorvSdk::IJORVSDKAccessControl>
{
public:
    struct StoredPerson
    {
        JorvSdk::AcsPersonRecord record;
        int recordNumber = 0;
        std::string face;
        int faceRecordNumber = -1;
    };

    /// The devices are borrowed; without them every device is offline.
    explicit AccessControlModule(const DeviceManager* devices);
    ~AccessControlModule() override { StopAnswering(); }

    /// Every later call for that person on that device fails with the code; 0 lets it pass again.
    void FailPerson(qint64 deviceId, quint32 userCode, int code);
    /// Every later face of that person on that device is refused.
    void FailFace(qint64 deviceId, quint32 userCode, bool fail = true);
    /// Each call then takes at least this long.
    void SetLatency(std::chrono::milliseconds latency);

    std::map<quint32, StoredPerson> Persons(qint64 deviceId) const;
    std::vector<JorvSdk::AcsHolidayRecord> Holidays(qint64 deviceId) const;
    std::vector<JorvSdk::AcsTimeZoneRecord> TimeZones(qint64 deviceId) const;

    int ClearRecords(qint64 deviceId, int messageType) override;
    int AddPerson(qint64 deviceId, const JorvSdk::AcsPersonRecord& person, int& recordNumber) override;
    int UpdatePerson(qint64 deviceId, int recordNumber, const JorvSdk::AcsPersonRecord& person) override;
    int DeletePerson(qint64 deviceId, quint32 userCode) override;
    int SetFace(qint64 deviceId, quint32 userCode, const std::string& faceData, int& recordNumber) override;
    int SetHolidays(qint64 deviceId, const std::vector<JorvSdk::AcsHolidayRecord>& holidays) override;
    int SetTimeZone(qint64 deviceId, const JorvSdk::AcsTimeZoneRecord& zone) override;

private:
    struct Controller
    {
        std::map<quint32, StoredPerson> persons;
        std::vector<JorvSdk::AcsHolidayRecord> holidays;
        std::vector<JorvSdk::AcsTimeZoneRecord> zones;
        std::map<quint32, int> failures;
        std::set<quint32> failedFaces;
        int nextRecordNumber = 1;

        /// The code that calls for the person fail with; 0 when they pass.
        int FailureOf(quint32 userCode) const
        {
            const auto failure = failures.find(userCode);
            return failure == failures.end() ? 0 : failure->second;
        }
    };

    /// The controller of an online device, with the lock held; null, and the lock released, otherwise.
    Controller* Enter(qint64 deviceId, std::unique_lock<std::mutex>& lock);

    const DeviceManager* m_devices;
    mutable std::mutex m_mutex;
    std::map<qint64, Controller> m_controllers;
    std::chrono::milliseconds m_latency{0};
};

} // namespace host
