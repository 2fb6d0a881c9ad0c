#include "MapPage.h"
#include "AlarmPanel.h"
#include "Cameras.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapRealView.h"
#include "Emap/QEmapView.h"
#include "Emap/RealPlayFormap.h"
#include "LivePage.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QTimer>

namespace {

class MapPageTest : public HostFixture
{
protected:
    MapPageTest()
        : m_cameras(viewer::AddCameras(m_host.Devices(), {}))
    {
        EXPECT_TRUE(m_alarms.Listen(m_host.Sdk(), m_host.Devices(), m_cameras));
    }

    const QStringList m_cameras;
    viewer::AlarmPanel m_alarms;
};

/// Right-clicks the cell as a user would, at a place given in parts of its size (on the map of a cell, one without
/// points), and chooses the entry of its menu that has the text, if there is one. Returns the texts of the menu's
/// entries.
QStringList ChooseInMenu(viewer::LivePage& page, int cell, const QString& text, QPointF place = {0.5, 0.5})
{
    QWidget* video = page.Control()->GetVideoPlayDlg()->GetPlayCtrlVideoWidgetByID(cell);
    const QPoint inCell(int(video->width() * place.x()), int(video->height() * place.y()));
    QWidget* under = video->childAt(inCell);
    QWidget* target = under ? under : video;
    const QPoint at = target->mapFrom(video, inCell);
    QStringList texts;
    QTimer choose;
    choose.callOnTimeout([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        choose.stop();
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text();
            if (action->text() == text)
                menu->setActiveAction(action);
        }
        if (menu->activeAction())
            QTest::keyClick(menu, Qt::Key_Return);
        else
            menu->close();
    });
    choose.start(10);
    QTest::mouseClick(target, Qt::RightButton, {}, at);
    EXPECT_TRUE(WaitUntil([&] { return !choose.isActive(); })) << "no menu came up";
    return texts;
}

} // namespace

TEST_F(MapPageTest, TheCamerasArePointsThatPlayOnAClickAndFlashOnAnAlarm)
{
    viewer::MapPage page(m_host.Devices(), m_cameras);
    page.resize(1000, 680);
    page.show();
    Ambrel::QEmapView& view = *page.View();
    EXPECT_TRUE(WaitUntil([&] { return view.width() == 1000; }));
    Ambrel::EmapRealView& real = *view.realView();
    ASSERT_EQ(real.points().size(), m_cameras.size());
    EXPECT_EQ(real.points()[0]->name(), "Camera 1");
    EXPECT_TRUE(real.points()[0]->isOnline());

    emit real.points()[1]->clicked();
    ASSERT_EQ(real.popups().size(), 1);
    QRealPlayCtrl& popup = *real.popups().first()->control();
    EXPECT_TRUE(WaitUntil([&] {
        Play_Wnd_Info record;
        return popup.GetWndInfoByIndex(0, &record) == 0 && record.nPlayState == PlayState::Playing;
    }));
    EXPECT_EQ(view.GetEmapRealplayCameraID(), m_cameras[1].toStdString());
    QTest::qWait(300);
    Snapshot(*real.popups().first(), "viewer-map-popup");

    viewer::ReportMotion(m_host, m_cameras[0]);
    EXPECT_TRUE(WaitUntil([&] { return real.points()[0]->isAlarming(); }));
    EXPECT_FALSE(real.points()[2]->isAlarming());

    ForEachSkin([&] {
        viewer::MapPage shown(m_host.Devices(), m_cameras);
        shown.resize(1000, 680);
        shown.show();
        QTest::qWait(100);
        Snapshot(shown, "viewer-map");
    });
}

TEST_F(MapPageTest, TheDoorsArePointsThatOpenFromTheMap)
{
    const qint64 controller = viewer::AddDoorController(m_host.Devices(), "Door controller", 2);
    viewer::MapPage page(m_host.Devices(), m_cameras, {{controller, 0}, {controller, 1}});
    page.resize(1000, 680);
    page.show();
    Ambrel::EmapRealView& real = *page.View()->realView();
    ASSERT_TRUE(WaitUntil([&] { return real.points().size() == m_cameras.size() + 2; }));
    Ambrel::graphicsItems* door = nullptr;
    for (Ambrel::graphicsItems* point : real.points())
        if (point->pointType() == Ambrel::PointType::Door && point->channelNo() == 1)
            door = point;
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->name(), "Door 2");
    EXPECT_FALSE(door->isDoorOpen());

    door->controlDoor(true);
    EXPECT_TRUE(m_host.Doors().IsDoorOpen(controller, 1));
    EXPECT_TRUE(WaitUntil([&] { return door->isDoorOpen(); })) << "the pin follows the controller's answer";
    for (int index = 0; index < m_cameras.size(); ++index)
        EXPECT_NE(viewer::MapPage::PlaceOf(index, m_cameras.size()), viewer::MapPage::PlaceOfDoor(0));
}

TEST_F(MapPageTest, SixteenCamerasEachHaveAPlaceWhereNoNamesOverlapInBothSkins)
{
    QStringList sources;
    QStringList names;
    for (int camera = 0; camera < 16; ++camera) {
        sources << "pattern:352x288:#2f6f9f";
        names << QStringLiteral("Camera %1").arg(camera + 1);
    }
    const QStringList cameras = viewer::AddCameras(m_host.Devices(), sources, {}, names);
    const qint64 controller = viewer::AddDoorController(m_host.Devices(), "Door controller", 2);
    const std::vector<viewer::MapPage::Door> doors = {{controller, 0}, {controller, 1}};
    // The places are the plan's: no two cameras share one, nor a camera a door's.
    QList<QPointF> places;
    for (int index = 0; index < cameras.size(); ++index)
        places << viewer::MapPage::PlaceOf(index, cameras.size());
    places << viewer::MapPage::PlaceOfDoor(0) << viewer::MapPage::PlaceOfDoor(1);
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
            ASSERT_TRUE(WaitUntil([&] { return view.width() == size.width(); }));
            Ambrel::EmapRealView& plan = *view.realView();
            ASSERT_EQ(plan.points().size(), cameras.size() + 2);
            QList<QPair<QString, QRectF>> labels;
            for (Ambrel::graphicsItems* point : plan.points()) {
                for (QGraphicsItem* child : point->pin()->childItems()) {
                    auto* label = dynamic_cast<QGraphicsTextItem*>(child);
                    if (label && label->isVisible())
                        labels.append(
                            {point->name(),
                             label->deviceTransform(plan.viewportTransform()).mapRect(label->boundingRect())});
                }
            }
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
    const viewer::MapPage mapPage(m_host.Devices(), m_cameras, {{controller, 0}, {controller, 1}});
    ForEachSkin([&] {
        viewer::LivePage live(m_host.Modules());
        live.resize(1200, 800);
        live.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&live));
        ASSERT_TRUE(live.Split(4));
        ASSERT_TRUE(live.OpenInCell(1, m_cameras[0]));
        live.OfferMap(viewer::MapPage::kMapId);
        const auto record = [&](int cell) {
            Play_Wnd_Info stored;
            live.Control()->GetWndInfoByIndex(cell, &stored);
            return stored;
        };

        // A playing cell gives its camera up for the map.
        EXPECT_TRUE(ChooseInMenu(live, 1, "Show Map").contains("Show Map"));
        ASSERT_TRUE(WaitUntil([&] { return record(1).nPlayState == PlayState::Emap; }));
        EXPECT_EQ(live.CamerasByCell().count(1), 0u);
        auto* view = qobject_cast<Ambrel::QEmapView*>(record(1).pEmapView.data());
        ASSERT_TRUE(view) << "the map view of the start-up factory";
        QWidget* cell = live.Control()->GetVideoPlayDlg()->GetPlayCtrlVideoWidgetByID(1);
        EXPECT_EQ(view->parentWidget(), cell);
        EXPECT_EQ(view->getMapId(), viewer::MapPage::kMapId);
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
        EXPECT_TRUE(WaitUntil([&] { return view->taskViewOpened(); }));
        QTest::qWait(200);
        Snapshot(*cell, "viewer-map-cell-strip");
        view->onCloseTaskView();
    });
}
