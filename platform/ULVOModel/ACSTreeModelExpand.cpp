#include "ULVOModel/ACSTreeModelExpand.h"

#include <algorithm>

namespace ULVOModel {

ACSTreeModelExpand::ACSTreeModelExpand()
{
    qRegisterMetaType<int64_t>("int64_t");
}

ACSTreeModelExpand::~ACSTreeModelExpand()
{
    {
        const std::lock_guard lock(m_syncMutex);
        m_stopping = true;
        m_syncQueue.clear();
    }
    m_syncQueued.notify_all();
    if (m_syncThread.joinable())
        m_syncThread.join();
}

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

bool ACSTreeModelExpand::SubControlIsBidirection(qint64 deviceId, int door) const
{
    const AcsDeviceTraits traits = Traits(deviceId);
    return std::find(traits.bidirectionDoors.begin(), traits.bidirectionDoors.end(), door) !=
           traits.bidirectionDoors.end();
}

void ACSTreeModelExpand::SetSubControlLogSync(SubControlLogSync sync)
{
    const std::lock_guard lock(m_syncMutex);
    m_sync = std::move(sync);
}

bool ACSTreeModelExpand::GetSubControlInfo(qint64 deviceId, int subIndex, AcsSubControlInfo& info) const
{
    const AcsDeviceTraits traits = Traits(deviceId);
    const auto found = std::find_if(traits.subControls.begin(), traits.subControls.end(),
                                    [subIndex](const AcsSubControlInfo& sub) { return sub.index == subIndex; });
    if (found == traits.subControls.end())
        return false;
    info = *found;
    return true;
}

int ACSTreeModelExpand::SyncSubControlRecord(qint64 deviceId)
{
    if (Traits(deviceId).subControls.empty())
        return kCannotSync;
    {
        const std::lock_guard lock(m_syncMutex);
        if (!m_sync || m_stopping)
            return kCannotSync;
        if (!m_syncing.insert(deviceId).second)
            return kSyncRunning;
        m_syncQueue.push_back(deviceId);
        if (!m_syncThread.joinable())
            m_syncThread = std::thread(&ACSTreeModelExpand::RunSyncs, this);
    }
    m_syncQueued.notify_one();
    return kSyncStarted;
}

void ACSTreeModelExpand::RunSyncs()
{
    std::unique_lock lock(m_syncMutex);
    for (;;) {
        m_syncQueued.wait(lock, [this] { return m_stopping || !m_syncQueue.empty(); });
        if (m_stopping)
            return;
        const qint64 deviceId = m_syncQueue.front();
        m_syncQueue.pop_front();
        const SubControlLogSync sync = m_sync;
        lock.unlock();

        for (const AcsSubControlInfo& sub : Traits(deviceId).subControls)
            emit SignalStopSyncSubOfflineLog(deviceId, sub.index, sync(deviceId, sub.index));
        {
            // Before the signal, so that its receiver may start the next sync of the device at once.
            const std::lock_guard done(m_syncMutex);
            m_syncing.erase(deviceId);
        }
        emit SignalSyncSubOfflineLogFinshed(deviceId);
        lock.lock();
    }
}

} // namespace ULVOModel
