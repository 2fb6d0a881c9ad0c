#pragma once

struct sqlite3;

namespace ULVOModel {

/// The data-model library's searches over the client's databases. Callable from any thread.
class DataSearchDBManager
{
public:
    static DataSearchDBManager* GetInstance();

    /// The alarm log to search, borrowed until replaced; null takes it back. Always 0.
    int SetAlarmLogDateBase(sqlite3* connection);
    /// The alarm log last handed over, or null.
    sqlite3* AlarmLogDateBase() const;

private:
    DataSearchDBManager() = default;
};

} // namespace ULVOModel
