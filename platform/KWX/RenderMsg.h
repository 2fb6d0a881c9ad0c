#pragma once

namespace KWX {

/// A report of the render component. Which values are set depends on the type.
struct RenderMsg
{
    enum Class : int
    {
        Response = 1,
        Notice = 2,
    };

    enum Type : int
    {
        PictureCaptured = 2, ///< the one Response: `result` and `length`
        FlowControl = 3,     ///< `flag`: hold (true) or release the playback session
        DataOver = 4,        ///< `value` is kPlayedToEnd; never sent for live video
        FileRefed = 5,       ///< `result` of opening or reading a local file
        VisibleFrame = 6,    ///< `frame`, `length`, `width`, `height`, and the pixel format in `value`
        PictureSize = 10,    ///< `width` and `height`, with the first picture and on every change
        DigitalSign = 11,    ///< `flag` and `value`
    };

    static constexpr int kPlayedToEnd = 1;

    int msgClass = Notice;
    int type = 0;
    int port = 0;
    int result = 0; ///< 0 for success
    bool flag = false;
    int value = 0;
    int width = 0;
    int height = 0;
    int length = 0;
    char* frame = nullptr; ///< give it back with IRenderComponent::ReleaseFrame
};

using RenderMsgCallback = int (*)(int port, RenderMsg* message, void* user);

} // namespace KWX
