#include "Common/AlarmEventHandleInfo.h"

#include "UICommonMdl/Skin.h"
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
    // Lists build thousands of records; the skin's cache belongs to the GUI thread.
    if (QThread::currentThread() != qApp->thread()) {
        const QPixmap picture(path);
        return picture.isNull() ? picture
                                : picture.scaled(kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    const QString key = path + QStringLiteral("@thumbnail");
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = UICommonMdl::Skin::PictureAt(path);
    if (!picture.isNull()) {
        picture = picture.scaled(kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmapCache::insert(key, picture);
    }
    return picture;
}
