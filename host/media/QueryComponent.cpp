#include "host/media/QueryComponent.h"

#include "Common/TextUtil.h"
#include "host/media/Recordings.h"

namespace host::media {

QueryComponent::QueryComponent(Context& context)
    : m_context(context)
{}

int QueryComponent::QueryRecordKiv(const KWX::QueryRecMsg* requests, int count)
{
    const auto hasSubscriber = [](const KWX::QueryRecMsg& request) { return request.subscriber != nullptr; };
    if (!requests || count <= 0 || !std::all_of(requests, requests + count, hasSubscriber))
        return KWX::kFailed;

    for (int i = 0; i < count; ++i) {
        const long query = ++m_lastQuery;
        m_subscribers.Add(requests[i].subscriber);
        m_pending.Add(query, std::make_shared<const KWX::QueryRecMsg>(requests[i]));
        m_thread.Post([this, query] { Answer(query); });
    }
    return KWX::kOk;
}

int QueryComponent::RemoveSubscriber(KWX::IQuerySubsscriber* subscriber)
{
    m_subscribers.Remove(subscriber);
    for (const auto& [query, request] : m_pending.All()) {
        if (request->subscriber == subscriber)
            m_pending.Take(query);
    }
    return KWX::kOk;
}

void QueryComponent::Answer(long query)
{
    const auto request = m_pending.Find(query);
    if (!request)
        return;

    const std::string cameraId(request->cameraId, qstrnlen(request->cameraId, sizeof(request->cameraId)));
    std::vector<KWX::RecordFileInfo> files;
    for (const Recording& recording : FindRecordings(m_context, cameraId, request->startTime, request->endTime))
        files.push_back(recording.Describe());

    KWX::QueryRecFileList list{static_cast<int>(files.size()), files.data()};
    Common::CopyText(list.cameraId, cameraId);
    KWX::QueryRecFileSet answer{1, &list};
    m_subscribers.CallEach([&](KWX::IQuerySubsscriber* subscriber) {
        if (subscriber == request->subscriber && m_pending.Take(query))
            subscriber->QueryInfoNotify(&answer, KWX::kOk, true);
    });
}

} // namespace host::media
