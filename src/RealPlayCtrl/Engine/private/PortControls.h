#pragma once

#include "RealPlayCtrl/Engine/private/EngineContext.h"

class QPixmap;

// What can be asked of, and done to, the render port of a cell that plays.
namespace LiveEngine {

int SetStreamOpenMode(EngineContext& context, int cell, long mode);

/// Enough for a capture of that size; 0 for an unknown format.
qint64 CaptureBufferSize(KWX::pic_format_e format, int width, int height);
bool CapturePicture(const EngineContext& context, int cell, KWX::pic_format_e format, QPixmap& picture);

/// The time of the picture that a port shows, in seconds since 1970.
std::optional<qint64> FrameTime(KWX::IRenderComponent& render, int port);

/// See `QRealPlayFunction::OpenAudioByIndex`.
int SwitchSound(EngineContext& context, int cell, int open, bool updateButton, int channel, bool force);
/// Silences one cell and sounds the other, each as its marks say. The marks stay.
void MoveSound(EngineContext& context, int fromCell, int toCell);

} // namespace LiveEngine
