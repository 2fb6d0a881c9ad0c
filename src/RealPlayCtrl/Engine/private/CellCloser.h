#pragma once

#include <functional>

#include "RealPlayCtrl/Engine/private/EngineContext.h"

namespace LiveEngine {

class InstantReplay;
class OpenFailures;
class TalkSessions;

/// Ends whatever cells have running. All closes are one routine and differ only in the steps that they add to it.
class CellCloser
{
public:
    /// `closeMap` closes the e-map of a cell, whose keeper closes cells through this one.
    CellCloser(EngineContext& context, OpenFailures& failures, TalkSessions& talks, InstantReplay& replay,
               std::function<void(int cell)> closeMap);

    int CloseCell(int cell, bool clearText);
    int CloseStream(const char* cameraId, int streamType);
    int CloseAll();
    int CloseDevice(const char* deviceId, Video_Reopen_Mode_e mode);
    int CloseChannel(int deviceId, int channel, Video_Reopen_Mode_e mode);

    /// Makes every cell idle, with whichever components there are. It emits nothing, as the owner may be half
    /// destroyed, and leaves the cells' looks alone.
    void ReleaseAll();

private:
    using Steps = unsigned;

    bool CanClose() const;
    void Close(int cell, Steps steps, const QString& text = {}, Video_Reopen_Mode_e mode = Reopen_Never);
    void Release(int cell, const Play_Wnd_Info& record);
    void CloseSound(const Play_Wnd_Info& record, Steps steps);
    void ResetLooks(int cell, const Play_Wnd_Info& closed, Steps steps, const QString& text);
    void ResetUnusedCell(int cell);

    EngineContext& m_context;
    OpenFailures& m_failures;
    TalkSessions& m_talks;
    InstantReplay& m_replay;
    std::function<void(int cell)> m_closeMap;
};

} // namespace LiveEngine
