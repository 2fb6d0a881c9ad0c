#pragma once

namespace KWX {

/// Steers cameras. Callable from any thread; camera ids are channel id texts in UTF-8.
class IPtzComponent
{
public:
    /// What CheckPtzRight is asked before a preset is called.
    static constexpr int kGotoPreset = 4;

    virtual ~IPtzComponent() = default;

    /// 0 or more when the logged-in user may steer the camera in that way; negative when not.
    virtual int CheckPtzRight(const char* cameraId, int operation) = 0;
    /// Turns the camera to a stored preset. The text is a note of the caller and may be empty.
    virtual int GotoPreset(const char* cameraId, int preset, const char* text) = 0;
};

} // namespace KWX
