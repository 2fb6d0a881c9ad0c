#pragma once

#include "Common/Export.h"
#include "kalp/DNetEngine.h"

// Network engines that carry their TCP connections through TLS. Callable from any thread.
namespace kalp {

namespace TlsAuthMode {
constexpr int OneWay = 0; ///< Only the server presents a certificate.
constexpr int TwoWay = 1; ///< The client presents one too; a server then needs a CA file to check it against.
} // namespace TlsAuthMode

/// What a TLS engine's Send gives before the handshake has finished, and after the close. Nothing is kept for later.
constexpr int kTlsNotEstablished = -16000000;

/// The files are PEM files. Without a certificate and a key, an engine can only open connections.
struct TlsEngineParam
{
    /// Whom to trust; a peer's certificate must also name its address. Null: servers are not verified.
    const char* caFile = nullptr;
    const char* certFile = nullptr;
    const char* keyFile = nullptr;
    const char* passPhrase = nullptr;
    unsigned authMode = TlsAuthMode::OneWay;
    /// Otherwise the certificate is that of an authority, and signs a new one for the engine to present.
    bool presentLoadedCert = false;
};

/// Sets the subjectAltName of the certificates that engines generate, in OpenSSL's syntax; "IP:127.0.0.1" for a null
/// or empty text. May be called again. 0, or -1 if OpenSSL cannot start.
AMBREL_EXPORT int TlsInit(const char* subjectAltName);
/// Forgets that name. OpenSSL itself stays up, because it cannot be started a second time.
AMBREL_EXPORT void TlsCleanup();

/// A new engine, which the caller starts and deletes; null on failure.
AMBREL_EXPORT DNetEngine* CreateTlsEngineEx(const TlsEngineParam* param);
AMBREL_EXPORT DNetEngine* CreateTlsEngine(const char* caFile, const char* certFile, const char* keyFile,
                                          const char* passPhrase, int authMode);

/// A base for the unit's security helpers; it has no state and no operation of its own.
class AMBREL_EXPORT DSecureUtil
{
public:
    virtual ~DSecureUtil() = default;
};

} // namespace kalp
