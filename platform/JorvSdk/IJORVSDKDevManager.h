#pragma once

#include "JorvSdk/AlarmMessages.h"
#include "JorvSdk/IJORVSDKEntity.h"

namespace JorvSdk {

/// The module that logs devices in; it tells of connection changes with DevManagerNotifyConnectStatusMsg.
class IJORVSDKDevManager : public IJORVSDKModule
{
public:
    static constexpr int kModuleId = ModuleId::DevManager;
};

} // namespace JorvSdk
