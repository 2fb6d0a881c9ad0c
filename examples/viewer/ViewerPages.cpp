#include "ViewerPages.h"

#include "AccessPage.h"
#include "AlarmPanel.h"
#include "Cameras.h"
#include "LivePage.h"
#include "MapNames.h"
#include "MapPage.h"
#include "PlaybackPage.h"
#include "SearchPage.h"
#include "StatisticsPage.h"

#include "Common/ChannelId.h"
#include "ULVOLogic/Rights.h"
#include "ULVOModel/DataSearchRecords.h"
#include "host/Host.h"

#include <QCoreApplication>

namespace viewer {

namespace {

constexpr int kDoorCount = 2;

} // namespace

std::unique_ptr<ViewerPages> ViewerPages::Make(host::Host& host, const QStringList& cameras, QString& error)
{
    auto pages = std::make_unique<ViewerPages>();
    ViewerWindow& window = pages->window;
    // Each page has only the cameras that whoever is logged in may use there: those one may watch have their alarms
    // listed, counted and popped up and their points on the map, each where it lies for everyone; the Playback tab has
    // those one may replay.
    const QStringList watched = PermittedCameras(cameras, ChannelRight::Live);
    const QStringList replayed = PermittedCameras(cameras, ChannelRight::Playback);
    // The alarm intake starts afresh with no listeners, so it starts before the map listens for alarms to flash.
    pages->alarms = new AlarmPanel;
    window.AddBottomPanel(pages->alarms, QCoreApplication::translate("Viewer", "Alarms"));
    QStringList unwatched;
    for (const QString& camera : cameras)
        if (!watched.contains(camera))
            unwatched << camera;
    if (!pages->alarms->Listen(host.Sdk(), host.Devices(), watched, unwatched)) {
        error = QStringLiteral("the alarm intake cannot start");
        return nullptr;
    }

    pages->live = new LivePage(host.Modules());
    window.AddPage(pages->live, QCoreApplication::translate("Viewer", "Live"));
    pages->playback = new PlaybackPage(host.Modules().pJorvSdk);
    window.AddPage(pages->playback, QCoreApplication::translate("Viewer", "Playback"));
    pages->playback->SetCameras(replayed, CameraNames(host.Devices(), replayed));
    // A simulated door controller, so that doors can be opened from the map and persons issued from their tab.
    const QString doorName = QCoreApplication::translate("Viewer", "Door controller");
    const AccessPage::Controller doors{AddDoorController(host.Devices(), doorName, kDoorCount), doorName, kDoorCount};
    std::vector<MapPage::Door> mapDoors;
    for (int door = 0; door < doors.doorCount; ++door)
        mapDoors.emplace_back(doors.deviceId, door);
    pages->map = new MapPage(host.Devices(), cameras, mapDoors);
    // The editor would show every device to one who may watch only some.
    pages->map->OfferEditor(watched.size() == cameras.size());
    window.AddPage(pages->map, QCoreApplication::translate("Viewer", "Map"));
    pages->live->OfferMap(MapPage::kMapId);
    // A cell draws the map small, so its maps show only the names that have room.
    MapNames::InEveryCell();
    pages->statistics = new StatisticsPage;
    QList<qint64> devices;
    std::vector<ULVOModel::SearchChannel> channels;
    for (const QString& camera : watched) {
        const auto id = Ambrel::ChannelId::ParseLenient(camera);
        if (!id)
            continue;
        if (!devices.contains(id->deviceId))
            devices << id->deviceId;
        channels.push_back({std::to_string(id->deviceId), std::to_string(id->channel)});
    }
    pages->statistics->SetDevices(devices);
    // Its charts need more height than a small screen leaves above the alarm list.
    window.AddPage(pages->statistics, QCoreApplication::translate("Viewer", "Statistics"),
                   ViewerWindow::Shortage::Scrolls);
    pages->search = new SearchPage;
    // One who may watch every camera sees every stored record, those of channels that the viewer does not show too.
    if (watched.size() != cameras.size())
        pages->search->SetChannels(channels);
    window.AddPage(pages->search, QCoreApplication::translate("Viewer", "Search"));
    pages->access = new AccessPage(&host.Sdk().AccessControl(), host.Modules().pKIVService36, doors);
    window.AddPage(pages->access, QCoreApplication::translate("Viewer", "Access"));
    return pages;
}

} // namespace viewer
