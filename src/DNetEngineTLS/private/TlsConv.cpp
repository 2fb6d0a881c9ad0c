#include "DNetEngineTLS/private/TlsConv.h"

#include "DNetEngineTLS/private/PeerVerification.h"
#include "kalp/Log.h"

#include <openssl/err.h>

namespace kalp {

TlsConv::TlsConv(SSL_CTX* ctx, bool client, std::string remoteAddress, Transmit transmit)
    : m_remoteAddress(std::move(remoteAddress))
    , m_transmit(std::move(transmit))
{
    Owned<SSL> connection(SSL_new(ctx));
    Owned<BIO> input(BIO_new(BIO_s_mem()));
    Owned<BIO> output(BIO_new(BIO_s_mem()));
    if (!Succeeded(connection && input && output))
        return;
    SSL_set_bio(connection.get(), input.release(), output.release());
    (client ? SSL_set_connect_state : SSL_set_accept_state)(connection.get());
    m_connection = std::move(connection);
}

int TlsConv::DoInit(std::string_view received)
{
    const std::lock_guard lock(m_mutex);
    if (!Feed(received))
        return -1;

    const RemoteAddressScope peer(m_remoteAddress);
    const int error = SSL_get_error(m_connection.get(), SSL_do_handshake(m_connection.get()));
    if (error != SSL_ERROR_NONE && error != SSL_ERROR_WANT_READ) {
        KALP_LOG(Error, "error:%d", error);
        printError();
    }
    if (error == SSL_ERROR_SSL || error == SSL_ERROR_ZERO_RETURN)
        return -1;
    if (SSL_is_init_finished(m_connection.get()))
        m_established = true;
    return Flush() == 0 ? 0 : -1;
}

bool TlsConv::Decrypt(std::string_view received, std::string& plain)
{
    const std::lock_guard lock(m_mutex);
    if (!Feed(received))
        return false;

    // Reading may renegotiate, which verifies the peer again and has records to send.
    const RemoteAddressScope peer(m_remoteAddress);
    char record[SSL3_RT_MAX_PLAIN_LENGTH];
    int size = 0;
    while ((size = SSL_read(m_connection.get(), record, sizeof record)) > 0)
        plain.append(record, std::size_t(size));
    const bool goesOn = SSL_get_error(m_connection.get(), size) == SSL_ERROR_WANT_READ;
    Flush();
    return Succeeded(goesOn);
}

int TlsConv::Encrypt(std::string_view plain)
{
    const std::lock_guard lock(m_mutex);
    if (!Succeeded(m_connection && SSL_write(m_connection.get(), plain.data(), int(plain.size())) > 0))
        return -1;
    return Flush();
}

bool TlsConv::Feed(std::string_view received)
{
    // SSL_get_error would take an older error of this thread for one of this connection.
    ERR_clear_error();
    const int size = int(received.size());
    return m_connection &&
           Succeeded(size == 0 || BIO_write(SSL_get_rbio(m_connection.get()), received.data(), size) == size);
}

int TlsConv::Flush()
{
    const std::string records = Drain(SSL_get_wbio(m_connection.get()));
    return records.empty() ? 0 : m_transmit(records);
}

} // namespace kalp
