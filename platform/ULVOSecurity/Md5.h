#pragma once

#include <QCryptographicHash>

#include <string>

namespace ULVOSecurity {

/// The digest as 32 lower-case hexadecimal digits, as stored checksums have it.
inline std::string Md5Digest(const unsigned char* bytes, int length)
{
    const auto data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), length);
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toStdString();
}

} // namespace ULVOSecurity
