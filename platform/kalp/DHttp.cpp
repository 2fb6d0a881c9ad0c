#include "kalp/DHttp.h"

#include "kalp/DNetEngine.h"

#include <algorithm>

namespace kalp {

namespace {

bool IsToken(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > ' '; });
}

} // namespace

void DHttp::SetRequestLine(std::string method, std::string address, std::string version)
{
    m_method = std::move(method);
    m_address = std::move(address);
    m_version = std::move(version);
}

std::string DHttp::ToText(const std::string& host) const
{
    if (!IsToken(m_method) || !IsToken(m_address) || !IsToken(m_version) || !IsToken(host))
        return {};
    return m_method + ' ' + m_address + ' ' + m_version + "\r\nHost: " + host + "\r\n\r\n";
}

DHttpSession::DHttpSession(DNetEngine& engine, std::string host, const DRef<DSocketHandler>& handler)
    : m_engine(engine)
    , m_host(std::move(host))
    , m_handler(handler)
{}

int DHttpSession::SendHttp(const DHttp& request)
{
    const std::string text = request.ToText(m_host);
    const SocketId socket = m_socket;
    if (text.empty() || socket == kInvalidSocket)
        return -1;
    return m_engine.Send(socket, text.data(), int(text.size()));
}

void DHttpSession::Close()
{
    m_engine.CloseSocket(m_socket.exchange(kInvalidSocket));
}

void DHttpSession::OnData(SocketId sock, const char* data, int len, const char* peerIp, int peerPort)
{
    if (m_handler)
        m_handler->OnData(sock, data, len, peerIp, peerPort);
}

void DHttpSession::OnClose(SocketId sock, int reason)
{
    m_socket = kInvalidSocket;
    if (m_handler)
        m_handler->OnClose(sock, reason);
}

DHttpClient::DHttpClient(DNetEngine& engine)
    : m_engine(engine)
{}

DRef<DHttpSession> DHttpClient::Connect(const char* host, int port, const DRef<DSocketHandler>& handler)
{
    if (!host)
        return {};

    DRef<DHttpSession> session(new DHttpSession(m_engine, std::string(host) + ':' + std::to_string(port), handler));
    const SocketId socket = m_engine.CreateSocket(DRef<DSocketHandler>(session.get()), nullptr);
    session->m_socket = socket;
    if (m_engine.StartTcpClient(socket, host, port, 0) == 0)
        return session;
    session->Close();
    return {};
}

} // namespace kalp
