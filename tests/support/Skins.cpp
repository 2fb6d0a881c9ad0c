/*
 * Helps tests run under both skins, keep pictures of widgets and measure how well text stands out.
 */
#include "support/Skins.h"

#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskSkin.h"

#include <QDir>
#include <QHash>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

void ForEachSkin(const std::function<void()>& body)
{
    for (const char* skin : {VeskGUI::kDarkSkin, VeskGUI::kLightSkin}) {
        // Names the skin in any failure that the body reports.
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

// Takes the commonest colour as the background and returns the highest WCAG contrast ratio of any
// colour in the area against it. Black on white gives 1.05 / 0.05 = 21; a single colour, or an
// area outside the picture, gives 1.
double TextContrast(const QImage& picture, const QRect& area)
{
    const auto luminance = [](QRgb rgb) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
    };
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb ground = 0;
    // A colour not in the table counts as 0, so the first one seen replaces the initial value.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    double most = 1;
    const double a = luminance(ground) + 0.05;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double b = luminance(it.key()) + 0.05;
        // The lighter colour goes on top, so light text on dark and dark on light measure alike.
        most = std::max(most, std::max(a, b) / std::min(a, b));
    }
    return most;
}
