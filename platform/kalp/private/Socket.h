#pragma once

#include "kalp/DSocketHandler.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalp {

class SocketTable;

struct SocketAddress
{
    std::string host;
    int port = 0;
};

/// One socket of a DNetEngine: a listener, a connection or a UDP port, whichever it is started as.
///
/// Callable from any thread. The mutex guards the state and is never held while the handler runs; the strand keeps
/// the handler's events apart and in order.
class Socket : public std::enable_shared_from_this<Socket>
{
public:
    Socket(SocketTable& table, boost::asio::io_context& context, SocketId id, const DRef<DSocketHandler>& handler);

    SocketId Id() const { return m_id; }
    int LocalPort() const;
    void SetHandler(const DRef<DSocketHandler>& handler);
    void SetReuseAddress(bool reuse);
    bool SetMulticastInterface(const std::string& ip);

    bool Listen(const SocketAddress& local, int backlog);
    bool Connect(const SocketAddress& remote, std::chrono::milliseconds timeout);
    bool OpenUdp(const SocketAddress& local, const SocketAddress& remote, bool broadcast);

    bool Send(std::string_view data);
    bool SendTo(std::string_view data, const SocketAddress& remote);

    void CloseWhenSent();
    void CloseNow(int reason);

private:
    using Tcp = boost::asio::ip::tcp;
    using Udp = boost::asio::ip::udp;
    using ErrorCode = boost::system::error_code;

    enum class State
    {
        Created,
        Connecting,
        Listening,
        Connected,
        Datagram,
        Closing,
        Closed,
    };

    bool ConnectTo(const Tcp::endpoint& remote, std::chrono::steady_clock::time_point deadline);
    void HandOver(Tcp::socket connection);
    void Adopt(Tcp::socket connection, const SocketAddress& peer);
    void OnAccepted(const ErrorCode& error, Tcp::socket connection);
    void OnReceived(const ErrorCode& error, std::size_t size);
    void OnWritten(const ErrorCode& error, std::size_t size);
    void Finish(int reason);
    DRef<DSocketHandler> Handler() const;

    // These need the mutex held.
    template <class Endpoint, class Bindable>
    bool Bind(Bindable& socket, const Endpoint& local);
    bool SendDatagram(std::string_view data, const Udp::endpoint& remote);
    void Accept();
    void Receive();
    void Write();

    SocketTable& m_table;
    boost::asio::io_context& m_context;
    const SocketId m_id;
    const boost::asio::strand<boost::asio::io_context::executor_type> m_strand;

    mutable std::mutex m_mutex;
    State m_state = State::Created;
    DRef<DSocketHandler> m_handler;
    bool m_reuseAddress = false;
    Tcp::acceptor m_acceptor;
    Tcp::socket m_tcp;
    Udp::socket m_udp;
    std::optional<Udp::endpoint> m_udpTarget;
    Udp::endpoint m_udpSender;
    SocketAddress m_peer;
    std::vector<char> m_incoming;
    std::deque<std::string> m_outgoing;
    std::size_t m_sentOfFront = 0;
    boost::asio::steady_timer m_timer;
};

} // namespace kalp
