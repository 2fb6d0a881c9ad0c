#pragma once

#include <QtGlobal>

#include <openssl/types.h>

#include <string>

namespace kalp {

/// While it lives, names the peer of the handshake step that this thread runs.
class RemoteAddressScope
{
    Q_DISABLE_COPY(RemoteAddressScope)

public:
    explicit RemoteAddressScope(std::string address);
    ~RemoteAddressScope();
};

/// Accepts, with 1, a peer whose chain is trusted and whose subjectAltName has exactly the address in scope.
int verifyCallback(X509_STORE_CTX* storeCtx, void* arg);

} // namespace kalp
