/*
 * Logs each operation and keeps a copy in a bounded queue under a mutex; a null record is refused
 * with -1.
 */
#include "host/users/OperationLog.h"

#include "kalp/Log.h"

namespace host {

int OperationLog::WriteLog(const KWX::ClientLogInfo* record)
{
    if (!record)
        return -1;
    KALP_LOG(Info, "%s: %s [%s] [%s] %s", record->userName, record->operationName, record->deviceName,
             record->channelName, record->detail);

    const std::lock_guard lock(m_mutex);
    // At 1000 records the oldest leaves first, so the queue never exceeds kCapacity.
    if (m_records.size() == kCapacity)
        m_records.pop_front();
    m_records.push_back(*record);
    return 0;
}

std::vector<KWX::ClientLogInfo> OperationLog::Records() const
{
    const std::lock_guard lock(m_mutex);
    return {m_records.begin(), m_records.end()};
}

} // namespace host
