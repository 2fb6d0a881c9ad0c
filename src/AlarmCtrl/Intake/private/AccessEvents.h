#pragma once

namespace JorvSdk {
struct ADSReportAlarmMsg;
}

// The access-control callback of the platform SDK: door, card, tamper and smart-lock events become events of the
// access-control list, with their pictures written at once. Runs on SDK threads and calls no listener.
namespace Ambrel::Intake {

struct IntakeState;

/// 0 when handled or ignored, -1 when the manager is not attached.
int OnAccessEvent(IntakeState& state, JorvSdk::ADSReportAlarmMsg& report);

} // namespace Ambrel::Intake
