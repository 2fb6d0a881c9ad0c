#pragma once

#include "JorvSdk/IJORVSDKRecord.h"
#include "host/sdk/SdkModule.h"

#include <atomic>

namespace host {
class DeviceManager;
}

namespace host::media {

/// The platform SDK's record module, answered from the cameras' folders of recordings on the module's own thread.
class RecordQueryModule : public SdkModule<JorvSdk::IJORVSDKRecord>
{
public:
    /// It outlives the module.
    explicit RecordQueryModule(const DeviceManager& devices);
    ~RecordQueryModule() override;

    int QueryRecord(const char* channelId, int recordType, quint64 start, quint64 end, int recordKind,
                    int flags) override;

private:
    const DeviceManager& m_devices;
    std::atomic<int> m_lastSequence = 0;
};

} // namespace host::media
