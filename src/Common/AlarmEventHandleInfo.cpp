#include "Common/AlarmEventHandleInfo.h"

#include "VeskGUI/VeskSkin.h"

#include <QPixmapCache>
#include <QThread>

namespace {

constexpr QSize kThumbnailSize(112, 82);

} // namespace

AlarmEventHandleInfo::AlarmEventHandleInfo()
    : pixThumbnail(DefaultThumbnail())
{}

QPixmap AlarmEventHandleInfo::DefaultThumbnail()
{
    const QString path = QStringLiteral(":/%1/AlarmCenterUI/%2/AlarmCenterUI/default_ivsPic.png")
                             .arg(VeskGUI::GetAppName(), VeskGUI::GetSkinVersion());
    // Lists build thousands of records; the cache belongs to the GUI thread.
    const bool guiThread = QThread::currentThread() == qApp->thread();
    QPixmap picture;
    if (guiThread && QPixmapCache::find(path, &picture))
        return picture;
    if (picture.load(path))
        picture = picture.scaled(kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (guiThread && !picture.isNull())
        QPixmapCache::insert(path, picture);
    return picture;
}
