#include "host/alarmlog/KeptFileState.h"

#include <utility>

namespace host {

void KeptFileState::Found(const Stamp& onDisk, qint64 sequence)
{
    // Those rows are written first to the log handed over now; reading the file again would queue them twice.
    if (m_phase == Phase::Read && m_left > 0)
        return;
    m_phase = onDisk.empty() ? Phase::None : Phase::Unread;
    ++m_reading;
    m_sequence = sequence;
    m_known.clear();
    m_left = 0;
    m_removeFailed = false;
    m_newerUnread = false;
    m_besideIds.clear();
    m_seen.clear();
}

void KeptFileState::Checked(const Stamp& onDisk)
{
    if (onDisk.empty() && (m_phase == Phase::Unread || m_phase == Phase::LeftUnread))
        m_phase = Phase::None;
}

bool KeptFileState::Take(quint64 key, qint64 deviceId)
{
    if (Covered(key))
        return false;
    return m_seen.emplace(key, deviceId).second;
}

void KeptFileState::Read(Stamp stamp)
{
    m_phase = stamp.empty() ? Phase::None : Phase::Read;
    m_known = std::move(stamp);
    m_removeFailed = false;
    m_newerUnread = false;
    m_besideIds.clear();
}

KeptFileState::Next KeptFileState::AllWritten(const Stamp& onDisk) const
{
    if (m_phase != Phase::Read || m_left > 0)
        return Next::Wait;
    if (onDisk.empty())
        return Next::Gone;
    return onDisk == m_known ? Next::Remove : Next::ReadAgain;
}

void KeptFileState::ReadAgain(qint64 sequence)
{
    m_phase = Phase::Unread;
    ++m_reading;
    m_sequence = sequence;
    m_left = 0;
    m_newerUnread = false;
}

void KeptFileState::Removed()
{
    m_phase = Phase::None;
    m_known.clear();
    m_left = 0;
    m_removeFailed = false;
    m_newerUnread = false;
    m_seen.clear();
}

void KeptFileState::Pruned(const Stamp& before, Stamp after)
{
    if (!m_known.empty() && m_known == before)
        m_known = std::move(after);
}

void KeptFileState::KeptBeside(QHash<int, int> ids, Stamp saved)
{
    m_phase = Phase::KeptBeside;
    m_besideIds = std::move(ids);
    m_known = std::move(saved);
    m_left = 0;
    m_removeFailed = false;
    m_newerUnread = false;
    // The rows read here that were not written are in the file again, to be kept as any other there.
    m_seen.clear();
}

void KeptFileState::Released(const Stamp& onDisk)
{
    const bool unknown = !onDisk.empty() && onDisk != m_known;
    // Written to the next log handed over, before anything of the file is read again; meanwhile another client's
    // rows there may be of any alarm.
    if (m_phase == Phase::Read && m_left > 0) {
        m_newerUnread = m_newerUnread || unknown;
        return;
    }
    if (onDisk.empty()) {
        m_phase = Phase::None;
        m_besideIds.clear();
    } else if (m_phase == Phase::Unread || unknown) {
        m_phase = Phase::LeftUnread;
        m_besideIds.clear();
    }
}

void KeptFileState::Forget(qint64 deviceId)
{
    for (const auto& [key, device] : m_seen) {
        if (device == deviceId)
            m_covered.insert(key);
    }
}

void KeptFileState::Cover(const std::vector<quint64>& keys)
{
    m_covered.insert(keys.begin(), keys.end());
}

} // namespace host
