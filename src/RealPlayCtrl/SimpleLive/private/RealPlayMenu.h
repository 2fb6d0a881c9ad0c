#pragma once

#include <QPointer>
#include <QString>

class QMenu;
class QWidget;

namespace Ambrel {
class EmapCellView;
}

namespace SimpleLive {

/// What the pop-up menu of a cell is built from.
struct MenuState
{
    int playState = 0;
    int localRecord = 0;
    int streamType = 0;
    int scale = 0;
    bool anyVideo = false;
    bool fullScreen = false;
    QPointer<Ambrel::EmapCellView> map; ///< Set while the cell shows a map.
};

/// The menu of a cell, with the parent given. Each entry's data holds its action code; those of a map call the map
/// view directly and hold none.
QMenu* BuildMenu(QWidget* parent, const MenuState& state);

/// Where the icons of a skin lie in the menu's picture strips.
int IconOffset(const QString& skinName);

} // namespace SimpleLive
