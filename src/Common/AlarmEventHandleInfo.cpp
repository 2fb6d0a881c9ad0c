#include "Common/AlarmEventHandleInfo.h"

#include "VeskGUI/VeskSkin.h"

namespace {

constexpr QSize kThumbnailSize(112, 82);

QPixmap DefaultThumbnail()
{
    const QString path = QStringLiteral(":/%1/AlarmCenterUI/%2/AlarmCenterUI/default_ivsPic.png")
                             .arg(VeskGUI::GetAppName(), VeskGUI::GetSkinVersion());
    const QPixmap picture(path);
    return picture.isNull() ? picture
                            : picture.scaled(kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

AlarmEventHandleInfo::AlarmEventHandleInfo()
    : pixThumbnail(DefaultThumbnail())
{}
