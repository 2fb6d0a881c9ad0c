/*
 * Fits a picture centred into an area with its proportions kept: 1600x900 in 800x600 becomes
 * 800x450 at y 75.
 */
#include "Playback/private/PictureFit.h"

namespace PictureFit {

QRect Letterbox(const QSize& area, const QSize& picture)
{
    if (picture.isEmpty() || area.isEmpty())
        return QRect(QPoint(0, 0), area);
    const QSize fitted = picture.scaled(area, Qt::KeepAspectRatio);
    return QRect(QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
}

} // namespace PictureFit
