#pragma once

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <memory>
#include <string>

namespace kalp {

struct OpenSslFree
{
    void operator()(BASIC_CONSTRAINTS* object) const { BASIC_CONSTRAINTS_free(object); }
    void operator()(BIO* object) const { BIO_free(object); }
    void operator()(EVP_PKEY* object) const { EVP_PKEY_free(object); }
    void operator()(SSL* object) const { SSL_free(object); }
    void operator()(SSL_CTX* object) const { SSL_CTX_free(object); }
    void operator()(X509* object) const { X509_free(object); }
    void operator()(X509_EXTENSION* object) const { X509_EXTENSION_free(object); }
};

/// Owns an object of OpenSSL.
template <typename T>
using Owned = std::unique_ptr<T, OpenSslFree>;

/// Takes all that a memory buffer holds.
std::string Drain(BIO* buffer);

/// Moves the calling thread's queued OpenSSL errors to the log.
void printError();

/// Passes on whether calls of OpenSSL succeeded, and logs why not.
bool Succeeded(bool succeeded);

} // namespace kalp
