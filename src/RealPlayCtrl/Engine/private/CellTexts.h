#pragma once

#include "RealPlayCtrl/Engine/private/EngineContext.h"

// What a cell and its button bar say, translated.
namespace LiveEngine {

QString RequestingText();
/// For a `KWX::StreamResult`.
QString StreamResultText(int result);
/// For a `KWX::OpenFailure`.
QString OpenFailureText(int code);

/// "<device> - <channel>"
QString NameCaption(const Play_Wnd_Info& record);
/// The stream's name and figures, or the title of a map. Also passes a new picture size on to all who follow it.
/// Needs the grid.
QString RefreshInfoCaption(EngineContext& context, const Play_Wnd_Info& record);
QString BitRateCaption(const EngineContext& context, const Play_Wnd_Info& record);

/// The file that translates the texts of the PTZ component. Callable from any thread, as is the next.
QString PtzTextFile();
/// Empty for a key that the file lacks.
std::string PtzText(const char* key);

} // namespace LiveEngine
