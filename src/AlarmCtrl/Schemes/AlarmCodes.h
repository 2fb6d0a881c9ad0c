/*
 * Names single alarm type numbers for code that treats them specially, so that it need not compare
 * with bare numbers.
 */
#pragma once

#include "Common/AlarmEvent.h"

/// The alarm types that have rules of their own. QCommon::GetAlarmNameByType names them all.
namespace AlarmCode {
// Taken from AlarmTypeInfo, so that the two cannot drift apart.
constexpr int AlarmInput = AlarmTypeInfo::kAlarmInput;
constexpr int VoltageLow = 31;
constexpr int VoltageHigh = 32;

constexpr int BypassModeChange = 50;
constexpr int DefenceArmModeChange = 52;
constexpr int SubsystemArmModeChange = 53;
constexpr int CancelAlarm = 54;
constexpr int DefenceError = 55;

// First of a range that ends with LastAccessEvent, both included; IsTypeBelongACSModule counts
// every number between them as an access event.
constexpr int FirstAccessEvent = 101;
constexpr int MultiPerson = 112;
constexpr int CombiNeedVerify = 141;
constexpr int LastAccessEvent = 198;

constexpr int LineCrossing = 302;
constexpr int CrossRegion = 303;
constexpr int FaceDetect = 326;
constexpr int TargetRecognition = 579;
constexpr int HumanDetection = 833;
constexpr int MotionHuman = 933;
constexpr int MotionVehicle = 934;
constexpr int Stranger = 1002;
constexpr int VehicleTrait = 4001;
} // namespace AlarmCode
