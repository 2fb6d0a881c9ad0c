#include "System/private/Retention.h"

#include "Common/ModuleManager.h"
#include "ResourceManager/ResourceManager.h"
#include "System/private/MissionTime.h"
#include "ULVOLogic/ILogicModule.h"
#include "ULVOModel/SolutionDatabases.h"
#include "kalp/Log.h"

namespace Retention {
namespace {

bool IsUsable(const char* key, int days)
{
    if (days < 0)
        KALP_LOG(Warning, "%s is not a number of days; the clean-up is skipped.", key);
    return days >= 0;
}

} // namespace

void ApplyToPictures(const tagSystemSetting& settings)
{
    const bool clear = settings.m_bTimingClear && IsUsable("PicSaveTime", settings.m_iPicSaveTime);
    ResourceManager::CResourceManager::SetDataClearConf(clear, settings.m_iPicSaveTime);
}

void ClearExpiredData(const tagSystemSetting& settings, const QDateTime& now)
{
    ULVOLogic::ILogicModule* logic = g_ModuleManager.pLogicModule;
    if (!logic || !IsUsable("DataSaveTime", settings.m_iDataSaveTime))
        return;

    // Nothing is older than 1970, and a far earlier limit would have no valid text.
    const QDateTime limit = now.addDays(-settings.m_iDataSaveTime);
    if (limit.isValid() && limit.toMSecsSinceEpoch() > 0) {
        logic->DeleteEventRecordsBefore(limit.toMSecsSinceEpoch());
        logic->DeleteAttendanceRecordsBefore(MissionTimeText(limit).toStdString());
    }
    logic->DeleteOrphanedRecords();
    ULVOModel::VehicleDBManager::GetInstance()->DeleteVehicleDataBase();
    ULVOModel::PerimeterDBManager::GetInstance()->DeletePerimeterDataBase();
}

} // namespace Retention
