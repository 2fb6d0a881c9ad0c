#include "System/private/AutoExportQueue.h"

#include <algorithm>
#include <utility>

void AutoExportQueue::Add(qint64 deviceId, qint64 now, int interval)
{
    const QMutexLocker lock(&m_mutexAutoExport);
    const auto lastAdded = m_mapAutoExportTime.find(deviceId);
    if (lastAdded != m_mapAutoExportTime.end() && now - lastAdded->second < interval)
        return;
    if (std::find(m_vecAutoExportDev.begin(), m_vecAutoExportDev.end(), deviceId) != m_vecAutoExportDev.end())
        return;

    m_mapAutoExportTime[deviceId] = now;
    m_vecAutoExportDev.push_back(deviceId);
}

bool AutoExportQueue::IsEmpty() const
{
    const QMutexLocker lock(&m_mutexAutoExport);
    return m_vecAutoExportDev.empty();
}

std::vector<qint64> AutoExportQueue::TakeAll()
{
    const QMutexLocker lock(&m_mutexAutoExport);
    return std::exchange(m_vecAutoExportDev, {});
}
