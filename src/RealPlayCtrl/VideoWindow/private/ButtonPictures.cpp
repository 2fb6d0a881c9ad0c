/*
 * Cuts picture strips into one picture per button state and loads them as a button's checked and
 * unchecked looks. `LoadForType` finds most types in a table that names the strip and the frame
 * for each state; recording and stream type have code of their own, because their pictures are put
 * together differently. `LoadFromAtlas` cuts a row of the bar atlas instead and sets the checked
 * look alone.
 */
#include "RealPlayCtrl/VideoWindow/private/ButtonPictures.h"

#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "UICommonMdl/Skin.h"
#include "Widgets/PixmapButtonEx.h"

#include <array>

namespace Skin = UICommonMdl::Skin;

namespace ButtonPictures {
namespace {

constexpr int kFrameSize = 16;
constexpr int kAtlasFrameSize = 20;
constexpr int kBlank = -1;

/// Normal, hover, pressed, disabled and highlighted.
using Look = std::array<QPixmap, 5>;
using Frames = std::array<int, 5>;

// The highlighted state has no frame of its own here: it borrows the pressed one, and in
// `kStripOfFour` the hover one.
constexpr Frames kStates{0, 1, 2, 3, 2};
constexpr Frames kStripOfFour{0, 1, 2, 3, 1};
// Shows the pressed frame whatever the pointer does and leaves the highlighted picture null.
constexpr Frames kHeldDown{2, 2, 2, 2, kBlank};
// Needs a strip of at least five frames: frame 4 covers x 64 to 79.
constexpr Frames kActive{4, 4, 4, 4, kBlank};

struct StripButton
{
    CellButton::Type type;
    const char* checkedFile;
    Frames checkedFrames;
    const char* uncheckedFile = nullptr; ///< Cut by `kStates`.
};

// Zoom and replay name one file twice: checked stays on frame 2, while unchecked follows the
// pointer through `kStates`. A type must not have a second row, since the later one would replace
// the pictures of the first.
constexpr StripButton kStripButtons[] = {
    {CellButton::Capture, "RealPlayCtrl/window/capture.png", kStripOfFour},
    {CellButton::Audio, "RealPlayCtrl/window/voice_on.png", {2, 2, 2, 2, 2}, "RealPlayCtrl/window/voice_off.png"},
    {CellButton::ZoomIn, "RealPlayCtrl/window/zoom.png", kHeldDown, "RealPlayCtrl/window/zoom.png"},
    {CellButton::InstantReplay, "RealPlayCtrl/window/instant_replay.png", kHeldDown,
     "RealPlayCtrl/window/instant_replay.png"},
    {CellButton::CloseVideo, "RealPlayCtrl/window/close.png", kStates},
    {CellButton::CancelBinding, "RealPlayCtrl/window/close.png", kStates},
    {CellButton::Shout, "Shout.png", kActive, "Shout.png"},
    {CellButton::Unlock, "Unlock.png", kStates},
    {CellButton::Talk, "RealPlayCtrl/window/talk.png", kActive, "RealPlayCtrl/window/talk.png"},
    {CellButton::ReturnToParentMap, "RealPlayCtrl/window/return.png", kStripOfFour},
};

/// The bar is dark in every skin, so one skin's pictures serve them all.
QPixmap BarPicture(const QString& file)
{
    return Skin::PictureAt(Skin::ResourcePath(file, Skin::kLibraryModule, QStringLiteral("White")));
}

// Copies one square per state, so frame 3 at size 20 and y 420 is the square from (60, 420) to
// (79, 439).
Look Cut(const QPixmap& strip, const Frames& frames, int size = kFrameSize, int y = 0)
{
    Look look;
    for (std::size_t state = 0; state < look.size(); ++state) {
        // Without this test -1 would ask for a square left of the strip; skipping it leaves a null
        // pixmap.
        if (frames[state] != kBlank)
            look[state] = strip.copy(frames[state] * size, y, size, size);
    }
    return look;
}

Look AtlasLook(AtlasRow row)
{
    return Cut(Skin::Picture(QStringLiteral("RealPlayCtrl/btn_bar.png")), {0, 1, 2, 3, 4}, kAtlasFrameSize, row);
}

/// A button would cut the middle out of a picture that is too large for it.
Look ScaledToFrame(Look look)
{
    for (QPixmap& picture : look)
        picture = picture.scaledToWidth(kFrameSize, Qt::SmoothTransformation);
    return look;
}

void SetCheckedLook(PixmapButtonEx& button, const Look& look)
{
    button.load(look[0], look[1], look[2], look[3], look[4]);
}

void SetUncheckedLook(PixmapButtonEx& button, const Look& look)
{
    button.loadUnchk(look[0], look[1], look[2], look[3], look[4]);
}

void LoadRecordButton(PixmapButtonEx& button)
{
    // Serves as both the hover and the highlighted picture of the unchecked look.
    const QPixmap hover = BarPicture("RealPlayCtrl/window/record_hover.png");
    SetCheckedLook(button, Cut(BarPicture("RealPlayCtrl/window/recording.png"), {0, 0, 0, 0, kBlank}));
    SetUncheckedLook(button, {BarPicture("RealPlayCtrl/window/record_normal.png"), hover,
                              BarPicture("RealPlayCtrl/window/record_pressed.png"),
                              BarPicture("RealPlayCtrl/window/record_disabled.png"), hover});
}

} // namespace

void LoadFromAtlas(PixmapButtonEx& button, AtlasRow row)
{
    SetCheckedLook(button, AtlasLook(row));
}

void LoadForType(PixmapButtonEx& button, int type)
{
    if (type == CellButton::LocalRecord) {
        LoadRecordButton(button);
    } else if (type == CellButton::StreamType) {
        SetCheckedLook(button, ScaledToFrame(AtlasLook(StreamTypeChecked)));
        SetUncheckedLook(button, ScaledToFrame(AtlasLook(StreamTypeUnchecked)));
    }

    // The table has no row for the two types handled above, so their looks are not overwritten
    // here.
    for (const StripButton& strip : kStripButtons) {
        if (strip.type != type)
            continue;
        SetCheckedLook(button, Cut(BarPicture(strip.checkedFile), strip.checkedFrames));
        if (strip.uncheckedFile)
            SetUncheckedLook(button, Cut(BarPicture(strip.uncheckedFile), kStates));
    }
}

} // namespace ButtonPictures
