#pragma once

#include "JorvSdk/IJORVSDKEntity.h"
#include "host/sdk/DevConfigModule.h"
#include "host/sdk/IntelligentModule.h"

namespace host {

/// The host's platform SDK: owns the modules and hands them out by number.
class SdkEntity : public JorvSdk::IJORVSDKEntity
{
public:
    JorvSdk::IJORVSDKModule* GetModule(int id) override;

    DevConfigModule& DevConfig() { return m_devConfig; }
    IntelligentModule& Intelligent() { return m_intelligent; }

private:
    DevConfigModule m_devConfig;
    IntelligentModule m_intelligent;
};

} // namespace host
