#pragma once

#include <QPixmap>
#include <QRect>

class PixmapButtonEx;
class QWidget;

namespace LiveControls {

/// A button cut from a sprite sheet whose rows hold a button's frames, normal, hover, pressed and disabled, side
/// by side; the highlighted look is the hover frame.
PixmapButtonEx* SheetButton(QWidget* parent, const QPixmap& sheet, int x, int y, int size);

} // namespace LiveControls
