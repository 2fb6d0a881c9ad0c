#pragma once

#include "DNetEngineTLS/private/OpenSsl.h"

namespace kalp {

/// A certificate with its private key, or neither.
struct Identity
{
    explicit operator bool() const { return cert && key; }

    Owned<X509> cert;
    Owned<EVP_PKEY> key;
};

/// Empty, with the reason in the log, unless both files can be read and belong together.
Identity LoadIdentity(const char* certFile, const char* keyFile, const char* passPhrase);

/// A new key, and a certificate for it that the authority has signed. Empty on failure, with the reason in the log.
Identity IssueIdentity(const Identity& authority);

/// The subjectAltName of the certificates issued from now on. Callable from any thread.
void SetDefaultSubjectAltName(std::string text);

} // namespace kalp
