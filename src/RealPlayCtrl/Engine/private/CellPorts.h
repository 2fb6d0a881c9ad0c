#pragma once

#include "RealPlayCtrl/Engine/private/EngineContext.h"

#include <functional>
#include <optional>

// A cell's video is a session feeding a render port. These are the only places where a cell gains or loses them.
namespace LiveEngine {

enum class Feed
{
    Live,
    Replay
};

/// What a caller does with a port bound to its session, before the record with both is stored: the record given
/// already holds the port and the session.
using PortHook = std::function<void(const Play_Wnd_Info&)>;

/// Makes a port for the record's window, feeds it from the session, runs the hook, and stores the record, with both,
/// as the cell's. On failure the session is ended and the cell's record stays as it was. Needs the render component.
int BindSession(EngineContext& context, int cell, Play_Wnd_Info record, int session, Feed feed,
                const PortHook& hook = {});

/// Ends the cell's recording, zoom and overlays, and frees its port. The session goes on.
void ReleasePort(EngineContext& context, int cell);

/// Ends the cell's session, live or replayed, and releases its port. What is already gone is left alone.
void ReleaseVideo(EngineContext& context, int cell);

/// Starts the window's digital zoom afresh on the record's port.
void RestartZoom(EngineContext& context, const Play_Wnd_Info& record);
/// Starts the window's digital zoom on the record's port, unless it has one: a stream that comes back plays on the
/// port it had, whose picture still shows the zoom that was chosen.
void StartZoom(EngineContext& context, const Play_Wnd_Info& record);

/// Whether the sound of an audio channel is marked as playing, by channel.
inline constexpr std::array kAudioFlags = {&Play_Wnd_Info::nAudioOpen0, &Play_Wnd_Info::nAudioOpen1};

/// The cell's port, if it has one that can be used.
std::optional<int> UsablePort(const EngineContext& context, int cell);
/// The window of the cell, if that is the selected one: no other can be zoomed.
std::optional<quint64> ZoomableWindow(const EngineContext& context, int cell);

/// Stops the local recording of the cell's port: 0, or -1 without one.
int StopRecordingPort(EngineContext& context, int cell);
/// The player's own log, verbose while the debug log is on.
void SetPlayerLog(EngineContext& context, int port);
/// The IVS rules of a port for the draw component to show: 0, or -1 without the component.
int InputRules(EngineContext& context, long port, const char* data, int length);
void EnablePictureDraw(EngineContext& context, int cell, bool enable);
/// Whether a talk of either kind is open.
bool TalkIsOpen(const EngineContext& context);
/// Zooms the selected cell to a region: 0, or -1 when the cell is not the selected one.
int ZoomToRegion(EngineContext& context, int cell, int x1, int y1, int x2, int y2, bool flag, int subView, bool apply);

/// The audio channels that are marked as playing.
std::vector<int> SoundingChannels(const Play_Wnd_Info& record);
void ClearAudioMarks(Play_Wnd_Info& record);

} // namespace LiveEngine
