#pragma once

#include <QtGlobal>

/// The client media components. These rules hold for all of them:
///  - Unless it says otherwise, an int operation returns 0 on success and a negative value on failure.
///  - Ports and sessions start at 1 and are never reused. Unknown ones are harmless.
///  - Every listener hears every report, on a thread of the component, possibly before the request has returned.
///  - Closing, stopping and freeing wait neither for a callback nor for the network, so they may be called under a
///    lock that callbacks take. Removing a listener or callback does wait for its running call, so it may not.
///  - Texts and paths are UTF-8.
namespace KWX {

constexpr int kOk = 0;
constexpr int kFailed = -1;

/// The id of a widget, as QWidget::winId gives it.
using WindowHandle = quint64;

/// Names the component that a requested stream is to feed.
using StreamSink = quint64;

/// Takes a block of 16-bit mono samples.
using AudioDataCallback = void (*)(unsigned char* data, unsigned long length, void* user);

enum RealStream_StreamType_e : int
{
    StreamMultiPlay = 0,
    StreamMain = 1,
    StreamAssist = 2,
    StreamAssist2 = 3,
};

enum pic_format_e : int
{
    PicFormatBmp = 0,
    PicFormatJpeg = 1,
    PicFormatTiff = 2,
};
using Pic_Format_e = pic_format_e;

/// A local date and time.
struct tagKIV_NET_TIME
{
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

} // namespace KWX
