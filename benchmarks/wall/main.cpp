// Live video on a full-screen wall: 16 and 64 cells of 704 x 576 H.264 at 25 frames a second in a 1920 x 1080 window.
// Prints the share of frames painted, the CPU time against as many single-threaded FFmpeg processes that only decode
// and scale the same clip to the cell's size (measured in the same run, one after the other), the memory that each
// stream costs, the memory over a longer run of 64 cells, also with the whole process held to one processor core so
// that it cannot keep up, and the time to the first RTSP picture against FFmpeg's own fastest first frame.
// usage: bench_wall [MINUTES], where MINUTES is the length of the long run, 1 by default

#include "HostDuties.h"
#include "LivePage.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "ViewerWindow.h"
#include "host/Host.h"
#include "host/media/MediaComponents.h"
#include "rtsp/RtspServer.h"
#include "support/Clips.h"
#include "support/ProcessFigures.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kFramesPerSecond = 25;
constexpr QSize kPictureSize = {704, 576};
constexpr int kClipSeconds = 30;
constexpr int kWarmUpMs = 5000;
constexpr int kMeasureMs = 20000;
constexpr int kSampleMs = 10000;
constexpr int kFirstPictureRounds = 7;
constexpr int kFirstPictureTimeoutMs = 10000;

void RunFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

/// User and system time of a process, in seconds; of all of it, not only of its calling thread.
double CpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The command name may hold spaces, so count the fields from its closing bracket.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

QByteArray LoadAverage()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').mid(0, 3).join(' ') : QByteArray("?");
}

/// The private X server that the sandbox started: a child of this process.
qint64 XServerPid()
{
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : children.readAll().split(' ')) {
            QFile command(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
            if (command.open(QIODevice::ReadOnly) && command.readAll().trimmed() == "Xvfb")
                return pid.toLongLong();
        }
    }
    return 0;
}

/// Holds every thread of this process, and those it starts later, to the given cores; all cores if none.
void HoldToCores(const std::vector<int>& cores)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    for (int core = 0; core < count; ++core) {
        if (cores.empty() || std::find(cores.begin(), cores.end(), core) != cores.end())
            CPU_SET(core, &set);
    }
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sched_setaffinity(task.toInt(), sizeof set, &set);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

class Wall
{
public:
    Wall(host::Host& host, viewer::LivePage& live, QStringList cameras)
        : m_host(host)
        , m_live(live)
        , m_cameras(std::move(cameras))
    {}

    /// Opens the cameras in a layout of that many cells and waits until each of them paints.
    bool Show(int cells)
    {
        m_live.CloseAll();
        if (!m_live.Split(cells))
            return false;
        m_live.Open(m_cameras.mid(0, cells));
        m_cells = cells;
        return RunUntil(
            [this] {
                for (int cell = 0; cell < m_cells; ++cell) {
                    if (m_host.Media().Painted(m_live.PortOf(cell)).frames == 0)
                        return false;
                }
                return true;
            },
            30000);
    }

    qint64 PaintedFrames() const
    {
        qint64 frames = 0;
        for (int cell = 0; cell < m_cells; ++cell)
            frames += m_host.Media().Painted(m_live.PortOf(cell)).frames;
        return frames;
    }

    QSize CellSize() const
    {
        const auto* grid = m_live.findChild<QVideoPlayDlg*>();
        const QWidget* cell = grid ? grid->GetPlayCtrlVideoWidgetByID(0) : nullptr;
        return cell ? cell->size() : QSize();
    }

private:
    host::Host& m_host;
    viewer::LivePage& m_live;
    const QStringList m_cameras;
    int m_cells = 0;
};

struct Span
{
    double seconds = 0;
    double cpu = 0;
    double xServerCpu = 0;
    qint64 painted = 0;
};

Span Measure(const Wall& wall, qint64 xServer, int milliseconds)
{
    QElapsedTimer timer;
    const qint64 self = getpid();
    const double cpu = CpuSeconds(self);
    const double xCpu = CpuSeconds(xServer);
    const qint64 painted = wall.PaintedFrames();
    timer.start();
    RunFor(milliseconds);
    return {timer.nsecsElapsed() / 1e9, CpuSeconds(self) - cpu, CpuSeconds(xServer) - xCpu,
            wall.PaintedFrames() - painted};
}

/// The CPU seconds that `count` FFmpeg processes spend decoding and scaling the clip in real time for that long.
double BaselineCpu(const QString& clip, int count, QSize cellSize, int milliseconds, bool& ok)
{
    const QStringList arguments = {"-nostdin",
                                   "-loglevel",
                                   "error",
                                   "-re",
                                   "-threads",
                                   "1",
                                   "-stream_loop",
                                   "-1",
                                   "-i",
                                   clip,
                                   "-threads",
                                   "1",
                                   "-filter_threads",
                                   "1",
                                   "-vf",
                                   QStringLiteral("scale=%1:%2").arg(cellSize.width()).arg(cellSize.height()),
                                   "-f",
                                   "null",
                                   "-"};
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int index = 0; index < count; ++index) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processes.back()->start("ffmpeg", arguments);
    }
    ok = std::all_of(processes.begin(), processes.end(), [](const auto& process) { return process->waitForStarted(); });
    RunFor(kWarmUpMs);
    double before = 0;
    for (const auto& process : processes)
        before += CpuSeconds(process->processId());
    RunFor(milliseconds);
    double after = 0;
    for (const auto& process : processes) {
        ok &= process->state() == QProcess::Running;
        after += CpuSeconds(process->processId());
    }
    for (const auto& process : processes) {
        process->kill();
        process->waitForFinished();
    }
    return after - before;
}

void PrintLoad(const char* key)
{
    std::printf("%s_load_average=%s\n", key, LoadAverage().constData());
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int longMinutes = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1;
    const Sandbox sandbox(Sandbox::Display::X11);
    const QApplication application(argc, argv);
    QString error;
    const auto duties = viewer::HostDuties::Start(Sandbox::Folder() + "/root", error);
    if (!duties)
        qFatal("%s", qUtf8Printable(error));
    host::Host& host = duties->Host();
    const qint64 xServer = XServerPid();
    bool ok = true;

    const QString clip = MakeClip({Qt::darkCyan, kClipSeconds, kPictureSize});
    constexpr int kMostCells = 64;
    QStringList cameras;
    for (int camera = 0; camera < kMostCells; ++camera) {
        const std::string name = "Camera " + std::to_string(camera + 1);
        cameras << QString::asprintf("%lld$1$0$0", host.Devices().Add(host::Device::Camera(name, clip.toStdString())));
    }
    RtspServer server("h264", clip);
    if (!server.Start())
        qFatal("No RTSP server");
    const QString rtspCamera = QString::asprintf(
        "%lld$1$0$0", host.Devices().Add(host::Device::Camera("RTSP camera", server.Address().toStdString())));

    std::printf("processors=%ld\n", sysconf(_SC_NPROCESSORS_ONLN));
    PrintLoad("start");
    {
        viewer::ViewerWindow window;
        auto* live = new viewer::LivePage(host.Modules());
        window.AddPage(live, QStringLiteral("Live"));
        window.ShowFilled();
        Wall wall(host, *live, cameras);
        live->Split(16);
        RunFor(1000);
        const qint64 idleKb = ResidentKb();
        std::printf("window=%dx%d\nidle_memory_kb=%lld\n", window.width(), window.height(), idleKb);

        for (const int cells : {16, 64}) {
            if (!wall.Show(cells)) {
                std::printf("cells_%d_all_painting=0\n", cells);
                ok = false;
                continue;
            }
            const QSize cellSize = wall.CellSize();
            RunFor(kWarmUpMs);
            PrintLoad(qPrintable(QStringLiteral("cells_%1").arg(cells)));
            const Span span = Measure(wall, xServer, kMeasureMs);
            const qint64 memoryKb = ResidentKb();
            live->CloseAll();
            bool baselineOk = false;
            const double baseline = BaselineCpu(clip, cells, cellSize, kMeasureMs, baselineOk);
            ok &= baselineOk;
            const double paintedPercent = 100.0 * double(span.painted) / (span.seconds * kFramesPerSecond * cells);
            const double ratio = baseline > 0 ? span.cpu / baseline : 0;
            const double ratioWithX = baseline > 0 ? (span.cpu + span.xServerCpu) / baseline : 0;
            const double perStreamMb = double(memoryKb - idleKb) / 1024.0 / cells;
            std::printf("cells_%d_cell_size=%dx%d\n", cells, cellSize.width(), cellSize.height());
            std::printf("cells_%d_frames_painted_percent=%.1f\n", cells, paintedPercent);
            std::printf("cells_%d_cpu_seconds=%.2f\ncells_%d_x_server_cpu_seconds=%.2f\n", cells, span.cpu, cells,
                        span.xServerCpu);
            std::printf("cells_%d_ffmpeg_cpu_seconds=%.2f\ncells_%d_ffmpeg_ok=%d\n", cells, baseline, cells,
                        baselineOk);
            std::printf("cells_%d_cpu_ratio=%.2f\ncells_%d_cpu_ratio_with_x_server=%.2f\n", cells, ratio, cells,
                        ratioWithX);
            std::printf("cells_%d_memory_mb_per_stream=%.2f\n", cells, perStreamMb);
            ok &= paintedPercent >= 95 && ratio <= 1.25 && perStreamMb <= 12;
        }

        // The long run: memory must stay flat, with every core and with one, when frames must be dropped.
        for (const bool starved : {false, true}) {
            const char* key = starved ? "one_core" : "all_cores";
            HoldToCores(starved ? std::vector<int>{0} : std::vector<int>{});
            if (!wall.Show(kMostCells)) {
                std::printf("%s_all_painting=0\n", key);
                ok = false;
                continue;
            }
            HoldToCores(starved ? std::vector<int>{0} : std::vector<int>{}); // The threads that opening started.
            RunFor(kWarmUpMs);
            std::vector<qint64> samples{ResidentKb()};
            const int sampleCount = std::max(2, longMinutes * 60000 / kSampleMs);
            Span span;
            for (int sample = 0; sample < sampleCount; ++sample) {
                const Span part = Measure(wall, xServer, kSampleMs);
                span.seconds += part.seconds;
                span.painted += part.painted;
                samples.push_back(ResidentKb());
            }
            const qint64 most = *std::max_element(samples.begin(), samples.end());
            const auto growth = [&](size_t from) {
                return 100.0 * double(samples.back() - samples[from]) / double(samples[from]);
            };
            // The first sample may still hold the opening's buffers. A process that cannot keep up fills its bounded
            // queues over the first minute or so, so it is judged on the second half of the run.
            const double wholeGrowth = growth(1);
            const double lateGrowth = growth(samples.size() / 2);
            std::printf("%s_minutes=%.1f\n", key, span.seconds / 60);
            std::printf("%s_frames_painted_percent=%.1f\n", key,
                        100.0 * double(span.painted) / (span.seconds * kFramesPerSecond * kMostCells));
            std::printf("%s_memory_kb_samples=", key);
            for (size_t index = 0; index < samples.size(); ++index)
                std::printf("%lld%s", samples[index], index + 1 < samples.size() ? "," : "\n");
            std::printf("%s_memory_kb_most=%lld\n%s_memory_growth_percent=%.1f\n", key, most, key, wholeGrowth);
            std::printf("%s_memory_growth_second_half_percent=%.1f\n", key, lateGrowth);
            ok &= (starved ? lateGrowth : wholeGrowth) <= 5;
            live->CloseAll();
        }
        HoldToCores({});

        // First picture over RTSP, against FFmpeg's own quickest first frame from the same server.
        std::vector<double> ours;
        std::vector<double> ffmpeg;
        live->Split(1);
        for (int round = 0; round < kFirstPictureRounds; ++round) {
            live->Open({rtspCamera});
            const auto opened = live->OpenedCells().at(0);
            if (RunUntil([&] { return host.Media().Painted(live->PortOf(0)).frames > 0; }, kFirstPictureTimeoutMs))
                ours.push_back(
                    std::chrono::duration<double, std::milli>(host.Media().Painted(live->PortOf(0)).firstFrame - opened)
                        .count());
            live->CloseAll();

            QProcess process;
            QElapsedTimer timer;
            timer.start();
            process.start("ffmpeg",
                          {"-nostdin", "-loglevel", "error", "-rtsp_transport", "tcp", "-probesize", "32",
                           "-analyzeduration", "0", "-i", server.Address(), "-frames:v", "1", "-f", "null", "-"});
            if (process.waitForFinished(kFirstPictureTimeoutMs) && process.exitCode() == 0)
                ffmpeg.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double ourMedian = Median(ours);
        const double ffmpegMedian = Median(ffmpeg);
        std::printf("first_rtsp_picture_rounds=%zu\nfirst_rtsp_picture_median_ms=%.1f\n", ours.size(), ourMedian);
        std::printf("ffmpeg_first_frame_rounds=%zu\nffmpeg_first_frame_median_ms=%.1f\n", ffmpeg.size(), ffmpegMedian);
        std::printf("first_picture_ratio=%.2f\n", ffmpegMedian > 0 ? ourMedian / ffmpegMedian : 0);
        ok &= ours.size() == kFirstPictureRounds && ffmpeg.size() == kFirstPictureRounds &&
              ourMedian <= 1.2 * ffmpegMedian;
    }
    PrintLoad("end");
    std::printf("passed=%d\n", ok);
    return ok ? 0 : 1;
}
