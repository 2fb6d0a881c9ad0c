#pragma once

#include "Common/AlarmEvent.h"

namespace JorvSdk {
struct ADSReportAlarmMsg;
struct DevManagerNotifyConnectStatusMsg;
} // namespace JorvSdk

// The alarm callback of the platform SDK: alarm reports of the alarm module and connection changes of the
// device-manager module become events of the alarm list. Runs on SDK threads and calls no listener.
namespace Ambrel::Intake {

struct IntakeState;

/// 0 when handled or ignored, -1 when refused or not to be handed on.
int OnAlarmReport(IntakeState& state, JorvSdk::ADSReportAlarmMsg& report);
int OnConnectStatus(IntakeState& state, const JorvSdk::DevManagerNotifyConnectStatusMsg& message);
/// Whether the reconnection event of a device may be dispatched.
bool IsNotifyConnectAccept(IntakeState* state, const AlarmEvent& event);

} // namespace Ambrel::Intake
