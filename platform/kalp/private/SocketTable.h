#pragma once

#include "kalp/DSocketHandler.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kalp {

class Socket;

/// The open sockets of one engine and the threads that serve them. Start and Stop are for the engine's owner; the rest
/// is callable from any thread.
class SocketTable
{
public:
    bool Start(int maxSockets, int threadCount);
    void Stop();

    /// Null when stopped or full.
    std::shared_ptr<Socket> Create(const DRef<DSocketHandler>& handler);
    std::shared_ptr<Socket> Find(SocketId id) const;
    void Remove(SocketId id);

private:
    using Work = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;

    boost::asio::io_context m_context;
    std::vector<std::thread> m_threads;

    mutable std::mutex m_mutex;
    std::optional<Work> m_running;
    std::size_t m_maxSockets = 0;
    SocketId m_nextId = 1;
    std::map<SocketId, std::shared_ptr<Socket>> m_sockets;
};

} // namespace kalp
