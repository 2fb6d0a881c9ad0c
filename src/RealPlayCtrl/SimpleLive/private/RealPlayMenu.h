#pragma once

#include <QPointer>
#include <QString>

class QMenu;
class QWidget;

namespace Ambrel {
class EmapCellView;
}

namespace SimpleLive {

/// The action codes that the menu's entries hold, and that the widget acts on.
namespace MenuCode {
constexpr int None = 0;
constexpr int CloseVideo = 1;
constexpr int CloseAllVideo = 2;
constexpr int Capture = 3;
constexpr int Audio = 4;
constexpr int Record = 5;
constexpr int Talk = 6;
constexpr int MainStream = 7;
constexpr int AssistStream = 8;
constexpr int OriginalScale = 9;
constexpr int LastScale = 19;
constexpr int FullScreen = 20;
} // namespace MenuCode

constexpr int kMainStream = 1;
constexpr int kAssistStream = 2;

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
