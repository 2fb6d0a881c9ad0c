#include "ULVOModel/ACSTreeModelExpand.h"

#include <mutex>

namespace ULVOModel {

void ACSTreeModelExpand::SetTraits(qint64 deviceId, const AcsDeviceTraits& traits)
{
    const std::unique_lock lock(m_mutex);
    m_traits[deviceId] = traits;
}

AcsDeviceTraits ACSTreeModelExpand::Traits(qint64 deviceId) const
{
    const std::shared_lock lock(m_mutex);
    const auto found = m_traits.find(deviceId);
    return found == m_traits.end() ? AcsDeviceTraits{} : found->second;
}

} // namespace ULVOModel
