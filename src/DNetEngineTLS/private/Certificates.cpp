#include "DNetEngineTLS/private/Certificates.h"

#include "kalp/DTime.h"
#include "kalp/Log.h"

#include <openssl/pem.h>

#include <algorithm>
#include <mutex>

namespace kalp {

namespace {

constexpr std::size_t kKeyBits = 2048;
constexpr long kValiditySeconds = 500L * 24 * 60 * 60;

struct NameEntry
{
    int nid;
    int type;
    const char* text;
};

constexpr NameEntry kSubject[] = {
    {NID_countryName, V_ASN1_PRINTABLESTRING, "CN"},
    {NID_localityName, V_ASN1_UTF8STRING, "Default City"},
    {NID_organizationName, V_ASN1_UTF8STRING, "Default Company Ltd"},
};

std::mutex g_altNameMutex;
std::string g_altName;

std::string DefaultSubjectAltName()
{
    const std::lock_guard lock(g_altNameMutex);
    return g_altName;
}

template <typename T>
Owned<T> ReadPem(T* (*read)(BIO*, T**, pem_password_cb*, void*), const char* path, const char* passPhrase)
{
    const Owned<BIO> file(BIO_new_file(path, "r"));
    // Given no pass phrase at all, OpenSSL would ask for one on the terminal.
    char* const phrase = const_cast<char*>(passPhrase ? passPhrase : "");
    return Owned<T>(file ? read(file.get(), nullptr, nullptr, phrase) : nullptr);
}

bool IsAuthority(const X509* cert)
{
    const Owned<BASIC_CONSTRAINTS> constraints(
        static_cast<BASIC_CONSTRAINTS*>(X509_get_ext_d2i(cert, NID_basic_constraints, nullptr, nullptr)));
    return constraints && constraints->ca;
}

bool SetSubject(X509* cert)
{
    return std::all_of(std::begin(kSubject), std::end(kSubject), [cert](const NameEntry& entry) {
        const auto* text = reinterpret_cast<const unsigned char*>(entry.text);
        return X509_NAME_add_entry_by_NID(X509_get_subject_name(cert), entry.nid, entry.type, text, -1, -1, 0) == 1;
    });
}

bool SetFields(X509* cert, EVP_PKEY* key, const X509* issuer)
{
    time_t now = DTime::Now() / 1000;
    return X509_set_version(cert, X509_VERSION_3) && ASN1_INTEGER_set_int64(X509_get_serialNumber(cert), now) &&
           X509_set_issuer_name(cert, X509_get_subject_name(issuer)) &&
           X509_time_adj(X509_getm_notBefore(cert), 0, &now) &&
           X509_time_adj(X509_getm_notAfter(cert), kValiditySeconds, &now) && SetSubject(cert) &&
           X509_set_pubkey(cert, key);
}

/// One that cannot be built is logged and left out.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context = {};
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    const Owned<X509_EXTENSION> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    if (!extension || !X509_add_ext(cert, extension.get(), -1))
        printError();
}

} // namespace

Identity LoadIdentity(const char* certFile, const char* keyFile, const char* passPhrase)
{
    Identity loaded{ReadPem(PEM_read_bio_X509, certFile, nullptr),
                    ReadPem(PEM_read_bio_PrivateKey, keyFile, passPhrase)};
    if (!Succeeded(loaded && X509_check_private_key(loaded.cert.get(), loaded.key.get()) == 1))
        return {};
    return loaded;
}

Identity IssueIdentity(const Identity& authority)
{
    X509* const issuer = authority.cert.get();
    if (!authority || !IsAuthority(issuer)) {
        KALP_LOG(Error, "Cert can not be used as CA");
        return {};
    }

    Identity issued{Owned<X509>(X509_new()), Owned<EVP_PKEY>(EVP_RSA_gen(kKeyBits))};
    X509* const cert = issued.cert.get();
    if (!Succeeded(issued && SetFields(cert, issued.key.get(), issuer)))
        return {};
    AddExtension(cert, issuer, NID_subject_key_identifier, "hash");
    AddExtension(cert, issuer, NID_authority_key_identifier, "keyid:always,issuer");
    AddExtension(cert, issuer, NID_subject_alt_name, DefaultSubjectAltName().c_str());
    if (!Succeeded(X509_sign(cert, authority.key.get(), EVP_sha256()) > 0))
        return {};
    return issued;
}

void SetDefaultSubjectAltName(std::string text)
{
    const std::lock_guard lock(g_altNameMutex);
    g_altName = std::move(text);
}

} // namespace kalp
