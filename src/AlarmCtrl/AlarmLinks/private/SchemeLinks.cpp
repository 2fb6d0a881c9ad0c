/*
 * Looks up an alarm type's videos and outputs and joins them into one optional, so that a caller
 * tests once for both failure and emptiness.
 */
#include "AlarmCtrl/AlarmLinks/private/SchemeLinks.h"

#include "AlarmCtrl/Schemes/IAlarmSchemeManager.h"

namespace Ambrel::AlarmLinks {

std::optional<SchemeLinks> LinksOfScheme(IAlarmSchemeManager& schemes, const AlarmTypeInfo& key)
{
    SchemeLinks links;
    if (schemes.GetAlarmVideoByType(key, links.video) != 0 || schemes.GetAlarmOutByType(key, links.outputs) != 0)
        return std::nullopt;
    if (links.video.mapWndVideo.isEmpty() && links.outputs.isEmpty())
        return std::nullopt;
    return links;
}

} // namespace Ambrel::AlarmLinks
