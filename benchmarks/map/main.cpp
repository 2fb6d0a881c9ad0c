// A map of 8000 x 6000 pixels with 2,000 camera points: how long it takes to show, how fast it pans and zooms, how
// long the GUI thread stalls under 500 alarms a second, and how long saving it takes.

#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/AlarmEvent.h"
#include "Common/GlobalDataCenter.h"
#include "Common/ModuleManager.h"
#include "Emap/EmapRealView.h"
#include "Emap/QDeviceToEmapInfoManager.h"
#include "Emap/QEmapView.h"
#include "Emap/QtEmapEditDLG.h"
#include "System/qsystem.h"
#include "host/Host.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kPoints = 2000;
constexpr QSize kPicture(8000, 6000);
constexpr int kFrames = 120;
// The storm sends 30 ms worth at a time by integer division: 500 * 30 / 1000 is 15 alarms a batch.
// A rate that is no multiple of 100 is rounded down, so 550 would send 16 a batch, and below 34
// nothing is sent.
constexpr int kAlarmsPerSecond = 500;
constexpr int kStormSeconds = 4;
constexpr qint64 kMapId = 1;

QString Folder()
{
    return QString::fromStdString(Common::DataCenter().GetUserConfDirPath()) + "EmapImage/";
}

/// The map's picture, its document and its record; the cameras are devices 1 to kPoints.
std::vector<qint64> MakeMap(host::Host& host)
{
    // Neither QImage::save nor QFile creates a missing folder.
    QDir().mkpath(Folder());
    QImage picture(kPicture, QImage::Format_RGB32);
    picture.fill(QColor(236, 232, 222));
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(70, 74, 82), 12));
    for (int x = 0; x < kPicture.width(); x += 400)
        painter.drawLine(x, 0, x, kPicture.height());
    for (int y = 0; y < kPicture.height(); y += 400)
        painter.drawLine(0, y, kPicture.width(), y);
    // Painting must be over before the picture is saved.
    painter.end();
    picture.save(Folder() + "Image_1.png");

    std::vector<qint64> devices;
    QString body;
    for (int i = 0; i < kPoints; ++i) {
        const qint64 id = host.Devices().Add(host::Device::Camera("Camera " + std::to_string(i + 1)));
        devices.push_back(id);
        // Rows of 50 points: the last, i = 1999, falls in column 49 and row 39, at x 7695 and y
        // 5805. The picture has room for 2,050 points; the row after that would start at y 6095,
        // below its edge.
        body += QString("<Channel type=\"0\" dev=\"%1\" channel=\"0\" chtype=\"1\" x=\"%2\" y=\"%3\" start=\"210\" "
                        "span=\"120\" len=\"120\"/>\n")
                    .arg(id)
                    .arg(100 + (i % 50) * 155)
                    .arg(150 + (i / 50) * 145);
    }
    QFile document(Folder() + "Emap_1.xml");
    document.open(QIODevice::WriteOnly);
    document.write(QString("<EMAP background=\"Image_1.png\" opacity=\"70\">%1</EMAP>").arg(body).toUtf8());
    document.close();
    // The file names must match those written above.
    host.Devices().AddEmap({kMapId, "Site", -1, "Emap_1.xml", "Image_1.png"});
    return devices;
}

/// Paints the viewport now and waits for the display to take it; the time in milliseconds.
double PaintFrame(QWidget& viewport)
{
    QElapsedTimer timer;
    timer.start();
    // Unlike update(), repaint() paints before it returns, so no two frames merge into one. The
    // sync that follows also runs pending Qt events, whose time counts towards the frame.
    viewport.repaint();
    QApplication::sync();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

// The steps share one view: the storm meets it at the scale and position that panning and zooming
// leave. Saving uses an editor of its own, in a frame that is never shown.
int main(int argc, char** argv)
{
    const Sandbox sandbox(Sandbox::Display::X11);
    const QApplication application(argc, argv);
    host::Host host;
    host.Users().LogIn(host::UserStore::kAdministrator);
    QSystem::GetInstance()->InitAmbrel(host.Modules());
    const std::vector<qint64> devices = MakeMap(host);

    QWidget window;
    window.resize(1280, 720);
    window.show();
    QElapsedTimer timer;
    timer.start();
    auto* view = new Ambrel::QEmapView(&window);
    view->loadMap(kMapId);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    view->show();
    QWidget& viewport = *view->realView()->viewport();
    PaintFrame(viewport);
    std::printf("map_points=%d\nload_and_show_ms=%.1f\n", int(view->realView()->points().size()),
                timer.nsecsElapsed() / 1e6);

    Ambrel::EmapRealView& real = *view->realView();
    real.setViewScale(0.5);
    double panning = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        // 60 steps of 40 pixels one way, then 60 back; the scroll bar stops at its ends. The move
        // itself happens before PaintFrame starts its clock, so the rate covers painting and
        // syncing.
        real.horizontalScrollBar()->setValue(real.horizontalScrollBar()->value() + (frame < kFrames / 2 ? 40 : -40));
        panning += PaintFrame(viewport);
    }
    double zooming = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        // 60 steps of 1.02 enlarge the map about 3.3 times, and the reciprocal steps return it to
        // the starting scale.
        const double factor = frame < kFrames / 2 ? 1.02 : 1 / 1.02;
        real.scale(factor, factor);
        zooming += PaintFrame(viewport);
    }
    std::printf("pan_fps=%.1f\nzoom_fps=%.1f\n", kFrames * 1000 / panning, kFrames * 1000 / zooming);

    // The alarm storm: every alarm of the schemes blinks its point, and a heartbeat measures the GUI thread.
    AlarmSchemeMap schemes;
    AlarmInfo blinking;
    blinking.bOpen = true;
    blinking.tNotify.bEmapTwinkle = true;
    for (qint64 device : devices)
        schemes.insert(AlarmTypeInfo(QString("%1$1$0$0").arg(device), 3), blinking);
    AlarmSchemeManager::Instance()->ModifyAlarmScheme(schemes, true);
    QElapsedTimer beat;
    double worstStall = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        // Only the delay beyond the interval counts: a beat 25 ms after the previous one is a
        // stall of 15 ms.
        worstStall = std::max(worstStall, beat.nsecsElapsed() / 1e6 - heartbeat.interval());
        beat.restart();
    });
    QTimer storm;
    storm.setTimerType(Qt::PreciseTimer);
    int sent = 0;
    QObject::connect(&storm, &QTimer::timeout, [&] {
        // The manager dispatches its pending alarms in batches, every 30 ms.
        for (int i = 0; i < kAlarmsPerSecond * 30 / 1000; ++i, ++sent) {
            AlarmEvent event;
            // The same text as the scheme's key, such as 7$1$0$0 for device 7, and the same type
            // 3.
            const QString source = QString("%1$1$0$0").arg(devices[QRandomGenerator::global()->bounded(kPoints)]);
            event.typeInfo = AlarmTypeInfo(source, 3);
            event.strSdkChannelID = source;
            view->OnEventOccur(event);
        }
    });
    // The first heartbeat already reads this clock, so it has to run before the timer starts.
    beat.start();
    heartbeat.start(10);
    storm.start(30);
    QTimer::singleShot(kStormSeconds * 1000, &application, &QApplication::quit);
    QApplication::exec();
    storm.stop();
    heartbeat.stop();
    std::printf("storm_alarms=%d\nstorm_seconds=%d\nstorm_worst_stall_ms=%.1f\n", sent, kStormSeconds, worstStall);

    QDeviceToEmapInfoManager table(QString::fromStdString(Common::DataCenter().GetDatabaseDirPath()) + "emap.db");
    table.init();
    g_ModuleManager.pDeviceToEmapInfoManager = &table;
    QWidget editorFrame;
    editorFrame.resize(1280, 720);
    auto* editor = new Ambrel::QtEmapEditDLG(kMapId, &editorFrame);
    // Restarted once the editor exists, so that building it is left out of the saving time.
    timer.restart();
    const bool saved = editor->save();
    std::printf("save_ok=%d\nsave_ms=%.1f\n", saved, timer.nsecsElapsed() / 1e6);
    delete editor;
    // The table is a local of main, so the global pointer is cleared before the table goes.
    g_ModuleManager.pDeviceToEmapInfoManager = nullptr;
    // Deleted by hand, ahead of its parent window, so that it is gone before the singletons below
    // are freed.
    delete view;
    std::fflush(stdout);
    AlarmEventManager::FreeInstance();
    AlarmSchemeManager::FreeInstance();
    QSystem::DelInstance();
}
