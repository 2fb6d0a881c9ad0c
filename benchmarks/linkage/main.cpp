// Alarm linkage under a storm: alarms at a steady rate over cameras whose schemes link the alarm video popup, alarm
// outputs, local recording, sound and mail, and remote-check requests of access controllers whose schemes link a
// camera. Prints the GUI thread's longest stall, during the alarms and in the seconds after them while what they
// started ends, the memory growth once the queues are full, the most opens of one camera between two popup refreshes
// and the linkage timer ticks in a quiet spell afterwards.
//
// usage: bench_linkage [SECONDS [ALARMS_PER_SECOND [LINKS]]]; 60 s at 1,000 a second by default. LINKS names what
// the cameras' schemes link, of "popup", "outputs", "record", "sound" and "mail" joined by commas; all by default.
//
// Above kMostSteadyRate the run is an overload, which the alarm intake meets by shedding alarms from delivery (every
// alarm is still stored); its figures then begin with "overload_". Either way it counts the alarms that reached the
// listeners, those shed from delivery and those missing from the alarm log.
//
// Each load is a row of kLoads with its own rate; each figure is a line of Figures. A linkage that joins the storm
// adds its schemes in LinkScheme, its load in kLoads and its figures in Report.

#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/AlarmLinkVideo.h"
#include "AlarmCtrl/AlarmLinks/AlarmSound.h"
#include "AlarmCtrl/AlarmLinks/EventLinkVideo.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/DeviceLookup.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "JorvSdk/AlarmMessages.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "Smtp/Smtp.h"
#include "System/qsystem.h"
#include "host/Host.h"
#include "host/common/Allocator.h"
#include "support/ProcessFigures.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kCameras = 200;
constexpr int kMotion = 3;
constexpr int kLinkSeconds = 5;
constexpr int kQuietMs = 10000;
constexpr int kProbeMs = 5;
constexpr int kControllers = 20;
constexpr qint64 kFirstController = 1001;
constexpr int kDoorsPerController = 2;
constexpr int kRemoteCheck = 142;
constexpr double kRemoteChecksPerSecond = 200;
constexpr int kMailSeconds = 10;
/// Alarms a second that the linkages are meant to keep up with; the intake holds 50,000 a second without them.
constexpr double kMostSteadyRate = 10000;

qint64 NowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString CameraId(qint64 device)
{
    return Ambrel::MakeChannelId(device, UnitType::Video, 0, 0);
}

/// The figures, printed as key=value in the order they were set.
struct Figures
{
    void Set(const std::string& key, const QString& value) { lines.emplace_back(key, value); }
    void Set(const std::string& key, double value) { Set(key, QString::number(value, 'f', 1)); }
    void Print() const
    {
        for (const auto& [key, value] : lines)
            std::printf("%s=%s\n", key.c_str(), qPrintable(value));
    }
    std::vector<std::pair<std::string, QString>> lines;
};

struct Bench
{
    QStringList links;
    host::Host host;
    std::map<qint64, QString> outputs; ///< By camera device: its alarm output's id text.
};

/// The cameras, each with one alarm output, playing a small generated picture.
void AddCameras(Bench& bench)
{
    for (qint64 device = 1; device <= kCameras; ++device) {
        host::Device camera =
            host::Device::Camera(QString("Camera %1").arg(device).toStdString(), "pattern:64x48:blue");
        camera.id = device;
        camera.AddChannels(UnitType::AlarmOutput, 1, "Siren");
        bench.host.Devices().Add(camera);
        const host::Channel* output = bench.host.Devices().Find(device)->FindChannel(UnitType::AlarmOutput, 0);
        bench.outputs[device] = QString("%1$4$0$0").arg(output->id);
    }
    bench.host.Devices().Flush();
}

/// The access controllers, each with two doors.
void AddControllers(Bench& bench)
{
    for (int index = 0; index < kControllers; ++index) {
        host::Device controller{QString("Controller %1").arg(index + 1).toStdString()};
        controller.id = kFirstController + index;
        controller.type = DeviceType::AccessController;
        controller.AddChannels(UnitType::Door, kDoorsPerController, "Door");
        bench.host.Devices().Add(controller);
    }
    bench.host.Devices().Flush();
}

QString DoorId(qint64 controller, int door)
{
    return Ambrel::MakeChannelId(controller, UnitType::Door, 0, door);
}

/// A door's remote check links the camera of the same number.
AlarmInfo RemoteCheckScheme(qint64 camera)
{
    AlarmInfo scheme;
    scheme.bOpen = true;
    tagSplitInfo& layout = scheme.tVideoLink.tSplitInfo;
    layout.row = layout.col = 1;
    layout.count = 1;
    AlarmVideoWndInfo window;
    window.strLinkDevID = CameraId(camera);
    window.StreamType = 1;
    window.Time = kLinkSeconds;
    scheme.tVideoLink.mapWndVideo.insert(0, window);
    return scheme;
}

host::AlarmModule::Report RemoteCheckReport(qint64 n)
{
    const qint64 controller = kFirstController + n % kControllers;
    const int door = static_cast<int>(n / kControllers % kDoorsPerController);
    host::AlarmModule::Report report;
    qstrcpy(report.head.szChannelID, qPrintable(DoorId(controller, door)));
    report.head.devID = controller;
    report.head.kivAlarmType = kRemoteCheck;
    report.head.lSdkAlarmType = kRemoteCheck;
    report.head.nAlarmState = 1;
    report.head.nAlarmTime = QDateTime::currentSecsSinceEpoch();
    report.detail = QByteArray(JorvSdk::ACSCardEvent::kSize, '\0');
    report.detail.replace(JorvSdk::ACSCardEvent::kPersonId, 8, "CARD0001");
    return report;
}

/// Counts the sounds that the sound linkage starts, in place of playing them.
struct CountedSound : Ambrel::Links::AlarmSound
{
    explicit CountedSound(std::atomic<int>& plays)
        : m_plays(plays)
    {}
    void Play(int) override { ++m_plays; }
    void Stop() override {}
    std::atomic<int>& m_plays;
};

std::atomic<int> g_mailReports = 0;

int CountMailReport(int, const char*, void*)
{
    ++g_mailReports;
    return 0;
}

/// A camera's motion links a popup of it and its three neighbours, which it records, its siren, a sound and a mail.
AlarmInfo LinkScheme(const Bench& bench, qint64 device)
{
    AlarmInfo scheme;
    scheme.bOpen = true;
    scheme.tNotify.bOpenSound = bench.links.contains("sound");
    scheme.tNotify.bSendEmail = bench.links.contains("mail");
    if (bench.links.contains("outputs")) {
        AlarmOutInfo siren;
        siren.strLinkAlarmID = bench.outputs.at(device);
        siren.Time = kLinkSeconds;
        scheme.listAlarmOut.append(siren);
    }
    if (!bench.links.contains("popup") && !bench.links.contains("record"))
        return scheme;
    tagSplitInfo& layout = scheme.tVideoLink.tSplitInfo;
    layout.row = layout.col = 2;
    layout.count = 4;
    for (int i = 0; i < layout.count; ++i) {
        layout.wnd[i] = {true, i, i % 2, i / 2, i % 2 + 1, i / 2 + 1};
        AlarmVideoWndInfo window;
        window.strLinkDevID = CameraId(1 + (device - 1 + i) % kCameras);
        window.StreamType = 1;
        window.Time = kLinkSeconds;
        window.bRecord = i == 0 && bench.links.contains("record");
        window.bOpenVideo = bench.links.contains("popup");
        scheme.tVideoLink.mapWndVideo.insert(i, window);
    }
    return scheme;
}

host::AlarmModule::Report MotionReport(qint64 device)
{
    host::AlarmModule::Report report;
    qstrcpy(report.head.szChannelID, qPrintable(QString("%1$1$0$0").arg(device)));
    report.head.devID = device;
    report.head.kivAlarmType = kMotion;
    report.head.lSdkAlarmType = kMotion;
    report.head.nAlarmState = 1;
    report.head.nAlarmTime = QDateTime::currentSecsSinceEpoch();
    return report;
}

/// One kind of traffic: `send(n)` sends the n-th event of a load that runs at `perSecond`.
struct Load
{
    const char* name;
    double perSecond;
    std::function<void(Bench&, qint64 n)> send;
};

int StoredRows()
{
    const Common::SqliteConnection log = Common::OpenSqlite(QGetDatabaseDirPath() + "adm_log_alarm.db");
    Common::SqliteStatement count(log.get(), "SELECT COUNT(*) FROM adm_log_alarm");
    return count.Next() ? count.Int(0) : -1;
}

/// Counts the ticks of the linkages' timers.
class TickCounter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && watched->parent() && IsLinkage(watched->parent())) {
            ++ticks;
            ++byLinkage[watched->parent()->metaObject()->className()];
            if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
                std::fprintf(stderr, "tick %s %s %s\n", watched->parent()->metaObject()->className(),
                             watched->metaObject()->className(), qPrintable(watched->objectName()));
        }
        return false;
    }
    static bool IsLinkage(const QObject* object)
    {
        static const std::set<std::string> linkages = {
            "AlarmLinkVideo", "AlarmLinkAlarmOut", "AlarmLinkLocalRecord", "AlarmLinkRemoteRecord",
            "AlarmLinkSound", "AlarmLinkSMTP",     "EventLinkVideo"};
        return linkages.count(object->metaObject()->className()) > 0;
    }
    int ticks = 0;
    std::map<std::string, int> byLinkage;
};

/// Counts the alarms that reach the linkages, and when the last one did.
struct Delivered : IAlarmEventListener
{
    int OnEventOccur(const AlarmEvent&) override
    {
        ++count;
        lastUs = NowUs();
        return 0;
    }
    int OnEventDisappear(const AlarmEvent&) override { return 0; }
    int count = 0;
    qint64 lastUs = 0;
};

/// Most opens of one camera in the popup between two of its refreshes.
struct OpenCounter
{
    void Refreshed()
    {
        ++refreshes;
        perCamera.clear();
    }
    void Opened(const std::string& camera) { most = std::max(most, ++perCamera[camera]); }
    int refreshes = 0;
    int most = 0;
    std::map<std::string, int> perCamera;
};

} // namespace

int main(int argc, char** argv)
{
    // As a host does before its threads start, so that memory is measured as a host would see it.
    host::KeepFewAllocatorArenas();
    Sandbox sandbox;
    QApplication application(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    const double rate = argc > 2 ? std::atof(argv[2]) : 1000;

    Bench bench;
    bench.links = QString(argc > 3 ? argv[3] : "popup,outputs,record,sound,mail").split(',');
    bench.host.Users().LogIn(host::UserStore::kAdministrator);
    QSystem::GetInstance()->InitAmbrel(bench.host.Modules());
    AddCameras(bench);
    AddControllers(bench);
    AlarmSchemeMap schemes;
    for (qint64 device = 1; device <= kCameras; ++device)
        schemes.insert(AlarmTypeInfo(CameraId(device), kMotion), LinkScheme(bench, device));
    for (int index = 0; index < kControllers; ++index) {
        for (int door = 0; door < kDoorsPerController; ++door) {
            // Keyed by the name that the alarm intake gives the door.
            const host::AlarmModule::Report report = RemoteCheckReport(index + door * kControllers);
            schemes.insert(AlarmTypeInfo(AlarmEventManager::TransferACSChannelID(&report.head), kRemoteCheck),
                           RemoteCheckScheme(1 + index * kDoorsPerController + door));
        }
    }
    // Mail goes to a port where nobody listens, so every batch fails at once and is reported.
    tagSystemSetting& settings = QSystem::GetInstance()->m_SystemSetting;
    settings.m_bSMTPSwitch = true;
    settings.m_strSMTPServer = "127.0.0.1";
    settings.m_iSMTPPort = 1;
    settings.m_strSMTPSender = "bench@example.com";
    settings.m_lstSMTPReceiver = QStringList{"guard@example.com"};
    settings.m_iEmailSendInterval = kMailSeconds;
    std::atomic<int> soundPlays = 0;
    Ambrel::Links::SetAlarmSoundMaker([&](const QString&) { return std::make_unique<CountedSound>(soundPlays); });
    AlarmSchemeManager::Instance()->ModifyAlarmScheme(schemes, true);
    const auto manager = AlarmEventManager::Instance();
    if (manager->Init(&bench.host.Sdk()) != 0) {
        std::fprintf(stderr, "The alarm intake cannot start\n");
        return 1;
    }
    manager->SetLinkWindow(true);
    Delivered delivered;
    manager->AddListener(&delivered);
    SMTP_AddMessageCallBack(&CountMailReport, nullptr, 0);
    AlarmLinkVideo* popup = manager->GetLinkVideo();
    EventLinkVideo* accessPopup = manager->GetACSLinkVideo();
    int ignored = 0;
    int mostWaitingRequests = 0;
    QObject::connect(accessPopup, &EventLinkVideo::SignalRemoteIgnore, [&] { ++ignored; });
    OpenCounter opens;
    QObject::connect(popup, &AlarmLinkVideo::SignalRefresh, [&] { opens.Refreshed(); });
    QObject::connect(popup->findChild<QRealPlayCtrl*>("wndPlayVideo"), &QRealPlayCtrl::sgnOpenVideoNotify,
                     [&](int, std::string camera, int) { opens.Opened(camera); });

    const std::vector<Load> loads = {
        {"motion", rate, [](Bench& b, qint64 n) { b.host.Sdk().Alarm().Inject(MotionReport(1 + n % kCameras)); }},
        {"remote_checks", qEnvironmentVariableIsSet("BENCH_NO_ACCESS") ? 0.001 : kRemoteChecksPerSecond,
         [](Bench& b, qint64 n) { b.host.Sdk().Alarm().Inject(RemoteCheckReport(n)); }},
    };

    std::atomic<bool> stop = false;
    std::vector<std::atomic<qint64>> sent(loads.size());
    std::vector<std::thread> senders;
    const qint64 start = NowUs();
    for (std::size_t index = 0; index < loads.size(); ++index) {
        senders.emplace_back([&, index] {
            const Load& load = loads[index];
            for (qint64 n = 0; !stop; ++n) {
                const qint64 due = start + static_cast<qint64>(n * 1e6 / load.perSecond);
                while (NowUs() < due && !stop)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                load.send(bench, n);
                ++sent[index];
            }
        });
    }
    double maxStall = 0;
    // Once the alarms stop, the recordings and popups that they started end; that is measured apart.
    double maxStallAfter = 0;
    double* stall = &maxStall;
    qint64 lastTick = NowUs();
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = NowUs();
        *stall = std::max(*stall, (now - lastTick) / 1000.0 - kProbeMs);
        lastTick = now;
    });
    probe.start(kProbeMs);
    QElapsedTimer clock;
    clock.start();
    qint64 memoryAtQuarter = 0;
    qint64 heapAtQuarter = 0;
    while (clock.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kProbeMs);
        if (memoryAtQuarter == 0 && clock.elapsed() > seconds * 250) {
            memoryAtQuarter = ResidentKb();
            heapAtQuarter = HeapInUseKb();
            // Asking the allocator walks its arenas; that time is the benchmark's, not the window's.
            lastTick = NowUs();
        }
        mostWaitingRequests = std::max(mostWaitingRequests, accessPopup->WaitingRequests());
    }
    const qint64 memoryAtEnd = ResidentKb();
    const qint64 heapAtEnd = HeapInUseKb();
    stop = true;
    for (std::thread& sender : senders)
        sender.join();
    const qint64 stopped = NowUs();
    stall = &maxStallAfter;
    lastTick = stopped;

    // The last alarm that waits for the popup is shown or dropped and the links run out; then the operator closes
    // the popups, and once the links have run out nothing of the linkages may tick.
    const auto settle = [](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    settle((kLinkSeconds + 4) * 1000);
    probe.stop();
    popup->close();
    accessPopup->OnCloseBtmClicked();
    settle((kLinkSeconds + 2) * 1000);
    TickCounter counter;
    application.installEventFilter(&counter);
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < kQuietMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    application.removeEventFilter(&counter);

    bench.host.Sdk().Alarm().Flush();
    bench.host.AlarmLog().Flush();
    qint64 eventsSent = 0;
    for (const auto& each : sent)
        eventsSent += each;
    const qint64 alarmsSent = sent[0];

    Figures figures;
    const std::string phase = rate > kMostSteadyRate ? "overload_" : "";
    figures.Set("seconds", seconds);
    figures.Set("alarms_per_second_asked", rate);
    figures.Set("links", bench.links.join(','));
    figures.Set("events_sent", double(eventsSent));
    figures.Set("alarms_sent", double(alarmsSent));
    figures.Set("alarms_delivered", delivered.count);
    figures.Set(phase + "alarms_shed", double(alarmsSent - delivered.count));
    figures.Set(phase + "events_not_stored", double(eventsSent - StoredRows()));
    figures.Set("last_alarm_after_stop_ms", std::max<qint64>(0, delivered.lastUs - stopped) / 1000.0);
    figures.Set(phase + "gui_max_stall_ms", maxStall);
    figures.Set(phase + "gui_max_stall_after_alarms_ms", maxStallAfter);
    figures.Set(phase + "memory_growth_kib", double(memoryAtEnd - memoryAtQuarter));
    figures.Set(phase + "heap_growth_kib", double(heapAtEnd - heapAtQuarter));
    figures.Set("popup_refreshes", opens.refreshes);
    figures.Set("most_opens_of_a_camera_per_refresh", opens.most);
    figures.Set("idle_linkage_timer_ticks", counter.ticks);
    for (const auto& [linkage, ticks] : counter.byLinkage)
        figures.Set("idle_ticks_" + linkage, ticks);
    figures.Set("sound_plays", soundPlays.load());
    figures.Set("mail_batches_reported", g_mailReports.load());
    figures.Set("access_requests_most_waiting", mostWaitingRequests);
    figures.Set("access_requests_let_go", ignored);
    figures.Print();

    manager->DelListener(&delivered);
    manager->DetachComponent();
    Ambrel::Links::SetAlarmSoundMaker({});
    AlarmEventManager::FreeInstance();
    AlarmSchemeManager::FreeInstance();
    QSystem::DelInstance();
    g_ModuleManager = {};
    return 0;
}
