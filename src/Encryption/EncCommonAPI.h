#pragma once

#include "Encryption/IRander.h"

#include <QSharedPointer>

/// Protects small stored values. Callable from any thread.
class AMBREL_EXPORT EncCommonAPI
{
public:
    /// 32 lower-case hexadecimal digits.
    static QByteArray MD5(const QByteArray& data);

    /// Binds the data to the key and masks both, as Base64 text that differs from call to call. It is a mask, not a
    /// cipher: the reader compares the key it gets back with the one it expects. 0, or -1 for empty data.
    static int FastEnc(const QByteArray& data, const QByteArray& key, QByteArray& out);
    /// 0, or -1 for a malformed text; then data is empty and key unchanged.
    static int FastUnEnc(const QByteArray& in, QByteArray& data, QByteArray& key);

    static QSharedPointer<IRander> GetRander();
    static QByteArray RandArray(int count);
    static unsigned int RandUInt32();

    /// The per-installation value, as Base64 text; loaded on first use.
    static QByteArray GetPCValue();
    static void InitPCValue();
    static void SavePCValue();
};
