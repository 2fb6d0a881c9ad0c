// A long run of the whole viewer: 16 RTSP cameras on the live page that drop and return, a layout that shrinks and
// grows back, alarms that pop up their linked cameras and flash the map, which is shown for a while, and the usage
// report programme posting to a loopback server, every minute alike. It compares the memory, threads and descriptors
// at the end of the first minute with those at the end of the last, and fails if any has grown by more than 5 %, naming
// each that has.
// usage: bench_soak [MINUTES], 10 by default

#include "AlarmPanel.h"
#include "Cameras.h"
#include "HostDuties.h"
#include "LivePage.h"
#include "MapPage.h"
#include "ViewerPages.h"

#include "AlarmCtrl/AlarmViews/AlarmEventDisplay.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Log/AlarmQueryCondition.h"
#include "Common/ChannelId.h"
#include "Common/Paths.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapRealView.h"
#include "Emap/QEmapView.h"
#include "Encryption/Aes.h"
#include "NetworkManager/HttpClient/ServerCluster.h"
#include "UserExperience/DataManager/UserExperienceDBParser.h"
#include "UserExperience/UserExperienceCtrl.h"
#include "host/common/Allocator.h"
#include "rtsp/RtspServer.h"
#include "support/Clips.h"
#include "support/HttpTestServer.h"
#include "support/ProcessFigures.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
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
    kEarlierNotes = 30,
    kGrow = 35,
    kDropSecond = 40,
    kReturnSecond = 45,
    kShowMap = 48,
    kShowLive = 56,
    kSample = 59,
};

/// A camera reports motion every few seconds, one camera after the other.
constexpr int kAlarmEverySeconds = 5;
constexpr int kMotionDetection = 3;
constexpr int kMostAlarmWaitMs = 2000;

/// Notes of the day before, as a client that was closed overnight has: the programme posts them a page at a time.
constexpr int kEarlierNotesPerMinute = 250;
constexpr char kRecordPath[] = "/QUAB/rest/vorlaneplus/record/platformuse/add";

struct Usage
{
    qint64 memoryKb = 0;    ///< Resident, once the allocator has given back what it held free.
    qint64 untrimmedKb = 0; ///< Resident as found, with what the allocator held free.
    qint64 heapKb = 0;      ///< What the allocator has handed out and not been given back.
    qint64 threads = 0;
    qint64 descriptors = 0;
};

/// The figures that must stay within the bound, as the report names them.
struct BoundedFigure
{
    const char* name;
    qint64 Usage::*value;
    const char* unit;
};

constexpr BoundedFigure kBoundedFigures[] = {
    {"memory", &Usage::memoryKb, " kB"},
    {"threads", &Usage::threads, ""},
    {"descriptors", &Usage::descriptors, ""},
};

Usage Measure()
{
    const auto entries = [](const char* folder) {
        return qint64(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
    };
    Usage usage;
    usage.untrimmedKb = ResidentKb();
    usage.heapKb = HeapInUseKb();
    // The viewer gives freed memory back every 30 seconds, and between two of those the stream threads leave tens of
    // megabytes free in the allocator; a sample taken just before or just after one would differ by a sixth. Given
    // back first, what is resident is what the process holds.
    host::ReturnFreedMemory();
    usage.memoryKb = ResidentKb();
    usage.threads = entries("/proc/self/task");
    usage.descriptors = entries("/proc/self/fd");
    return usage;
}

/// The usage report programme, told to report to the loopback server.
void PointProgrammeAt(const HttpTestServer& server)
{
    const QByteArray key(32, 'k');
    Ambrel::SetDeploymentKey(Ambrel::DeploymentKey::ServerCluster, key);
    Ambrel::SetDeploymentKey(Ambrel::DeploymentKey::UsageReport, key);
    HttpServerClusterInfo cluster;
    cluster.servers = {{"test", QString("127.0.0.1:%1").arg(server.Port())}};
    cluster.currServer = 0;
    if (!WriteHttpServerClusterInfoToXml(cluster, QGetSystemConfDirPath() + "UpgradeServerCluster.xml"))
        qFatal("The report server cannot be written down");
    UserExperienceCtrl::GetInstance()->EnableExperienceReport(true);
}

void StoreEarlierNotes(UserExperienceDBParser& store, int minute)
{
    QVector<OperateNoteInfo> notes(kEarlierNotesPerMinute);
    const QString day = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
    for (int i = 0; i < notes.size(); ++i) {
        notes[i].szUserName = "guard";
        notes[i].nModuleType = i % 8;
        notes[i].szOperateTime = day + QString(" %1:%2:%3:000")
                                           .arg(minute / 60 % 24, 2, 10, QChar('0'))
                                           .arg(minute % 60, 2, 10, QChar('0'))
                                           .arg(i % 60, 2, 10, QChar('0'));
    }
    store.InsertOperateNotes(notes);
}

/// The motion alarms of the cameras that the alarm log keeps, from `since` on; -1 if it cannot be read.
int MotionAlarmsStored(const QStringList& cameras, qint64 since)
{
    AlarmEventDBManager* log = AlarmEventManager::Instance()->GetEventDBManager();
    if (!log)
        return -1;
    QStringList devices;
    for (const QString& camera : cameras)
        devices << QString::number(Ambrel::ChannelId::DeviceOf(camera).value_or(0));
    AlarmQueryCondition condition;
    condition.strDeviceList = ('(' + devices.join(',') + ')').toStdString();
    condition.strTypeList = '(' + std::to_string(kMotionDetection) + ')';
    condition.nStartTime = since;
    condition.nEndTime = QDateTime::currentSecsSinceEpoch();
    condition.nAlarmStat = 1;
    int count = -1;
    return log->QueryAlarmLogCount(condition, count) == 0 ? count : -1;
}

/// The motion alarms in the panel's list, on every page; the cameras that drop are listed too, as offline alarms.
/// The list keeps only its newest rows, so in a long run it shows fewer than were stored.
int MotionAlarmsListed(viewer::AlarmPanel& panel)
{
    QAlarmEventModel& model = *panel.Display()->GetModel();
    const QString motion = QObject::tr("Motion Detection");
    const int shown = model.GetCurPage();
    int count = 0;
    for (int page = 0; page * model.GetRowsPerPage() < panel.AlarmCount(); ++page) {
        model.SetCurPage(page);
        for (int row = 0; row < model.rowCount(); ++row)
            count += model.index(row, QAlarmEventModel::ColEventType).data().toString().startsWith(motion);
    }
    model.SetCurPage(shown);
    return count;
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

    HttpTestServer reports;
    reports.Serve(kRecordPath, HttpReply{});
    PointProgrammeAt(reports);
    UserExperienceDBParser earlier;
    int result = 0;
    {
        const auto pages = viewer::ViewerPages::Make(host, cameras, error);
        if (!pages)
            qFatal("%s", qUtf8Printable(error));
        viewer::ViewerWindow& window = pages->window;
        viewer::LivePage* live = pages->live;
        viewer::AlarmPanel* alarms = pages->alarms;
        Ambrel::EmapRealView& plan = *pages->map->View()->realView();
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
        int flashesSeen = 0;
        int posts = 0;
        QTimer clock;
        clock.callOnTimeout([&] {
            const int minute = elapsed / 60;
            if (elapsed % kAlarmEverySeconds == 0)
                viewer::ReportMotion(host, cameras.at(alarmsSent++ % cameras.size()));
            UserExperienceCtrl::GetInstance()->WriteOperateLog(0, 1, "soak");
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
            case kEarlierNotes:
                StoreEarlierNotes(earlier, minute);
                break;
            case kShowMap:
                window.ShowPage(pages->map);
                break;
            case kShowLive:
                flashesSeen +=
                    int(std::count_if(plan.points().cbegin(), plan.points().cend(),
                                      [](const Ambrel::graphicsItems* point) { return point->isAlarming(); }));
                window.ShowPage(live);
                break;
            case kGrow:
                showLayout(kFullLayout);
                break;
            case kSample:
                // The test server keeps what it was sent; only the count is wanted.
                posts += int(reports.Requests().size());
                reports.ClearRequests();
                samples.push_back(Measure());
                if (minute == minutes - 1)
                    QCoreApplication::quit();
                break;
            default:
                break;
            }
        });
        const qint64 started = QDateTime::currentSecsSinceEpoch();
        clock.start(std::chrono::seconds(1));
        QCoreApplication::exec();

        int painting = 0;
        for (const auto& [cell, requested] : live->OpenedCells())
            painting += host.Media().Painted(live->PortOf(cell)).frames > 0;
        live->CloseAll();
        // What is still on its way arrives first, in the log and in the list.
        host.Sdk().Alarm().Flush();
        host.AlarmLog().Flush();
        QElapsedTimer waiting;
        waiting.start();
        while (MotionAlarmsStored(cameras, started) < alarmsSent && waiting.elapsed() < kMostAlarmWaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, kMostAlarmWaitMs);
        const int alarmsStored = MotionAlarmsStored(cameras, started);
        const int alarmsShown = MotionAlarmsListed(*alarms);
        const int othersShown = alarms->AlarmCount() - alarmsShown;

        const Usage& first = samples.front();
        const Usage& last = samples.back();
        std::printf("minutes=%d\ncameras_dropped=%d\ncells_painting_at_end=%d\n", minutes, dropped * kCamerasPerServer,
                    painting);
        for (std::size_t minute = 0; minute < samples.size(); ++minute) {
            const Usage& sample = samples[minute];
            const std::size_t n = minute + 1;
            std::printf("memory_kb_minute_%zu=%lld\nmemory_untrimmed_kb_minute_%zu=%lld\nheap_kb_minute_%zu=%lld\n"
                        "threads_minute_%zu=%lld\ndescriptors_minute_%zu=%lld\n",
                        n, sample.memoryKb, n, sample.untrimmedKb, n, sample.heapKb, n, sample.threads, n,
                        sample.descriptors);
        }
        std::printf("memory_kb_first_minute=%lld\nmemory_kb_last_minute=%lld\nmemory_growth_percent=%.1f\n",
                    first.memoryKb, last.memoryKb, Growth(first.memoryKb, last.memoryKb));
        std::printf("memory_untrimmed_growth_percent=%.1f\n", Growth(first.untrimmedKb, last.untrimmedKb));
        std::printf("threads_first_minute=%lld\nthreads_last_minute=%lld\n", first.threads, last.threads);
        std::printf("descriptors_first_minute=%lld\ndescriptors_last_minute=%lld\n", first.descriptors,
                    last.descriptors);
        // Each figure over the bound, with its growth, so that a failed run tells what grew.
        QStringList broken;
        for (const BoundedFigure& figure : kBoundedFigures) {
            const double percent = Growth(first.*figure.value, last.*figure.value);
            if (percent > kMostGrowthPercent)
                broken << QString::asprintf("%s %+.1f %% (%lld%s to %lld%s)", figure.name, percent, first.*figure.value,
                                            figure.unit, last.*figure.value, figure.unit);
        }
        const bool steady = broken.isEmpty();
        std::printf("alarms_sent=%d\nalarms_stored=%d\nalarms_shown=%d\noffline_alarms_shown=%d\n", alarmsSent,
                    alarmsStored, alarmsShown, othersShown);
        std::printf("map_flashes_seen=%d\n", flashesSeen);
        std::printf("experience_notes_stored=%d\nexperience_posts=%d\n", kEarlierNotesPerMinute * minutes, posts);
        std::printf("steady=%d\nsteady_broken_by=%s\n", steady,
                    broken.isEmpty() ? "none" : qUtf8Printable(broken.join("; ")));
        if (!steady || painting != kFullLayout || alarmsStored != alarmsSent || flashesSeen == 0 || posts == 0)
            result = 1;
    }
    UserExperienceCtrl::DelInstance();
    return result;
}
