/*
 * Takes memory figures from the kernel's status file and from glibc's allocator.
 */
#include "support/ProcessFigures.h"

#include <QFile>

#include <malloc.h>

namespace {

/// A "Field:   123 kB" line of the process status; 0 if there is none.
qint64 StatusKb(const QByteArray& field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Reads until an empty line comes back, because files under /proc report size 0.
    for (QByteArray line; !(line = status.readLine()).isEmpty();) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').front().toLongLong();
    }
    return 0;
}

} // namespace

qint64 ResidentKb()
{
    return StatusKb("VmRSS");
}

qint64 PeakResidentKb()
{
    return StatusKb("VmHWM");
}

qint64 HeapInUseKb()
{
    const struct mallinfo2 heap = mallinfo2();
    // Blocks mapped on their own (hblkhd) are not part of uordblks, so both are added.
    return qint64((heap.uordblks + heap.hblkhd) / 1024);
}
