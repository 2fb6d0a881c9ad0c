#pragma once

#include "Common/AlarmEvent.h"

#include <QList>
#include <QReadWriteLock>

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Ambrel::Intake {

/// The events of one pending list, oldest first, in blocks of reserved room: taking the oldest moves them out, and
/// an emptied block is kept for later appends or handed back, so that the lock around the queue is never held for an
/// allocation or a release per event and a steady storm allocates no blocks at all. A plain value; the caller locks.
class EventQueue
{
public:
    using Block = std::vector<AlarmEvent>;
    static constexpr int kBlockSize = 64;
    /// Emptied blocks kept for reuse: more than a turn's worth at the rates the listeners keep up with.
    static constexpr int kSpareBlocks = 16;

    EventQueue() { m_spare.reserve(kSpareBlocks); }

    int Size() const { return m_size; }

    void Append(AlarmEvent&& event)
    {
        if (m_blocks.empty() || int(m_blocks.back().size()) == kBlockSize) {
            if (m_spare.empty()) {
                m_blocks.emplace_back();
                m_blocks.back().reserve(kBlockSize);
            } else {
                m_blocks.push_back(std::move(m_spare.back()));
                m_spare.pop_back();
            }
        }
        m_blocks.back().push_back(std::move(event));
        ++m_size;
    }

    /// Moves the oldest out; an emptied block that is not kept goes to `emptied`, for the caller to release outside
    /// its lock.
    AlarmEvent TakeFirst(std::optional<Block>& emptied)
    {
        AlarmEvent first = std::move(m_blocks.front()[m_front]);
        --m_size;
        if (++m_front == m_blocks.front().size()) {
            if (!Keep(m_blocks.front()))
                emptied = std::move(m_blocks.front());
            m_blocks.pop_front();
            m_front = 0;
        }
        return first;
    }

    /// Moves the oldest `most` events, or all, to the end of `into`, in their order; emptied blocks that are not kept
    /// go to `emptied`.
    void TakeOldest(int most, std::vector<AlarmEvent>& into, std::vector<Block>& emptied)
    {
        while (most > 0 && m_size > 0) {
            Block& block = m_blocks.front();
            const int count = std::min<int>(most, int(block.size() - m_front));
            into.insert(into.end(), std::make_move_iterator(block.begin() + m_front),
                        std::make_move_iterator(block.begin() + m_front + count));
            m_front += count;
            m_size -= count;
            most -= count;
            if (m_front == block.size()) {
                if (!Keep(block))
                    emptied.push_back(std::move(block));
                m_blocks.pop_front();
                m_front = 0;
            }
        }
    }

    /// How many blocks a take of `count` events can hand back.
    static int MostEmptiedBy(int count) { return count / kBlockSize + 2; }

private:
    /// Keeps an emptied block, whose events have all been moved out, for reuse; false when enough are kept.
    bool Keep(Block& block)
    {
        if (int(m_spare.size()) == kSpareBlocks)
            return false;
        block.clear();
        m_spare.push_back(std::move(block));
        return true;
    }

    std::vector<Block> m_spare;
    std::deque<Block> m_blocks;
    std::size_t m_front = 0; ///< The first event of the first block that is still waiting.
    int m_size = 0;
};

/// The alarms that wait for the next dispatch: one list for the alarm listeners, one of IVS picture items and one
/// for the access-control listeners. Producers on any thread only append; the dispatcher takes the oldest, as many
/// as it can hand out in one turn.
///
/// Each list holds at most `kMostUndelivered` events, so that a storm faster than the listeners keeps memory flat
/// and delivery close to the present: beyond it the oldest events are shed from delivery and counted. The SDK stores
/// most alarms before they get here; those whose rows the alarm log writes itself on delivery are kept aside when
/// shed, for the dispatcher to have them stored, so shedding loses no record.
///
/// Under a storm producers append a hundred thousand events a second while the GUI thread takes them over, so the
/// lock is held for moves only: what is allocated or released for a take happens outside it.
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
        std::vector<AlarmEvent> lists[kListCount];
        /// Events of each list shed since the previous take.
        std::array<qint64, kListCount> shed = {};
        /// Of those, in their order, the ones still to be stored.
        QList<AlarmEvent> shedToStore;
    };

    void Append(List list, AlarmEvent event)
    {
        // Declared before the lock, so that a shed event and its block are released after it.
        std::optional<AlarmEvent> dropped;
        std::optional<EventQueue::Block> emptied;
        const QWriteLocker locker(&m_lock);
        EventQueue& pending = m_lists[list];
        if (pending.Size() >= kMostUndelivered) {
            dropped = pending.TakeFirst(emptied);
            if (list == Alarms && m_storedOnDelivery && m_storedOnDelivery(*dropped))
                m_shedToStore.append(std::move(*dropped));
            ++m_shed[list];
        }
        pending.Append(std::move(event));
    }

    using Counts = std::array<int, kListCount>;

    /// How many events wait in each list; false when none does and nothing was shed since the previous take.
    bool Waiting(Counts& counts) const
    {
        const QReadLocker locker(&m_lock);
        bool any = !m_shedToStore.isEmpty();
        for (int list = 0; list < kListCount; ++list) {
            counts[list] = m_lists[list].Size();
            any = any || counts[list] > 0 || m_shed[list] > 0;
        }
        return any;
    }

    /// Moves the oldest `most` events of each list, or all, to the end of the batch's lists, in their order, and adds
    /// the shed ones still to be stored and the count of those shed; the rest wait for the next take. False when all
    /// were empty and nothing was shed.
    bool Take(Batch& batch, int most = std::numeric_limits<int>::max())
    {
        Counts mosts;
        mosts.fill(most);
        return Take(batch, mosts);
    }

    /// The same with a most of each list.
    bool Take(Batch& batch, const Counts& most)
    {
        Counts counts = {};
        {
            const QReadLocker locker(&m_lock);
            bool any = !m_shedToStore.isEmpty();
            for (int list = 0; list < kListCount; ++list) {
                counts[list] = std::min(most[list], m_lists[list].Size());
                any = any || counts[list] > 0 || m_shed[list] > 0;
            }
            if (!any)
                return false;
        }
        // Room for what was counted; what producers add meanwhile waits for the next take unless there is room.
        std::vector<EventQueue::Block> emptied;
        int emptiedMost = 0;
        for (int list = 0; list < kListCount; ++list) {
            batch.lists[list].reserve(batch.lists[list].size() + std::size_t(counts[list]));
            emptiedMost += EventQueue::MostEmptiedBy(counts[list]);
        }
        emptied.reserve(std::size_t(emptiedMost));
        QList<AlarmEvent> shedToStore;

        {
            const QWriteLocker locker(&m_lock);
            shedToStore.swap(m_shedToStore);
            for (int list = 0; list < kListCount; ++list) {
                m_lists[list].TakeOldest(counts[list], batch.lists[list], emptied);
                batch.shed[list] += std::exchange(m_shed[list], 0);
            }
        }
        if (batch.shedToStore.isEmpty())
            batch.shedToStore.swap(shedToStore);
        else
            batch.shedToStore.append(shedToStore);
        return true;
    }

    void Clear()
    {
        Batch dropped;
        Take(dropped);
    }

private:
    const StoredOnDelivery m_storedOnDelivery;
    mutable QReadWriteLock m_lock;
    EventQueue m_lists[kListCount];
    std::array<qint64, kListCount> m_shed = {};
    QList<AlarmEvent> m_shedToStore;
};

} // namespace Ambrel::Intake
