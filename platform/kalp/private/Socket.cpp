#include "kalp/private/Socket.h"

#include "kalp/private/SocketTable.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/ip/multicast.hpp>
#include <boost/asio/post.hpp>

#include <future>
#include <limits>

namespace asio = boost::asio;

namespace kalp {

namespace {

constexpr std::size_t kReceiveBufferSize = 64 * 1024; // Holds the largest datagram.
constexpr std::chrono::seconds kCloseTimeout(10);
constexpr std::chrono::milliseconds kAcceptRetryDelay(100);

template <class Protocol>
std::vector<typename Protocol::endpoint> Resolve(asio::io_context& context, const SocketAddress& address)
{
    std::vector<typename Protocol::endpoint> endpoints;
    if (address.host.empty() || address.port < 0 || address.port > std::numeric_limits<quint16>::max())
        return endpoints;

    boost::system::error_code error;
    typename Protocol::resolver resolver(context);
    for (const auto& entry :
         resolver.resolve(address.host, std::to_string(address.port), Protocol::resolver::numeric_service, error))
        endpoints.push_back(entry.endpoint());
    return endpoints;
}

SocketAddress OrEveryInterface(const SocketAddress& local)
{
    return {local.host.empty() ? "0.0.0.0" : local.host, local.port};
}

template <class Endpoint>
SocketAddress AddressOf(const Endpoint& endpoint)
{
    return {endpoint.address().to_string(), endpoint.port()};
}

} // namespace

Socket::Socket(SocketTable& table, asio::io_context& context, SocketId id, const DRef<DSocketHandler>& handler)
    : m_table(table)
    , m_context(context)
    , m_id(id)
    , m_strand(context.get_executor())
    , m_handler(handler)
    , m_acceptor(context)
    , m_tcp(context)
    , m_udp(context)
    , m_timer(context)
{}

int Socket::LocalPort() const
{
    const std::lock_guard lock(m_mutex);
    ErrorCode error;
    const int port = m_acceptor.is_open() ? m_acceptor.local_endpoint(error).port()
                     : m_udp.is_open()    ? m_udp.local_endpoint(error).port()
                                          : m_tcp.local_endpoint(error).port();
    return error ? -1 : port;
}

void Socket::SetHandler(const DRef<DSocketHandler>& handler)
{
    // The old handler may die here, and its destructor may call the engine.
    const DRef<DSocketHandler> previous = Handler();
    const std::lock_guard lock(m_mutex);
    m_handler = handler;
}

void Socket::SetReuseAddress(bool reuse)
{
    const std::lock_guard lock(m_mutex);
    m_reuseAddress = reuse;
}

bool Socket::SetMulticastInterface(const std::string& ip)
{
    ErrorCode error;
    const auto address = asio::ip::make_address_v4(ip, error);
    const std::lock_guard lock(m_mutex);
    if (!error)
        m_udp.set_option(asio::ip::multicast::outbound_interface(address), error);
    return !error;
}

template <class Endpoint, class Bindable>
bool Socket::Bind(Bindable& socket, const Endpoint& local)
{
    ErrorCode error;
    socket.open(local.protocol(), error);
    if (!error)
        socket.set_option(asio::socket_base::reuse_address(m_reuseAddress), error);
    if (!error)
        socket.bind(local, error);
    if (!error)
        return true;
    socket.close(error);
    return false;
}

bool Socket::Listen(const SocketAddress& local, int backlog)
{
    const auto endpoints = Resolve<Tcp>(m_context, OrEveryInterface(local));
    const std::lock_guard lock(m_mutex);
    if (m_state != State::Created || endpoints.empty() || !Bind(m_acceptor, endpoints.front()))
        return false;

    ErrorCode error;
    m_acceptor.listen(backlog > 0 ? backlog : int(asio::socket_base::max_listen_connections), error);
    if (error) {
        m_acceptor.close(error);
        return false;
    }
    m_state = State::Listening;
    Accept();
    return true;
}

bool Socket::Connect(const SocketAddress& remote, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (const Tcp::endpoint& endpoint : Resolve<Tcp>(m_context, remote)) {
        if (ConnectTo(endpoint, deadline))
            return true;
    }
    return false;
}

bool Socket::ConnectTo(const Tcp::endpoint& remote, std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    if (m_state != State::Created)
        return false;
    m_state = State::Connecting;
    const auto outcome = std::make_shared<std::promise<bool>>();
    std::future<bool> future = outcome->get_future();
    // Off the strand, which the caller may be holding.
    m_tcp.async_connect(remote, [outcome](const ErrorCode& error) { outcome->set_value(!error); });

    lock.unlock();
    const bool connected = future.wait_until(deadline) == std::future_status::ready && future.get();
    lock.lock();

    if (m_state != State::Connecting)
        return false;
    if (!connected) {
        ErrorCode ignored;
        m_tcp.close(ignored);
        m_state = State::Created;
        return false;
    }
    m_state = State::Connected;
    m_peer = AddressOf(remote);
    Receive();
    return true;
}

bool Socket::OpenUdp(const SocketAddress& local, const SocketAddress& remote, bool broadcast)
{
    const auto endpoints = Resolve<Udp>(m_context, OrEveryInterface(local));
    const auto targets = Resolve<Udp>(m_context, remote);
    if (endpoints.empty() || (targets.empty() && !remote.host.empty()))
        return false;

    const std::lock_guard lock(m_mutex);
    if (m_state != State::Created || !Bind(m_udp, endpoints.front()))
        return false;
    ErrorCode error;
    m_udp.set_option(asio::socket_base::broadcast(broadcast), error);
    if (error) {
        m_udp.close(error);
        return false;
    }
    if (!targets.empty())
        m_udpTarget = targets.front();
    m_state = State::Datagram;
    Receive();
    return true;
}

bool Socket::Send(std::string_view data)
{
    const std::lock_guard lock(m_mutex);
    if (m_udpTarget)
        return SendDatagram(data, *m_udpTarget);
    if (m_state != State::Connected)
        return false;
    m_outgoing.emplace_back(data);
    if (m_outgoing.size() == 1)
        Write();
    return true;
}

bool Socket::SendTo(std::string_view data, const SocketAddress& remote)
{
    const auto targets = Resolve<Udp>(m_context, remote);
    const std::lock_guard lock(m_mutex);
    return !targets.empty() && SendDatagram(data, targets.front());
}

bool Socket::SendDatagram(std::string_view data, const Udp::endpoint& remote)
{
    if (m_state != State::Datagram)
        return false;
    ErrorCode error;
    m_udp.send_to(asio::buffer(data.data(), data.size()), remote, 0, error);
    return !error;
}

void Socket::CloseWhenSent()
{
    const std::lock_guard lock(m_mutex);
    if (m_state == State::Closing || m_state == State::Closed)
        return;
    m_state = State::Closing;
    if (m_outgoing.empty()) {
        CloseNow(CloseReason::Local);
        return;
    }
    // A peer that reads nothing must not keep the socket for ever.
    m_timer.expires_after(kCloseTimeout);
    m_timer.async_wait([self = shared_from_this()](const ErrorCode& cancelled) {
        if (!cancelled)
            self->CloseNow(CloseReason::Error);
    });
}

void Socket::CloseNow(int reason)
{
    asio::post(m_strand, [self = shared_from_this(), reason] { self->Finish(reason); });
}

void Socket::Accept()
{
    m_acceptor.async_accept(
        asio::bind_executor(m_strand, [self = shared_from_this()](const ErrorCode& error, Tcp::socket connection) {
            self->OnAccepted(error, std::move(connection));
        }));
}

void Socket::OnAccepted(const ErrorCode& error, Tcp::socket connection)
{
    if (!error)
        HandOver(std::move(connection));

    const std::lock_guard lock(m_mutex);
    if (m_state != State::Listening)
        return;
    if (!error) {
        Accept();
        return;
    }
    // Out of descriptors, most likely; trying again at once would spin.
    m_timer.expires_after(kAcceptRetryDelay);
    m_timer.async_wait([self = shared_from_this()](const ErrorCode&) {
        const std::lock_guard retryLock(self->m_mutex);
        if (self->m_state == State::Listening)
            self->Accept();
    });
}

void Socket::HandOver(Tcp::socket connection)
{
    ErrorCode error;
    const SocketAddress peer = AddressOf(connection.remote_endpoint(error));
    const DRef<DSocketHandler> listener = Handler();
    const auto accepted = !error && listener ? m_table.Create({}) : nullptr;
    if (!accepted)
        return;

    // Connected first, so that the listener can send a greeting.
    accepted->Adopt(std::move(connection), peer);
    DRef<DSocketHandler> handler;
    listener->OnAccept(m_id, accepted->m_id, peer.host.c_str(), peer.port, handler);
    if (!handler) {
        accepted->CloseWhenSent();
        return;
    }

    std::unique_lock lock(accepted->m_mutex);
    if (accepted->m_state != State::Closed) {
        accepted->m_handler = handler;
        accepted->Receive();
        return;
    }
    // Closed before it had a handler to tell.
    lock.unlock();
    handler->OnClose(accepted->m_id, CloseReason::Local);
}

void Socket::Adopt(Tcp::socket connection, const SocketAddress& peer)
{
    const std::lock_guard lock(m_mutex);
    if (m_state != State::Created)
        return;
    m_tcp = std::move(connection);
    m_peer = peer;
    m_state = State::Connected;
}

void Socket::Receive()
{
    m_incoming.resize(kReceiveBufferSize);
    auto done = asio::bind_executor(m_strand, [self = shared_from_this()](const ErrorCode& error, std::size_t size) {
        self->OnReceived(error, size);
    });
    if (m_udp.is_open())
        m_udp.async_receive_from(asio::buffer(m_incoming), m_udpSender, std::move(done));
    else
        m_tcp.async_read_some(asio::buffer(m_incoming), std::move(done));
}

void Socket::OnReceived(const ErrorCode& error, std::size_t size)
{
    if (error) {
        Finish(error == asio::error::eof ? CloseReason::Peer : CloseReason::Error);
        return;
    }

    std::unique_lock lock(m_mutex);
    if (m_state == State::Datagram)
        m_peer = AddressOf(m_udpSender);
    const bool wanted = m_state == State::Connected || m_state == State::Datagram;
    lock.unlock();

    if (wanted)
        Handler()->OnData(m_id, m_incoming.data(), int(size), m_peer.host.c_str(), m_peer.port);

    lock.lock();
    if (m_state != State::Closed)
        Receive();
}

void Socket::Write()
{
    m_tcp.async_write_some(
        asio::buffer(m_outgoing.front()) + m_sentOfFront,
        asio::bind_executor(m_strand, [self = shared_from_this()](const ErrorCode& error, std::size_t size) {
            self->OnWritten(error, size);
        }));
}

void Socket::OnWritten(const ErrorCode& error, std::size_t size)
{
    if (error) {
        Finish(CloseReason::Error);
        return;
    }

    const std::lock_guard lock(m_mutex);
    if (m_state == State::Closed)
        return;
    m_sentOfFront += size;
    if (m_sentOfFront == m_outgoing.front().size()) {
        m_outgoing.pop_front();
        m_sentOfFront = 0;
    }
    if (!m_outgoing.empty())
        Write();
    else if (m_state == State::Closing)
        CloseNow(CloseReason::Local);
}

void Socket::Finish(int reason)
{
    DRef<DSocketHandler> handler;
    {
        const std::lock_guard lock(m_mutex);
        if (m_state == State::Closed)
            return;
        m_state = State::Closed;
        ErrorCode ignored;
        m_acceptor.close(ignored);
        m_tcp.close(ignored);
        m_udp.close(ignored);
        m_timer.cancel();
        std::swap(handler, m_handler);
    }
    m_table.Remove(m_id);
    if (handler)
        handler->OnClose(m_id, reason);
}

DRef<DSocketHandler> Socket::Handler() const
{
    const std::lock_guard lock(m_mutex);
    return m_handler;
}

} // namespace kalp
