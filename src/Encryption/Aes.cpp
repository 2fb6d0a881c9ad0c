#include "Encryption/Aes.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <mutex>

namespace Ambrel {
namespace {

constexpr int kKeySize = 32;
constexpr int kBlockSize = 16;
constexpr int kMaxCipherSize = 1600;
static_assert(sizeof kDefaultAesKey == kKeySize + 1);

enum class Direction
{
    Decrypt = 0,
    Encrypt = 1
};

std::mutex g_keyMutex;
QByteArray g_key = kDefaultAesKey;
std::array<QByteArray, 2> g_deploymentKeys;

QByteArray BuildAesKey()
{
    const std::lock_guard lock(g_keyMutex);
    return g_key;
}

const unsigned char* Bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

/// Whole blocks in, as many out; empty on failure. The padding is ours, since a bad one is not an error here.
QByteArray RunCipher(const QByteArray& blocks, Direction direction, const QByteArray& key)
{
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    const std::array<unsigned char, kBlockSize> vector{};
    std::array<unsigned char, kMaxCipherSize + kBlockSize> output;
    int size = 0;
    const bool done = context &&
                      EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), vector.data(),
                                        static_cast<int>(direction)) &&
                      EVP_CIPHER_CTX_set_padding(context.get(), 0) &&
                      EVP_CipherUpdate(context.get(), output.data(), &size, Bytes(blocks), blocks.size());
    return done ? QByteArray(reinterpret_cast<const char*>(output.data()), size) : QByteArray();
}

QByteArray Padding(int count)
{
    return QByteArray(count, static_cast<char>(count));
}

} // namespace

bool SetAesKey(const QByteArray& key)
{
    if (key.size() != kKeySize)
        return false;
    const std::lock_guard lock(g_keyMutex);
    g_key = key;
    return true;
}

ERR_CODE AES_Encrypt(const QByteArray& plain, QByteArray& cipher)
{
    return AES_EncryptWithKey(plain, cipher, BuildAesKey());
}

void AES_Decrypt(const QByteArray& cipher, QByteArray& plain)
{
    if (cipher.isEmpty() || cipher.size() > kMaxCipherSize || cipher.size() % kBlockSize != 0)
        return;
    const QByteArray result = RunCipher(cipher, Direction::Decrypt, BuildAesKey());
    if (result.isEmpty())
        return;
    const QByteArray padding = Padding(static_cast<unsigned char>(result.back()));
    plain += result.endsWith(padding) ? result.chopped(padding.size()) : result;
}

ERR_CODE AES_EncryptWithKey(const QByteArray& plain, QByteArray& cipher, const QByteArray& key)
{
    if (plain.isEmpty())
        return ERR_CODE_EMPTY_INPUT;
    if (plain.size() >= kMaxCipherSize)
        return ERR_CODE_INPUT_TOO_LONG;
    if (key.size() != kKeySize)
        return ERR_CODE_CIPHER_FAILED;

    const QByteArray result =
        RunCipher(plain + Padding(kBlockSize - plain.size() % kBlockSize), Direction::Encrypt, key);
    cipher += result;
    return result.isEmpty() ? ERR_CODE_CIPHER_FAILED : ERR_CODE_OK;
}

bool AES_DecryptWithKey(const QByteArray& cipher, QByteArray& plain, const QByteArray& key)
{
    if (key.size() != kKeySize || cipher.isEmpty() || cipher.size() > kMaxCipherSize || cipher.size() % kBlockSize != 0)
        return false;
    const QByteArray result = RunCipher(cipher, Direction::Decrypt, key);
    const int count = result.isEmpty() ? 0 : static_cast<unsigned char>(result.back());
    if (count < 1 || count > kBlockSize || !result.endsWith(Padding(count)))
        return false;
    plain += result.chopped(count);
    return true;
}

bool SetDeploymentKey(DeploymentKey which, const QByteArray& key)
{
    if (!key.isEmpty() && key.size() != kKeySize)
        return false;
    const std::lock_guard lock(g_keyMutex);
    g_deploymentKeys[static_cast<int>(which)] = key;
    return true;
}

std::optional<QByteArray> GetDeploymentKey(DeploymentKey which)
{
    const std::lock_guard lock(g_keyMutex);
    const QByteArray& key = g_deploymentKeys[static_cast<int>(which)];
    return key.isEmpty() ? std::nullopt : std::optional(key);
}

} // namespace Ambrel
