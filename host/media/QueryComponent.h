#pragma once

#include "Common/Subscribers.h"
#include "KWX/Query.h"
#include "host/common/JobThread.h"
#include "host/media/Context.h"

namespace host::media {

/// Answers record queries from the cameras' folders of recordings.
class QueryComponent : public KWX::CQueryComponent
{
public:
    explicit QueryComponent(Context& context);

    int SetJorvSdk(JorvSdk::IJORVSDKEntity* sdk) override { return ToResult(sdk != nullptr); }
    bool IsQueryBusy() override { return !m_pending.All().empty(); }
    int QueryRecordKiv(const KWX::QueryRecMsg* requests, int count) override;
    int RemoveSubscriber(KWX::IQuerySubsscriber* subscriber) override;

private:
    void Answer(long query);

    Context& m_context;
    std::atomic<long> m_lastQuery = 0;
    Table<const KWX::QueryRecMsg> m_pending;
    Common::Subscribers<KWX::IQuerySubsscriber*> m_subscribers;
    JobThread m_thread;
};

} // namespace host::media
