#pragma once

#include "KWX/IClientLogComponent.h"

#include <deque>
#include <mutex>
#include <vector>

namespace host {

/// Writes the operation log to the log file and keeps its newest records in memory. Callable from any thread.
class OperationLog : public KWX::IClientLogComponent
{
public:
    static constexpr std::size_t kCapacity = 1000;

    int WriteLog(const KWX::ClientLogInfo* record) override;

    /// Oldest first.
    std::vector<KWX::ClientLogInfo> Records() const;

private:
    mutable std::mutex m_mutex;
    std::deque<KWX::ClientLogInfo> m_records;
};

} // namespace host
