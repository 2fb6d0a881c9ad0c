#pragma once

#include "Common/Export.h"

#include <QByteArray>

#include <optional>

/// AES-256-CBC for short values, with the zero vector that the receiver of the reports expects. For any thread.
namespace Ambrel {

enum ERR_CODE
{
    ERR_CODE_OK = 0,
    ERR_CODE_EMPTY_INPUT = 1,
    ERR_CODE_INPUT_TOO_LONG = 2, ///< 1600 bytes or more.
    ERR_CODE_CIPHER_FAILED = 3
};

/// The key until the settings give another.
inline constexpr char kDefaultAesKey[] = "c4Vq9Tz1mH7sKd2XrB6wLn0PfY8gJe3U";

/// False, and no change, unless the key has 32 bytes.
AMBREL_EXPORT bool SetAesKey(const QByteArray& key);

/// Appends the padded ciphertext; on failure nothing.
AMBREL_EXPORT ERR_CODE AES_Encrypt(const QByteArray& plain, QByteArray& cipher);
/// Appends the plaintext, without its padding where that is well formed. Appends nothing for a length that
/// AES_Encrypt cannot have produced.
AMBREL_EXPORT void AES_Decrypt(const QByteArray& cipher, QByteArray& plain);

/// The same cipher under another 32-byte key: ERR_CODE_CIPHER_FAILED, nothing appended, for a key of another length.
AMBREL_EXPORT ERR_CODE AES_EncryptWithKey(const QByteArray& plain, QByteArray& cipher, const QByteArray& key);
/// False, nothing appended, for a key or a length that cannot be right, or a padding that is not well formed.
AMBREL_EXPORT bool AES_DecryptWithKey(const QByteArray& cipher, QByteArray& plain, const QByteArray& key);

/// Keys that only the deployment knows, read from its settings: none is built in.
enum class DeploymentKey
{
    ServerCluster, ///< The server addresses of the server-cluster file.
    UsageReport    ///< The protected field of the usage reports.
};
/// 32 bytes, or empty to forget the key; false, and no change, for another length.
AMBREL_EXPORT bool SetDeploymentKey(DeploymentKey which, const QByteArray& key);
AMBREL_EXPORT std::optional<QByteArray> GetDeploymentKey(DeploymentKey which);

} // namespace Ambrel
