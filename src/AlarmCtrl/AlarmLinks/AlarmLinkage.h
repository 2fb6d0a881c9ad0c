#pragma once

#include "AlarmCtrl/Intake/IAlarmLinkage.h"

namespace Ambrel::AlarmLinks {

/// Makes the linkage objects of an initialised alarm manager, once each and with no Qt parent, in this order: the
/// access-control event popup, the alarm video popup, local recording, record download, sound, e-mail and alarm
/// outputs, each initialised with both managers. They are freed in the same order. GUI thread.
std::unique_ptr<IAlarmLinkage> MakeAlarmLinkage(const QSharedPointer<AlarmEventManager>& events,
                                                const QSharedPointer<AlarmSchemeManager>& schemes);

} // namespace Ambrel::AlarmLinks
