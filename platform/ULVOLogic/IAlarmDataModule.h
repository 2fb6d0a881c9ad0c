#pragma once

#include <cstdint>

struct sqlite3;

namespace ULVOLogic {

/// The host's service for alarm data and network limits: it keeps the alarm log's retention. Callable from any thread.
class IAlarmDataModule
{
public:
    virtual ~IAlarmDataModule() = default;

    /// How much traffic the network can carry. `scope` is 0 for the whole client.
    virtual int SetNetAbility(int scope, int level) = 0;

    /// The open alarm log, borrowed until it is replaced; null takes it back, after any use of it has ended.
    virtual void SetAlarmLogDatabase(sqlite3* connection) = 0;
    /// Alarms from before this time, in seconds since 1970, are expired; 0 or less expires none.
    virtual void SetExpireTime(int64_t oldestKept) = 0;
    /// Deletes the expired alarms. The number deleted, or -1 on failure.
    virtual int DeleteExpiredRecords() = 0;
    /// Whether the row of the alarm with this unique id is queued, or being written, and not yet stored: a handling
    /// of the alarm waits for it then. Must not wait for a write in progress.
    virtual bool HoldsAlarmRow(int uniqueId) const
    {
        (void)uniqueId;
        return false;
    }
    /// The device's alarms are deleted from the log: the rows of the device queued until now are not stored, nor those
    /// of a write in progress that has not stored them yet. Called by the one who deletes, holding the connection
    /// until its delete is committed; must not wait for a write in progress.
    virtual void ForgetDeviceRows(int64_t deviceId) { (void)deviceId; }
};

} // namespace ULVOLogic
