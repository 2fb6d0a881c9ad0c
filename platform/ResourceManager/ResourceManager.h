#pragma once

namespace ResourceManager {

struct DataClearConf
{
    bool enabled = false;
    int keepDays = 0;
};

/// The storage manager, which looks after the picture files. Callable from any thread.
class CResourceManager
{
public:
    /// Whether pictures are cleared at all, and after how many days.
    static void SetDataClearConf(bool enabled, int keepDays);
    static DataClearConf GetDataClearConf();

    /// Asks leave to write a picture file at `path` (UTF-8), to be kept `keepDays` days. 0 grants it; 1 refuses for an
    /// empty path, 2 when the disk that would hold it has less than the reserve free.
    static int InsertResource(const char* path, bool picture, int keepDays, int alarmType);
    /// The bytes that must stay free on a disk; 32 MiB unless changed.
    static void SetFreeSpaceReserve(long long bytes);
};

} // namespace ResourceManager
