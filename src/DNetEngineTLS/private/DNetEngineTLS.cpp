#include "DNetEngineTLS/private/DNetEngineTLS.h"

#include "DNetEngineTLS/Tls.h"
#include "DNetEngineTLS/private/PeerVerification.h"
#include "kalp/Log.h"

namespace kalp {

namespace {

constexpr char kServerCiphers[] =
    "ECDHE-RSA-AES256-GCM-SHA384:DHE-RSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-SHA384:ECDHE-RSA-AES256-SHA:"
    "DHE-RSA-AES256-SHA256:DHE-RSA-AES256-SHA:AES256-GCM-SHA384:AES256-SHA256:AES256-SHA:HIGH:!aNULL:!eNULL:!EXPORT:"
    "!DES:!MD5:!PSK:!RC4:!ECDHE-RSA-DES-CBC3-SHA:!DES-CBC3-SHA";

/// Verifies peers in that mode if there is a CA file, and not at all otherwise. Null on failure.
Owned<SSL_CTX> NewContext(const char* caFile, int verifyMode)
{
    Owned<SSL_CTX> context(SSL_CTX_new(TLS_method()));
    if (!Succeeded(context && (!caFile || SSL_CTX_load_verify_locations(context.get(), caFile, nullptr) == 1)))
        return nullptr;
    if (caFile) {
        SSL_CTX_set_verify(context.get(), verifyMode, nullptr);
        SSL_CTX_set_cert_verify_callback(context.get(), verifyCallback, nullptr);
    }
    return context;
}

} // namespace

DNetEngineTLS::DNetEngineTLS()
    : m_manager(new DTlsSockMgr(this))
{}

DNetEngineTLS::~DNetEngineTLS()
{
    // The engine's threads use the members.
    StopEngine();
}

int DNetEngineTLS::LoadCertAndKey(const char* certFile, const char* keyFile, const char* passPhrase)
{
    if (!certFile || !keyFile)
        return -1;
    m_loaded = LoadIdentity(certFile, keyFile, passPhrase);
    return m_loaded ? 0 : -1;
}

int DNetEngineTLS::CreateCert()
{
    m_generated = IssueIdentity(m_loaded);
    return m_generated ? 0 : -1;
}

int DNetEngineTLS::InitCtx(const char* caFile, int authMode)
{
    m_clientContext = NewContext(caFile, SSL_VERIFY_PEER);
    if (!m_clientContext)
        return -1;
    if (!m_loaded)
        return 0;

    const bool twoWay = authMode == TlsAuthMode::TwoWay;
    if (twoWay && setCertAndKey(m_clientContext.get()) != 0)
        return -1;

    m_cannotVerifyClients = twoWay && !caFile;
    m_serverContext = NewContext(twoWay ? caFile : nullptr, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT);
    if (!m_serverContext || setCertAndKey(m_serverContext.get()) != 0)
        return -1;
    if (SSL_CTX_set_cipher_list(m_serverContext.get(), kServerCiphers) != 1)
        printError();
    // A resumed session would skip the check of the client's address.
    if (twoWay) {
        SSL_CTX_set_session_cache_mode(m_serverContext.get(), SSL_SESS_CACHE_OFF);
        SSL_CTX_set_options(m_serverContext.get(), SSL_OP_NO_TICKET);
    }
    return 0;
}

int DNetEngineTLS::setCertAndKey(SSL_CTX* ctx)
{
    const Identity& presented = m_generated ? m_generated : m_loaded;
    if (!presented) {
        KALP_LOG(Error, "cert or key is null");
        return -1;
    }
    const bool set = SSL_CTX_use_certificate(ctx, presented.cert.get()) == 1 &&
                     (!m_generated || SSL_CTX_add1_chain_cert(ctx, m_loaded.cert.get()) == 1) &&
                     SSL_CTX_use_PrivateKey(ctx, presented.key.get()) == 1 && SSL_CTX_check_private_key(ctx) == 1;
    return Succeeded(set) ? 0 : -1;
}

SocketId DNetEngineTLS::CreateSocket(const DRef<DSocketHandler>& handler, int* /*error*/)
{
    const SocketId sock = handler ? DNetEngine::CreateSocket(m_manager, nullptr) : kInvalidSocket;
    if (sock != kInvalidSocket)
        m_manager->SetUserHandler(sock, handler);
    return sock;
}

int DNetEngineTLS::StartTcpServer(SocketId sock, const char* ip, int port, int backlog)
{
    if (m_cannotVerifyClients) {
        KALP_LOG(Error, "A two-way server needs a CA file to verify its clients");
        return -1;
    }
    return m_serverContext ? DNetEngine::StartTcpServer(sock, ip, port, backlog) : -1;
}

int DNetEngineTLS::StartTcpClient(SocketId sock, const char* ip, int port, int timeoutMs)
{
    const DRef<TlsConv> conversation = NewConversation(sock, true, ip);
    if (!m_manager->AddTlsConv(sock, conversation))
        return -1;
    const int result = DNetEngine::StartTcpClient(sock, ip, port, timeoutMs);
    return result == 0 ? conversation->DoInit({}) : result;
}

int DNetEngineTLS::Send(SocketId sock, const char* data, int len)
{
    if (len <= 0)
        return 0;
    const DRef<TlsConv> conversation = m_manager->GetTlsConv(sock);
    if (!conversation || !conversation->IsInitFinished()) {
        KALP_LOG(Warning, "Send before STL handshake finish");
        return kTlsNotEstablished;
    }
    return data ? conversation->Encrypt({data, std::size_t(len)}) : -1;
}

int DNetEngineTLS::SetSocketHandler(SocketId sock, DSocketHandler* handler)
{
    m_manager->SetUserHandler(sock, handler);
    return 0;
}

DRef<TlsConv> DNetEngineTLS::NewConversation(SocketId sock, bool client, const char* remoteAddress)
{
    SSL_CTX* const context = (client ? m_clientContext : m_serverContext).get();
    return new TlsConv(context, client, remoteAddress ? remoteAddress : "", [this, sock](std::string_view bytes) {
        return DNetEngine::Send(sock, bytes.data(), int(bytes.size()));
    });
}

} // namespace kalp
