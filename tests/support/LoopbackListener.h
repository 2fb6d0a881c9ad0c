#pragma once

#include <QByteArray>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// A listening socket on 127.0.0.1 at a free port, for the tests' scripted peers: each connection is served on a
/// thread of its own. The destructor stops accepting, shuts every connection down and joins its threads, so an owner
/// that keeps it as its last member has its other members alive while any connection is served.
class LoopbackListener
{
public:
    /// talk(socket) serves one connection and returns when the peer is done or Stopping() is true; the socket is
    /// closed after the listener stops.
    explicit LoopbackListener(std::function<void(int socket)> talk, int backlog = 16);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    quint16 Port() const { return m_port; }
    bool Listening() const { return m_listener >= 0; }
    bool Stopping() const { return m_stopping; }

    /// A listening socket on 127.0.0.1 at a free port, whose number goes to port; -1 if there is none.
    static int Listen(quint16& port, int backlog);
    /// Sends every byte; false once the peer has gone.
    static bool SendAll(int socket, const QByteArray& bytes);

private:
    void Accept();

    const std::function<void(int)> m_talk;
    quint16 m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::vector<int> m_sockets;
    std::vector<std::thread> m_talkers;
    std::thread m_acceptor;
};
