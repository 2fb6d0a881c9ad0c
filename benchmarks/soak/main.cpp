// A long run of the viewer's live page: 16 RTSP cameras that drop and return, a layout that shrinks and grows back,
// and alarms that arrive, every minute alike. It compares the memory, threads and descriptors at the end of the first
// minute with those at the end of the last, and fails if any has grown by more than 5 %. usage: bench_soak [MINUTES],
// 10 by default

#include "AlarmPanel.h"
#include "Cameras.h"
#include "HostDuties.h"
#include "LivePage.h"
#include "ViewerWindow.h"
#include "rtsp/RtspServer.h"
#include "support/Clips.h"
#include "support/ProcessFigures.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int kServers = 4;
constexpr int kCamerasPerServer = 4;
constexpr int kFullLayout = kServers * kCamerasPerServer;
constexpr int kSmallLayout = 9;
constexpr double kMostGrowthPercent = 5;

/// What happens at each second of a minute. The sample comes last, once every stream has had time to return.
enum Second
{
    kDropFirst = 10,
    kReturnFirst = 15,
    kShrink = 25,
    kGrow = 35,
    kDropSecond = 40,
    kReturnSecond = 45,
    kSample = 59,
};

/// A camera reports motion every few seconds, one camera after the other.
constexpr int kAlarmEverySeconds = 5;
constexpr int kMostAlarmWaitMs = 2000;

struct Usage
{
    qint64 memoryKb = 0;
    qint64 heapKb = 0; ///< What the allocator has handed out and not been given back.
    qint64 threads = 0;
    qint64 descriptors = 0;
};

Usage Measure()
{
    const auto entries = [](const char* folder) {
        return qint64(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
    };
    const struct mallinfo2 heap = mallinfo2();
    return {ResidentKb(), qint64((heap.uordblks + heap.hblkhd) / 1024), entries("/proc/self/task"),
            entries("/proc/self/fd")};
}

double Growth(qint64 first, qint64 last)
{
    return first > 0 ? 100.0 * double(last - first) / double(first) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int minutes = argc > 1 ? std::max(2, QByteArray(argv[1]).toInt()) : 10;
    const Sandbox sandbox(Sandbox::Display::X11);
    const QApplication application(argc, argv);
    QString error;
    const auto duties = viewer::HostDuties::Start(Sandbox::Folder() + "/root", error);
    if (!duties)
        qFatal("%s", qUtf8Printable(error));
    host::Host& host = duties->Host();

    // Long enough that no stream reaches the end of its file within a minute.
    const QString clip = MakeClip({Qt::darkCyan, 120, {352, 288}});
    std::vector<std::unique_ptr<RtspServer>> servers;
    QStringList cameras;
    for (int server = 0; server < kServers; ++server) {
        servers.push_back(std::make_unique<RtspServer>("h264", clip));
        if (!servers.back()->Start())
            qFatal("No RTSP server");
        for (int camera = 0; camera < kCamerasPerServer; ++camera) {
            const QString name = QStringLiteral("Camera %1").arg(cameras.size() + 1);
            const qint64 id =
                host.Devices().Add(host::Device::Camera(name.toStdString(), servers.back()->Address().toStdString()));
            cameras << QString::asprintf("%lld$1$0$0", id);
        }
    }

    {
        viewer::ViewerWindow window;
        auto* live = new viewer::LivePage(host.Modules());
        window.AddPage(live, "Live");
        auto* alarms = new viewer::AlarmPanel;
        window.AddBottomPanel(alarms, "Alarms");
        if (!alarms->Listen(host.Sdk(), host.Devices(), cameras))
            qFatal("The alarm intake did not start");
        window.ShowFilled();
        const auto showLayout = [&](int windows) {
            live->CloseAll();
            live->Split(windows);
            live->Open(cameras.mid(0, windows));
        };
        showLayout(kFullLayout);

        std::vector<Usage> samples;
        int elapsed = 0;
        int dropped = 0;
        int alarmsSent = 0;
        QTimer clock;
        clock.callOnTimeout([&] {
            const int minute = elapsed / 60;
            if (elapsed % kAlarmEverySeconds == 0)
                viewer::ReportMotion(host, cameras.at(alarmsSent++ % cameras.size()));
            switch (++elapsed % 60) {
            case kDropFirst:
            case kDropSecond:
                servers[dropped++ % kServers]->Kill();
                break;
            case kReturnFirst:
            case kReturnSecond:
                if (!servers[(dropped - 1) % kServers]->Start())
                    qFatal("The RTSP server did not come back");
                break;
            case kShrink:
                showLayout(kSmallLayout);
                break;
            case kGrow:
                showLayout(kFullLayout);
                break;
            case kSample:
                samples.push_back(Measure());
                if (minute == minutes - 1)
                    QCoreApplication::quit();
                break;
            default:
                break;
            }
        });
        clock.start(std::chrono::seconds(1));
        QCoreApplication::exec();

        int painting = 0;
        for (const auto& [cell, requested] : live->OpenedCells())
            painting += host.Media().Painted(live->PortOf(cell)).frames > 0;
        live->CloseAll();
        // What is still on its way arrives first.
        host.Sdk().Alarm().Flush();
        QElapsedTimer waiting;
        waiting.start();
        while (alarms->AlarmCount() < alarmsSent && waiting.elapsed() < kMostAlarmWaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, kMostAlarmWaitMs);
        const int alarmsShown = alarms->AlarmCount();

        const Usage& first = samples.front();
        const Usage& last = samples.back();
        const double growth[] = {Growth(first.memoryKb, last.memoryKb), Growth(first.threads, last.threads),
                                 Growth(first.descriptors, last.descriptors)};
        std::printf("minutes=%d\ncameras_dropped=%d\ncells_painting_at_end=%d\n", minutes, dropped * kCamerasPerServer,
                    painting);
        for (std::size_t minute = 0; minute < samples.size(); ++minute)
            std::printf("memory_kb_minute_%zu=%lld\nheap_kb_minute_%zu=%lld\n", minute + 1, samples[minute].memoryKb,
                        minute + 1, samples[minute].heapKb);
        std::printf("memory_kb_first_minute=%lld\nmemory_kb_last_minute=%lld\nmemory_growth_percent=%.1f\n",
                    first.memoryKb, last.memoryKb, growth[0]);
        std::printf("threads_first_minute=%lld\nthreads_last_minute=%lld\n", first.threads, last.threads);
        std::printf("descriptors_first_minute=%lld\ndescriptors_last_minute=%lld\n", first.descriptors,
                    last.descriptors);
        const bool steady = std::all_of(std::begin(growth), std::end(growth),
                                        [](double percent) { return percent <= kMostGrowthPercent; });
        std::printf("alarms_sent=%d\nalarms_shown=%d\n", alarmsSent, alarmsShown);
        std::printf("steady=%d\n", steady);
        if (!steady || painting != kFullLayout || alarmsShown != alarmsSent)
            return 1;
    }
    return 0;
}
