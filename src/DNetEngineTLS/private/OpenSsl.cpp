#include "DNetEngineTLS/private/OpenSsl.h"

#include "kalp/Log.h"

#include <openssl/err.h>

namespace kalp {

namespace {
constexpr std::size_t kMaxErrorText = 1023;
}

std::string Drain(BIO* buffer)
{
    std::string bytes(buffer ? BIO_ctrl_pending(buffer) : 0, '\0');
    std::size_t size = 0;
    if (!bytes.empty())
        BIO_read_ex(buffer, bytes.data(), bytes.size(), &size);
    bytes.resize(size);
    return bytes;
}

void printError()
{
    const Owned<BIO> buffer(BIO_new(BIO_s_mem()));
    ERR_print_errors(buffer.get());
    const std::string text = Drain(buffer.get()).substr(0, kMaxErrorText);
    if (!text.empty())
        KALP_LOG(Error, "%s", text.c_str());
}

bool Succeeded(bool succeeded)
{
    if (!succeeded)
        printError();
    return succeeded;
}

} // namespace kalp
