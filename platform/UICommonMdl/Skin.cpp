/*
 * Serves pictures, colours and the application's look from the current skin, which VeskGUI holds
 * by name. Picture builds a path and hands it to PictureAt, where SkinFile reduces file paths and
 * resource paths to one file on disk, the key of the picture cache. Apply switches the skin name
 * first, then fills the palette through Color, which reads palette.ini and remembers the answers.
 * Pictures that fail to load collect in missingPictures until TakeMissingPictures empties it.
 */
#include "UICommonMdl/Skin.h"

#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/IniFile.h"
#include "VeskGUI/VeskSkin.h"
#include "kalp/Log.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QPalette>

#include <utility>

namespace UICommonMdl::Skin {
namespace {

/// Installed with the skins (packages.txt); it covers the CJK and full-width forms.
constexpr char kTextFallback[] = "WenQuanYi Micro Hei";

constexpr char kGeneralModule[] = "General";

// The lower widget folder draws with this cache's pictures as soon as the library is loaded.
[[maybe_unused]] const bool kServesVeskPictures = (VeskGUI::SetPictureSource(&Picture), true);

// Ties a palette role to two colour names, which Apply looks up with Color: one for general use,
// one for disabled widgets.
struct PaletteEntry
{
    QPalette::ColorRole role;
    const char* enabled;
    const char* disabled;
};

constexpr PaletteEntry kPalette[] = {
    {QPalette::Window, "window", "window"},
    {QPalette::WindowText, "text", "disabled"},
    {QPalette::Base, "field", "window"},
    {QPalette::AlternateBase, "panel", "panel"},
    {QPalette::Text, "text", "disabled"},
    {QPalette::PlaceholderText, "muted", "disabled"},
    {QPalette::Button, "control", "window"},
    {QPalette::ButtonText, "text", "disabled"},
    {QPalette::BrightText, "danger", "disabled"},
    {QPalette::Highlight, "accent", "border"},
    {QPalette::HighlightedText, "on_accent", "muted"},
    {QPalette::Link, "accent_text", "disabled"},
    {QPalette::LinkVisited, "accent_text", "disabled"},
    {QPalette::ToolTipBase, "panel", "panel"},
    {QPalette::ToolTipText, "text", "text"},
    {QPalette::Light, "hover", "window"},
    {QPalette::Midlight, "control", "window"},
    {QPalette::Mid, "border", "border"},
    {QPalette::Dark, "border", "border"},
    {QPalette::Shadow, "border", "border"},
};

// Holds a path once per failed load, since PictureAt caches the null picture too and does not try
// again.
QStringList missingPictures;

// A local static, so it is built at the first request, even one that comes while other globals are
// still being set up.
QHash<QString, QPixmap>& Pictures()
{
    static QHash<QString, QPixmap> pictures;
    // Pixmaps must not outlive the application.
    [[maybe_unused]] static const bool cleansUp = (qAddPostRoutine([] { pictures.clear(); }), true);
    return pictures;
}

/// The file on disk behind either form of a skin path; empty for a path outside the skins.
QString SkinFile(const QString& path)
{
    const QString root = VeskGUI::GetSkinRoot();
    if (path.startsWith(root))
        return path;
    const QString resourceRoot = ":/" + VeskGUI::GetAppName() + '/';
    // Drops the module folder that ResourcePath puts before the skin: with the root "R/",
    // ":/App/M/S/M/f.png" becomes "R/S/M/f.png".
    return path.startsWith(resourceRoot) ? root + path.mid(resourceRoot.size()).section('/', 1) : QString();
}

} // namespace

void Apply(const QString& name)
{
    // Comes first because Color asks for the current skin when the palette is filled.
    VeskGUI::SetSkinVersion(name);
    QString sheet;
    // Without a style sheet the previous palette and sheet stay in force.
    if (!CommonFun::loadStyleSheet(CommonFun::GetSkinPath(kGeneralModule, "application.css"), sheet)) {
        KALP_LOG(Error, "The skin %s is not installed", qUtf8Printable(VeskGUI::GetSkinVersion()));
        return;
    }

    QPalette palette;
    for (const PaletteEntry& entry : kPalette) {
        // This form sets the role for all colour groups, so the disabled colour must be set after
        // it or would be overwritten.
        palette.setColor(entry.role, Color(entry.enabled));
        palette.setColor(QPalette::Disabled, entry.role, Color(entry.disabled));
    }
    QApplication::setPalette(palette);
    qApp->setStyleSheet(sheet);

    // The Latin faces lack the full-width punctuation of the translated captions (such as U+FF1A).
    const QString family = QApplication::font().family();
    if (!QFont::substitutes(family).contains(QLatin1String(kTextFallback)))
        QFont::insertSubstitution(family, kTextFallback);
}

bool IsLight()
{
    return VeskGUI::GetSkinVersion() == VeskGUI::kLightSkin;
}

QColor Color(const QString& name)
{
    static QHash<QPair<bool, QString>, QColor> colors;
    // The key holds the kind of skin beside the name, so a light and a dark value of "accent" do
    // not replace each other. A name without a valid colour is looked up again at each call.
    QColor& color = colors[{IsLight(), name}];
    if (!color.isValid())
        color = CIniFile(CommonFun::GetSkinPath(kGeneralModule, "palette.ini")).ReadValue("Palette", name).toString();
    return color;
}

QPixmap Picture(const QString& file, const QString& module)
{
    return PictureAt(CommonFun::GetSkinPath(module, file));
}

// The format counts only when a skin picture is first decoded; later calls get the cached one,
// whatever they pass.
QPixmap PictureAt(const QString& path, const char* format)
{
    const QString file = SkinFile(path);
    if (file.isEmpty())
        return QPixmap(path, format);

    auto picture = Pictures().constFind(file);
    if (picture == Pictures().constEnd()) {
        picture = Pictures().insert(file, QPixmap::fromImage(QImage(file, format)));
        if (picture->isNull()) {
            KALP_LOG(Warning, "The skin lacks the picture %s", qUtf8Printable(path));
            missingPictures.append(path);
        }
    }
    return *picture;
}

QPixmap Frame(const QPixmap& strip, int index, int count)
{
    // A strip 100 wide with 4 frames gives 25, so frame 2 starts at 50. A count of 0, or one above
    // the strip's width, gives 0 and thus a null picture.
    const int width = count > 0 ? strip.width() / count : 0;
    // QPixmap::copy reads an empty rectangle as the whole picture.
    return width > 0 && index >= 0 && index < count ? strip.copy(index * width, 0, width, strip.height()) : QPixmap();
}

QString ResourcePath(const QString& file, const QString& module, const QString& skin)
{
    return QStringLiteral(":/%1/%2/%3/%4/%5")
        .arg(VeskGUI::GetAppName(), module.section('/', 0, 0), skin.isEmpty() ? VeskGUI::GetSkinVersion() : skin,
             module, file);
}

QStringList TakeMissingPictures()
{
    return std::exchange(missingPictures, {});
}

} // namespace UICommonMdl::Skin
