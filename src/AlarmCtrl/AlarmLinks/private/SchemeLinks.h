#pragma once

#include "AlarmCtrl/Schemes/AlarmInfo.h"

#include <QList>

#include <optional>

class IAlarmSchemeManager;

namespace Ambrel::AlarmLinks {

/// What an alarm's scheme links for a popup: its cameras and maps, and its alarm outputs.
struct SchemeLinks
{
    AlarmVideoLinkInfo video;
    QList<AlarmOutInfo> outputs;
};

/// The scheme's links when both lookups succeed and it links a window or an output; nothing otherwise. Any thread.
std::optional<SchemeLinks> LinksOfScheme(IAlarmSchemeManager& schemes, const AlarmTypeInfo& key);

} // namespace Ambrel::AlarmLinks
