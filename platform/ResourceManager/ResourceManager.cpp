#include "ResourceManager/ResourceManager.h"

#include "Common/FileUtil.h"

#include <QString>

#include <atomic>
#include <mutex>

namespace ResourceManager {
namespace {

constexpr qint64 kDefaultReserve = 1024 * 1024;

std::mutex g_mutex;
DataClearConf g_clearConf;
std::atomic<qint64> g_reserve{kDefaultReserve};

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

int CResourceManager::InsertResource(const char* path, bool, int, tagAlarmType)
{
    if (!path || !*path)
        return -1;
    // FreeSpace is 0 when the disk cannot be measured, which counts as full: nothing should be promised there.
    return Common::FreeSpace(QString::fromUtf8(path)) > g_reserve ? 0 : -1;
}

void CResourceManager::SetFreeSpaceReserve(qint64 bytes)
{
    g_reserve = qMax<qint64>(bytes, 0);
}

} // namespace ResourceManager
