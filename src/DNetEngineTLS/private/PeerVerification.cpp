#include "DNetEngineTLS/private/PeerVerification.h"

#include "DNetEngineTLS/private/OpenSsl.h"
#include "kalp/DSysUtil.h"
#include "kalp/Log.h"

namespace kalp {

namespace {

constexpr std::size_t kMaxLoggedNames = 511;

thread_local std::string t_remoteAddress;

bool IsIssuedFor(X509* cert, const std::string& address)
{
    constexpr int kNotAnIpAddress = -2;
    if (const int match = X509_check_ip_asc(cert, address.c_str(), 0); match != kNotAnIpAddress)
        return match == 1;
    // To OpenSSL, a leading dot would stand for every host of the domain.
    constexpr unsigned kExactly = X509_CHECK_FLAG_NO_WILDCARDS | X509_CHECK_FLAG_NEVER_CHECK_SUBJECT;
    return address.front() != '.' && X509_check_host(cert, address.data(), address.size(), kExactly, nullptr) == 1;
}

std::string Printed(X509_EXTENSION* extension)
{
    const Owned<BIO> buffer(BIO_new(BIO_s_mem()));
    X509V3_EXT_print(buffer.get(), extension, 0, 0);
    return Drain(buffer.get()).substr(0, kMaxLoggedNames);
}

} // namespace

RemoteAddressScope::RemoteAddressScope(std::string address)
{
    t_remoteAddress = std::move(address);
}

RemoteAddressScope::~RemoteAddressScope()
{
    t_remoteAddress.clear();
}

int verifyCallback(X509_STORE_CTX* storeCtx, void* /*arg*/)
{
    if (const int result = X509_verify_cert(storeCtx); result != 1) {
        KALP_LOG(Info, "X509_verify_cert: %s", X509_verify_cert_error_string(X509_STORE_CTX_get_error(storeCtx)));
        return result;
    }

    X509* const cert = X509_STORE_CTX_get0_cert(storeCtx);
    X509_EXTENSION* const names = X509_get_ext(cert, X509_get_ext_by_NID(cert, NID_subject_alt_name, -1));
    if (!names)
        KALP_LOG(Info, "Read X509v3 Subject Alternative Name failed");
    else if (t_remoteAddress.empty())
        KALP_LOG(Error, "m_mapRemoteAddr[%d] is not exist", int(DSysUtil::GetCurrentThreadID()));
    else if (!IsIssuedFor(cert, t_remoteAddress))
        KALP_LOG(Info, "Remote address: %s, X509v3 Subject Alternative Name: %s", t_remoteAddress.c_str(),
                 Printed(names).c_str());
    else
        return 1;

    X509_STORE_CTX_set_error(storeCtx, X509_V_ERR_CERT_UNTRUSTED);
    return 0;
}

} // namespace kalp
