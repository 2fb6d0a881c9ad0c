#pragma once

#include "JorvSdk/IJORVSDKIntelligent.h"
#include "host/sdk/SdkModule.h"

namespace host {

/// The intelligent module for simulated devices. Their cameras have no analysis rules and no dome to steer, so it
/// answers no rule request and accepts every tracking command. Callable from any thread.
class IntelligentModule : public SdkModule<JorvSdk::IJORVSDKIntelligent>
{
public:
    int GetRuleInfo(const char* cameraId, int session) override;
    int LockTarget(const char* cameraId, int flags, int left, int top, int right, int bottom) override;
    int TrackPoint(qint64 deviceId, int x, int y) override;
    int TrackObject(qint64 deviceId, int objectId) override;
};

} // namespace host
