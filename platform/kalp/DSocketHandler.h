#pragma once

#include "kalp/DRefObj.h"

#include <QtGlobal>

namespace kalp {

/// Names a socket of a DNetEngine. An engine never uses an id twice.
using SocketId = quint64;
constexpr SocketId kInvalidSocket = ~SocketId(0);

/// The reasons given to DSocketHandler::OnClose.
namespace CloseReason {
constexpr int Local = 0; ///< CloseSocket or StopEngine.
constexpr int Peer = 1;
constexpr int Error = 2;
} // namespace CloseReason

/// Hears of a socket's events on the engine's threads: in order, and one at a time for each socket.
class DSocketHandler : public virtual DRefObj
{
public:
    /// The connection is closed again unless `newHandler` is set.
    virtual void OnAccept(SocketId /*listenSock*/, SocketId /*newSock*/, const char* /*peerIp*/, int /*peerPort*/,
                          DRef<DSocketHandler>& /*newHandler*/)
    {}

    /// The pointers are valid only during the call.
    virtual void OnData(SocketId sock, const char* data, int len, const char* peerIp, int peerPort) = 0;

    /// The last event of every socket, exactly once.
    virtual void OnClose(SocketId sock, int reason) = 0;
};

} // namespace kalp
