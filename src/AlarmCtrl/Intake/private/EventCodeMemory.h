#pragma once

#include <QMap>
#include <QReadWriteLock>

namespace Ambrel::Intake {

/// Some devices report one client alarm type under either of two SDK codes. Per device, the first code seen is kept
/// and alarms of the other are dropped, except that a code later in the list takes over. Callable from any thread.
class EventCodeMemory
{
public:
    /// Whether the alarm passes; it may change what is remembered even when it does not.
    bool Check(qint64 deviceId, qint64 alarmType, qint64 sdkAlarmType);
    void Forget(qint64 deviceId);

private:
    QReadWriteLock m_lock;
    QMap<qint64, QMap<qint64, qint64>> m_codes; ///< device -> client type -> SDK code
};

} // namespace Ambrel::Intake
