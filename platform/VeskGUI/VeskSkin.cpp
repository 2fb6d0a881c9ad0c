#include "VeskGUI/VeskSkin.h"

#include "Common/GlobalDataCenter.h"
#include "kalp/Log.h"

#include <QResource>

#include <atomic>
#include <mutex>

namespace VeskGUI {
namespace {

std::atomic<bool> lightSkin{true};
std::atomic<PictureSource> pictureSource{nullptr};

} // namespace

QString GetAppName()
{
    const QString name = QStringLiteral("Ambrel");
    static std::once_flag registered;
    std::call_once(registered, [&name] {
        const QString bundle = GetSkinRoot() + "skins.rcc";
        if (!QResource::registerResource(bundle, '/' + name))
            KALP_LOG(Error, "Cannot load the skin resources %s", qUtf8Printable(bundle));
    });
    return name;
}

QString GetSkinVersion()
{
    return lightSkin ? kLightSkin : kDarkSkin;
}

void SetSkinVersion(const QString& name)
{
    lightSkin = name.contains(kLightSkin, Qt::CaseInsensitive);
}

QString GetSkinRoot()
{
    static const QString root = QString::fromStdString(Common::CGlobalDataCenter::GetAssetDirPath()) + "Skin/";
    return root;
}

void SetPictureSource(PictureSource source)
{
    pictureSource = source;
}

QPixmap Picture(const QString& file, const QString& module)
{
    const PictureSource source = pictureSource;
    return source ? source(file, module) : QPixmap();
}

} // namespace VeskGUI
