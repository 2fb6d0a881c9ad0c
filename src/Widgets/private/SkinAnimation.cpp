/*
 * Plays an animated skin picture in a label, with a still copy of its first frame giving the size
 * and shape.
 */
#include "Widgets/private/SkinAnimation.h"

#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"

#include <QBitmap>
#include <QMovie>

using namespace UICommonMdl;

namespace Ambrel {

SkinAnimation::SkinAnimation(const QString& file, QWidget* parent)
    : QLabel(parent)
    , m_firstFrame(Skin::Picture(file))
{
    setMovie(new QMovie(CommonFun::GetSkinPath(Skin::kLibraryModule, file), {}, this));
    movie()->setCacheMode(QMovie::CacheAll); // a GIF can otherwise not jump back
    setFixedSize(m_firstFrame.size());
}

QRegion SkinAnimation::Shape() const
{
    // Without an alpha channel the whole rectangle counts, which is empty for a null picture.
    return m_firstFrame.hasAlpha() ? QRegion(m_firstFrame.mask()) : QRegion(m_firstFrame.rect());
}

} // namespace Ambrel
