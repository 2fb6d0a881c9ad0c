#pragma once

#include "ViewerWindow.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace host {
class Host;
}

namespace viewer {

class AccessPage;
class AlarmPanel;
class LivePage;
class MapPage;
class PlaybackPage;
class SearchPage;
class StatisticsPage;

/// The viewer's window with every page it has, over the host's cameras: each page has those of them that whoever is
/// logged in may use there. The window owns the pages. GUI thread only, after `HostDuties::Start` and the log-in.
struct ViewerPages
{
    ViewerWindow window;
    LivePage* live = nullptr;
    PlaybackPage* playback = nullptr;
    MapPage* map = nullptr;
    StatisticsPage* statistics = nullptr;
    SearchPage* search = nullptr;
    AlarmPanel* alarms = nullptr;
    AccessPage* access = nullptr;

    /// Null, with the reason in one line, if the alarm intake cannot start. Nothing is shown yet and no video is
    /// asked for.
    static std::unique_ptr<ViewerPages> Make(host::Host& host, const QStringList& cameras, QString& error);
};

} // namespace viewer
