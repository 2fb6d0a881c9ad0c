#pragma once

#include "Common/Export.h"
#include "RealPlayCtrl/Engine/EmapCellView.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"

#include <QPointer>

#include <string>
#include <vector>

namespace PlayState {
constexpr int Idle = 0;
constexpr int Playing = 1;
constexpr int Failed = 2; ///< The open failed, or the device was lost.
constexpr int Requesting = 3;
constexpr int Emap = 4;
} // namespace PlayState

/// What one cell of a live grid shows, and which of its functions are on. A plain value; its `int` flags are 0 or 1.
struct AMBREL_EXPORT Play_Wnd_Info
{
    static constexpr int kNoSession = -1;
    static constexpr int kNoPort = 0;
    static constexpr int kNoTalkPort = -1;
    static constexpr int kNoFisheyeMode = -1;
    static constexpr float kNoTemperature = -273.0f;

    /// Makes the record idle. It keeps what belongs to the cell rather than to the stream.
    void Clear();

    std::string strCameraID;     ///< The map's id while a map is shown.
    int nSessionId = kNoSession; ///< The playback session during instant replay.
    int nPort = kNoPort;
    quint64 hWnd = 0;
    int nStreamType = 0; ///< A `KWX::RealStream_StreamType_e`.
    int nReserved = 0;
    int nStreamParam1 = 0;
    int nStreamParam2 = 0;
    int nAudioOpen0 = 0;
    int nAudioOpen1 = 0;
    int nZoomArg1 = 0;
    int nTalkOpen1 = 0; ///< A talk of kind 1 is established.
    int nTalkOpen2 = 0;
    int nFisheyeOpen = 0;
    int nExtBtnState = 0; ///< The host's own state for the button `CellButton::Audio2`.
    int nInstantReplay = 0;
    int nStreamOpenMode = 0;
    int nLocalRecord = 0;
    int nEZoomOpen = 0;
    int nProvider = 0;
    int nPlayState = PlayState::Idle;
    int nOpenFailCode = 0;
    int nPicWidth = 0; ///< As last written into the caption.
    int nPicHeight = 0;
    int nWndIndex = -1;
    int nExchangePending = 0;     ///< A change of stream type waits for its first frame.
    bool bKeepStreamType = false; ///< A double click does not switch streams.
    bool bReserved = true;
    bool bCrowdMapOpen = false;
    int nSplitMode = SplitMode_None;
    bool bTrackSplitSupport = false;
    bool bEPTZLink = true;
    float fTemperature = kNoTemperature;
    int nDevType = 0;
    bool bReserved2 = false;
    bool bReserved3 = false;
    bool bReserved4 = false;
    bool bDevType10 = false; ///< The device is a door station.
    bool bShowIvsRule = true;
    bool bShowIvsTrack = true;
    bool bShowIvsObj = true;
    bool bISDLockMode = false;
    int nTalkPort = kNoTalkPort;
    int nReserved2 = -1;
    int nReOpenMode = 0; ///< A `Video_Reopen_Mode_e`.
    int nScaleMode = 0;
    int nFisheyeFitMode = kNoFisheyeMode;
    int nFisheyeDisplayMode = kNoFisheyeMode;
    int nReserved3 = 0;
    int nZoomArg2 = 0;
    int nZoomArg3 = 3;

    // Instant replay, in seconds since 1970
    int nReplayCurTime = 0;
    int nReplayDataEnd = 0; ///< The end of the last recorded stretch.
    int nReplayEndTime = 0; ///< The end of the range asked for.
    std::vector<tagInstantReplayInfo> vecReplayInfo;

    QPointer<Ambrel::EmapCellView> pEmapView;
};
