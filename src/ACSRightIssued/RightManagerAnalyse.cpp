#include "ACSRightIssued/RightManagerAnalyse.h"

#include "Common/ModuleManager.h"
#include "Common/Sqlite.h"
#include "ULVOModel/ACSUserDataManager.h"

#include <mutex>

namespace Ambrel {

namespace {

std::mutex g_instanceMutex;
std::unique_ptr<RightManagerAnalyse> g_instance;

} // namespace

RightManagerAnalyse* RightManagerAnalyse::GetInstance()
{
    const std::lock_guard lock(g_instanceMutex);
    if (!g_instance)
        g_instance.reset(new RightManagerAnalyse);
    return g_instance.get();
}

void RightManagerAnalyse::UnInstance()
{
    const std::lock_guard lock(g_instanceMutex);
    g_instance.reset();
}

bool RightManagerAnalyse::checkUserInBlackList(const char* ownerId) const
{
    const ULVOModel::ACSUserDataManager* persons = g_ModuleManager.pACSUserDataManager;
    if (!ownerId || !*ownerId || !persons || !persons->Database())
        return false;
    Common::SqliteStatement query(persons->Database(),
                                  "SELECT 1 FROM ACS_CARD WHERE OWNER_ID = ? AND CARD_TYPE = ? LIMIT 1");
    return query.Bind(ownerId, ULVOModel::kBlocklistCard).Next();
}

RightManagerAnalyseResult_e RightManagerAnalyse::DeleteDoorGroupDepDBByDepID(unsigned long departmentId)
{
    ULVOModel::ACSUserDataManager* persons = g_ModuleManager.pACSUserDataManager;
    if (!persons || !persons->Database())
        return RightManagerAnalyse_Failed;
    if (!Common::SqliteExecute(persons->Database(),
                               "CREATE TABLE IF NOT EXISTS ACS_DOOR_GROUP_DEP(KeyID INTEGER PRIMARY "
                               "KEY, DoorGroupID INTEGER NOT NULL, DepID INTEGER NOT NULL);"))
        return RightManagerAnalyse_Failed;
    Common::SqliteStatement remove(persons->Database(), "DELETE FROM ACS_DOOR_GROUP_DEP WHERE DepID = ?");
    return remove.Bind(static_cast<qint64>(departmentId)).Execute() ? RightManagerAnalyse_Success
                                                                    : RightManagerAnalyse_Failed;
}

} // namespace Ambrel
