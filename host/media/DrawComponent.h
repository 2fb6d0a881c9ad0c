/*
 * Declares the drawing component, whose methods answer in one of three ways. Those for lines,
 * texts, markers and split data store their values in the port's Overlays through Change. Others
 * only confirm through Acknowledge that the port is open and drop the value, and the rest return a
 * fixed answer whatever the port.
 */
#pragma once

#include "KWX/IvsDraw.h"
#include "host/media/Context.h"
#include "host/media/Overlays.h"

#include <functional>

namespace host::media {

/// Draws lines, texts and markers. It analyses nothing: it finds no rules, objects, targets or crowds, so their
/// switches have no visible effect, their callbacks never run and questions about them fail.
class DrawComponent : public KWX::IIvsDrawComponent
{
public:
    // The context is kept by reference and must outlive the component.
    explicit DrawComponent(Context& context);

    /// Nothing for a port that is not open.
    std::optional<Overlays> Find(int port) const;

    // Fails for a port that the context does not know. The window, handle and flags are not used.
    int OpenDraw(int port, KWX::WindowHandle window, quint64 renderHandle, int flags) override;
    // Drops all overlays of the port and fails if it was not open for drawing.
    int CloseDraw(int port) override;
    // The painter holds no state of its own: it finds the component through the user pointer it is
    // called with, so that must be this component.
    KWX::OverlayPainter GetDrawer() override;
    KWX::OverlayPainter GetDrawFunc() override { return nullptr; }
    void* GetPortUserData(int) override { return nullptr; }

    // A kOk from these four means only that the port is open; the setting itself is not stored.
    int SetLanguage(int port, const char*) override { return Acknowledge(port); }
    int SetPOSInfoColor(int port, int) override { return Acknowledge(port); }
    int SetWindowSize(int port, int, int) override { return Acknowledge(port); }
    int SetDrawRegion(int port, const tagRECT&, bool) override { return Acknowledge(port); }

    int EnableLineDraw(int port, bool enable) override;
    int SetDrawLines(int port, const std::vector<OverlayLineItem>& lines, bool secondRegion) override;
    int EnableTextPaint(int port, bool enable) override;
    int SetTextInfo(int port, const KWX::Text_Info* text) override;
    int SetPicturePaths(int port, const std::vector<std::string>& paths) override;
    int EnablePictureDraw(int port, bool enable) override;
    int SetLinkMarkers(int port, const std::vector<FishLinkMarker>& markers) override;

    // The type is stored with the port's overlays, unlike the rule and alarm data below, which is
    // refused.
    int EnableDrawType(int port, int drawType, int show) override;
    int InputRuleData(int, const char*, int) override { return KWX::kFailed; }
    int InputAlarmData(int, int, const char*, int) override { return KWX::kFailed; }
    int GetObjectID(int, int, int) override { return KWX::kFailed; }
    int GetClassID(int, int, int) override { return KWX::kFailed; }
    int GetFType(int) override { return KWX::kFailed; }
    int SetObjectID(int, int, int, int) override { return KWX::kFailed; }
    int SetObjectIDByClassID(int, int, int, int, int) override { return KWX::kFailed; }

    int SetTrackSplitMode(int port, int) override { return Acknowledge(port); }
    int SetTrackSplitPictureSize(int port, int, int) override { return Acknowledge(port); }
    int SetTrackSplitDrawData(int port, const std::vector<SplitDrawData>& data) override;
    // Gives back what SetTrackSplitDrawData stored; an open port that was never given any yields
    // an empty list and kOk.
    int GetTrackSplitDrawData(int port, std::vector<SplitDrawData>& data) override;
    int SetTrackSplitCallBack(int port, KWX::TrackSplitCallback, int, void*) override { return Acknowledge(port); }

    int SetCrowdCallBack(int port, KWX::CrowdCallback, int, void*) override { return Acknowledge(port); }
    // Opening fails even for an open port, in keeping with IsSupportCrowdMap, while closing
    // succeeds for one.
    int OpenCrowdMap(int port, bool open) override { return open ? KWX::kFailed : Acknowledge(port); }
    bool IsSupportCrowdMap(int) override { return false; }
    int EnableCrowdMapPaint(int port, bool) override { return Acknowledge(port); }
    int EnableCrowdTextPaint(int port, bool enable) override;
    int SetCrowdTextInfo(int port, const KWX::Text_Info* text) override;

    // The callbacks passed to the setters above are not kept, so there is nothing to remove.
    int RemoveCallbacks(void*) override { return KWX::kOk; }

private:
    // Takes the mutex through Find, so it must not be called with the mutex held.
    int Acknowledge(int port) const { return ToResult(Find(port).has_value()); }
    int Change(int port, const std::function<void(Overlays&)>& change);
    // Called with m_mutex held, so the canvas must not paint within the call: the painter would
    // wait for that same mutex in Find.
    void Repaint(int port) const;

    Context& m_context;
    // Guards m_overlays; mutable because Find is const and locks it.
    mutable std::mutex m_mutex;
    // Has an entry from OpenDraw until CloseDraw, which alone removes it; a port that leaves the
    // context keeps its entry here until then.
    std::map<int, Overlays> m_overlays;
};

} // namespace host::media
