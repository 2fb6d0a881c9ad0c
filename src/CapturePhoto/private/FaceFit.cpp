#include "CapturePhoto/private/FaceFit.h"

#include <QPainter>

namespace Ambrel::FaceFit {

QRectF FaceBox(const QSizeF& area)
{
    const double height = area.height() - 2 * kFaceMargin;
    const double width = height / kFaceHeight * kFaceWidth;
    const double x = (area.width() - width) / 2;
    return QRectF(x, kFaceMargin, area.width() - 2 * x, height);
}

QRect FaceRect(const QSizeF& area)
{
    const QRectF box = FaceBox(area);
    return QRect(static_cast<int>(box.x()), static_cast<int>(box.y()), static_cast<int>(box.width()),
                 static_cast<int>(box.height()));
}

QImage FitSnapshot(const QImage& snapshot, const QRect& face)
{
    if (snapshot.isNull())
        return QImage();
    const double widthRatio = snapshot.width() / double(kReference.width());
    const double heightRatio = snapshot.height() / double(kReference.height());
    return widthRatio > heightRatio ? snapshot.scaledToWidth(face.width(), Qt::FastTransformation)
                                    : snapshot.scaledToHeight(face.height(), Qt::FastTransformation);
}

QImage CutFrame(const QImage& frame, const QSize& area, const QRect& face)
{
    if (frame.isNull() || area.isEmpty())
        return QImage();
    QImage shown(area, QImage::Format_RGB32);
    shown.fill(Qt::black);
    const QImage scaled = frame.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&shown);
    painter.drawImage((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2, scaled);
    painter.end();
    return shown.copy(face.intersected(shown.rect()));
}

} // namespace Ambrel::FaceFit
