#pragma once

#include "KWX/Types.h"

namespace KWX {

/// One recording of a camera.
struct RecordFileInfo
{
    char fileName[136] = {};
    quint32 sizeKB = 0;
    tagKIV_NET_TIME startTime;
    tagKIV_NET_TIME endTime;
    quint8 reserved[8] = {};
    quint8 recordType = 0; ///< 0 for a continuous recording
};
static_assert(sizeof(RecordFileInfo) == 200);

/// The recordings of one camera, oldest first.
struct QueryRecFileList
{
    int fileCount = 0;
    RecordFileInfo* files = nullptr;
    char cameraId[32] = {};
};

/// The answer to a record query: one list for each camera. It owns nothing.
struct QueryRecFileSet
{
    int listCount = 0;
    QueryRecFileList* lists = nullptr;
};

} // namespace KWX
