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

} // namespace Ambrel
