#pragma once

class PixmapButtonEx;

/// The pictures of the buttons over and under a cell.
namespace ButtonPictures {

/// The y of a button's row in the bar atlas.
enum AtlasRow : int
{
    ReplayClose = 260,
    ReplayResume = 280,
    ReplayPause = 300,
    StreamTypeChecked = 420,
    StreamTypeUnchecked = 440
};

void LoadFromAtlas(PixmapButtonEx& button, AtlasRow row);

/// Leaves the button alone for a `CellButton::Type` that has no pictures.
void LoadForType(PixmapButtonEx& button, int type);

} // namespace ButtonPictures
