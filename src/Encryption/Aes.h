#pragma once

#include "Common/Export.h"

#include <QByteArray>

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

} // namespace Ambrel
