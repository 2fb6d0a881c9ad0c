#pragma once

#include "ACSRightIssued/AcsRightTypes.h"

namespace ULVOLogic {
struct AcsTimeZonePeriod;
struct tagABLockRoute;
struct tagRepeatEnterRoute;
} // namespace ULVOLogic

/// The rules and periods of the rights engine in the logic module's own record forms, and the device slots of time
/// zones from its schedule service. Plain functions for any thread; without a schedule service every slot is 0.
namespace Ambrel::LogicRecords {

/// The device's slot of the time zone: 0 for the zones 0 and 255 (always).
int GetTimeZoneNumberInDevice(unsigned long timeZoneId, unsigned long deviceId);
/// The routes with their doors as texts; a rule without routes is handed over switched off.
void TranAntiPassBackToLogicInfo(const AcsAntiPassBack& rule, ULVOLogic::tagRepeatEnterRoute& out);
/// The door queues with their doors as numbers; a rule being deleted is handed over switched off.
void TranABLockRouteToLogicInfo(const AcsMultiDoorLock& rule, ULVOLogic::tagABLockRoute& out);
/// The 27 fields of the logic module's period, the first copied last.
void ULVOLogicPeriod2KWXperiod(const ULVOLogic::AcsTimeZonePeriod& from, AcsTimeZonePeriod& to);

} // namespace Ambrel::LogicRecords
