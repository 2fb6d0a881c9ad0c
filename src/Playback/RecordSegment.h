#pragma once

#include <QList>
#include <QtGlobal>

/// One recorded stretch of a time line, in seconds since 1970.
struct RecordSegment
{
    quint32 start = 0;
    quint32 end = 0; ///< the last second, which still counts as inside
    qint32 type = 0; ///< the record type, 0 to 5, which picks the colour
};

/// A cut range of a time line, in real time, with the seconds of recordings inside it.
struct TimeCutInfo
{
    quint32 start = 0;
    quint32 end = 0;
    quint32 recordedSeconds = 0;
};

using RecordSegmentList = QList<RecordSegment>;
