#pragma once

namespace DeviceType {
constexpr int Unknown = 0;
constexpr int Camera = 1;
constexpr int DigitalRecorder = 2;
constexpr int NetworkRecorder = 3;
constexpr int StorageServer = 4;
constexpr int IntelligentServer = 5;
constexpr int DoorStation = 10;
constexpr int AccessController = 12;
constexpr int VideoEncoder = 13;
constexpr int IndoorMonitor = 14;
constexpr int AlarmHost = 15;
constexpr int AttendanceTerminal = 16;
constexpr int VideoDecoder = 17;
constexpr int ThermalCamera = 18;
constexpr int IdentityTerminal = 19;
constexpr int TrafficCamera = 20;
constexpr int SmartLock = 21;
constexpr int Turnstile = 22;
constexpr int Display = 23;
} // namespace DeviceType

/// The kind of a device's channel; the second field of a channel id text.
namespace UnitType {
constexpr int Video = 1;
constexpr int AlarmInput = 3;
constexpr int AlarmOutput = 4;
constexpr int Door = 6;
constexpr int Lock = 7;
} // namespace UnitType

namespace ChannelState {
constexpr int Unknown = 0;
constexpr int Offline = 1;
constexpr int Online = 2;
} // namespace ChannelState
