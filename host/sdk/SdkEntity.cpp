#include "host/sdk/SdkEntity.h"

namespace host {

JorvSdk::IJORVSDKModule* SdkEntity::GetModule(int id)
{
    switch (id) {
    case JorvSdk::ModuleId::DevConfig:
        return &m_devConfig;
    default:
        return nullptr;
    }
}

} // namespace host
