/*
 * Follows alarms through the viewer: a camera or device reports, the panel lists a row, the popup
 * shows the linked cameras, and the play button opens a player for device, local or live pictures.
 * A panel has to listen before an alarm is reported. Reports, recordings and layouts complete
 * later, so nearly every step polls with WaitUntil. The popup and the alarm log are reached
 * through the AlarmEventManager singleton, not through the panel. The last test needs no host and
 * checks how a recording is found from the marks beside it.
 */
#include "AlarmPanel.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/AlarmLinkVideo.h"
#include "AlarmCtrl/AlarmViews/AlarmEventDisplay.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventPlayer.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventView.h"
#include "AlarmCtrl/AlarmViews/QMiniDevRecordPlayer.h"
#include "AlarmCtrl/AlarmViews/QMiniLocalRecordPlayer.h"
#include "AlarmCtrl/AlarmViews/private/Ui_QAlarmEventPlayer.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "AlarmRecordings.h"
#include "Cameras.h"
#include "Common/AlarmEventHandleInfo.h"
#include "LivePage.h"
#include "PatternCameras.h"
#include "PicAccessCtrl/RecordFolder.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "SiteCameraNames.h"
#include "System/qsystem.h"
#include "ViewerPages.h"
#include "ViewerWindow.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

namespace {

class AlarmPanelTest : public HostFixture
{
protected:
    /// Shows the panel listening to the camera and has the camera report motion; the panel's rows, once it is listed.
    QAlarmEventModel* ShowMotion(viewer::AlarmPanel& panel, const QString& camera)
    {
        panel.resize(1400, 240);
        // EXPECT is used because googletest's ASSERT macros need a function that returns void. The
        // null result tells the caller to stop instead.
        EXPECT_TRUE(panel.Listen(m_host.Sdk(), m_host.Devices(), {camera}));
        panel.show();
        viewer::ReportMotion(m_host, camera);
        QAlarmEventModel* model = panel.Display()->GetModel();
        return WaitUntil([&] { return model->rowCount() == 1; }) ? model : nullptr;
    }

    /// Clicks the play button of the first row; the player that it opened, or null.
    static QAlarmEventPlayer* Replay(viewer::AlarmPanel& panel)
    {
        QWidget* operation =
            panel.View()->indexWidget(panel.Display()->GetModel()->index(0, QAlarmEventModel::ColOperation));
        if (!operation)
            return nullptr;
        // The player of an earlier replay may still be set. Remembering it makes the wait below
        // end at the new player and not at the old one.
        const QAlarmEventPlayer* last = panel.Player();
        operation->findChild<QPushButton*>("btnPlay")->click();
        // The player opens once the device has said whether it holds a recording of the alarm.
        return WaitUntil([&] { return panel.Player() && panel.Player() != last; }) ? panel.Player() : nullptr;
    }
};

/// The width and height of the part of the picture that has the colour, or an empty size.
QSize ColouredSize(const QImage& picture, const QColor& colour)
{
    // Grows a bounding box pixel by pixel, starting from an empty rectangle that adds nothing to
    // the union. Matches at (2, 3) and (5, 4) give 4 by 2. One stray pixel of the colour widens
    // the box, so the colour must not occur elsewhere in the picture.
    QRect found;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (LooksLike(picture.pixelColor(x, y), colour))
                found |= QRect(x, y, 1, 1);
    return found.size();
}

TEST_F(AlarmPanelTest, AReportedAlarmIsARowWhoseReplayOpensTheAlarmPlayer)
{
    const QString camera = AddCamera("Gate", MakeClip());
    const QDateTime now = QDateTime::currentDateTime();
    // The recording starts ten seconds back, so that the alarm reported next falls after its
    // beginning and the device has something to replay.
    AddRecording(m_host, camera, now.addSecs(-10), {Qt::red, 30});
    viewer::AlarmPanel panel;
    QAlarmEventModel* model = ShowMotion(panel, camera);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->index(0, QAlarmEventModel::ColDeviceName).data().toString(), "Gate");
    // At a wide window the spare width is the remark's; the buttons' column keeps its own.
    const int operationWidth = panel.View()->columnWidth(QAlarmEventModel::ColOperation);
    const int remarkWidth = panel.View()->columnWidth(QAlarmEventModel::ColHandleRemark);
    // The window gains 1000 pixels and at least 400 of them must reach the remark. The widths
    // follow the resize with a delay, hence the wait.
    panel.resize(2400, 240);
    EXPECT_TRUE(WaitUntil([&] {
        return panel.View()->columnWidth(QAlarmEventModel::ColHandleRemark) >= remarkWidth + 400;
    })) << remarkWidth
        << " " << panel.View()->columnWidth(QAlarmEventModel::ColHandleRemark);
    EXPECT_EQ(panel.View()->columnWidth(QAlarmEventModel::ColOperation), operationWidth);

    ASSERT_NE(Replay(panel), nullptr);
    EXPECT_TRUE(panel.Player()->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return panel.Player()->Form().wndRemote->IsPlaying(); }));

    ForEachSkin([&] { Snapshot(panel, "viewer-alarm-panel"); });
}

TEST_F(AlarmPanelTest, AMotionAlarmsLocalRecordTabPlaysWhatTheLinkageRecorded)
{
    const QString camera = AddCamera("Gate", MakeClip({Qt::blue, 60}));
    viewer::AlarmPanel panel;
    QAlarmEventModel* model = ShowMotion(panel, camera);
    ASSERT_NE(model, nullptr);
    const AlarmEventHandleInfo* alarm = model->GetHandledEvent(0);
    ASSERT_NE(alarm, nullptr);
    // The viewer's scheme has the client record the camera of a motion alarm.
    const QString folder = RecordFolder::Root(QSystem::GetInstance()->Snapshot().system.m_strRecordPath);
    // A camera's ID is a list of fields separated by '$', and the first is the number of its
    // device.
    const qint64 device = camera.section('$', 0, 0).toLongLong();
    QString recording;
    ASSERT_TRUE(WaitUntil([&] {
        // Stays empty until a recording's marks name this alarm, so the search is repeated until
        // the recorder has written them.
        recording = viewer::LocalRecordingOf(folder, device, camera, alarm->typeInfo.AlarmType, alarm->nAlarmTime);
        if (recording.isEmpty())
            return false;
        // Not merely begun: the player opens the file once, and a slow run can reach it before its first cluster.
        QFile file(recording);
        // The file is read afresh on each attempt, since the recorder may still be adding to it.
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(QByteArray("\x1F\x43\xB6\x75", 4));
    })) << "nothing recorded in "
        << qPrintable(folder);
    EXPECT_TRUE(recording.startsWith(folder + "/Gate_")) << qPrintable(recording);

    // Comes after the wait for the recording, because the player offers its local tab only where
    // something was recorded.
    QAlarmEventPlayer* player = Replay(panel);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->Form().btnLocal->isVisible());
    player->Form().btnLocal->click();
    QMiniLocalRecordPlayer& local = *player->Form().wndRecord;
    EXPECT_TRUE(local.isVisible());
    EXPECT_TRUE(WaitUntil([&] { return local.IsPlaying(); })) << "the local record tab plays nothing";
    QWidget* cell = local.Grid()->GetPlayCtrlVideoWidgetByID(0);
    ASSERT_NE(cell, nullptr);
    // The middle of the cell is sampled, away from frames and borders. Blue is the clip of this
    // camera, so the check also tells whose picture it is.
    EXPECT_TRUE(WaitUntil([&] {
        const QImage picture = cell->grab().toImage();
        return LooksLike(picture.pixelColor(picture.rect().center()), Qt::blue);
    })) << "the camera's picture is not what plays";
}

TEST_F(AlarmPanelTest, AnAlarmBringsThePopupOverTheWindowAndItsConfirmationIsListed)
{
    const QString gate = AddCamera("Gate", MakeClip());
    const QString yard = AddCamera("Yard", MakeClip({Qt::green}));
    QWidget window;
    window.resize(1400, 900);
    // The panel is a child of the window here, and the popup is expected over that window. Both
    // rectangles compared below are in screen coordinates, as both are top-level.
    auto* panel = new viewer::AlarmPanel(&window);
    ASSERT_TRUE(panel->Listen(m_host.Sdk(), m_host.Devices(), {gate, yard}));
    window.show();

    viewer::ReportMotion(m_host, gate);
    AlarmLinkVideo* popup = AlarmEventManager::Instance()->GetLinkVideo();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); }));
    EXPECT_TRUE(window.geometry().contains(popup->geometry().center()));

    auto* confirm = popup->findChild<QPushButton*>("btnConfirm");
    // click() does nothing on a disabled button, so the confirmation would be lost without this
    // wait.
    ASSERT_TRUE(WaitUntil([&] { return confirm->isEnabled(); }));
    popup->findChild<QLineEdit*>("edtConfirm")->setText("Gate checked");
    confirm->click();
    QAlarmEventModel* model = panel->Display()->GetModel();
    // The remark only has to contain the typed text. The message built below is evaluated only on
    // failure and lists the first row's cells, to tell a missing row from a wrong remark.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return model->rowCount() == 1 &&
                   model->index(0, QAlarmEventModel::ColHandleRemark).data().toString().contains("Gate checked");
        },
        5000))
        << [&] {
               QStringList cells;
               for (int c = 0; c < model->columnCount(); ++c)
                   cells << model->index(0, c).data().toString();
               return QString("%1 rows: %2").arg(model->rowCount()).arg(cells.join(" | ")).toStdString();
           }();
}

TEST_F(AlarmPanelTest, ThePopupsVideosPlayOnWhileAnotherTabIsChosen)
{
    const QString gate = AddCamera("Gate", MakeClip({Qt::red, 30}));
    const QString yard = AddCamera("Yard", MakeClip({Qt::green, 30}));
    viewer::ViewerWindow window;
    window.resize(1400, 900);
    auto* live = new QWidget;
    auto* playback = new QWidget;
    window.AddPage(live, "Live");
    window.AddPage(playback, "Playback");
    auto* panel = new viewer::AlarmPanel;
    window.AddBottomPanel(panel, "Alarms");
    ASSERT_TRUE(panel->Listen(m_host.Sdk(), m_host.Devices(), {gate, yard}));
    window.show();

    viewer::ReportMotion(m_host, gate);
    AlarmLinkVideo* popup = AlarmEventManager::Instance()->GetLinkVideo();
    ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); }));
    auto* cells = popup->findChild<QRealPlayCtrl*>();
    ASSERT_NE(cells, nullptr);
    // GetWndInfoByIndex returns 0 on success and fills the record. Any other result counts as not
    // playing, so an empty cell does not pass.
    const auto playing = [&](int cell) {
        Play_Wnd_Info record;
        return cells->GetWndInfoByIndex(cell, &record) == 0 && record.nPlayState == PlayState::Playing;
    };
    // Both cells must play before the page is changed; otherwise the checks at the end could not
    // tell a stopped video from one that never began.
    ASSERT_TRUE(WaitUntil([&] { return playing(0) && playing(1); }));

    window.ShowPage(playback);
    // A fixed pause, because something that must not happen cannot be polled for. A video stopped
    // by the page change gets 1.5 seconds to show it.
    QTest::qWait(1500);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(playing(0));
    EXPECT_TRUE(playing(1));
}

TEST_F(AlarmPanelTest, EachOfSixteenCamerasAlarmsPopUpWithThatCameraInTheFirstWindow)
{
    const QStringList names = NumberedCameraNames(16);
    const QStringList cameras = AddPatternCameras(m_host.Devices(), names);
    QWidget window;
    window.resize(1600, 900);
    auto* panel = new viewer::AlarmPanel(&window);
    ASSERT_TRUE(panel->Listen(m_host.Sdk(), m_host.Devices(), cameras));
    window.show();

    // Every alarm of every camera links that camera first, and its neighbours after it.
    constexpr int kTypes[] = {3, 28, 30}; // motion, device offline, camera offline
    for (int index = 0; index < cameras.size(); ++index) {
        for (const int type : kTypes) {
            SCOPED_TRACE(QString("%1, type %2").arg(names[index]).arg(type).toStdString());
            AlarmVideoLinkInfo video;
            // The return value 0 means that a link was found for this camera and type. It is
            // asserted, since the windows checked below would otherwise come from an unfilled
            // record.
            ASSERT_EQ(AlarmSchemeManager::Instance()->GetAlarmVideoByType(AlarmTypeInfo(cameras[index], type), video),
                      0);
            ASSERT_EQ(video.mapWndVideo.size(), 4);
            // The neighbours wrap round at the end of the list: for index 14 of 16 the windows 0
            // to 3 hold the cameras 14, 15, 0 and 1.
            for (int window = 0; window < 4; ++window)
                EXPECT_EQ(video.mapWndVideo.value(window).strLinkDevID.toStdString(),
                          cameras[(index + window) % cameras.size()].toStdString())
                    << "window " << window;
        }
    }

    // As the guard sees it: camera 14 goes offline, then camera 2 sees motion.
    AlarmLinkVideo* popup = AlarmEventManager::Instance()->GetLinkVideo();
    ASSERT_NE(popup, nullptr);
    auto* title = popup->findChild<QLabel*>("lblName");
    auto* links = popup->findChild<QTableWidget*>("tableLinkVideo");
    ASSERT_TRUE(title && links);
    // The camera's ID is kept as user data in column 1 of the link table, and an empty table
    // yields an empty string instead of a null item.
    const auto firstWindow = [&] {
        const QTableWidgetItem* item = links->rowCount() > 0 ? links->item(0, 1) : nullptr;
        return item ? item->data(Qt::UserRole).toString() : QString();
    };
    // Whichever cell of a row is selected, the ID is taken from column 1 of that row.
    const auto selectedWindow = [&] {
        const QList<QTableWidgetItem*> selected = links->selectedItems();
        return selected.isEmpty() ? QString() : links->item(selected.first()->row(), 1)->data(Qt::UserRole).toString();
    };
    // Indexes count from 0, so cameras[13] is the fourteenth camera.
    m_host.Sdk().Alarm().ReportCameraConnection(cameras[13].toStdString(), false);
    ASSERT_TRUE(WaitUntil([&] { return popup->isVisible() && title->text().startsWith(names[13]); }, 10000))
        << title->text().toStdString();
    EXPECT_EQ(firstWindow().toStdString(), cameras[13].toStdString());
    EXPECT_EQ(selectedWindow().toStdString(), cameras[13].toStdString());

    viewer::ReportMotion(m_host, cameras[1]);
    // The popup is still open from the alarm before, so its visibility says nothing here. The
    // title has to change to the second camera before the table is read.
    ASSERT_TRUE(WaitUntil([&] { return title->text() == names[1]; }, 10000)) << title->text().toStdString();
    EXPECT_EQ(firstWindow().toStdString(), cameras[1].toStdString());
    EXPECT_EQ(selectedWindow().toStdString(), cameras[1].toStdString());
    auto* cells = popup->findChild<QRealPlayCtrl*>();
    ASSERT_NE(cells, nullptr);
    // The camera is checked together with the play state, as the cell could still be playing what
    // the earlier alarm put there.
    EXPECT_TRUE(WaitUntil([&] {
        Play_Wnd_Info record;
        return cells->GetWndInfoByIndex(0, &record) == 0 && record.strCameraID == cameras[1].toStdString() &&
               record.nPlayState == PlayState::Playing;
    })) << "camera 2 does not play in the first window";
}

TEST_F(AlarmPanelTest, TheListShowsNamesWholeAtFullHdAndFiveRowsWithoutSideScrollingOnASmallScreenInBothSkins)
{
    const QStringList cameras = AddPatternCameras(m_host.Devices(), SiteCameraNames());
    QString error;
    const auto pages = viewer::ViewerPages::Make(m_host, cameras, error);
    ASSERT_TRUE(pages) << error.toStdString();
    QAlarmEventView* view = pages->alarms->View();
    QAlarmEventModel* model = pages->alarms->Display()->GetModel();
    // One alarm per camera gives a row for each site name, so the widths are measured against the
    // long names as well as the short ones.
    for (const QString& camera : cameras)
        viewer::ReportMotion(m_host, camera);
    pages->window.show();
    ASSERT_TRUE(WaitUntil([&] { return model->rowCount() == cameras.size(); }));

    // Whether the cell is wide enough for the delegate to draw its text whole.
    const auto cellFits = [&](const QModelIndex& index) {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.font = view->font();
        option.fontMetrics = QFontMetrics(option.font);
        return view->itemDelegate()->sizeHint(option, index).width() <= view->columnWidth(index.column());
    };
    // A title is whole where its section has room for the skins' padding of 6 pixels on either side and the line.
    const auto headersReadable = [&] {
        const QFontMetrics titles(view->header()->font());
        QStringList cut;
        // Column 0 is left out, and hidden columns do not count. A title of 60 pixels needs 60 + 2
        // * 6 + 1 = 73. The cut titles are returned as text, so a failure names them with their
        // widths.
        for (int column = 1; column < model->columnCount(); ++column) {
            const int needed =
                titles.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()) + 2 * 6 + 1;
            if (!view->isColumnHidden(column) && needed > view->columnWidth(column))
                cut << QString("%1 (%2 px)")
                           .arg(model->headerData(column, Qt::Horizontal).toString())
                           .arg(view->columnWidth(column));
        }
        return cut.join(", ").toStdString();
    };
    ForEachSkin([&] {
        pages->window.resize(1920, 1080);
        // Lets the resize and the new column widths take effect before anything is measured.
        QTest::qWait(100);
        QStringList cut;
        for (int row = 0; row < model->rowCount(); ++row)
            for (const int column :
                 {QAlarmEventModel::ColOccurTime, QAlarmEventModel::ColEventType, QAlarmEventModel::ColDeviceName,
                  QAlarmEventModel::ColChannelName, QAlarmEventModel::ColHandleTime}) {
                // A hidden column cannot be cut. That the channel names are not simply hidden to
                // pass is checked separately below.
                if (view->isColumnHidden(column))
                    continue;
                if (!cellFits(model->index(row, column)))
                    cut << QString("%1 (%2 px)")
                               .arg(model->index(row, column).data().toString())
                               .arg(view->columnWidth(column));
            }
        EXPECT_TRUE(cut.isEmpty()) << "cut at 1920x1080: " << cut.join(", ").toStdString();
        EXPECT_FALSE(view->isColumnHidden(QAlarmEventModel::ColChannelName)) << "no channel names at 1920x1080";
        EXPECT_EQ(headersReadable(), "") << "at 1920x1080";
        Snapshot(pages->window, "viewer-alarm-list-1920x1080");

        pages->window.resize(1366, 768);
        QTest::qWait(100);
        // A row counts as whole when its cell in column 1 lies entirely inside the viewport, so a
        // row cut off at the bottom edge is not counted.
        int whole = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            whole += view->viewport()->rect().contains(view->visualRect(model->index(row, 1))) ? 1 : 0;
        EXPECT_GE(whole, 5) << "rows shown whole at 1366x768";
        // On the small screen only the time has to fit, while the other texts may be shortened. A
        // scroll bar maximum of 0 means that no column lies beyond the edge.
        EXPECT_TRUE(cellFits(model->index(0, QAlarmEventModel::ColOccurTime))) << "the time is cut at 1366x768";
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "scrolled sideways at 1366x768";
        EXPECT_EQ(headersReadable(), "") << "at 1366x768";
        Snapshot(pages->window, "viewer-alarm-list-1366x768");
    });
    // Ends the live pictures while the pages and the host still exist.
    pages->live->CloseAll();
}

TEST_F(AlarmPanelTest, WhereTheDeviceHoldsNoRecordingOfTheAlarmThePlayerSaysSoInsteadOfWaitingInBothSkins)
{
    // A camera of no recordings that goes offline: the client records nothing of such an alarm either.
    const QString camera = AddCamera("Corridor West Wing", MakeClip());
    viewer::AlarmPanel panel;
    panel.resize(1400, 240);
    ASSERT_TRUE(panel.Listen(m_host.Sdk(), m_host.Devices(), {camera}));
    panel.show();
    // A lost connection is chosen because motion would make the client record, and then the local
    // tab would have something to play.
    m_host.Sdk().Alarm().ReportCameraConnection(camera.toStdString(), false);
    ASSERT_TRUE(WaitUntil([&] { return panel.Display()->GetModel()->rowCount() == 1; }));

    // One alarm row serves all skins. Each pass opens a player of its own through Replay and
    // closes it at the end.
    ForEachSkin([&] {
        QAlarmEventPlayer* player = Replay(panel);
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return player->isVisible(); }));
        const Ui_QAlarmEventPlayer& form = player->Form();
        EXPECT_TRUE(form.btnDev->isHidden()) << "a tab that can only wait for a recording is offered";
        EXPECT_FALSE(form.wndRemote->isVisible());
        // Nor a Local Record tab that would stay black without a word.
        EXPECT_TRUE(form.btnLocal->isHidden()) << "a local record tab with nothing recorded is offered";
        EXPECT_FALSE(form.wndRecord->isVisible());
        EXPECT_TRUE(form.btnReal->isChecked()) << "nothing recorded here either: the camera live";
        EXPECT_TRUE(form.wndReal->isVisible());
        QStringList texts;
        // The notice may stand in any label of the player, so all their texts are joined and
        // searched together.
        for (const QLabel* label : player->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.join('|').contains("no recording on the device or the client"))
            << texts.join('|').toStdString();
        Snapshot(*player, "viewer-alarm-player-no-recording");
        player->close();
    });
}

TEST_F(AlarmPanelTest, TheDeviceRecordTabKeepsTheShapeOfTheCamerasPictureAndTheLocalOneTakesItsGridsScaleInBothSkins)
{
    // A wide camera, recorded on the device and, after its motion alarm, by the client.
    const Clip wide{Qt::blue, 60, {640, 360}};
    const QString camera = AddCamera("Gate", MakeClip(wide));
    // Device and client recordings have the same colour and the same 640 by 360 size.
    AddRecording(m_host, camera, QDateTime::currentDateTime().addSecs(-10), {Qt::blue, 40, {640, 360}});
    viewer::AlarmPanel panel;
    QAlarmEventModel* model = ShowMotion(panel, camera);
    ASSERT_NE(model, nullptr);
    const AlarmEventHandleInfo* alarm = model->GetHandledEvent(0);
    ASSERT_NE(alarm, nullptr);
    const QString folder = RecordFolder::Root(QSystem::GetInstance()->Snapshot().system.m_strRecordPath);
    // The client's recording must be under way before the first replay, since the player offers
    // the local tab only if it finds one.
    ASSERT_TRUE(WaitUntil([&] {
        const QString recording = viewer::LocalRecordingOf(folder, camera.section('$', 0, 0).toLongLong(), camera,
                                                           alarm->typeInfo.AlarmType, alarm->nAlarmTime);
        QFile file(recording);
        return !recording.isEmpty() && file.open(QIODevice::ReadOnly) &&
               file.readAll().contains(QByteArray("\x1F\x43\xB6\x75", 4));
    })) << "nothing recorded";

    const double shape = 640.0 / 360.0;
    // Measures the blue area inside the widget, not the widget itself, so bars around the picture
    // do not count.
    const auto expectShape = [&](QWidget& shown, const char* tab) {
        QSize size;
        // Until the first pictures have come the area shows what it waits for.
        EXPECT_TRUE(WaitUntil([&] {
            size = ColouredSize(shown.grab().toImage(), Qt::blue);
            // 640 / 360 is about 1.78, and 5 percent either way allows roughly 1.69 to 1.87. A
            // picture stretched to 4:3, about 1.33, fails. The empty size is ruled out first,
            // which also avoids dividing by zero.
            return !size.isEmpty() && std::abs(double(size.width()) / size.height() - shape) < 0.05 * shape;
        })) << tab
            << ": the picture is " << size.width() << " x " << size.height() << " in " << shown.width() << " x "
            << shown.height();
    };
    ForEachSkin([&] {
        QAlarmEventPlayer* player = Replay(panel);
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return player->Form().wndRemote->IsPlaying(); }));
        expectShape(*player->Form().wndRemote, "Device Record");
        Snapshot(*player, "viewer-alarm-player-device-record");
        player->Form().btnLocal->click();
        ASSERT_TRUE(WaitUntil([&] { return player->Form().wndRecord->IsPlaying(); }));
        // The local player sets its grid's scale itself, to the grid's mode 1, once it knows the picture's size.
        QVideoWindow::Video_Scale_e scale = QVideoWindow::Scale_Original;
        EXPECT_TRUE(WaitUntil([&] {
            player->Form().wndRecord->Grid()->GetWndScale(0, scale);
            return scale == QVideoWindow::Scale_Fill;
        })) << "Local Record: scale "
            << scale;
        Snapshot(*player, "viewer-alarm-player-local-record");
        player->close();
    });
}

TEST_F(AlarmPanelTest, ARestartedPanelListsTodaysLoggedAlarmsWithTheirHandling)
{
    const QString gate = AddCamera("Gate", MakeClip());
    const QString yard = AddCamera("Yard", MakeClip({Qt::green}));
    {
        // This panel is destroyed at the end of the block, before the next one is made, so the
        // rows found later can only come from the log.
        viewer::AlarmPanel panel;
        ASSERT_TRUE(panel.Listen(m_host.Sdk(), m_host.Devices(), {gate, yard}));
        viewer::ReportMotion(m_host, gate);
        QAlarmEventModel* model = panel.Display()->GetModel();
        ASSERT_TRUE(WaitUntil([&] { return model->rowCount() == 1; }));
        // Editing the remark is what marks the alarm as handled; the counts at the end rely on it.
        ASSERT_TRUE(model->setData(model->index(0, QAlarmEventModel::ColHandleRemark), "Gate checked", Qt::EditRole));
        // A second later, so that the two are told apart by their time.
        QTest::qWait(1100);
        viewer::ReportMotion(m_host, yard);
        ASSERT_TRUE(WaitUntil([&] { return model->rowCount() == 2; }));
        QList<AlarmEventHandleInfo> handled;
        // The remark is written to the log in the background. Closing the panel before it has
        // arrived could leave the second panel without it.
        ASSERT_TRUE(WaitUntil([&] {
            AlarmQueryCondition condition;
            // The device list is a bracketed text, such as "(7)" for the device 7.
            condition.strDeviceList = "(" + gate.section('$', 0, 0).toStdString() + ")";
            condition.nEndTime = QDateTime::currentSecsSinceEpoch();
            // Emptied before each query, so that the size speaks of the latest answer alone.
            handled.clear();
            AlarmEventManager::Instance()->GetEventDBManager()->QueryAlarmCurDayDate(condition, HandleState::Handled,
                                                                                     handled, 0, 10, -1);
            return handled.size() == 1;
        })) << "the handling reached the log";
    }

    viewer::AlarmPanel again;
    ASSERT_TRUE(again.Listen(m_host.Sdk(), m_host.Devices(), {gate, yard}));
    QAlarmEventModel* model = again.Display()->GetModel();
    // Checked without waiting: the logged alarms have to be in the list by the time Listen
    // returns.
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, QAlarmEventModel::ColDeviceName).data().toString(), "Yard") << "newest first";
    EXPECT_EQ(model->index(1, QAlarmEventModel::ColDeviceName).data().toString(), "Gate");
    EXPECT_TRUE(model->index(1, QAlarmEventModel::ColHandleRemark).data().toString().contains("Gate checked"));
    EXPECT_EQ(model->GetHandledCount(), 1);
    EXPECT_EQ(model->GetUnHandledCount(), 1);
}

TEST_F(AlarmPanelTest, DevicesAndCamerasThatGoOfflineAreAlarms)
{
    const QStringList cameras = viewer::AddCameras(m_host.Devices(), {}, {}, {});
    // The devices' own start-up has to be processed before the panel listens, so that it is not
    // mixed with the changes made below.
    m_host.Devices().Flush();
    viewer::AlarmPanel panel;
    ASSERT_TRUE(panel.Listen(m_host.Sdk(), m_host.Devices(), cameras));
    QAlarmEventModel* model = panel.Display()->GetModel();
    // The type is compared by its beginning, since the cell adds "/Occur" or "/Disappear" to it.
    // The device name has to match in full.
    const auto listed = [&](const QString& type, const QString& device) {
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, QAlarmEventModel::ColEventType).data().toString().startsWith(type) &&
                model->index(row, QAlarmEventModel::ColDeviceName).data().toString() == device)
                return true;
        }
        return false;
    };

    // This takes the whole device offline, while ReportCameraConnection below concerns a single
    // camera; the two give alarms of different types.
    ASSERT_TRUE(m_host.Devices().SetOnline(cameras[1].section('$', 0, 0).toLongLong(), false));
    const auto rows = [&] {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, QAlarmEventModel::ColEventType).data().toString() + "|" +
                         model->index(row, QAlarmEventModel::ColDeviceName).data().toString();
        return texts.join(", ").toStdString();
    };
    EXPECT_TRUE(WaitUntil([&] { return listed("Device Offline", "Camera 2"); })) << rows();

    // The same state is reported twice on purpose: only a change may raise an alarm, so one row is
    // expected.
    m_host.Sdk().Alarm().ReportCameraConnection(cameras[2].toStdString(), false);
    m_host.Sdk().Alarm().ReportCameraConnection(cameras[2].toStdString(), false);
    EXPECT_TRUE(WaitUntil([&] { return listed("IPC Offline", "Camera 3"); }));
    // Both queues are emptied before counting, first the alarms and then the log they feed. A
    // duplicate still on its way would otherwise be missed.
    m_host.Sdk().Alarm().Flush();
    m_host.AlarmLog().Flush();
    int cameraRows = 0;
    // Each comparison adds 0 or 1. The prefix fits the beginning and the end of an alarm alike,
    // which is why the later count is 2.
    for (int row = 0; row < model->rowCount(); ++row)
        cameraRows += model->index(row, QAlarmEventModel::ColEventType).data().toString().startsWith("IPC Offline");
    EXPECT_EQ(cameraRows, 1) << "each change once";

    // Coming back online ends the alarm: a row of its own on top, which shows the end and has nothing to handle.
    m_host.Sdk().Alarm().ReportCameraConnection(cameras[2].toStdString(), true);
    EXPECT_TRUE(WaitUntil([&] { return listed("IPC Offline/Disappear", "Camera 3"); })) << rows();
    EXPECT_EQ(model->index(0, QAlarmEventModel::ColEventType).data().toString(), "IPC Offline/Disappear") << rows();
    EXPECT_EQ(model->index(0, QAlarmEventModel::ColEventType).data(QAlarmEventModel::StateRole).toInt(),
              AlarmState::Disappearing);
    EXPECT_TRUE(listed("IPC Offline/Occur", "Camera 3")) << "the beginning stays listed: " << rows();
    m_host.Sdk().Alarm().Flush();
    m_host.AlarmLog().Flush();
    cameraRows = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        cameraRows += model->index(row, QAlarmEventModel::ColEventType).data().toString().startsWith("IPC Offline");
    EXPECT_EQ(cameraRows, 2) << rows();
}

} // namespace

TEST(ViewerAlarmRecordings, TheRecordingWhoseMarksNameTheAlarmIsFound)
{
    const QString folder = TempPath("alarm-recordings");
    const qint64 at = QDateTime(QDate(2026, 12, 29), QTime(10, 0)).toSecsSinceEpoch();
    // Two seconds before midnight, so the alarm belongs to the 29th while its recording lies in
    // the folder of the 30th. A search limited to the alarm's own date would miss it.
    const qint64 beforeMidnight = QDateTime(QDate(2026, 12, 29), QTime(23, 59, 58)).toSecsSinceEpoch();
    const auto record = [&](const QString& path, const QJsonArray& marks, bool withVideo = true) {
        if (withVideo)
            WriteFile(folder + '/' + path, "video");
        WriteFile(folder + '/' + path + ".marks", QJsonDocument(marks).toJson());
    };
    const auto mark = [](int type, const QString& source, qint64 time) {
        return QJsonObject{{"type", type}, {"source", source}, {"time", time}};
    };
    record("Gate_Gate_20261229@7/first.mkv", {mark(3, "7$1$0$0", at)});
    record("Gate_Gate_20261229@7/second.mkv", {mark(3, "7$1$0$0", at + 60), mark(3, "7$1$0$0", at + 90)});
    record("Yard_Yard_20261229@17/yard.mkv", {mark(3, "17$1$0$0", at + 120)});
    record("Gate_Gate_20261230@7/night.mkv", {mark(3, "7$1$0$0", beforeMidnight)});
    record("Gate_Gate_20261229@7/gone.mkv", {mark(3, "7$1$0$0", at + 200)}, false);
    // The marks of this one break off in the middle. It lies in the same folder as good
    // recordings, which must still be found.
    WriteFile(folder + "/Gate_Gate_20261229@7/damaged.mkv", "video");
    WriteFile(folder + "/Gate_Gate_20261229@7/damaged.mkv.marks", "[{\"type\": 3, \"sou");

    // Device, source, type and time must all agree. The time has no tolerance, so at + 1 finds
    // nothing although a mark exists at `at`. Device 7 must not be taken for 17, whose folder name
    // ends in "@17".
    const struct
    {
        qint64 device;
        QString source;
        int type;
        qint64 time;
        QString found;
    } cases[] = {
        {7, "7$1$0$0", 3, at, "Gate_Gate_20261229@7/first.mkv"},
        {7, "7$1$0$0", 3, at + 90, "Gate_Gate_20261229@7/second.mkv"}, // a later alarm of the same recording
        {17, "17$1$0$0", 3, at + 120, "Yard_Yard_20261229@17/yard.mkv"},
        {7, "7$1$0$0", 3, beforeMidnight, "Gate_Gate_20261230@7/night.mkv"}, // begun after midnight
        {7, "7$1$0$0", 28, at, ""},                                          // another type
        {7, "7$1$0$1", 3, at, ""},                                           // another channel
        {7, "7$1$0$0", 3, at + 120, ""},                                     // another device's
        {7, "7$1$0$0", 3, at + 200, ""},                                     // the video is gone
        {7, "7$1$0$0", 3, at + 1, ""},
    };
    for (const auto& alarm : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(alarm.source).arg(alarm.type).arg(alarm.time).toStdString());
        const QString found = viewer::LocalRecordingOf(folder, alarm.device, alarm.source, alarm.type, alarm.time);
        // An expected miss is compared with an empty string; joining the folder to an empty name
        // would give a path instead.
        EXPECT_EQ(found, alarm.found.isEmpty() ? QString() : folder + '/' + alarm.found);
    }
}
