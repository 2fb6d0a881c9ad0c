#include "ResourceManager/ResourceManager.h"

#include "Common/FileUtil.h"

#include <QString>

#include <atomic>
#include <mutex>

namespace ResourceManager {
namespace {

std::mutex g_mutex;
DataClearConf g_clearConf;
std::atomic<long long> g_reserve{32LL * 1024 * 1024};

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

int CResourceManager::InsertResource(const char* path, bool, int, int)
{
    if (!path || !*path)
        return 1;
    return Common::FreeSpace(QString::fromUtf8(path)) < g_reserve ? 2 : 0;
}

void CResourceManager::SetFreeSpaceReserve(long long bytes)
{
    g_reserve = bytes;
}

} // namespace ResourceManager
