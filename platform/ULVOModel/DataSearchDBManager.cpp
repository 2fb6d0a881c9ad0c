#include "ULVOModel/DataSearchDBManager.h"

#include <atomic>

namespace ULVOModel {
namespace {

std::atomic<sqlite3*> g_alarmLog{nullptr};

} // namespace

DataSearchDBManager* DataSearchDBManager::GetInstance()
{
    static DataSearchDBManager instance;
    return &instance;
}

int DataSearchDBManager::SetAlarmLogDateBase(sqlite3* connection)
{
    g_alarmLog = connection;
    return 0;
}

sqlite3* DataSearchDBManager::AlarmLogDateBase() const
{
    return g_alarmLog;
}

} // namespace ULVOModel
