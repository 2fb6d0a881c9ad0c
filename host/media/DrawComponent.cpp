/*
 * Keeps a set of overlays for each port opened for drawing and paints them when the port's picture
 * is drawn. Setters go through Change, which alters the stored overlays under the mutex and asks
 * the port's canvas to repaint; the painter from GetDrawer then takes a copy through Find and
 * paints that. OpenDraw has to come first, as the setters fail for a port without an entry.
 */
#include "host/media/DrawComponent.h"

#include "host/media/Port.h"

namespace host::media {

DrawComponent::DrawComponent(Context& context)
    : m_context(context)
{}

std::optional<Overlays> DrawComponent::Find(int port) const
{
    // The result is a copy, so the caller can paint from it after the mutex is released while
    // setters go on changing the original.
    const std::lock_guard lock(m_mutex);
    const auto found = m_overlays.find(port);
    return found == m_overlays.end() ? std::nullopt : std::optional(found->second);
}

int DrawComponent::OpenDraw(int port, KWX::WindowHandle, quint64, int)
{
    if (!m_context.ports.Find(port))
        return KWX::kFailed;
    const std::lock_guard lock(m_mutex);
    // Opening a port a second time keeps the overlays it already has.
    m_overlays.try_emplace(port);
    return KWX::kOk;
}

int DrawComponent::CloseDraw(int port)
{
    const std::lock_guard lock(m_mutex);
    // The repaint is asked for before the entry goes, but under the mutex: a paint on another
    // thread waits in Find and then sees the port closed.
    Repaint(port);
    return ToResult(m_overlays.erase(port) > 0);
}

KWX::OverlayPainter DrawComponent::GetDrawer()
{
    return [](int port, QPainter& painter, const QSize&, void* user) {
        // The user pointer must have been made from an IIvsDrawComponent pointer, as a void
        // pointer can only be cast back to the type it came from. Null, or another implementation,
        // paints nothing.
        const auto* self = dynamic_cast<DrawComponent*>(static_cast<IIvsDrawComponent*>(user));
        if (const auto overlays = self ? self->Find(port) : std::nullopt)
            overlays->Paint(painter);
    };
}

int DrawComponent::EnableLineDraw(int port, bool enable)
{
    // The switch and the lines are stored apart: lines set while hidden are kept and appear once
    // enabled.
    return Change(port, [=](Overlays& overlays) { overlays.linesShown = enable; });
}

int DrawComponent::SetDrawLines(int port, const std::vector<OverlayLineItem>& lines, bool)
{
    return Change(port, [&](Overlays& overlays) { overlays.lines = lines; });
}

int DrawComponent::EnableTextPaint(int port, bool enable)
{
    return Change(port, [=](Overlays& overlays) { overlays.caption.shown = enable; });
}

int DrawComponent::SetTextInfo(int port, const KWX::Text_Info* text)
{
    // Null empties the text but leaves the caption's switch as it is.
    return Change(port, [=](Overlays& overlays) { overlays.caption.text = text ? *text : KWX::Text_Info(); });
}

int DrawComponent::SetPicturePaths(int port, const std::vector<std::string>& paths)
{
    // Files are read before Change takes the mutex, so a slow disk does not hold up painting. One
    // that cannot be loaded leaves a null image, and the later pictures keep their positions.
    std::vector<QImage> pictures;
    for (const std::string& path : paths)
        pictures.emplace_back(QString::fromStdString(path));
    return Change(port, [&](Overlays& overlays) { overlays.markerPictures = std::move(pictures); });
}

int DrawComponent::EnablePictureDraw(int port, bool enable)
{
    return Change(port, [=](Overlays& overlays) { overlays.markersShown = enable; });
}

int DrawComponent::SetLinkMarkers(int port, const std::vector<FishLinkMarker>& markers)
{
    return Change(port, [&](Overlays& overlays) { overlays.markers = markers; });
}

int DrawComponent::EnableDrawType(int port, int drawType, int show)
{
    return Change(port, [=](Overlays& overlays) {
        // Anything but 0 switches the type on, so 2 does the same as 1.
        if (show)
            overlays.drawTypes.insert(drawType);
        else
            overlays.drawTypes.erase(drawType);
    });
}

int DrawComponent::SetTrackSplitDrawData(int port, const std::vector<SplitDrawData>& data)
{
    return Change(port, [&](Overlays& overlays) { overlays.splitData = data; });
}

int DrawComponent::GetTrackSplitDrawData(int port, std::vector<SplitDrawData>& data)
{
    const auto overlays = Find(port);
    // For a port that is not open, the caller's data stays untouched.
    if (overlays)
        data = overlays->splitData;
    return ToResult(overlays.has_value());
}

int DrawComponent::EnableCrowdTextPaint(int port, bool enable)
{
    return Change(port, [=](Overlays& overlays) { overlays.crowdCaption.shown = enable; });
}

int DrawComponent::SetCrowdTextInfo(int port, const KWX::Text_Info* text)
{
    return Change(port, [=](Overlays& overlays) { overlays.crowdCaption.text = text ? *text : KWX::Text_Info(); });
}

int DrawComponent::Change(int port, const std::function<void(Overlays&)>& change)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_overlays.find(port);
    if (found == m_overlays.end())
        return KWX::kFailed;
    // Runs under the mutex, which is not recursive: a change must not call back into Find or
    // Change. It has finished when this returns, so callers may capture their arguments by
    // reference.
    change(found->second);
    Repaint(port);
    return KWX::kOk;
}

void DrawComponent::Repaint(int port) const
{
    // The port may be gone from the context while its overlays are still here; then there is
    // nothing to repaint.
    if (const auto target = m_context.ports.Find(port))
        target->GetCanvas().Repaint();
}

} // namespace host::media
