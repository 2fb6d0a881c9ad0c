#pragma once

#include <QtGlobal>

namespace ResourceManager {

struct DataClearConf
{
    bool enabled = false;
    int keepDays = 0;
};

/// Why a file is kept; 0 for ordinary captures and downloads.
enum tagAlarmType : int
{
    AlarmTypeNone = 0,
};

/// The storage manager, which looks after the picture files. Callable from any thread.
class CResourceManager
{
public:
    /// Whether pictures are cleared at all, and after how many days.
    static void SetDataClearConf(bool enabled, int keepDays);
    static DataClearConf GetDataClearConf();

    /// Takes a file that is about to be written, or has been. 0 when it is accepted; -1 when the disk that would
    /// hold it has less free space than the reserve. A path that does not exist yet, or is given again, is accepted.
    static int InsertResource(const char* path, bool keep, int keepDays, tagAlarmType type);

    /// The free bytes that a disk must keep for InsertResource to accept a file on it; 1 MiB by default.
    static void SetFreeSpaceReserve(qint64 bytes);
};

} // namespace ResourceManager
