// The viewer as a guard has it: sixteen generated cameras on the live page, the map and the alarm panel in one window,
// on the host the program itself starts.

#include "AlarmPanel.h"
#include "AlarmRecordings.h"
#include "Cameras.h"
#include "HostDuties.h"
#include "LivePage.h"
#include "MapPage.h"
#include "PatternCameras.h"
#include "PlaybackPage.h"
#include "SearchPage.h"
#include "SiteCameraNames.h"
#include "StatisticsPage.h"
#include "ViewerPages.h"

#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/AlarmLinkVideo.h"
#include "AlarmCtrl/AlarmViews/AlarmEventDisplay.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventPlayer.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventView.h"
#include "AlarmCtrl/AlarmViews/QMiniDevRecordPlayer.h"
#include "AlarmCtrl/AlarmViews/QMiniLocalRecordPlayer.h"
#include "AlarmCtrl/AlarmViews/private/Ui_QAlarmEventPlayer.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "Charts/RingDataBar.h"
#include "Common/Sqlite.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapRealView.h"
#include "Emap/QEmapView.h"
#include "PicAccessCtrl/RecordFolder.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "System/qsystem.h"
#include "ULVOLogic/Rights.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "ULVOModel/GroupTreeModel.h"
#include "UserMgrCtrl/GroupTreeWithChannelRight.h"
#include "VeskGUI/VeskSkin.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Serves both as the number of cameras and as the number of cells passed to Split, so it must stay
// kSide times kSide: the picture check finds each cell by cutting the grid into kSide columns and
// rows.
constexpr int kCameras = 16;
constexpr int kSide = 4; ///< The 16-cell layout is four by four.
/// Small enough that sixteen streams keep up under the sanitizers.
constexpr char kSourceForm[] = "pattern:352x288:#%1";
// Handed out by camera number modulo four, so camera 5 takes index 1 and its source is
// "pattern:352x288:#3f8a5a". Cells of one column share a colour in the four-by-four layout, so a
// colour alone does not identify a cell.
const char* const kColours[] = {"2f6f9f", "3f8a5a", "a0633a", "7a4f94"};
// Counted from what a cell has already painted, not from zero.
constexpr int kMovingFrames = 10;
// An index from zero, so this is the sixth camera in the list.
constexpr int kAlarmedCamera = 5;
constexpr int kMotionDetection = 3;

// Takes the whole screen, not just the viewer, so popups are in the picture too. Its pixels match
// global widget coordinates only while the primary screen starts at the origin and is not scaled.
QImage Screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

/// Whether the two pictures differ anywhere inside the area.
bool Differs(const QImage& before, const QImage& after, const QRect& area)
{
    // QRect's bottom() and right() are the last row and column inside the area, hence the
    // inclusive bounds. The area must lie within both pictures, so callers clip it first. An empty
    // area runs no loop and counts as unchanged.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                return true;
    return false;
}

// Joins the client's log files into one text for counting and searching. A missing folder or one
// without logs gives an empty text, so every count on it is 0. Read it after the streams and the
// host have stopped, or the last stop lines may not be there yet.
QByteArray Log(const QString& data)
{
    QByteArray text;
    for (const QFileInfo& file : QDir(data + "/Log/client").entryInfoList({"*.log"}, QDir::Files))
        text += ReadFile(file.filePath());
    return text;
}

// Follows one session from start to shutdown. The steps build on each other: the alarm is raised
// only once all cells move, the map is checked against that same alarm, and the log is read last,
// when both the window and the host are gone.
TEST(WholeViewer, SixteenCamerasMoveAndAnAlarmRaisesThePopupTheListAndTheMapThenAllStopsInOrderOnX11)
{
    const QString data = TempPath("data");
    QString error;
    auto duties = viewer::HostDuties::Start(data, error);
    ASSERT_TRUE(duties) << error.toStdString();
    // Reached through duties, which is reset before the log is read, so nothing may use this
    // reference after that.
    host::Host& host = duties->Host();
    const QStringList names = NumberedCameraNames(kCameras);
    QStringList sources;
    for (int camera = 0; camera < kCameras; ++camera)
        sources << QString(kSourceForm).arg(kColours[camera % std::size(kColours)]);
    const QStringList cameras = viewer::AddCameras(host.Devices(), sources, {}, names);

    {
        // The pages live only in this block, so the window and its pages are destroyed before
        // duties is reset and while the host they were made with still exists. The plain pointers
        // taken from pages below end with it.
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
        // Every cell must have painted once before the baseline is taken. Otherwise the two
        // screenshots could differ merely because a blank cell got its first picture, which does
        // not show that it moves.
        for (int cell = 0; cell < kCameras; ++cell)
            ASSERT_TRUE(WaitUntil([&] { return frames(cell) > 0; })) << "cell " << cell << " shows no picture";
        // One baseline per cell, as the cells start at different times: a cell that stands at 37
        // frames here has to reach 47.
        std::vector<qint64> first;
        for (int cell = 0; cell < kCameras; ++cell)
            first.push_back(frames(cell));
        const QImage before = Screen();
        for (int cell = 0; cell < kCameras; ++cell)
            EXPECT_TRUE(WaitUntil([&] { return frames(cell) >= first[cell] + kMovingFrames; })) << "cell " << cell;
        const QImage after = Screen();
        // The grid's place in screen coordinates, the same ones that the screenshots use.
        const QRect grid(live->Control()->mapToGlobal(QPoint()), live->Control()->size());
        // QSize division rounds to the nearest pixel: a width of 1001 gives cells of 250, one of
        // 1003 gives cells of 251. The areas may therefore miss the grid's edge by a pixel or two,
        // which does not matter for finding movement.
        const QSize cellSize = grid.size() / kSide;
        for (int cell = 0; cell < kCameras; ++cell) {
            // Cells are numbered row by row: cell 6 lies in column 6 % 4 = 2 and row 6 / 4 = 1, so
            // it starts two widths right and one height down.
            const QRect area(grid.topLeft() + QPoint(cell % kSide * cellSize.width(), cell / kSide * cellSize.height()),
                             cellSize);
            // Clipping to the screenshot keeps Differs from reading pixels outside it, which
            // rounding or a window at the screen's edge could otherwise cause.
            EXPECT_TRUE(Differs(before, after, area & before.rect())) << "cell " << cell << " stands still";
        }

        // An alarm of a camera: its linked cameras pop up over the window, it is listed and its point flashes.
        viewer::ReportMotion(host, cameras[kAlarmedCamera]);
        // Comes from the process-wide alarm manager rather than from pages. It can exist without
        // being shown, so existence and visibility are checked apart, the latter with a wait.
        AlarmLinkVideo* popup = AlarmEventManager::Instance()->GetLinkVideo();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return popup->isVisible(); })) << "no popup";
        EXPECT_TRUE(window.geometry().contains(popup->geometry().center()));
        QAlarmEventModel* model = alarms->Display()->GetModel();
        // Exactly one row: a second one would mean that a single report was listed twice. The
        // check of row 0 below relies on it.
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
        // Checked for every camera before any point is used, since pointOf returns null for a name
        // that is not on the plan and the alarmed point is dereferenced below.
        for (const QString& name : names)
            ASSERT_NE(pointOf(name), nullptr) << name.toStdString();
        EXPECT_TRUE(map->OffersEditor()) << "the administrator edits the map";
        Ambrel::graphicsItems* alarmed = pointOf(names[kAlarmedCamera]);
        EXPECT_TRUE(WaitUntil([&] { return alarmed->isAlarming(); })) << "the map does not flash";
        EXPECT_TRUE(map->isVisible());
        // Comparing the two booleans checks both directions at once: the alarmed point must flash
        // and all others, doors included, must not.
        for (const Ambrel::graphicsItems* point : plan.points())
            EXPECT_EQ(point->isAlarming(), point == alarmed) << point->name().toStdString();

        // In a cell of sixteen the map is drawn small, and leaves out the names that have no room there.
        window.ShowPage(live);
        ASSERT_TRUE(live->ShowMap(0));
        Play_Wnd_Info record;
        // Fills the record for cell 0, whose map view is held as a more general pointer. The cast
        // gives null if the cell holds no map, and the assertion then stops the test before the
        // points are read.
        live->Control()->GetWndInfoByIndex(0, &record);
        auto* cellMap = qobject_cast<Ambrel::QEmapView*>(record.pEmapView.data());
        ASSERT_TRUE(cellMap);
        // Counts the text items under the pins that are fully transparent. effectiveOpacity also
        // takes in the opacity of the parents, so a name counts whether it was faded itself or
        // together with its pin.
        const auto namesLeftOut = [&] {
            int count = 0;
            for (const Ambrel::graphicsItems* point : cellMap->realView()->points())
                for (const QGraphicsItem* child : point->pin()->childItems())
                    if (child->type() == QGraphicsTextItem::Type && child->effectiveOpacity() == 0)
                        ++count;
            return count;
        };
        EXPECT_TRUE(WaitUntil([&] { return namesLeftOut() > 0; }));

        // The window closed as the user closes it ends the program's loop; then the streams end one by one.
        bool closed = false;
        // The flag is read straight after close() without running the event loop, so the signal
        // has to be sent from within that call.
        QObject::connect(&window, &viewer::ViewerWindow::sgnClosed, [&closed] { closed = true; });
        window.close();
        EXPECT_TRUE(closed);
        // Called while the pages and the host still exist, so the streams end by request and not
        // through destruction.
        live->CloseAll();
    }
    // Shuts the host down before the log is read, so that stops made during shutdown are in the
    // text as well.
    duties.reset();
    // Each stream that started, in a cell or in the popup, was stopped.
    const QByteArray log = Log(data);
    // At least sixteen, not exactly: the popup starts streams of its own. The next check then
    // pairs every start with a stop, whatever the total is.
    EXPECT_GE(log.count("Start Play ["), kCameras);
    EXPECT_EQ(log.count("Stop Play ["), log.count("Start Play ["));
    for (const QString& name : names)
        EXPECT_TRUE(log.contains("Stop Play [" + name.toUtf8() + "]")) << name.toStdString();
}

// Prepares data for all four cameras as administrator, logs in a guard with rights to two, and
// compares what each page shows with those two. The order matters: the pages are built after the
// login, so they work under the guard's rights.
TEST(WholeViewer, AGuardSeesPlaysAndListsOnEveryPageOnlyTheCamerasTheGuardMayWatchOnX11)
{
    const QString data = TempPath("data");
    QString error;
    auto duties = viewer::HostDuties::Start(data, error);
    ASSERT_TRUE(duties) << error.toStdString();
    host::Host& host = duties->Host();
    const QStringList cameras = viewer::AddCameras(host.Devices(), {});
    host.Devices().Flush();
    const QStringList names = viewer::CameraNames(host.Devices(), cameras);
    // Later steps depend on four: the indexes 1 and 3 of the permitted cameras, the four earlier
    // alarms and the total of eight in the log.
    ASSERT_EQ(names.size(), 4);
    // Each camera has a recording of today and a vehicle record.
    std::vector<ULVOModel::tagVehicleData> vehicles;
    for (int index = 0; index < cameras.size(); ++index) {
        // QTime takes hours, then minutes, so the recordings start at 00:10, 00:11, 00:12 and
        // 00:13 today.
        AddRecording(host, cameras[index], QDateTime(QDate::currentDate(), QTime(0, 10 + index)), {Qt::red, 2});
        ULVOModel::tagVehicleData vehicle;
        // The device number is the part of the camera's id before the first '$'.
        vehicle.strDeviceId = cameras[index].section('$', 0, 0).toStdString();
        vehicle.strChannelNo = "0";
        vehicle.strTime = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss").toStdString();
        vehicle.strPlateNumber = "CAR-" + std::to_string(index + 1);
        vehicles.push_back(vehicle);
    }
    ASSERT_EQ(ULVOModel::DataSearchDBManager::GetInstance()->WriteDataSearchData({}, vehicles, {}, {}), 0);
    // Each camera had an alarm while the administrator was logged in.
    {
        // This panel is gone before the guard logs in. Alarms that the guard's own panel lists
        // from this stage must therefore come from the log.
        viewer::AlarmPanel earlier;
        ASSERT_TRUE(earlier.Listen(host.Sdk(), host.Devices(), cameras));
        for (const QString& camera : cameras)
            viewer::ReportMotion(host, camera);
        ASSERT_TRUE(WaitUntil([&] { return earlier.Display()->GetModel()->rowCount() == 4; }));
        // The alarm source is flushed before the log that stores its alarms. The other way round,
        // an alarm still on its way could arrive after the log was flushed.
        host.Sdk().Alarm().Flush();
        host.AlarmLog().Flush();
    }
    ASSERT_TRUE(viewer::LogInWatcher(host, "guard", cameras, {2, 4}));
    // The login counts cameras from one, these lists from zero: cameras 2 and 4 are names[1] and
    // names[3].
    const QStringList mayWatch = {names[1], names[3]};

    // The pages get all four cameras, so leaving out the other two is up to the pages themselves.
    // Only the cells are opened with a list already filtered.
    const auto pages = viewer::ViewerPages::Make(host, cameras, error);
    ASSERT_TRUE(pages) << error.toStdString();
    viewer::ViewerWindow& window = pages->window;
    ASSERT_TRUE(pages->live->Split(4));
    window.ShowFilled();
    // The cells at the start, as the program opens them.
    pages->live->Open(viewer::PermittedCameras(cameras, ChannelRight::Live));
    QSignalSpy recordingsShown(pages->playback, &viewer::PlaybackPage::sgnRecordingsShown);
    for (const QString& camera : cameras)
        viewer::ReportMotion(host, camera);
    AlarmLinkVideo* popup = AlarmEventManager::Instance()->GetLinkVideo();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); })) << "the guard's cameras raised no popup";
    QAlarmEventModel* alarms = pages->alarms->Display()->GetModel();
    // Today's two logged alarms of the guard's cameras, and their two new ones.
    ASSERT_TRUE(WaitUntil([&] { return alarms->rowCount() >= 4; }));
    // The wait above ends as soon as four rows are there. Flushing and pausing gives an alarm of a
    // camera that the guard may not watch time to turn up too, so that the comparison below would
    // catch it.
    host.Sdk().Alarm().Flush();
    host.AlarmLog().Flush();
    QTest::qWait(200);

    // An id that is not in the list has index -1, for which value() returns the id itself, so an
    // unexpected camera still shows in the failure message.
    const auto nameOf = [&](const QString& camera) { return names.value(cameras.indexOf(camera), camera); };
    // Each entry pairs a page with a function that reads it only when the loop below calls it.
    // Each must return the names in the order of mayWatch, as the lists are compared element by
    // element, so places with an order of their own are sorted first.
    const struct
    {
        const char* page;
        std::function<QStringList()> shown;
    } pagesShown[] = {
        {"Live: the cells",
         [&] {
             QStringList shown;
             for (const auto& [cell, camera] : pages->live->CamerasByCell())
                 shown << nameOf(camera);
             return shown;
         }},
        {"Live: the device tree",
         [&] {
             // With another kind of model the cast gives null and the list stays empty, so the
             // comparison fails instead of the test crashing. The lookups by findChild below are
             // guarded the same way.
             const auto* model = qobject_cast<const ULVOModel::GroupTreeModel*>(pages->live->DeviceTree()->model());
             QStringList shown;
             for (const QString& camera : cameras)
                 if (model &&
                     pages->live->DeviceTree()->IsNodeShown(model->DeviceItem(camera.section('$', 0, 0).toLongLong())))
                     shown << nameOf(camera);
             return shown;
         }},
        {"Playback: the cameras to choose from",
         [&] {
             QStringList shown;
             auto* choice = pages->playback->findChild<QComboBox*>();
             for (int item = 0; choice && item < choice->count(); ++item)
                 shown << nameOf(choice->itemData(item).toString());
             return shown;
         }},
        {"Map: the camera points",
         [&] {
             QStringList shown;
             for (Ambrel::graphicsItems* point : pages->map->View()->realView()->points())
                 if (point->pointType() != Ambrel::PointType::Door)
                     shown << point->name();
             return shown;
         }},
        {"Search: the channels of the listed records",
         [&] {
             pages->search->Refresh();
             QStringList shown;
             auto* table = pages->search->findChild<QTableWidget*>();
             for (int row = 0; table && row < table->rowCount(); ++row)
                 shown << table->item(row, 1)->text();
             // Duplicates are kept here: each camera has one vehicle record, so a second row for
             // it is an error.
             shown.sort();
             return shown;
         }},
        {"Alarm panel: the listed alarms",
         [&] {
             QStringList shown;
             for (int row = alarms->rowCount() - 1; row >= 0; --row)
                 shown << alarms->index(row, QAlarmEventModel::ColDeviceName).data().toString();
             shown.sort();
             // Each permitted camera has two alarms, one logged earlier and one new, so its name
             // is listed more than once.
             shown.removeDuplicates();
             return shown;
         }},
        {"Alarm popup: the linked cameras",
         [&] {
             QStringList shown;
             auto* cells = popup->findChild<QRealPlayCtrl*>();
             for (int cell = 0; cells && cell < 4; ++cell) {
                 Play_Wnd_Info record;
                 // A cell counts only if its record could be read and names a camera; free cells
                 // of the popup are skipped.
                 if (cells->GetWndInfoByIndex(cell, &record) == 0 && !record.strCameraID.empty())
                     shown << nameOf(QString::fromStdString(record.strCameraID));
             }
             // The camera that alarmed comes first.
             shown.sort();
             return shown;
         }},
    };
    for (const auto& page : pagesShown)
        EXPECT_EQ(page.shown(), mayWatch) << page.page;
    EXPECT_FALSE(pages->map->OffersEditor()) << "the map editor lists every device";

    // The first camera that the guard may replay plays.
    ASSERT_TRUE(WaitUntil([&] { return recordingsShown.count() >= 1; }));
    // Guards the access to the first recording in the next line. Its start is in seconds since the
    // epoch.
    ASSERT_FALSE(pages->playback->Recordings().isEmpty());
    EXPECT_TRUE(pages->playback->PlayFrom(QDateTime::fromSecsSinceEpoch(pages->playback->Recordings()[0].start)));

    // The log keeps every camera's alarms, also those of the guard's shift; the statistics count the guard's.
    const Common::SqliteConnection log = Common::OpenSqlite(data + "/Database/adm_log_alarm.db");
    ASSERT_TRUE(log);
    Common::SqliteStatement rows(log.get(), "SELECT COUNT(1) FROM adm_log_alarm");
    ASSERT_TRUE(rows.Next());
    // Four alarms from before the login and four reported after it, from all cameras: the guard's
    // rights limit what is shown, not what is stored.
    EXPECT_EQ(rows.Int(0), 8);
    window.ShowPage(pages->statistics);
    pages->statistics->Refresh();
    const QString summary = pages->statistics->findChild<QLabel*>("StatisticsSummary")->text();
    // Two permitted cameras with two alarms each. Only the beginning is compared, as the rest
    // depends on the time.
    EXPECT_TRUE(summary.startsWith("4 alarms since ")) << qPrintable(summary);
    pages->live->CloseAll();
}

// Goes through the same steps in each skin with a newly built window but one host throughout, so
// the alarms and the camera's offline state from the first skin are still there in the second.
TEST(WholeViewer, AnAlarmsPopupListAndPlayerShowWholeOnTheScreenInBothSkinsOnX11)
{
    const QString data = TempPath("data");
    QString error;
    auto duties = viewer::HostDuties::Start(data, error);
    ASSERT_TRUE(duties) << error.toStdString();
    host::Host& host = duties->Host();
    const QStringList names = SiteCameraNames();
    QStringList sources;
    for (int camera = 0; camera < kCameras; ++camera)
        sources << QStringLiteral("pattern:640x360:#%1").arg(kColours[camera % std::size(kColours)]);
    const QStringList cameras = viewer::AddCameras(host.Devices(), sources, {}, names);
    // The second camera has a recording on the device; the fourteenth has none, and goes offline.
    AddRecording(host, cameras[1], QDateTime::currentDateTime().addSecs(-10), {Qt::blue, 60, {640, 360}});
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString folder = qEnvironmentVariable("AMBREL_SHOTS");
    // Lets the window settle for 300 ms and saves a screenshot if AMBREL_SHOTS names a folder;
    // without it only the pause remains. On a 1920 x 1080 screen "alarm-list" is saved as
    // viewer-alarm-list-1920x1080- followed by the skin's version.
    const auto look = [&](const QString& what) {
        QTest::qWait(300);
        if (!folder.isEmpty()) {
            EXPECT_TRUE(Screen().save(QStringLiteral("%1/viewer-%2-%3x%4-%5.png")
                                          .arg(folder, what)
                                          .arg(screen.width())
                                          .arg(screen.height())
                                          .arg(VeskGUI::GetSkinVersion())));
        }
    };
    // Declared outside the loop over the skins, together with view and model, because replay
    // captures them by reference and must see those of the current window. Being declared after
    // duties, the pages are also destroyed before it.
    std::unique_ptr<viewer::ViewerPages> pages;
    QAlarmEventView* view = nullptr;
    QAlarmEventModel* model = nullptr;
    // Clicks the play button of the topmost row with this event type and camera name. Returns null
    // if there is no such row or no new player appears in time.
    const auto replay = [&](const QString& type, const QString& name) -> QAlarmEventPlayer* {
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, QAlarmEventModel::ColEventType).data().toString() == type &&
                model->index(row, QAlarmEventModel::ColDeviceName).data().toString() == name) {
                // Kept only to compare addresses: the new player is recognised by differing from
                // the one before, which may be null.
                const QAlarmEventPlayer* last = pages->alarms->Player();
                view->indexWidget(model->index(row, QAlarmEventModel::ColOperation))
                    ->findChild<QPushButton*>("btnPlay")
                    ->click();
                return WaitUntil([&] { return pages->alarms->Player() && pages->alarms->Player() != last; })
                           ? pages->alarms->Player()
                           : nullptr;
            }
        }
        return nullptr;
    };
    bool online = true;
    ForEachSkin([&] {
        // The window as the viewer builds it in the skin.
        pages.reset();
        // The old window was destroyed by the reset just before. Assigning alone would build the
        // new window while the old one still existed.
        pages = viewer::ViewerPages::Make(host, cameras, error);
        ASSERT_TRUE(pages) << error.toStdString();
        ASSERT_TRUE(pages->live->Split(kCameras));
        pages->window.ShowFilled();
        pages->live->Open(cameras);
        AlarmLinkVideo* popup = AlarmEventManager::Instance()->GetLinkVideo();
        ASSERT_NE(popup, nullptr);
        auto* title = popup->findChild<QLabel*>("lblName");
        view = pages->alarms->View();
        model = pages->alarms->Display()->GetModel();
        // A failed ASSERT leaves this function early; the guard closes the streams then too,
        // before the pages are replaced or destroyed.
        const auto cleanUp = qScopeGuard([&] { pages->live->CloseAll(); });

        // Camera 14 goes offline (back online first, in the second skin): its own picture leads the popup.
        if (!online)
            host.Sdk().Alarm().ReportCameraConnection(cameras[13].toStdString(), true);
        // The camera stays offline when the pass ends, which is why the next pass reports it
        // online first: each pass then has a real change to offline.
        host.Sdk().Alarm().ReportCameraConnection(cameras[13].toStdString(), false);
        online = false;
        ASSERT_TRUE(WaitUntil([&] { return popup->isVisible() && title->text().startsWith(names[13]); }, 10000))
            << title->text().toStdString();
        auto* links = popup->findChild<QTableWidget*>("tableLinkVideo");
        ASSERT_TRUE(links && links->rowCount() > 0);
        EXPECT_EQ(links->item(0, 1)->data(Qt::UserRole).toString(), cameras[13]);
        // Stricter than a check of the centre: the whole popup with its frame must fit in the part
        // of the screen that panels leave free.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(popup->frameGeometry()))
            << "the popup runs off the screen";
        look("alarm-popup");
        popup->close();

        // The list on the screen: a few rows, no sideways scrolling.
        ASSERT_TRUE(WaitUntil([&] { return model->rowCount() > 0; }));
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
        // Room for at least five rows: with rows 30 pixels high the visible part must be 150 or
        // more.
        EXPECT_GE(view->viewport()->height(), 5 * view->visualRect(model->index(0, 1)).height());
        look("alarm-list");

        QAlarmEventPlayer* player = replay("IPC Offline/Occur", names[13]);
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return player->isVisible(); }));
        // isHidden tells whether the button itself was hidden, independent of whether its window
        // is on the screen.
        EXPECT_TRUE(player->Form().btnDev->isHidden());
        look("alarm-player-no-recording");
        player->close();

        // Camera 2 sees motion: its recording on the device, and the client's own of the alarm.
        const int before = model->rowCount();
        viewer::ReportMotion(host, cameras[1]);
        ASSERT_TRUE(WaitUntil([&] { return model->rowCount() > before; }));
        const AlarmEventHandleInfo* alarm = model->GetHandledEvent(0);
        ASSERT_NE(alarm, nullptr);
        const QString records = RecordFolder::Root(QSystem::GetInstance()->Snapshot().system.m_strRecordPath);
        // Copied out, so that the polling below does not depend on the model's entry staying in
        // place while more alarms arrive.
        const qint64 alarmTime = alarm->nAlarmTime;
        // Each try opens the file afresh, since it may not exist yet or may still be growing.
        // Existing is not enough: the four bytes must be in it. The wait comes before the player
        // is opened, because the player's local playback needs this recording.
        EXPECT_TRUE(WaitUntil([&] {
            QFile file(viewer::LocalRecordingOf(records, cameras[1].section('$', 0, 0).toLongLong(), cameras[1],
                                                kMotionDetection, alarmTime));
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(QByteArray("\x1F\x43\xB6\x75", 4));
        }));
        popup->close();
        player = replay("Motion Detection/Occur", names[1]);
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return player->Form().wndRemote->IsPlaying(); }));
        look("alarm-player-device-record");
        // The player starts with the device's recording; this button switches to the client's own,
        // which plays in a different window of the form.
        player->Form().btnLocal->click();
        EXPECT_TRUE(WaitUntil([&] { return player->Form().wndRecord->IsPlaying(); }));
        look("alarm-player-local-record");
        player->close();
    });
}

} // namespace
