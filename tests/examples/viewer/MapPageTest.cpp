#include "MapPage.h"
#include "AlarmPanel.h"
#include "Cameras.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapRealView.h"
#include "Emap/QEmapView.h"
#include "Emap/RealPlayFormap.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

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
