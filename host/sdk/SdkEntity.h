#pragma once

#include "JorvSdk/IJORVSDKEntity.h"
#include "host/sdk/DevConfigModule.h"

namespace host {

/// The host's platform SDK: owns the modules and hands them out by number.
class SdkEntity : public JorvSdk::IJORVSDKEntity
{
public:
    JorvSdk::IJORVSDKModule* GetModule(int id) override;

    DevConfigModule& DevConfig() { return m_devConfig; }

private:
    DevConfigModule m_devConfig;
};

} // namespace host
