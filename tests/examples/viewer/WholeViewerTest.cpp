// The viewer as a guard has it: sixteen generated cameras on the live page, the map and the alarm panel in one window,
// on the host the program itself starts.

#include "AlarmPanel.h"
#include "Cameras.h"
#include "HostDuties.h"
#include "LivePage.h"
#include "MapPage.h"
#include "ViewerPages.h"

#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/AlarmLinkVideo.h"
#include "AlarmCtrl/AlarmViews/AlarmEventDisplay.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapRealView.h"
#include "Emap/QEmapView.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "support/Files.h"
#include "support/Wait.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCameras = 16;
constexpr int kSide = 4; ///< The 16-cell layout is four by four.
/// Small enough that sixteen streams keep up under the sanitizers.
constexpr char kSourceForm[] = "pattern:352x288:#%1";
const char* const kColours[] = {"2f6f9f", "3f8a5a", "a0633a", "7a4f94"};
constexpr int kMovingFrames = 10;
constexpr int kAlarmedCamera = 5;

QImage Screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

/// Whether the two pictures differ anywhere inside the area.
bool Differs(const QImage& before, const QImage& after, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                return true;
    return false;
}

QByteArray Log(const QString& data)
{
    QByteArray text;
    for (const QFileInfo& file : QDir(data + "/Log/client").entryInfoList({"*.log"}, QDir::Files))
        text += ReadFile(file.filePath());
    return text;
}

TEST(WholeViewer, SixteenCamerasMoveAndAnAlarmRaisesThePopupTheListAndTheMapThenAllStopsInOrderOnX11)
{
    const QString data = TempPath("data");
    QString error;
    auto duties = viewer::HostDuties::Start(data, error);
    ASSERT_TRUE(duties) << error.toStdString();
    host::Host& host = duties->Host();
    QStringList sources;
    QStringList names;
    for (int camera = 0; camera < kCameras; ++camera) {
        sources << QString(kSourceForm).arg(kColours[camera % std::size(kColours)]);
        names << QStringLiteral("Camera %1").arg(camera + 1);
    }
    const QStringList cameras = viewer::AddCameras(host.Devices(), sources, {}, names);

    {
        const auto pages = viewer::ViewerPages::Make(host, cameras, error);
        ASSERT_TRUE(pages) << error.toStdString();
        viewer::ViewerWindow& window = pages->window;
        viewer::LivePage* live = pages->live;
        viewer::MapPage* map = pages->map;
        viewer::AlarmPanel* alarms = pages->alarms;
        ASSERT_TRUE(live->Split(kCameras));
        window.ShowFilled();
        live->Open(cameras);

        // Moving pictures: every cell paints frame after frame, and what the screen shows of it changes.
        const auto frames = [&](int cell) { return host.Media().Painted(live->PortOf(cell)).frames; };
        for (int cell = 0; cell < kCameras; ++cell)
            ASSERT_TRUE(WaitUntil([&] { return frames(cell) > 0; })) << "cell " << cell << " shows no picture";
        std::vector<qint64> first;
        for (int cell = 0; cell < kCameras; ++cell)
            first.push_back(frames(cell));
        const QImage before = Screen();
        for (int cell = 0; cell < kCameras; ++cell)
            EXPECT_TRUE(WaitUntil([&] { return frames(cell) >= first[cell] + kMovingFrames; })) << "cell " << cell;
        const QImage after = Screen();
        const QRect grid(live->Control()->mapToGlobal(QPoint()), live->Control()->size());
        const QSize cellSize = grid.size() / kSide;
        for (int cell = 0; cell < kCameras; ++cell) {
            const QRect area(grid.topLeft() + QPoint(cell % kSide * cellSize.width(), cell / kSide * cellSize.height()),
                             cellSize);
            EXPECT_TRUE(Differs(before, after, area & before.rect())) << "cell " << cell << " stands still";
        }

        // An alarm of a camera: its linked cameras pop up over the window, it is listed and its point flashes.
        viewer::ReportMotion(host, cameras[kAlarmedCamera]);
        AlarmLinkVideo* popup = AlarmEventManager::Instance()->GetLinkVideo();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return popup->isVisible(); })) << "no popup";
        EXPECT_TRUE(window.geometry().contains(popup->geometry().center()));
        QAlarmEventModel* model = alarms->Display()->GetModel();
        ASSERT_TRUE(WaitUntil([&] { return model->rowCount() == 1; })) << "the alarm is not listed";
        EXPECT_EQ(model->index(0, QAlarmEventModel::ColDeviceName).data().toString(), names[kAlarmedCamera]);
        window.ShowPage(map);
        Ambrel::EmapRealView& plan = *map->View()->realView();
        // Each camera is a point on the plan, beside the doors of the simulated controller.
        const auto pointOf = [&](const QString& name) -> Ambrel::graphicsItems* {
            for (Ambrel::graphicsItems* point : plan.points())
                if (point->name() == name)
                    return point;
            return nullptr;
        };
        for (const QString& name : names)
            ASSERT_NE(pointOf(name), nullptr) << name.toStdString();
        Ambrel::graphicsItems* alarmed = pointOf(names[kAlarmedCamera]);
        EXPECT_TRUE(WaitUntil([&] { return alarmed->isAlarming(); })) << "the map does not flash";
        EXPECT_TRUE(map->isVisible());
        for (const Ambrel::graphicsItems* point : plan.points())
            EXPECT_EQ(point->isAlarming(), point == alarmed) << point->name().toStdString();

        // The window closed as the user closes it ends the program's loop; then the streams end one by one.
        bool closed = false;
        QObject::connect(&window, &viewer::ViewerWindow::sgnClosed, [&closed] { closed = true; });
        window.close();
        EXPECT_TRUE(closed);
        live->CloseAll();
    }
    duties.reset();
    // Each stream that started, in a cell or in the popup, was stopped.
    const QByteArray log = Log(data);
    EXPECT_GE(log.count("Start Play ["), kCameras);
    EXPECT_EQ(log.count("Stop Play ["), log.count("Start Play ["));
    for (const QString& name : names)
        EXPECT_TRUE(log.contains("Stop Play [" + name.toUtf8() + "]")) << name.toStdString();
}

} // namespace
