#pragma once

#include "Common/Export.h"

#include <QFrame>

#include <functional>

namespace Ambrel {

/// What the live engine needs of an electronic map that is shown in a cell. Maps embed live video themselves, so
/// they lie above the engine and reach it through a factory. GUI thread only.
class AMBREL_EXPORT EmapCellView : public QFrame
{
public:
    using Factory = std::function<EmapCellView*(QWidget* parent)>;

    static constexpr qint64 kNoMap = -1;

    /// Holds for every engine of the process. Without a factory no map can be opened.
    static void SetFactory(Factory factory);
    static const Factory& GetFactory();

    using QFrame::QFrame;

    /// Shows the map and takes its name as the window title.
    virtual void loadMap(qint64 mapId) = 0;
    virtual void loadMap(const QString& mapId) = 0;
    /// `kNoMap` for a top-level map.
    virtual qint64 getParentMap() const = 0;
    virtual void onGotoMap(qint64 mapId) = 0;

    /// The main window was minimised (true: the map's video popups hide) or restored.
    virtual void WindowMinimumorRestore(bool minimum) = 0;
    virtual bool tvWallOpened() const = 0;
    /// Shows (true) or hides the TV-wall window.
    virtual void OnTVWallForMapShow(bool show) = 0;

    // What the live-view menu offers for a map; a map without task views or doors keeps these.
    virtual bool taskViewOpened() const { return false; }
    /// Whether some door of the map is closed (`openAll`) and whether some is open (`closeAll`).
    virtual void checkAction(bool& openAll, bool& closeAll)
    {
        openAll = false;
        closeAll = false;
    }
    virtual void onCloseTaskView() {}
    virtual void onOpenTaskView() {}
    virtual void onOpenTvWall() {}
    virtual void onOpenAllDoor() {}
    virtual void onCloseAllDoor() {}
};

} // namespace Ambrel
