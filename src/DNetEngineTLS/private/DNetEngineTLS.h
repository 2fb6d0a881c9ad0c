#pragma once

#include "DNetEngineTLS/private/Certificates.h"
#include "DNetEngineTLS/private/DTlsSockMgr.h"
#include "kalp/DNetEngine.h"

namespace kalp {

/// The engine whose TCP connections run through TLS. UDP is sent as it is, and not received.
class DNetEngineTLS : public DNetEngine
{
public:
    DNetEngineTLS();
    ~DNetEngineTLS() override;

    // The set-up, in this order and before the engine starts. Each gives 0 or -1.
    int LoadCertAndKey(const char* certFile, const char* keyFile, const char* passPhrase);
    /// Has the loaded certificate sign a new one, which is presented in its place.
    int CreateCert();
    int InitCtx(const char* caFile, int authMode);

    SocketId CreateSocket(const DRef<DSocketHandler>& handler, int* error) override;
    int StartTcpServer(SocketId sock, const char* ip, int port, int backlog) override;
    /// Returns once the handshake has begun.
    int StartTcpClient(SocketId sock, const char* ip, int port, int timeoutMs) override;
    int Send(SocketId sock, const char* data, int len) override;
    int SetSocketHandler(SocketId sock, DSocketHandler* handler) override;

    DRef<TlsConv> NewConversation(SocketId sock, bool client, const char* remoteAddress);

private:
    int setCertAndKey(SSL_CTX* ctx);

    Identity m_loaded;
    Identity m_generated;
    Owned<SSL_CTX> m_clientContext;
    Owned<SSL_CTX> m_serverContext;
    bool m_cannotVerifyClients = false; ///< Two-way mode without a CA file.
    const DRef<DTlsSockMgr> m_manager;
};

} // namespace kalp
