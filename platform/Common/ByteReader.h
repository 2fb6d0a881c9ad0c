#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>
#include <optional>
#include <type_traits>

namespace Common {

/// Reads bytes that came from outside, at offsets that may have come from there too, without ever leaving them.
/// The bytes are borrowed.
class ByteReader
{
public:
    ByteReader() = default;
    ByteReader(const void* data, qint64 size)
        : m_data(static_cast<const char*>(data))
        , m_size(data && size > 0 ? size : 0)
    {}
    explicit ByteReader(const QByteArray& bytes)
        : ByteReader(bytes.constData(), bytes.size())
    {}
    explicit ByteReader(QByteArray&&) = delete;

    qint64 Size() const { return m_size; }
    bool Holds(qint64 offset, qint64 length) const { return offset >= 0 && length >= 0 && length <= m_size - offset; }

    /// The little-endian number or plain structure at this offset; nothing unless all of it is there.
    template <typename T>
    std::optional<T> Read(qint64 offset = 0) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!Holds(offset, sizeof(T)))
            return std::nullopt;
        T value;
        std::memcpy(&value, m_data + offset, sizeof(T));
        if constexpr (std::is_integral_v<T>)
            value = qFromLittleEndian(value);
        return value;
    }

    /// A reader of this range; an empty one unless all of it is there.
    ByteReader Slice(qint64 offset, qint64 length) const
    {
        return Holds(offset, length) ? ByteReader(m_data + offset, length) : ByteReader();
    }

    /// A copy of this range; empty unless all of it is there.
    QByteArray Bytes(qint64 offset, qint64 length) const
    {
        return Holds(offset, length) ? QByteArray(m_data + offset, static_cast<int>(length)) : QByteArray();
    }

    /// The text in a field of this size, up to its first NUL, the field's end or the end of the bytes.
    QByteArray Text(qint64 offset, qint64 fieldSize) const
    {
        const QByteArray field = offset < 0 ? QByteArray() : Bytes(offset, qMin(fieldSize, m_size - offset));
        return field.left(static_cast<int>(qstrnlen(field.constData(), field.size())));
    }

private:
    const char* m_data = nullptr;
    qint64 m_size = 0;
};

} // namespace Common
