/*
 * Drives the map page, and the same map shown in a cell of the live page, through real Qt widgets
 * with devices served by the host fixture. The tests build pages, wait in the event loop until
 * points and sizes have settled, and then compare what the scene holds with the cameras and doors
 * put in. Names are judged in viewport pixels: ShownPoints measures pins and labels, and
 * ExpectReadable holds each name against the view's edge and its neighbours. ChooseInMenu reaches
 * a cell's context menu by a real right click. Measurements come after the waits, because the
 * layout of a page just shown is still to follow.
 */
#include "MapPage.h"
#include "AlarmPanel.h"
#include "Cameras.h"
#include "Common/ChannelId.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapRealView.h"
#include "Emap/QEmapView.h"
#include "Emap/RealPlayFormap.h"
#include "LivePage.h"
#include "MapNames.h"
#include "PatternCameras.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "ViewerPages.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Gives each test a set of cameras and an alarm panel listening to them. Tests that need doors or
// other cameras add them to m_host themselves.
class MapPageTest : public HostFixture
{
protected:
    // The cameras are added in the initializer list, so they exist when the body makes the panel
    // listen to them.
    MapPageTest()
        : m_cameras(viewer::AddCameras(m_host.Devices(), {}))
    {
        // EXPECT and not ASSERT: a fatal assertion returns from its function with a value, which a
        // constructor can't do.
        EXPECT_TRUE(m_alarms.Listen(m_host.Sdk(), m_host.Devices(), m_cameras));
    }

    // Channel ids, where the text before the first '$' is the device id. The list counts from 0,
    // while the names count from 1: "Camera 1" is at index 0.
    const QStringList m_cameras;
    // Declared after m_cameras, so it is destroyed first.
    viewer::AlarmPanel m_alarms;
};

/// Right-clicks the cell as a user would, at a place given in parts of its size (on the map of a cell, one without
/// points), and chooses the entry of its menu that has the text, if there is one. Returns the texts of the menu's
/// entries.
QStringList ChooseInMenu(viewer::LivePage& page, int cell, const QString& text, QPointF place = {0.5, 0.5})
{
    // The place is worked out in parts of the cell's size, so that it holds in each layout: {0.85,
    // 0.75} in a cell of 600x400 is the pixel (510, 300).
    QWidget* video = page.Control()->GetVideoPlayDlg()->GetPlayCtrlVideoWidgetByID(cell);
    const QPoint inCell(int(video->width() * place.x()), int(video->height() * place.y()));
    // A click sent to the cell itself would miss a widget lying over it, such as a map. childAt
    // gives the child at that pixel, or null where the bare cell is, and the point is then mapped
    // into whichever widget takes the click.
    QWidget* under = video->childAt(inCell);
    QWidget* target = under ? under : video;
    const QPoint at = target->mapFrom(video, inCell);
    QStringList texts;
    // A menu may run its own event loop and hold up mouseClick until it closes. The timer is
    // therefore started before the click and does its work from inside whichever loop is running.
    QTimer choose;
    choose.callOnTimeout([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The menu may not be up yet at this tick; the timer then tries again 10 ms later.
        if (!menu || !menu->isVisible())
            return;
        // Stopped before any key is sent, so that no further tick handles the same menu while the
        // chosen action runs. The stopped timer is also the sign the wait below looks for.
        choose.stop();
        for (QAction* action : menu->actions()) {
            // Separators have no text worth returning, so the result holds the entries a user can
            // read.
            if (!action->isSeparator())
                texts << action->text();
            if (action->text() == text)
                menu->setActiveAction(action);
        }
        // Return triggers the active entry. With no entry active the menu is closed instead, so
        // that it doesn't stay open and block the caller.
        if (menu->activeAction())
            QTest::keyClick(menu, Qt::Key_Return);
        else
            menu->close();
    });
    choose.start(10);
    QTest::mouseClick(target, Qt::RightButton, {}, at);
    // Covers a menu that opens without blocking the click, and fails if none appears. The callback
    // refers to locals of this function, so it must be done with them before the return.
    EXPECT_TRUE(WaitUntil([&] { return !choose.isActive(); })) << "no menu came up";
    return texts;
}

/// One point of a map as its view shows it, in the view's pixels.
struct ShownPoint
{
    QString name;
    QRectF pin;
    // Stays an empty rectangle if the pin has no text item.
    QRectF label;
    // True if the label can be seen and holds the full name; a shortened text counts as not drawn.
    bool drawn = false;
    QString toolTip;
};

// Reads the points in the order the view holds them. The results are copies of the geometry at the
// time of the call, so call it again after a resize or a zoom.
std::vector<ShownPoint> ShownPoints(const Ambrel::QEmapView& view)
{
    const Ambrel::EmapRealView& plan = *view.realView();
    const QTransform toView = plan.viewportTransform();
    std::vector<ShownPoint> shown;
    for (const Ambrel::graphicsItems* point : plan.points()) {
        const Ambrel::PointItem& pin = *point->pin();
        ShownPoint entry;
        entry.name = point->name();
        // deviceTransform also gives the right pixels for items that ignore the view's scaling,
        // where mapping through the scene would not.
        entry.pin = pin.deviceTransform(toView).mapRect(pin.boundingRect());
        entry.toolTip = pin.toolTip();
        for (QGraphicsItem* child : pin.childItems()) {
            if (auto* label = qgraphicsitem_cast<QGraphicsTextItem*>(child)) {
                entry.label = label->deviceTransform(toView).mapRect(label->boundingRect());
                // effectiveOpacity includes the parents' opacity, so a label on a pin that is
                // faded out entirely is not drawn either.
                entry.drawn = label->isVisible() && label->effectiveOpacity() > 0 && label->toPlainText() == entry.name;
            }
        }
        shown.push_back(entry);
    }
    return shown;
}

/// Every name drawn on the map shows whole inside its view and meets no other name and no other pin; a name is left
/// out only where it could not be drawn so.
void ExpectReadable(const Ambrel::QEmapView& view)
{
    // Both loops below go over this one vector by reference, which is what lets them tell a point
    // from itself by address.
    const std::vector<ShownPoint> points = ShownPoints(view);
    const QRectF shown(view.realView()->viewport()->rect());
    // A name left out would have come this close to what stops it: a lit pin lifts its name, and names keep apart.
    constexpr double kRoom = 6;
    for (const ShownPoint& point : points) {
        // Grown by kRoom on each side, a label starting at x = 3 reaches to -3 and counts as
        // stopped by the view's edge; one starting at x = 10 reaches to 4 and does not.
        bool meets = !shown.contains(point.label.adjusted(-kRoom, -kRoom, kRoom, kRoom));
        for (const ShownPoint& other : points) {
            // A name belongs to its own pin, so the two are not held against each other.
            if (&other == &point)
                continue;
            const QRectF near = point.label.adjusted(-kRoom, -kRoom, kRoom, kRoom);
            // Pins count whether or not they are named, but another name counts only if it is
            // drawn: one left out takes up no room.
            meets = meets || near.intersects(other.pin) || (other.drawn && near.intersects(other.label));
            if (point.drawn) {
                // A drawn name is tested without the extra room. A label 4 pixels from a pin thus
                // passes if drawn, as the two don't meet, and also if left out, as the grown label
                // does meet the pin.
                EXPECT_FALSE(point.label.intersects(other.pin))
                    << point.name.toStdString() << " lies under the pin of " << other.name.toStdString();
                EXPECT_FALSE(other.drawn && point.label.intersects(other.label))
                    << point.name.toStdString() << " covers " << other.name.toStdString();
            }
        }
        if (point.drawn) {
            EXPECT_TRUE(shown.contains(point.label)) << point.name.toStdString() << " is cut off";
            // The tool tip stands in for the name, so it must be empty where the name can be read.
            EXPECT_EQ(point.toolTip, "");
        } else {
            EXPECT_TRUE(meets) << point.name.toStdString() << " is left out where it has room";
            EXPECT_EQ(point.toolTip, point.name) << "the pin of a name left out tells it when the mouse rests on it";
        }
    }
}

} // namespace

TEST_F(MapPageTest, TheCamerasArePointsThatPlayOnAClickAndFlashOnAnAlarm)
{
    viewer::MapPage page(m_host.Devices(), m_cameras);
    page.resize(1000, 680);
    page.show();
    Ambrel::QEmapView& view = *page.View();
    // The size given to the page reaches the view through the layout, which may happen after
    // show() returns.
    EXPECT_TRUE(WaitUntil([&] { return view.width() == 1000; }));
    Ambrel::EmapRealView& real = *view.realView();
    ASSERT_EQ(real.points().size(), m_cameras.size());
    EXPECT_EQ(real.points()[0]->name(), "Camera 1");
    EXPECT_TRUE(real.points()[0]->isOnline());

    // Emits the point's signal directly, so this checks what a click leads to and not how the
    // mouse finds the pin.
    emit real.points()[1]->clicked();
    ASSERT_EQ(real.popups().size(), 1);
    QRealPlayCtrl& popup = *real.popups().first()->control();
    // Playing starts some time after the popup opens. Each try reads a new record, and a result of
    // 0 means the window's record could be read.
    EXPECT_TRUE(WaitUntil([&] {
        Play_Wnd_Info record;
        return popup.GetWndInfoByIndex(0, &record) == 0 && record.nPlayState == PlayState::Playing;
    }));
    EXPECT_EQ(view.GetEmapRealplayCameraID(), m_cameras[1].toStdString());
    // The pause serves the snapshot; the checks wait for a state instead.
    QTest::qWait(300);
    Snapshot(*real.popups().first(), "viewer-map-popup");

    viewer::ReportMotion(m_host, m_cameras[0]);
    EXPECT_TRUE(WaitUntil([&] { return real.points()[0]->isAlarming(); }));
    // Checked after the first camera's point has lit up, when the report has reached the map.
    // Earlier, this would hold even if the alarm lit every point.
    EXPECT_FALSE(real.points()[2]->isAlarming());

    ForEachSkin([&] {
        // A new page for each skin, so that it is built with that skin in force.
        viewer::MapPage shown(m_host.Devices(), m_cameras);
        shown.resize(1000, 680);
        shown.show();
        QTest::qWait(100);
        Snapshot(shown, "viewer-map");
    });
}

TEST_F(MapPageTest, TheDoorsArePointsThatOpenFromTheMap)
{
    // The controller's two doors are channels 0 and 1, which the map names "Door 1" and "Door 2".
    const qint64 controller = viewer::AddDoorController(m_host.Devices(), "Door controller", 2);
    viewer::MapPage page(m_host.Devices(), m_cameras, {{controller, 0}, {controller, 1}});
    page.resize(1000, 680);
    page.show();
    Ambrel::EmapRealView& real = *page.View()->realView();
    ASSERT_TRUE(WaitUntil([&] { return real.points().size() == m_cameras.size() + 2; }));
    // Found by type and channel, so the test doesn't depend on where doors stand among the points.
    // The channel alone would not do, since camera points have a channel number too.
    Ambrel::graphicsItems* door = nullptr;
    for (Ambrel::graphicsItems* point : real.points())
        if (point->pointType() == Ambrel::PointType::Door && point->channelNo() == 1)
            door = point;
    // Fatal, because the lines below use the pointer.
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->name(), "Door 2");
    EXPECT_FALSE(door->isDoorOpen());

    door->controlDoor(true);
    // The controller's state is checked at once, while the pin is given time to follow.
    EXPECT_TRUE(m_host.Doors().IsDoorOpen(controller, 1));
    EXPECT_TRUE(WaitUntil([&] { return door->isDoorOpen(); })) << "the pin follows the controller's answer";
    for (int index = 0; index < m_cameras.size(); ++index)
        EXPECT_NE(viewer::MapPage::PlaceOf(index, m_cameras.size()), viewer::MapPage::PlaceOfDoor(0));
}

TEST_F(MapPageTest, ACameraLiesInOnePlaceWhoeverLooksAndAGuardSeesOnlyTheGuardsCameras)
{
    // The place of each camera point by its device, on the map of the viewer of whoever is logged in.
    const auto places = [&](int expected) {
        QString error;
        const auto pages = viewer::ViewerPages::Make(m_host, m_cameras, error);
        EXPECT_TRUE(pages) << error.toStdString();
        std::map<qint64, QPointF> at;
        // The lambda returns a value, so a fatal assertion can't be used in it. The failure is
        // recorded above and an empty map goes back.
        if (!pages)
            return at;
        const Ambrel::EmapRealView& real = *pages->map->View()->realView();
        const auto cameras = [&] {
            std::vector<const Ambrel::graphicsItems*> found;
            for (const Ambrel::graphicsItems* point : real.points())
                if (point->pointType() != Ambrel::PointType::Door)
                    found.push_back(point);
            return found;
        };
        // The exact number matters: a guard's map with a camera too many fails here, as does one
        // with a camera missing.
        EXPECT_TRUE(WaitUntil([&] { return int(cameras().size()) == expected; })) << cameras().size();
        for (const Ambrel::graphicsItems* point : cameras())
            at[point->deviceId()] = point->pos();
        // The positions are copied out, as the pages and their scene are destroyed on return.
        return at;
    };
    // Must be read before the guard logs in, because the pages are made for whoever is logged in
    // at that time.
    const std::map<qint64, QPointF> administrator = places(m_cameras.size());
    // The numbers count cameras from 1, as deviceOf does below.
    ASSERT_TRUE(viewer::LogInWatcher(m_host, "guard", m_cameras, {2, 4}));
    const std::map<qint64, QPointF> guard = places(2);

    std::vector<qint64> guards;
    // std::map runs through its keys in ascending order, so the list is sorted by device id. The
    // comparison below therefore expects camera 2 to have a lower id than camera 4.
    for (const auto& [device, place] : guard)
        guards.push_back(device);
    const auto deviceOf = [&](int camera) { return m_cameras.at(camera - 1).section('$', 0, 0).toLongLong(); };
    EXPECT_EQ(guards, (std::vector<qint64>{deviceOf(2), deviceOf(4)}));
    for (const qint64 device : guards) {
        SCOPED_TRACE(device);
        // Stops before at() would throw for a device the administrator's map doesn't have.
        ASSERT_TRUE(administrator.count(device));
        // Compared exactly: a camera's place must not shift because fewer cameras are shown.
        EXPECT_EQ(guard.at(device).x(), administrator.at(device).x());
        EXPECT_EQ(guard.at(device).y(), administrator.at(device).y());
    }
}

TEST_F(MapPageTest, SixteenCamerasEachHaveAPlaceWhereNoNamesOverlapInBothSkins)
{
    // This map is built from these sixteen cameras; the fixture's own are not passed to the page.
    const QStringList cameras = AddPatternCameras(m_host.Devices(), NumberedCameraNames(16));
    const qint64 controller = viewer::AddDoorController(m_host.Devices(), "Door controller", 2);
    const std::vector<viewer::MapPage::Door> doors = {{controller, 0}, {controller, 1}};
    // The places are the plan's: no two cameras share one, nor a camera a door's.
    QList<QPointF> places;
    for (int index = 0; index < cameras.size(); ++index)
        places << viewer::MapPage::PlaceOf(index, cameras.size());
    places << viewer::MapPage::PlaceOfDoor(0) << viewer::MapPage::PlaceOfDoor(1);
    // Starting b after a visits each pair once and no place with itself: 16 cameras and 2 doors
    // make 18 places and 153 pairs.
    for (int a = 0; a < places.size(); ++a)
        for (int b = a + 1; b < places.size(); ++b)
            EXPECT_NE(places[a], places[b]) << a << " and " << b;

    // The names on screen, at the size of the map in the viewer's window on the screens it is looked at on.
    const QSize sizes[] = {{1600, 520}, {1920, 700}, {1000, 680}};
    ForEachSkin([&] {
        for (const QSize& size : sizes) {
            SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
            viewer::MapPage page(m_host.Devices(), cameras, doors);
            page.resize(size);
            page.show();
            Ambrel::QEmapView& view = *page.View();
            // In a lambda, ASSERT leaves the lambda and not the whole test.
            ASSERT_TRUE(WaitUntil([&] { return view.width() == size.width(); }));
            Ambrel::EmapRealView& plan = *view.realView();
            ASSERT_EQ(plan.points().size(), cameras.size() + 2);
            QList<QPair<QString, QRectF>> labels;
            for (Ambrel::graphicsItems* point : plan.points()) {
                for (QGraphicsItem* child : point->pin()->childItems()) {
                    auto* label = dynamic_cast<QGraphicsTextItem*>(child);
                    // Hidden labels are passed over here and then show up as a wrong number of
                    // labels below.
                    if (label && label->isVisible())
                        labels.append(
                            {point->name(),
                             label->deviceTransform(plan.viewportTransform()).mapRect(label->boundingRect())});
                }
            }
            // Unlike in a small cell, no name may be left out here. Without this check, hidden
            // names would let the overlap test pass with little to compare.
            ASSERT_EQ(labels.size(), cameras.size() + 2) << "every point shows its name";
            const QRectF shown(plan.viewport()->rect());
            for (int a = 0; a < labels.size(); ++a) {
                EXPECT_TRUE(shown.contains(labels[a].second)) << labels[a].first.toStdString() << " is cut off";
                for (int b = a + 1; b < labels.size(); ++b)
                    EXPECT_FALSE(labels[a].second.intersects(labels[b].second))
                        << labels[a].first.toStdString() << " covers " << labels[b].first.toStdString();
            }
            if (size == sizes[0]) {
                QTest::qWait(100);
                Snapshot(page, "viewer-map-sixteen");
            }
        }
    });
}

TEST_F(MapPageTest, ACellShowsTheMapFromItsMenuOnX11)
{
    const qint64 controller = viewer::AddDoorController(m_host.Devices(), "Door controller", 2);
    // The page is not shown itself. It stays alive for the whole test, and the cell's map must
    // have its cameras and both doors, as the number of points checks further down.
    const viewer::MapPage mapPage(m_host.Devices(), m_cameras, {{controller, 0}, {controller, 1}});
    ForEachSkin([&] {
        viewer::LivePage live(m_host.Modules());
        live.resize(1200, 800);
        live.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&live));
        ASSERT_TRUE(live.Split(4));
        ASSERT_TRUE(live.OpenInCell(1, m_cameras[0]));
        live.OfferMap(viewer::MapPage::kMapId);
        // Reads the cell's record anew at each call, so that a wait sees the present state and not
        // an old copy. If the read fails, a default record comes back.
        const auto record = [&](int cell) {
            Play_Wnd_Info stored;
            live.Control()->GetWndInfoByIndex(cell, &stored);
            return stored;
        };

        // A playing cell gives its camera up for the map.
        EXPECT_TRUE(ChooseInMenu(live, 1, "Show Map").contains("Show Map"));
        ASSERT_TRUE(WaitUntil([&] { return record(1).nPlayState == PlayState::Emap; }));
        EXPECT_EQ(live.CamerasByCell().count(1), 0u);
        // Gives null if the cell has no map view or holds some other class; the assertion below
        // then ends this pass.
        auto* view = qobject_cast<Ambrel::QEmapView*>(record(1).pEmapView.data());
        ASSERT_TRUE(view) << "the map view of the start-up factory";
        QWidget* cell = live.Control()->GetVideoPlayDlg()->GetPlayCtrlVideoWidgetByID(1);
        // As a child of the cell's video widget, the map is shown, moved and clipped together with
        // it.
        EXPECT_EQ(view->parentWidget(), cell);
        EXPECT_EQ(view->getMapId(), viewer::MapPage::kMapId);
        // The map must fill the cell before points are clicked or drawn, since the click below is
        // placed in parts of the cell's size.
        ASSERT_TRUE(WaitUntil([&] { return view->isVisible() && view->size() == cell->size(); }));
        EXPECT_EQ(view->realView()->points().size(), m_cameras.size() + 2);
        QTest::qWait(200);
        Snapshot(*cell, "viewer-map-cell");

        // The cell's menu is now the map's: its strip, its wall, and no second map.
        // In the room at the lower right, where no point is.
        const QStringList entries = ChooseInMenu(live, 1, "Open All Channels", {0.85, 0.75});
        EXPECT_TRUE(entries.contains("TV Wall"));
        EXPECT_TRUE(entries.contains("Open All Door"));
        EXPECT_FALSE(entries.contains("Show Map"));
        EXPECT_FALSE(entries.contains("Capture"));
        // The entry chosen above has to act as well as be listed: it opens the strip.
        EXPECT_TRUE(WaitUntil([&] { return view->taskViewOpened(); }));
        QTest::qWait(200);
        Snapshot(*cell, "viewer-map-cell-strip");
        view->onCloseTaskView();
    });
}

TEST_F(MapPageTest, EveryNameOnTheMapOfACellShowsWholeAndClearOrNotAtAllAtFourNineAndSixteenCellsInBothSkins)
{
    // Names of up to 24 characters, as a site names its cameras, and the short names of cameras named by number.
    const QStringList longNames = {
        "Loading Dock North", "Server Reception",   "Front Desk",         "Car Park East",
        "Cafeteria",          "Corridor West Wing", "Main Entrance",      "Stairwell B",
        "Lobby Atrium",       "Warehouse Aisle 3",  "Parking Gate South", "Elevator Hall",
        "Roof Access",        "Mail Room",          "Staff Canteen",      "Goods Lift Landing West"};
    QStringList shortNames;
    // Padded to two digits, from cam01 to cam16, so all the short names have the same length.
    for (int camera = 1; camera <= 16; ++camera)
        shortNames << QStringLiteral("cam%1").arg(camera, 2, 10, QChar('0'));
    // Called before the first live page exists, so it is in force when the cells get their maps.
    viewer::MapNames::InEveryCell();
    const qint64 controller = viewer::AddDoorController(m_host.Devices(), "Door controller", 2);
    const std::vector<viewer::MapPage::Door> doors = {{controller, 0}, {controller, 1}};
    // The live page's size in the viewer's window on a 1920x1080 and on a 1366x768 screen.
    const QSize pages[] = {{1920, 830}, {1366, 560}};

    // Each round adds sixteen cameras of its own and a map page for them, which outlives the live
    // pages made in that round.
    for (const QStringList& names : {longNames, shortNames}) {
        const QStringList cameras = AddPatternCameras(m_host.Devices(), names);
        const viewer::MapPage mapPage(m_host.Devices(), cameras, doors);
        ForEachSkin([&] {
            for (const QSize& size : pages) {
                viewer::LivePage live(m_host.Modules());
                live.resize(size);
                live.show();
                live.OfferMap(viewer::MapPage::kMapId);
                for (const int count : {4, 9, 16}) {
                    const QString layout =
                        QString("%1 cells of %2x%3, %4").arg(count).arg(size.width()).arg(size.height()).arg(names[0]);
                    SCOPED_TRACE(layout.toStdString());
                    ASSERT_TRUE(live.Split(count));
                    // The first cell's map follows its cell from layout to layout; the last cell's is new.
                    if (count == 4) {
                        // Shown once, in the layout of four. In the layouts of nine and sixteen
                        // cell 0 must still have its map, or the cast below gives null.
                        ASSERT_TRUE(live.ShowMap(0));
                    }
                    // Cells count from 0, so this is cell 3, 8 and then 15.
                    ASSERT_TRUE(live.ShowMap(count - 1));
                    for (const int cell : {0, count - 1}) {
                        Play_Wnd_Info record;
                        live.Control()->GetWndInfoByIndex(cell, &record);
                        auto* view = qobject_cast<Ambrel::QEmapView*>(record.pEmapView.data());
                        ASSERT_TRUE(view);
                        QWidget* surface = live.Control()->GetVideoPlayDlg()->GetPlayCtrlVideoWidgetByID(cell);
                        // Names are placed for a given size of the view, so measuring before it
                        // fits the cell would judge an old layout.
                        ASSERT_TRUE(WaitUntil([&] { return view->isVisible() && view->size() == surface->size(); }));
                        ASSERT_EQ(view->realView()->points().size(), cameras.size() + 2);
                        // Delivers what the resize has left in the event queue before the names
                        // are measured.
                        QCoreApplication::processEvents();
                        // Also pins down the order of the points: cameras come first, in the order
                        // they were given. The checks of single points by index further down rely
                        // on it.
                        for (int index = 0; index < cameras.size(); ++index)
                            EXPECT_EQ(view->realView()->points()[index]->name(), names[index]);
                        ExpectReadable(*view);
                    }
                    // Pictures are taken at the larger page size alone; the checks above run at
                    // both.
                    if (size == pages[0]) {
                        Snapshot(
                            *live.Control()->GetVideoPlayDlg()->GetPlayCtrlVideoWidgetByID(count - 1),
                            QString("viewer-map-cell-%1-%2").arg(count).arg(names == longNames ? "long" : "short"));
                    }
                }

                // Cameras that drop out and come back are named anew on the map.
                Play_Wnd_Info record;
                // Cell 15 is the last one of the sixteen, the layout the loop above ends with, so
                // its map is still up.
                live.Control()->GetWndInfoByIndex(15, &record);
                auto* view = qobject_cast<Ambrel::QEmapView*>(record.pEmapView.data());
                ASSERT_TRUE(view);
                // Being online belongs to the device, so its id is taken out of each channel id
                // first.
                for (const QString& camera : cameras)
                    m_host.Devices().SetOnline(Ambrel::ChannelId::ParseLenient(camera)->deviceId, false);
                ASSERT_TRUE(WaitUntil([&] { return !view->realView()->points()[0]->isOnline(); }));
                for (const QString& camera : cameras)
                    m_host.Devices().SetOnline(Ambrel::ChannelId::ParseLenient(camera)->deviceId, true);
                ASSERT_TRUE(WaitUntil([&] { return view->realView()->points()[cameras.size() - 1]->isOnline(); }));
                QCoreApplication::processEvents();
                {
                    SCOPED_TRACE("after the cameras came back");
                    ExpectReadable(*view);
                }

                // Zoomed in, about the margin left of the plan where no pin is, the map has room for names.
                QWidget* viewport = view->realView()->viewport();
                // Four pixels in from the left edge and halfway down.
                const QPoint margin(4, viewport->height() / 2);
                // Eight wheel steps in one event: a step is 120, so the angle is 960. The event
                // goes to the viewport, where a graphics view receives its mouse and wheel input.
                QWheelEvent wheel(margin, viewport->mapToGlobal(margin), {}, {0, 8 * QWheelEvent::DefaultDeltasPerStep},
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(viewport, &wheel);
                QCoreApplication::processEvents();
                SCOPED_TRACE("zoomed in");
                ExpectReadable(*view);
                // Measured again, because the zoom has moved the pins and labels.
                const std::vector<ShownPoint> zoomed = ShownPoints(*view);
                // ExpectReadable accepts a map without a single name if each one has something in
                // its way. This makes sure that zooming in does bring names out.
                EXPECT_TRUE(
                    std::any_of(zoomed.begin(), zoomed.end(), [](const ShownPoint& point) { return point.drawn; }));
                if (size == pages[0])
                    Snapshot(*view, QString("viewer-map-cell-16-zoomed-%1").arg(names == longNames ? "long" : "short"));
            }
        });
    }
}
