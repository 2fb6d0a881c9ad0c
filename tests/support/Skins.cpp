#include "support/Skins.h"

#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskSkin.h"

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

void ForEachSkin(const std::function<void()>& body)
{
    for (const char* skin : {VeskGUI::kDarkSkin, VeskGUI::kLightSkin}) {
        SCOPED_TRACE(skin);
        UICommonMdl::Skin::Apply(skin);
        body();
    }
}

QImage Snapshot(QWidget& widget, const QString& name)
{
    const QImage picture = widget.grab().toImage();
    const QString folder = qEnvironmentVariable("AMBREL_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(picture.save(QStringLiteral("%1/%2-%3.png").arg(folder, name, VeskGUI::GetSkinVersion())));
    }
    return picture;
}
