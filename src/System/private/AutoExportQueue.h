#pragma once

#include <QMutex>

#include <map>
#include <vector>

/// The devices that wait for an automatic extraction of their records. Callable from any thread.
class AutoExportQueue
{
public:
    /// Does nothing if the device is waiting, or was added less than `interval` before `now`. Both are in seconds.
    void Add(qint64 deviceId, qint64 now, int interval);

    bool IsEmpty() const;
    std::vector<qint64> TakeAll();

private:
    mutable QMutex m_mutexAutoExport;
    std::vector<qint64> m_vecAutoExportDev;
    std::map<qint64, qint64> m_mapAutoExportTime;
};
