#pragma once

#include "JorvSdk/IJORVSDKEntity.h"

namespace JorvSdk {

/// The module whose messages are the alarm reports of devices.
class IJORVSDKAlarm : public IJORVSDKModule
{
public:
    static constexpr int kModuleId = ModuleId::Alarm;
};

} // namespace JorvSdk
