#include "host/sdk/IntelligentModule.h"

namespace host {

int IntelligentModule::GetRuleInfo(const char* cameraId, int)
{
    return cameraId ? 0 : -1;
}

int IntelligentModule::LockTarget(const char* cameraId, int, int, int, int, int)
{
    return cameraId ? 0 : -1;
}

int IntelligentModule::TrackPoint(qint64, int, int)
{
    return 0;
}

int IntelligentModule::TrackObject(qint64, int)
{
    return 0;
}

} // namespace host
