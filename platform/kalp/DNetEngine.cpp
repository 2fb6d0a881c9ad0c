#include "kalp/DNetEngine.h"

#include "kalp/private/Socket.h"
#include "kalp/private/SocketTable.h"

namespace kalp {

namespace {

constexpr std::chrono::seconds kDefaultConnectTimeout(5);

int Result(bool succeeded)
{
    return succeeded ? 0 : -1;
}

std::string Text(const char* text)
{
    return text ? text : "";
}

} // namespace

DNetEngine::DNetEngine()
    : m_sockets(std::make_unique<SocketTable>())
{}

DNetEngine::~DNetEngine()
{
    StopEngine();
}

int DNetEngine::StartEngine(NetEngineType type, int maxSockets, int threadCount)
{
    return Result(type == NetEngineType_Async && maxSockets > 0 && threadCount > 0 &&
                  m_sockets->Start(maxSockets, threadCount));
}

void DNetEngine::StopEngine()
{
    m_sockets->Stop();
}

SocketId DNetEngine::CreateSocket(const DRef<DSocketHandler>& handler, int* error)
{
    const auto socket = handler ? m_sockets->Create(handler) : nullptr;
    if (error)
        *error = Result(socket != nullptr);
    return socket ? socket->Id() : kInvalidSocket;
}

int DNetEngine::CloseSocket(SocketId sock)
{
    const auto socket = m_sockets->Find(sock);
    if (socket)
        socket->CloseWhenSent();
    return Result(socket != nullptr);
}

int DNetEngine::StartTcpServer(SocketId sock, const char* ip, int port, int backlog)
{
    const auto socket = m_sockets->Find(sock);
    return Result(socket && socket->Listen({Text(ip), port}, backlog));
}

int DNetEngine::StartTcpClient(SocketId sock, const char* ip, int port, int timeoutMs)
{
    const auto socket = m_sockets->Find(sock);
    const auto timeout = timeoutMs > 0 ? std::chrono::milliseconds(timeoutMs) : kDefaultConnectTimeout;
    return Result(socket && socket->Connect({Text(ip), port}, timeout));
}

int DNetEngine::StartUDP(SocketId sock, const char* localIp, int localPort, const char* remoteIp, int remotePort,
                         bool broadcast)
{
    const auto socket = m_sockets->Find(sock);
    return Result(socket && socket->OpenUdp({Text(localIp), localPort}, {Text(remoteIp), remotePort}, broadcast));
}

int DNetEngine::Send(SocketId sock, const char* data, int len)
{
    const auto socket = m_sockets->Find(sock);
    return Result(socket && data && len >= 0 && socket->Send({data, std::size_t(len)}));
}

int DNetEngine::SendTo(SocketId sock, const char* data, int len, const char* ip, int port)
{
    const auto socket = m_sockets->Find(sock);
    return Result(socket && data && len >= 0 && socket->SendTo({data, std::size_t(len)}, {Text(ip), port}));
}

int DNetEngine::SetSocketHandler(SocketId sock, DSocketHandler* handler)
{
    const auto socket = handler ? m_sockets->Find(sock) : nullptr;
    if (socket)
        socket->SetHandler(DRef<DSocketHandler>(handler));
    return Result(socket != nullptr);
}

int DNetEngine::SetReuseAddr(SocketId sock, int on)
{
    const auto socket = m_sockets->Find(sock);
    if (socket)
        socket->SetReuseAddress(on != 0);
    return Result(socket != nullptr);
}

int DNetEngine::SetMulticastInterface(SocketId sock, const char* ip)
{
    const auto socket = m_sockets->Find(sock);
    return Result(socket && socket->SetMulticastInterface(Text(ip)));
}

int DNetEngine::GetLocalPort(SocketId sock) const
{
    const auto socket = m_sockets->Find(sock);
    return socket ? socket->LocalPort() : -1;
}

} // namespace kalp
