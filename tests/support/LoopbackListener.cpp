/*
 * Serves loopback TCP connections for test peers. One thread accepts and starts a further thread
 * for each connection, which runs the owner's talk function on the socket. Sockets and threads are
 * only collected while running; the destructor shuts down, joins and closes them in that order.
 */
#include "support/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// How often the accepting thread looks whether it is to stop.
constexpr int kPollMs = 20;
} // namespace

// Listen() writes m_port while m_listener is being initialised, so m_port must stay declared
// before m_listener, or its own initialiser would reset the port to 0.
LoopbackListener::LoopbackListener(std::function<void(int socket)> talk, int backlog)
    : m_talk(std::move(talk))
    , m_listener(Listen(m_port, backlog))
{
    if (m_listener >= 0)
        m_acceptor = std::thread([this] { Accept(); });
}

LoopbackListener::~LoopbackListener()
{
    m_stopping = true;
    // Once the acceptor has ended, neither list can grow, so the loops below see every connection.
    if (m_acceptor.joinable())
        m_acceptor.join();
    {
        const std::lock_guard lock(m_mutex);
        for (const int socket : m_sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    for (std::thread& talker : m_talkers)
        talker.join();
    // Closing waits until the talkers are joined, since a closed descriptor's number could be
    // reused while a talker still holds it.
    for (const int socket : m_sockets)
        ::close(socket);
    if (m_listener >= 0)
        ::close(m_listener);
}

int LoopbackListener::Listen(quint16& port, int backlog)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, backlog) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0)
            ::close(listener);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listener;
}

bool LoopbackListener::SendAll(int socket, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

void LoopbackListener::Accept()
{
    while (!m_stopping) {
        // The timeout lets the loop notice m_stopping even when no client connects.
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0)
            continue;
        const int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        const std::lock_guard lock(m_mutex);
        m_sockets.push_back(socket);
        m_talkers.emplace_back([this, socket] { m_talk(socket); });
    }
}
