#pragma once

#include "DNetEngineTLS/private/TlsConv.h"
#include "kalp/DSocketHandler.h"

#include <map>
#include <mutex>

namespace kalp {

class DNetEngineTLS;

/// Stands between the plain engine and its users' handlers, and keeps each socket's handler and conversation until
/// its OnClose. Callable from any thread.
class DTlsSockMgr : public DSocketHandler
{
public:
    explicit DTlsSockMgr(DNetEngineTLS* engine);

    /// False for a socket that has no handler, as after its close.
    bool AddTlsConv(SocketId sock, DRef<TlsConv> conv);
    DRef<TlsConv> GetTlsConv(SocketId sock) const { return Find(sock).conversation; }
    void SetUserHandler(SocketId sock, DRef<DSocketHandler> handler);
    DRef<DSocketHandler> GetUserHandler(SocketId sock) const { return Find(sock).handler; }

    void OnAccept(SocketId listenSock, SocketId newSock, const char* peerIp, int peerPort,
                  DRef<DSocketHandler>& newHandler) override;
    void OnData(SocketId sock, const char* data, int len, const char* peerIp, int peerPort) override;
    void OnClose(SocketId sock, int reason) override;

private:
    struct Entry
    {
        DRef<DSocketHandler> handler;
        DRef<TlsConv> conversation;
    };

    Entry Find(SocketId sock) const;

    DNetEngineTLS* const m_engine;
    mutable std::mutex m_mutex;
    std::map<SocketId, Entry> m_sockets;
};

} // namespace kalp
