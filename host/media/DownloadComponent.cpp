/*
 * Keeps a list of distinct download listeners with a separate count of them, and passes a reported
 * result to each as a fixed sequence of four calls.
 */
#include "host/media/DownloadComponent.h"

#include "host/media/Context.h"

namespace host::media {
namespace {

constexpr int kAllDone = 100; // per cent

} // namespace

int DownloadComponent::AddListener(KWX::IDownloadListener* listener, void*)
{
    if (!listener)
        return ToResult(false);
    // A listener already in the list is not added again but still gets kOk, so one report reaches
    // it once.
    int count = 0;
    m_listeners.CallEach([&](KWX::IDownloadListener* known) { count += known == listener; });
    if (count == 0) {
        m_listeners.Add(listener);
        ++m_count;
    }
    return KWX::kOk;
}

int DownloadComponent::RemoveListener(KWX::IDownloadListener* listener)
{
    // The count drops only if the listener was in the list; a null or unknown one changes nothing
    // and still gives kOk.
    if (listener && m_listeners.Remove(listener))
        --m_count;
    return KWX::kOk;
}

void DownloadComponent::ReportResult(int result, long downloadId)
{
    m_listeners.CallEach([&](KWX::IDownloadListener* listener) {
        listener->OnDownloadResult(result, 0, downloadId, nullptr);
        listener->OnDownloadProgress(kAllDone, 0, downloadId, nullptr);
        listener->OnCancelDownload(kAllDone, 0, downloadId, nullptr);
        listener->OnReDownLoadResult(static_cast<int>(downloadId), static_cast<int>(downloadId), nullptr);
    });
}

} // namespace host::media
