#pragma once

#include "kalp/DSocketHandler.h"

#include <memory>

namespace kalp {

class SocketTable;

enum NetEngineType
{
    NetEngineType_Async = 1, ///< A pool of threads serves all sockets.
};

/// TCP and UDP sockets, served by threads of the engine's own.
///
/// The socket operations are callable from any thread, also from a handler, and give 0 for success and -1 for failure.
/// A null or empty local address means every interface.
class DNetEngine
{
    Q_DISABLE_COPY(DNetEngine)

public:
    DNetEngine();
    virtual ~DNetEngine();

    /// Fails when the engine runs already.
    int StartEngine(NetEngineType type, int maxSockets, int threadCount);
    /// Closes every socket and returns after the last OnClose. Not for a handler to call.
    void StopEngine();

    /// kInvalidSocket without a handler, on a stopped engine and at the socket limit; `error` then gets -1, else 0.
    virtual SocketId CreateSocket(const DRef<DSocketHandler>& handler, int* error);
    /// Data already given to Send still goes out; OnClose follows.
    virtual int CloseSocket(SocketId sock);

    /// Port 0 takes a free one. A `backlog` below 1 means the system's.
    virtual int StartTcpServer(SocketId sock, const char* ip, int port, int backlog);
    /// Blocks until the connection can carry data. A `timeoutMs` below 1 means five seconds.
    /// After a failure the socket is still the caller's to close.
    virtual int StartTcpClient(SocketId sock, const char* ip, int port, int timeoutMs);
    /// The remote address, which may be null, is where Send sends to.
    virtual int StartUDP(SocketId sock, const char* localIp, int localPort, const char* remoteIp, int remotePort,
                         bool broadcast);

    /// Queues a copy of the data.
    virtual int Send(SocketId sock, const char* data, int len);
    virtual int SendTo(SocketId sock, const char* data, int len, const char* ip, int port);

    virtual int SetSocketHandler(SocketId sock, DSocketHandler* handler);
    /// Counts when called before the socket is started.
    virtual int SetReuseAddr(SocketId sock, int on);
    /// For a started UDP socket.
    virtual int SetMulticastInterface(SocketId sock, const char* ip);

    /// -1 for a socket that is not started.
    int GetLocalPort(SocketId sock) const;

private:
    const std::unique_ptr<SocketTable> m_sockets;
};

} // namespace kalp
