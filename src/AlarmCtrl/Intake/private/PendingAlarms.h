#pragma once

#include "Common/AlarmEvent.h"

#include <QList>
#include <QReadWriteLock>

#include <array>
#include <limits>
#include <utility>

namespace Ambrel::Intake {

/// The alarms that wait for the next dispatch: one list for the alarm listeners, one of IVS picture items and one
/// for the access-control listeners. Producers on any thread only append; the dispatcher takes the oldest, as many
/// as it can hand out in one turn.
///
/// Each list holds at most `kMostUndelivered` events, so that a storm faster than the listeners keeps memory flat
/// and delivery close to the present: beyond it the oldest events are shed from delivery and counted. The SDK stores
/// most alarms before they get here; those whose rows the alarm log writes itself on delivery are kept aside when
/// shed, for the dispatcher to have them stored, so shedding loses no record.
class PendingAlarms
{
public:
    /// Whether a shed event of the alarm list is still to be stored.
    using StoredOnDelivery = bool (*)(const AlarmEvent&);

    explicit PendingAlarms(StoredOnDelivery storedOnDelivery = nullptr)
        : m_storedOnDelivery(storedOnDelivery)
    {}

    enum List
    {
        Alarms,
        IvsItems,
        AccessEvents,
        kListCount
    };

    /// A few seconds of the heaviest storm that the listeners still keep up with.
    static constexpr int kMostUndelivered = 20000;

    struct Batch
    {
        QList<AlarmEvent> lists[kListCount];
        /// Events of each list shed since the previous take.
        std::array<qint64, kListCount> shed = {};
        /// Of those, in their order, the ones still to be stored.
        QList<AlarmEvent> shedToStore;
    };

    void Append(List list, AlarmEvent event)
    {
        const QWriteLocker locker(&m_lock);
        QList<AlarmEvent>& pending = m_lists[list];
        if (pending.size() >= kMostUndelivered) {
            if (list == Alarms && m_storedOnDelivery && m_storedOnDelivery(pending.first()))
                m_shedToStore.append(pending.takeFirst());
            else
                pending.removeFirst();
            ++m_shed[list];
        }
        pending.append(std::move(event));
    }

    /// Moves the oldest `most` events of each list, or all, into the batch, in their order, with the shed ones still
    /// to be stored; the rest wait for the next take. False when all were empty and nothing was shed.
    bool Take(Batch& batch, int most = std::numeric_limits<int>::max())
    {
        const QWriteLocker locker(&m_lock);
        bool any = false;
        batch.shedToStore = std::exchange(m_shedToStore, {});
        for (int list = 0; list < kListCount; ++list) {
            QList<AlarmEvent>& pending = m_lists[list];
            any = any || !pending.isEmpty() || m_shed[list] > 0;
            if (pending.size() <= most) {
                batch.lists[list].swap(pending);
            } else {
                batch.lists[list] = pending.mid(0, most);
                pending.erase(pending.begin(), pending.begin() + most);
            }
            batch.shed[list] = std::exchange(m_shed[list], 0);
        }
        return any;
    }

    void Clear()
    {
        Batch dropped;
        Take(dropped);
    }

private:
    const StoredOnDelivery m_storedOnDelivery;
    QReadWriteLock m_lock;
    QList<AlarmEvent> m_lists[kListCount];
    std::array<qint64, kListCount> m_shed = {};
    QList<AlarmEvent> m_shedToStore;
};

} // namespace Ambrel::Intake
