/*
 * Opens the draw component on a port's render handle and hands its drawer and draw function to the
 * render component, so that rules are drawn over the video.
 */
#include "AlarmCtrl/AlarmViews/private/IvsOverlayBinding.h"

#include "KWX/IvsDraw.h"
#include "KWX/Render.h"
#include "System/qsystem.h"

namespace Ambrel::IvsOverlayBinding {

bool Wanted()
{
    return QSystem::GetInstance()->m_SystemSetting.m_bIsShowIVSRule;
}

void Bind(KWX::IIvsDrawComponent& draw, KWX::IRenderComponent& render, int port, KWX::WindowHandle window)
{
    draw.OpenDraw(port, window, render.GetRenderHandle(port), 0);
    render.SetOverlayDrawer(port, draw.GetDrawer(), &draw);
    render.EnableOverlay(port);
    render.SetOverlayDrawFunc(port, draw.GetDrawFunc(), draw.GetPortUserData(port));
}

void Switch(KWX::IIvsDrawComponent* draw, int port, bool on)
{
    if (draw)
        draw->EnableDrawType(port, KWX::DrawRules, on);
}

// Closes only the draw side; the overlay settings made on the render port by Bind stay as they
// are.
void Unbind(KWX::IIvsDrawComponent* draw, int port)
{
    if (draw)
        draw->CloseDraw(port);
}

} // namespace Ambrel::IvsOverlayBinding
