#pragma once

#include "KWX/Overlay.h"
#include "KWX/Types.h"

#include <map>
#include <vector>

namespace KWX {

enum DrawType : int
{
    DrawRules = 1,
    DrawObjects = 2,
    DrawTracks = 3,
};

using CrowdCallback = void (*)(tagCrowdDistriMap* map, int cell, void* user);
/// The tracked rectangles, in picture pixels, by sub-window.
using TrackSplitCallback = void (*)(std::map<int, tagRECT> targets, int cell, void* user);

/// Draws lines, texts, markers and analysis results over render ports. Callable from any thread.
///
/// To hook it into a port: OpenDraw, then on the render component SetOverlayDrawer(port, GetDrawer(), this),
/// EnableOverlay(port) and SetOverlayDrawFunc(port, GetDrawFunc(), GetPortUserData(port)).
class IIvsDrawComponent
{
public:
    virtual ~IIvsDrawComponent() = default;

    virtual int OpenDraw(int port, WindowHandle window, quint64 renderHandle, int flags) = 0;
    /// Forgets all that was set for the port, its callbacks included.
    virtual int CloseDraw(int port) = 0;
    virtual OverlayPainter GetDrawer() = 0;
    virtual OverlayPainter GetDrawFunc() = 0;
    virtual void* GetPortUserData(int port) = 0;

    virtual int SetLanguage(int port, const char* languageCode) = 0;
    virtual int SetPOSInfoColor(int port, int colour) = 0;
    virtual int SetWindowSize(int port, int width, int height) = 0;
    /// The part of the window, in device pixels, that shows the whole picture.
    virtual int SetDrawRegion(int port, const tagRECT& region, bool enable) = 0;

    // Lines, text and markers
    virtual int EnableLineDraw(int port, bool enable) = 0;
    virtual int SetDrawLines(int port, const std::vector<OverlayLineItem>& lines, bool secondRegion) = 0;
    virtual int EnableTextPaint(int port, bool enable) = 0;
    virtual int SetTextInfo(int port, const Text_Info* text) = 0;
    /// The three pictures of free markers, then the three of selected ones.
    virtual int SetPicturePaths(int port, const std::vector<std::string>& paths) = 0;
    virtual int EnablePictureDraw(int port, bool enable) = 0;
    virtual int SetLinkMarkers(int port, const std::vector<FishLinkMarker>& markers) = 0;

    // Rules and objects; points are in 0..1024
    virtual int EnableDrawType(int port, int drawType, int show) = 0;
    virtual int InputRuleData(int port, const char* data, int length) = 0;
    virtual int InputAlarmData(int port, int value, const char* data, int length) = 0;
    /// The id of the object at the point; negative when there is none. Likewise its class and the port's frame type.
    virtual int GetObjectID(int port, int x, int y) = 0;
    virtual int GetClassID(int port, int x, int y) = 0;
    virtual int GetFType(int port) = 0;
    virtual int SetObjectID(int port, int objectId, int action, int flags) = 0;
    virtual int SetObjectIDByClassID(int port, int classId, int objectId, int action, int flags) = 0;

    // Split-track
    virtual int SetTrackSplitMode(int port, int mode) = 0;
    virtual int SetTrackSplitPictureSize(int port, int width, int height) = 0;
    virtual int SetTrackSplitDrawData(int port, const std::vector<SplitDrawData>& data) = 0;
    virtual int GetTrackSplitDrawData(int port, std::vector<SplitDrawData>& data) = 0;
    virtual int SetTrackSplitCallBack(int port, TrackSplitCallback callback, int cell, void* user) = 0;

    // Crowd map
    virtual int SetCrowdCallBack(int port, CrowdCallback callback, int cell, void* user) = 0;
    virtual int OpenCrowdMap(int port, bool open) = 0;
    virtual bool IsSupportCrowdMap(int port) = 0;
    virtual int EnableCrowdMapPaint(int port, bool enable) = 0;
    virtual int EnableCrowdTextPaint(int port, bool enable) = 0;
    virtual int SetCrowdTextInfo(int port, const Text_Info* text) = 0;

    /// Removes the crowd and track-split callbacks that carry `user`, from every port.
    virtual int RemoveCallbacks(void* user) = 0;
};

} // namespace KWX
