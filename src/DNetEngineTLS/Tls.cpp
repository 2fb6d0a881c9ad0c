#include "DNetEngineTLS/Tls.h"

#include "DNetEngineTLS/private/Certificates.h"
#include "DNetEngineTLS/private/DNetEngineTLS.h"

namespace kalp {

int TlsInit(const char* subjectAltName)
{
    SetDefaultSubjectAltName(subjectAltName && *subjectAltName ? subjectAltName : "IP:127.0.0.1");
    return OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS, nullptr) == 1 ? 0 : -1;
}

void TlsCleanup()
{
    SetDefaultSubjectAltName({});
}

DNetEngine* CreateTlsEngineEx(const TlsEngineParam* param)
{
    if (!param)
        return nullptr;
    const bool hasIdentity = param->certFile && param->keyFile;
    if (param->authMode != TlsAuthMode::OneWay && !(param->authMode == TlsAuthMode::TwoWay && hasIdentity))
        return nullptr;

    auto engine = std::make_unique<DNetEngineTLS>();
    if (hasIdentity && engine->LoadCertAndKey(param->certFile, param->keyFile, param->passPhrase) != 0)
        return nullptr;
    if (hasIdentity && !param->presentLoadedCert && engine->CreateCert() != 0)
        return nullptr;
    return engine->InitCtx(param->caFile, int(param->authMode)) == 0 ? engine.release() : nullptr;
}

DNetEngine* CreateTlsEngine(const char* caFile, const char* certFile, const char* keyFile, const char* passPhrase,
                            int authMode)
{
    const TlsEngineParam param{caFile, certFile, keyFile, passPhrase, unsigned(authMode), false};
    return CreateTlsEngineEx(&param);
}

} // namespace kalp
