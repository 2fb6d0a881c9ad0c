#pragma once

#include "KWX/Types.h"

namespace KWX {
class IIvsDrawComponent;
class IRenderComponent;
} // namespace KWX

/// How the mini players lay the IVS draw component's rule overlay over a render port. GUI thread.
namespace Ambrel::IvsOverlayBinding {

/// Whether the settings ask for rule overlays on played video.
bool Wanted();
/// Hooks the draw component into the port that draws into `window`.
void Bind(KWX::IIvsDrawComponent& draw, KWX::IRenderComponent& render, int port, KWX::WindowHandle window);
/// Rules on or off; nothing without a draw component.
void Switch(KWX::IIvsDrawComponent* draw, int port, bool on);
void Unbind(KWX::IIvsDrawComponent* draw, int port);

} // namespace Ambrel::IvsOverlayBinding
