#pragma once

#include "Common/ResultCodes.h"

// These numbers pass through exported operations: never renumber them.

namespace PlayError {
/// The cell is not one of the grid's 64.
constexpr int NoRecord = -7900;
/// The camera id cannot be read, or the stream was refused.
constexpr int NoStream = -7901;
constexpr int NoPort = -7903;
/// The render port did not take the session.
constexpr int NotBound = -7904;
constexpr int NoLiveVideo = -7906;
constexpr int OpenModeRefused = -7907;
} // namespace PlayError

namespace TalkError {
constexpr int Failed = -1;
constexpr int DeviceBusy = -2;
constexpr int NoPort = -3;
constexpr int NotBound = -4;
} // namespace TalkError

/// What `IPlayCtrlListener::OnRealStreamResult` reports.
namespace StreamOutcome {
constexpr int Opened = 0;
constexpr int OpenFailed = 1;
constexpr int Closed = 2;
constexpr int SwitchedToMain = 4;
constexpr int SwitchToMainFailed = 5;
constexpr int SwitchedToAssist = 6;
constexpr int SwitchToAssistFailed = 7;
} // namespace StreamOutcome

/// Why a cell is closed on account of its device.
enum Video_Reopen_Mode_e : int
{
    Reopen_Never = 0,     ///< The device was removed.
    Reopen_WhenOnline = 2 ///< The device went offline; `ReOpenByDevId` brings the cell back.
};
