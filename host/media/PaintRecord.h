#pragma once

#include <QtGlobal>

#include <chrono>

namespace host::media {

/// What has really reached a port's window. A frame that is painted again counts once.
struct PaintRecord
{
    qint64 frames = 0;
    std::chrono::steady_clock::time_point firstFrame;
};

} // namespace host::media
