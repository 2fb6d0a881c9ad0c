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
};

} // namespace ResourceManager
