#include "Encryption/EncCommonAPI.h"

#include "Encryption/PCValue.h"
#include "Encryption/private/Rander.h"
#include "ULVOSecurity/Md5.h"

#include <QtEndian>

#include <optional>

// A masked record is: value, key, key length, filler, filler length (all masked), then the seed in the clear.
namespace {

constexpr int kWordSize = sizeof(quint32);
constexpr int kMinimumFilledSize = 32;
constexpr int kBase64GroupSize = 3;
constexpr int kLongestRejectedText = 12;
/// Stored values depend on it.
constexpr quint32 kKeystreamStep = 0x9E3779B9;

void AppendUInt32(QByteArray& bytes, quint32 value)
{
    bytes.resize(bytes.size() + kWordSize);
    qToLittleEndian(value, bytes.end() - kWordSize);
}

quint32 TakeUInt32(QByteArray& bytes)
{
    if (bytes.size() < kWordSize)
        return 0;
    const auto value = qFromLittleEndian<quint32>(bytes.cend() - kWordSize);
    bytes.chop(kWordSize);
    return value;
}

/// Removes the last field and the length that follows it; nothing if it is longer than what is left.
std::optional<QByteArray> TakeField(QByteArray& bytes)
{
    const quint32 length = TakeUInt32(bytes);
    if (length > static_cast<quint32>(bytes.size()))
        return std::nullopt;
    const QByteArray field = bytes.right(static_cast<int>(length));
    bytes.chop(field.size());
    return field;
}

quint32 StepKeystream(quint32 state)
{
    return state + kKeystreamStep;
}

/// Masks and unmasks alike. The words overlap and wrap round, as stored values have it.
void ApplyMask(QByteArray& section, quint32 seed)
{
    char* const bytes = section.data();
    quint32 state = seed;
    for (int position = 0; position < section.size(); ++position) {
        state = StepKeystream(state);
        for (int k = 0; k < kWordSize; ++k)
            bytes[(position + k) % section.size()] ^= static_cast<char>(state >> (8 * k));
    }
}

} // namespace

QByteArray EncCommonAPI::MD5(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    return QByteArray::fromStdString(ULVOSecurity::Md5Digest(bytes, data.size()));
}

int EncCommonAPI::FastEnc(const QByteArray& data, const QByteArray& key, QByteArray& out)
{
    if (data.isEmpty()) {
        out.clear();
        return -1;
    }

    QByteArray record = data + key;
    AppendUInt32(record, key.size());
    const int fillerStart = record.size();
    while (record.size() < kMinimumFilledSize)
        AppendUInt32(record, RandUInt32());
    // So that the text needs no "=", which an INI file would quote.
    while ((record.size() + 2 * kWordSize) % kBase64GroupSize != 0)
        record += 'a';
    AppendUInt32(record, record.size() - fillerStart);

    const quint32 seed = RandUInt32();
    ApplyMask(record, seed);
    AppendUInt32(record, seed);
    out = record.toBase64();
    return 0;
}

int EncCommonAPI::FastUnEnc(const QByteArray& in, QByteArray& data, QByteArray& key)
{
    QByteArray record = in.size() > kLongestRejectedText ? QByteArray::fromBase64(in) : QByteArray();
    data.clear();
    if (record.isEmpty())
        return -1;

    const quint32 seed = TakeUInt32(record);
    ApplyMask(record, seed);
    const bool hasFiller = TakeField(record).has_value();
    const std::optional<QByteArray> storedKey = hasFiller ? TakeField(record) : std::nullopt;
    if (!storedKey)
        return -1;
    data = record;
    key = *storedKey;
    return 0;
}

QSharedPointer<IRander> EncCommonAPI::GetRander()
{
    return QSharedPointer<RanderForWin>::create();
}

QByteArray EncCommonAPI::RandArray(int count)
{
    return GetRander()->Rand(count);
}

unsigned int EncCommonAPI::RandUInt32()
{
    return qFromLittleEndian<quint32>(RandArray(kWordSize).constData());
}

QByteArray EncCommonAPI::GetPCValue()
{
    g_pcValue.Load();
    return g_pcValue.GetValue();
}

void EncCommonAPI::InitPCValue()
{
    g_pcValue.Load();
}

void EncCommonAPI::SavePCValue()
{
    g_pcValue.Save();
}
