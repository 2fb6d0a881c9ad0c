#include "kalp/private/SocketTable.h"

#include "kalp/private/Socket.h"

namespace kalp {

bool SocketTable::Start(int maxSockets, int threadCount)
{
    const std::lock_guard lock(m_mutex);
    if (m_running)
        return false;
    m_maxSockets = std::size_t(maxSockets);
    m_context.restart();
    m_running.emplace(m_context.get_executor());
    for (int i = 0; i < threadCount; ++i)
        m_threads.emplace_back([this] { m_context.run(); });
    return true;
}

void SocketTable::Stop()
{
    {
        const std::lock_guard lock(m_mutex);
        for (const auto& [id, socket] : m_sockets)
            socket->CloseNow(CloseReason::Local);
        m_running.reset();
    }
    // The threads end by themselves once the last socket has reported its close.
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}

std::shared_ptr<Socket> SocketTable::Create(const DRef<DSocketHandler>& handler)
{
    const std::lock_guard lock(m_mutex);
    if (!m_running || m_sockets.size() >= m_maxSockets)
        return nullptr;
    const SocketId id = m_nextId++;
    return m_sockets[id] = std::make_shared<Socket>(*this, m_context, id, handler);
}

std::shared_ptr<Socket> SocketTable::Find(SocketId id) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_sockets.find(id);
    return found == m_sockets.end() ? nullptr : found->second;
}

void SocketTable::Remove(SocketId id)
{
    const std::lock_guard lock(m_mutex);
    m_sockets.erase(id);
}

} // namespace kalp
