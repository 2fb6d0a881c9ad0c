#include "DNetEngineTLS/private/DTlsSockMgr.h"

#include "DNetEngineTLS/private/DNetEngineTLS.h"

namespace kalp {

DTlsSockMgr::DTlsSockMgr(DNetEngineTLS* engine)
    : m_engine(engine)
{}

bool DTlsSockMgr::AddTlsConv(SocketId sock, DRef<TlsConv> conv)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_sockets.find(sock);
    if (found == m_sockets.end())
        return false;
    found->second.conversation = std::move(conv);
    return true;
}

void DTlsSockMgr::SetUserHandler(SocketId sock, DRef<DSocketHandler> handler)
{
    // Swapped, so that the old handler dies outside the lock: its destructor may call the engine.
    const std::lock_guard lock(m_mutex);
    std::swap(m_sockets[sock].handler, handler);
}

void DTlsSockMgr::OnAccept(SocketId listenSock, SocketId newSock, const char* peerIp, int peerPort,
                           DRef<DSocketHandler>& newHandler)
{
    DRef<DSocketHandler> handler;
    if (const auto listener = GetUserHandler(listenSock))
        listener->OnAccept(listenSock, newSock, peerIp, peerPort, handler);
    if (!handler)
        return;
    SetUserHandler(newSock, handler);
    AddTlsConv(newSock, m_engine->NewConversation(newSock, false, peerIp));
    newHandler = this;
}

void DTlsSockMgr::OnData(SocketId sock, const char* data, int len, const char* peerIp, int peerPort)
{
    const auto [handler, conversation] = Find(sock);
    if (!handler || !conversation)
        return;

    std::string_view received(data, std::size_t(len));
    bool goesOn = true;
    if (!conversation->IsInitFinished())
        goesOn = conversation->DoInit(std::exchange(received, {})) == 0;

    // The first data may have come together with the end of the handshake.
    std::string plain;
    if (goesOn && conversation->IsInitFinished())
        goesOn = conversation->Decrypt(received, plain);

    if (!plain.empty())
        handler->OnData(sock, plain.data(), int(plain.size()), peerIp, peerPort);
    if (!goesOn)
        m_engine->CloseSocket(sock);
}

void DTlsSockMgr::OnClose(SocketId sock, int reason)
{
    if (const auto handler = GetUserHandler(sock))
        handler->OnClose(sock, reason);

    std::unique_lock lock(m_mutex);
    const auto removed = m_sockets.extract(sock);
    lock.unlock();
}

DTlsSockMgr::Entry DTlsSockMgr::Find(SocketId sock) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_sockets.find(sock);
    return found == m_sockets.end() ? Entry() : found->second;
}

} // namespace kalp
