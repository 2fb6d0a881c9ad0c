#pragma once

#include "JorvSdk/IJORVSDKRecord.h"
#include "host/sdk/SdkModule.h"

#include <atomic>

namespace host::media {

class Context;

/// The platform SDK's record module, answered from the cameras' recordings on the module's own thread.
class RecordQueryModule : public SdkModule<JorvSdk::IJORVSDKRecord>
{
public:
    /// It outlives the module.
    explicit RecordQueryModule(const Context& context);
    ~RecordQueryModule() override;

    int QueryRecord(const char* channelId, int recordType, quint64 start, quint64 end, int recordKind,
                    int flags) override;

private:
    const Context& m_context;
    std::atomic<int> m_lastSequence = 0;
};

} // namespace host::media
