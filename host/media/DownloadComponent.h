#pragma once

#include "Common/Subscribers.h"
#include "KWX/Download.h"

#include <atomic>

namespace host::media {

/// This host runs no downloads of its own; it keeps the listeners so that what a host would report reaches them.
/// Callable from any thread.
class DownloadComponent : public KWX::IDownloadComponent
{
public:
    int AddListener(KWX::IDownloadListener* listener, void* owner) override;
    /// Once it returns, no report to the listener is running.
    int RemoveListener(KWX::IDownloadListener* listener) override;

    /// How many listeners are registered.
    int ListenerCount() const { return m_count; }
    /// Tells every listener that a download ended with that result.
    void ReportResult(int result, long downloadId);

private:
    Common::Subscribers<KWX::IDownloadListener*> m_listeners;
    std::atomic<int> m_count = 0;
};

} // namespace host::media
