#pragma once

#include <QRect>

/// Where a picture goes in an area without being stretched. Plain functions; any thread.
namespace PictureFit {

/// The largest rectangle of the picture's shape that the area holds, centred in it (bars above and below, or at the
/// sides); the whole area while the picture's size is not known.
QRect Letterbox(const QSize& area, const QSize& picture);

} // namespace PictureFit
