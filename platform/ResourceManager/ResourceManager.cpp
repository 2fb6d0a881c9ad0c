#include "ResourceManager/ResourceManager.h"

#include <mutex>

namespace ResourceManager {
namespace {

std::mutex g_mutex;
DataClearConf g_clearConf;

} // namespace

void CResourceManager::SetDataClearConf(bool enabled, int keepDays)
{
    const std::lock_guard lock(g_mutex);
    g_clearConf = {enabled, keepDays};
}

DataClearConf CResourceManager::GetDataClearConf()
{
    const std::lock_guard lock(g_mutex);
    return g_clearConf;
}

} // namespace ResourceManager
