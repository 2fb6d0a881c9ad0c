/*
 * Cuts a requested range to the file's real size before it reads.
 */
#include "AlarmCtrl/AlarmViews/private/FileRange.h"

#include <QFile>

#include <algorithm>

namespace Ambrel::FileRange {

Result Read(const QString& path, qint64 offset, qint64 length)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Outcome::NotOpened, {}};
    const qint64 size = file.size();
    if (length <= 0 || offset < 0 || offset >= size || !file.seek(offset))
        return {};
    // Subtracting avoids an overflow of offset + length: in a 100-byte file, offset 90 and length
    // 50 read min(50, 10) = 10 bytes.
    QByteArray bytes = file.read(std::min(length, size - offset));
    if (bytes.isEmpty())
        return {};
    return {Outcome::Read, std::move(bytes)};
}

} // namespace Ambrel::FileRange
