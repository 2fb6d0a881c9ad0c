#pragma once

#include "DNetEngineTLS/private/OpenSsl.h"
#include "kalp/DRefObj.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string_view>

namespace kalp {

/// The TLS state of one connection, between two memory buffers. Callable from any thread.
class TlsConv : public DRefObj
{
public:
    /// Queues bytes for the peer, and gives 0 if it has. It is called under the conversation's lock, so that records
    /// leave in the order in which they were made.
    using Transmit = std::function<int(std::string_view bytes)>;

    /// `remoteAddress` is what the peer's certificate must name, if the context verifies it.
    TlsConv(SSL_CTX* ctx, bool client, std::string remoteAddress, Transmit transmit);

    /// One step of the handshake, with what the peer has sent. -1 when the handshake has failed, else 0.
    int DoInit(std::string_view received);
    /// Appends the plain data that is complete now. False when the peer has ended the conversation or broken it.
    bool Decrypt(std::string_view received, std::string& plain);
    /// The result of transmitting the data, or -1.
    int Encrypt(std::string_view plain);

    bool IsInitFinished() const { return m_established; }

private:
    bool Feed(std::string_view received);
    int Flush();

    const std::string m_remoteAddress;
    const Transmit m_transmit;
    std::mutex m_mutex;
    Owned<SSL> m_connection; ///< Null if OpenSSL could not make it.
    std::atomic<bool> m_established = false;
};

} // namespace kalp
