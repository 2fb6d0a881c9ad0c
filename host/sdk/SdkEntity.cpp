#include "host/sdk/SdkEntity.h"

namespace host {

JorvSdk::IJORVSDKModule* SdkEntity::GetModule(int id)
{
    switch (id) {
    case JorvSdk::ModuleId::DevConfig:
        return &m_devConfig;
    case JorvSdk::ModuleId::Intelligent:
        return &m_intelligent;
    case JorvSdk::ModuleId::Record:
        return m_record;
    default:
        return nullptr;
    }
}

} // namespace host
