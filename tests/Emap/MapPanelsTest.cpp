/*
 * Tests the video panels opened from a map, the camera strip and the TV wall, and the dialog that
 * names a new map. MapOfCameras creates online cameras and a map showing them; a QEmapView loads
 * that map and opens a panel, whose cells are then compared with m_cameras. Device states,
 * highlights and deletions arrive through the event loop and are awaited. The dialog tests press
 * OK by emitting its signal and check whether the dialog stays open.
 */
#include "Emap/AddNewMapDLG.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapRealView.h"
#include "Emap/MapVideoPanels.h"
#include "Emap/QEmapView.h"
#include "MapFixture.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Controls/QSliceBar.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "RealPlayCtrl/VideoWindow/QVideoWindow.h"
#include "UICommonMdl/Widgets.h"
#include "VeskGUI/VeskMessageNotify.h"
#include "Widgets/PixmapButtonEx.h"
#include "Widgets/QLineEditWithDirButton.h"
#include "support/Sandbox.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>

using namespace Ambrel;

// m_cameras holds the ids in the order of the map's points, so index i is the same camera in both.
// MapOfCameras appends to it and is meant to be called once in a test.
class MapPanels : public MapFixture
{
protected:
    /// A map with `count` online cameras, A, B, C ... from left to right.
    qint64 MapOfCameras(int count)
    {
        QString body;
        for (int i = 0; i < count; ++i) {
            const QString id = AddCamera(std::string(1, char('A' + i)), "pattern:320x240:#3f8a5a");
            m_cameras.append(id.toUtf8());
            // The map document wants the bare device id, which is the part of the camera id before
            // the first dollar sign. Points are 110 apart: camera 0 is at x 60, camera 5 at x 610,
            // still inside the 800 wide picture.
            body += QString("<Channel type=\"0\" dev=\"%1\" channel=\"0\" chtype=\"1\" x=\"%2\" y=\"300\"/>")
                        .arg(id.section('$', 0, 0))
                        .arg(60 + 110 * i);
        }
        return MakeMap("Cameras", body);
    }

    std::string CellCamera(QRealPlayCtrl& control, int cell)
    {
        Play_Wnd_Info record;
        control.GetWndInfoByIndex(cell, &record);
        return record.strCameraID;
    }

    QList<QByteArray> m_cameras;
};

// Cell n shows camera (firstIndex + n) modulo 6. After four steps forward firstIndex is 4, so cell
// 2 shows (4 + 2) % 6 = 0, the first camera again.
TEST_F(MapPanels, TheStripScrollsOneCameraAtATimeAndHighlightsTheFocusedOne)
{
    const qint64 map = MapOfCameras(6);
    QWidget frame;
    frame.resize(800, 600);
    frame.show();
    QEmapView view(&frame);
    view.show();
    view.loadMap(map);
    view.onOpenTaskView();
    MapShowVideoWidget* strip = view.taskView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->cellCount(), 4);
    EXPECT_TRUE(strip->nextButton()->isVisibleTo(strip));
    // The strip spans the frame's full width and is docked to its lower edge, 102 high.
    EXPECT_EQ(strip->geometry(), QRect(0, 600 - 102, 800, 102));
    QRealPlayCtrl& control = *strip->control();
    EXPECT_EQ(CellCamera(control, 3), m_cameras[3].toStdString());

    strip->OnNextPage();
    EXPECT_EQ(strip->firstIndex(), 1);
    EXPECT_EQ(CellCamera(control, 0), m_cameras[1].toStdString());
    EXPECT_EQ(CellCamera(control, 3), m_cameras[4].toStdString());
    for (int step = 0; step < 3; ++step)
        strip->OnNextPage();
    EXPECT_EQ(strip->firstIndex(), 4);
    EXPECT_EQ(CellCamera(control, 2), m_cameras[0].toStdString()) << "E, F, A, B";

    control.GetVideoPlayDlg()->GetVideoWindow()->SetSelectRangeEnable(2, true);
    EXPECT_EQ(strip->currentCameraId(), m_cameras[0]);
    graphicsItems* first = view.realView()->points()[0];
    // The strip only reports the camera; the view finds the matching point, so the highlight is
    // waited for.
    EXPECT_TRUE(WaitUntil([&] { return view.realView()->highLighted() == first; }));
    EXPECT_TRUE(first->isHighLight());

    for (int step = 0; step < 5; ++step)
        strip->OnPrevPage();
    // Five steps back from 4 lead to -1, which wraps round to 5.
    EXPECT_EQ(strip->firstIndex(), 5);
    EXPECT_EQ(CellCamera(control, 0), m_cameras[5].toStdString());

    ForEachSkin([&] { Snapshot(frame, "emap-strip"); });

    view.onCloseTaskView();
    EXPECT_FALSE(view.taskViewOpened());
    // Closing the strip has to clear the highlight as well, or the point would stay lit with no
    // cell belonging to it.
    EXPECT_FALSE(first->isHighLight());
}

TEST_F(MapPanels, AStripWithoutASelectedCellNamesNoCameraAndHighlightsNone)
{
    // Called for the cameras alone; the strip is built directly on their ids, without a map view.
    MapOfCameras(5);
    QWidget frame;
    frame.resize(800, 600);
    MapShowVideoWidget strip(m_cameras, &frame);
    strip.OnNextPage();
    ASSERT_EQ(strip.firstIndex(), 1) << "so that cell -1 would come out as a camera";
    QVideoWindow& grid = *strip.control()->GetVideoPlayDlg()->GetVideoWindow();
    QSignalSpy highlights(&strip, &MapShowVideoWidget::highLight);

    // The selected cell given up, the grid has none.
    grid.SetSelectRangeEnable(grid.GetSelWndIndex(), false);
    ASSERT_EQ(grid.GetSelWndIndex(), -1);
    // Without a check for -1 the index would be 1 + -1 = 0, a valid one, and the first camera
    // would be named by mistake.
    EXPECT_TRUE(strip.currentCameraId().isEmpty());
    EXPECT_TRUE(highlights.isEmpty());

    grid.SetSelectRangeEnable(2, true);
    ASSERT_EQ(highlights.size(), 1);
    // Cell 2 with firstIndex 1 is camera 1 + 2 = 3. Exactly one signal also shows that giving up
    // the selection sent none.
    EXPECT_EQ(highlights[0][0].toByteArray(), m_cameras[3]);
    EXPECT_EQ(strip.currentCameraId(), m_cameras[3]);
}

TEST_F(MapPanels, OneCameraMakesANarrowStripWhoseCellReopensWhenItsDeviceReturns)
{
    const qint64 map = MapOfCameras(1);
    QWidget frame;
    frame.resize(800, 600);
    frame.show();
    QEmapView view(&frame);
    view.loadMap(map);
    view.onOpenTaskView();
    ASSERT_TRUE(view.taskView());
    // The cell gets a quarter of what 72 leaves of the frame: 728 / 4 = 182, so the strip is 254
    // wide.
    EXPECT_EQ(view.taskView()->width(), 72 + (800 - 72) / 4);
    EXPECT_FALSE(view.taskView()->nextButton()->isVisibleTo(view.taskView()));

    QRealPlayCtrl& control = *view.taskView()->control();
    // Fetches a fresh record on each call, so that WaitUntil sees the state change.
    const auto state = [&] {
        Play_Wnd_Info record;
        control.GetWndInfoByIndex(0, &record);
        return record.nPlayState;
    };
    EXPECT_TRUE(WaitUntil([&] { return state() == PlayState::Playing; }));
    // A device that drops keeps its cell for when it returns.
    const qint64 device = QString(m_cameras[0]).section(QLatin1Char(36), 0, 0).toLongLong();
    m_host.Devices().SetOnline(device, false);
    EXPECT_TRUE(WaitUntil([&] { return state() != PlayState::Playing; }));
    m_host.Devices().SetOnline(device, true);
    EXPECT_TRUE(WaitUntil([&] { return state() == PlayState::Playing; }));
    EXPECT_EQ(CellCamera(control, 0), m_cameras[0].toStdString());

    m_host.Devices().SetOnline(device, false);
    // The point learns of the drop through the event loop. Opening the strip before that could
    // still count the camera as online.
    EXPECT_TRUE(WaitUntil([&] { return !view.realView()->points()[0]->isOnline(); }));
    view.onOpenTaskView();
    EXPECT_FALSE(view.taskViewOpened()) << "no online camera, no strip";
}

// The grid is the smallest of 1, 4, 6, 8, 9, 16 and 25 windows that holds the cameras. Beyond 25
// it stays at 25, and the rest needs further pages.
TEST_F(MapPanels, TheTvWallSizesItsGridToTheCamerasAndPagesThem)
{
    const struct
    {
        int cameras;
        int windows;
    } counts[] = {{1, 1}, {3, 4}, {5, 6}, {8, 8}, {9, 9}, {10, 16}, {16, 16}, {17, 25}, {30, 25}};
    for (const auto& row : counts)
        EXPECT_EQ(MapTVWall::WindowCount(row.cameras), row.windows) << row.cameras;

    const qint64 map = MapOfCameras(3);
    QWidget frame;
    frame.resize(800, 600);
    QEmapView view(&frame);
    view.loadMap(map);
    view.onOpenTvWall();
    MapTVWall* wall = view.tvWall();
    ASSERT_TRUE(wall);
    // The wall is a window of its own, so the frame neither contains nor deletes it.
    EXPECT_EQ(wall->parentWidget(), nullptr);
    EXPECT_EQ(wall->windowCount(), 4);
    // Three cameras fit into four windows, so there is a single page and no page bar.
    EXPECT_FALSE(wall->form().m_slice->isVisibleTo(wall));
    EXPECT_EQ(CellCamera(*wall->form().m_real, 2), m_cameras[2].toStdString());
    ForEachSkin([&] { Snapshot(*wall, "emap-tvwall"); });

    // Hiding keeps the wall and its cells; the same object is shown again afterwards.
    view.OnTVWallForMapShow(false);
    EXPECT_FALSE(wall->isVisible());
    view.OnTVWallForMapShow(true);
    EXPECT_TRUE(wall->isVisible());

    // The wall deletes itself some time after the click, so a QPointer tells when it is gone where
    // a plain pointer would dangle.
    QPointer<MapTVWall> closing = wall;
    wall->OnCloseBtmClicked();
    EXPECT_TRUE(WaitUntil([&] { return closing.isNull(); }));
    EXPECT_FALSE(view.tvWallOpened());
}

class NewMapDialog : public MapFixture
{
protected:
    NewMapDialog()
    {
        // QSignalSpy stores arguments as QVariants, which requires the type to be known to the
        // meta-object system before the spy is made.
        qRegisterMetaType<VeskGUI::VeskMessageNotify::Kind>();
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        m_picture = Sandbox::Folder() + "/plan.png";
        EXPECT_TRUE(picture.save(m_picture));
    }
    QString m_picture;
};

TEST_F(NewMapDialog, AcceptsOnlyANameAndAPictureThatLoads)
{
    AddNewMapDLG dialog;
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    emit dialog.SignalOkButtonClicked();
    EXPECT_TRUE(dialog.isVisible()) << "the picture is asked for first";

    dialog.form().lineEdit_2->setText(m_picture);
    // The picture is valid now, so only the blank name can hold the dialog open.
    dialog.form().lineEdit->setText("   ");
    emit dialog.SignalOkButtonClicked();
    EXPECT_TRUE(dialog.isVisible());

    // The file has a picture's ending but not its content, so only an attempt to load it can tell.
    const QString text = Sandbox::Folder() + "/notes.png";
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // The spy has to exist before OK is pressed, or the notice could be missed.
    QSignalSpy notices(VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance(),
                       &VeskGUI::VeskMessageNotify::SignalNotified);
    dialog.form().lineEdit->setText("  Lobby  ");
    dialog.form().lineEdit_2->setText(text);
    emit dialog.SignalOkButtonClicked();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(WaitUntil([&] { return !notices.isEmpty(); }));
    EXPECT_EQ(notices.last()[2].toString(), "Can not load this pixmap");

    dialog.form().lineEdit_2->setText(m_picture);
    emit dialog.SignalOkButtonClicked();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The name is trimmed when read; the blanks typed around it do not count.
    EXPECT_EQ(dialog.getMapName(), "Lobby");
    EXPECT_EQ(dialog.getImage(), m_picture);
}

TEST_F(NewMapDialog, NamesRefuseForbiddenCharactersAndStopAt31Bytes)
{
    AddNewMapDLG dialog("Old name", m_picture);
    dialog.SetAddAreaMode();
    EXPECT_EQ(dialog.form().label->text(), "Area Name");
    QLineEdit& name = *dialog.form().lineEdit;
    // The old name starts out selected, so typing replaces it.
    EXPECT_EQ(name.selectedText(), "Old name");
    name.clear();
    QTest::keyClicks(&name, "a/b");
    EXPECT_EQ(name.text(), "ab");
    // keyClicks converts its text to Latin-1, which cannot hold this character, so key events
    // carrying the text are sent instead.
    name.clear();
    // Three bytes each in UTF-8.
    for (int i = 0; i < 11; ++i)
        QTest::sendKeyEvent(QTest::Click, &name, Qt::Key_unknown, QString(QChar(0x6C34)), Qt::NoModifier);
    // Ten characters take 30 bytes. The eleventh would make 33, over the limit of 31, and is
    // refused whole rather than cut in the middle.
    EXPECT_EQ(name.text(), QString(10, QChar(0x6C34)));
    ForEachSkin([&] {
        AddNewMapDLG shown("Ground floor", m_picture);
        Snapshot(shown, "emap-newmap");
    });
}
