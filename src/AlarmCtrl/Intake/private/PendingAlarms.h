#pragma once

#include "Common/AlarmEvent.h"

#include <QList>
#include <QReadWriteLock>

namespace Ambrel::Intake {

/// The alarms that wait for the next dispatch: one list for the alarm listeners, one of IVS picture items and one
/// for the access-control listeners. Producers on any thread only append; the dispatcher takes all at once.
class PendingAlarms
{
public:
    enum List
    {
        Alarms,
        IvsItems,
        AccessEvents,
        kListCount
    };

    struct Batch
    {
        QList<AlarmEvent> lists[kListCount];
    };

    void Append(List list, AlarmEvent event)
    {
        const QWriteLocker locker(&m_lock);
        m_lists[list].append(std::move(event));
    }

    /// Empties the lists into the batch; false when all were empty.
    bool Take(Batch& batch)
    {
        const QWriteLocker locker(&m_lock);
        bool any = false;
        for (int list = 0; list < kListCount; ++list) {
            any = any || !m_lists[list].isEmpty();
            batch.lists[list].swap(m_lists[list]);
        }
        return any;
    }

    void Clear()
    {
        Batch dropped;
        Take(dropped);
    }

private:
    QReadWriteLock m_lock;
    QList<AlarmEvent> m_lists[kListCount];
};

} // namespace Ambrel::Intake
