#pragma once

#include <QMap>
#include <QReadWriteLock>

#include <utility>

namespace Ambrel::Intake {

/// The last reported connection of each device. Callable from any thread.
class ConnectionStates
{
public:
    /// Records the state; true only when a device known to be disconnected connects again.
    bool Reconnected(qint64 deviceId, bool connected)
    {
        const QWriteLocker locker(&m_lock);
        const auto known = m_states.find(deviceId);
        const int state = connected ? 1 : 0;
        if (known == m_states.end()) {
            m_states.insert(deviceId, state);
            return false;
        }
        const int old = std::exchange(*known, state);
        return connected && old == 0;
    }

    void Forget(qint64 deviceId)
    {
        const QWriteLocker locker(&m_lock);
        m_states.remove(deviceId);
    }

private:
    QReadWriteLock m_lock;
    QMap<qint64, int> m_states; ///< 1 connected, 0 not
};

} // namespace Ambrel::Intake
