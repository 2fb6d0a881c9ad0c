#pragma once

#include <QByteArray>
#include <QString>

/// Reads a byte range of a file whose offsets came from another file, and so may lie: nothing is allocated beyond
/// what the file holds. Any thread.
namespace Ambrel::FileRange {

enum class Outcome
{
    Read,       ///< `bytes` holds what the file had of the range, at least one byte
    NotOpened,  ///< the file cannot be opened
    NothingRead ///< a range of no bytes, a negative offset, or one at or past the end of the file
};

struct Result
{
    Outcome outcome = Outcome::NothingRead;
    QByteArray bytes;
};

Result Read(const QString& path, qint64 offset, qint64 length);

} // namespace Ambrel::FileRange
