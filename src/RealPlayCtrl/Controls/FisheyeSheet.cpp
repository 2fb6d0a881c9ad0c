/*
 * Cuts the five button frames out of a sprite sheet and makes a fixed-size skin button from them.
 */
#include "RealPlayCtrl/Controls/FisheyeSheet.h"

#include "Widgets/PixmapButtonEx.h"
#include "Widgets/QDlgSkin.h"

namespace LiveControls {

PixmapButtonEx* SheetButton(QWidget* parent, const QPixmap& sheet, int x, int y, int size)
{
    // With x = 0 and size = 42 the frames start at 0, 42, 84, 126 and again 42.
    const QRect frames[5] = {{x, y, size, size},
                             {x + size, y, size, size},
                             {x + 2 * size, y, size, size},
                             {x + 3 * size, y, size, size},
                             {x + size, y, size, size}};
    PixmapButtonEx* button = QDlgSkin::CreateSkinBtn(parent, sheet, frames, QString());
    button->setFixedSize(size, size);
    return button;
}

} // namespace LiveControls
