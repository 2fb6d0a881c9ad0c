#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

/// Where the face box lies over the video area, and how a picture is fitted to it.
namespace Ambrel::FaceFit {

/// The face box's width to its height.
constexpr double kFaceWidth = 224;
constexpr double kFaceHeight = 217;
/// Above and below the box.
constexpr double kFaceMargin = 20;
/// The resolution against which device snapshots are compared.
constexpr QSize kReference(640, 480);

/// The box, unrounded, centred in an area of that size.
QRectF FaceBox(const QSizeF& area);
/// The same truncated towards zero: (92, 20, 454, 440) for 640 x 480.
QRect FaceRect(const QSizeF& area);

/// A device snapshot scaled to the face box's width when it is relatively wider than the reference, else to its
/// height; the aspect ratio kept, nothing cut.
QImage FitSnapshot(const QImage& snapshot, const QRect& face);

/// A camera frame shown in an area as a video widget shows it (scaled to fit, centred), cut to the face box.
QImage CutFrame(const QImage& frame, const QSize& area, const QRect& face);

} // namespace Ambrel::FaceFit
