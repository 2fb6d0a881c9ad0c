#include "Cameras.h"
#include "HostDuties.h"
#include "LayoutMemory.h"
#include "LivePage.h"
#include "Options.h"
#include "PlainWords.h"
#include "SearchPage.h"
#include "StopSignals.h"
#include "ViewerPages.h"

#include "SplitLayout/SplitInfo.h"
#include "System/qsystem.h"
#include "UICommonMdl/Skin.h"
#include "ULVOLogic/Rights.h"
#include "UserExperience/UserExperienceCtrl.h"
#include "kalp/Log.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

enum ExitCode
{
    kExitOk = 0,
    kExitFailure = 1,
    kExitBadOptions = 2,
};

constexpr std::chrono::seconds kAlarmDelay(1);

int Fail(const QString& reason, int code)
{
    std::fprintf(stderr, "ambrel-viewer: %s\n", qUtf8Printable(reason));
    return code;
}

/// One line per cell whose video was asked for: the frames really painted on its port, and the time from the request
/// to the first of them (-1 if none came).
void PrintFrames(const viewer::LivePage& live, const host::MediaComponents& media)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    for (const auto& [cell, requested] : live.OpenedCells()) {
        const host::media::PaintRecord painted = media.Painted(live.PortOf(cell));
        const qint64 firstFrameMs =
            painted.frames > 0 ? duration_cast<milliseconds>(painted.firstFrame - requested).count() : -1;
        std::printf("cell=%d frames=%lld first_frame_ms=%lld\n", cell, painted.frames, firstFrameMs);
    }
    std::fflush(stdout);
}

/// The usage-report programme's documents and its feedback dialog.
void AddHelpMenu(viewer::ViewerWindow& window)
{
    UserExperienceCtrl* programme = UserExperienceCtrl::GetInstance();
    QMenu* help = window.menuBar()->addMenu(QCoreApplication::translate("Viewer", "Help"));
    const struct
    {
        const char* text;
        std::function<void()> show;
    } entries[] = {
        {QT_TRANSLATE_NOOP("Viewer", "Feedback..."),
         [programme, &window] { programme->ShowUserFeedback(false, &window); }},
        {QT_TRANSLATE_NOOP("Viewer", "User Experience Plan"), [programme] { programme->ShowExperiencePlan(); }},
        {QT_TRANSLATE_NOOP("Viewer", "Privacy Policy"), [programme] { programme->ShowPrivacyPolicy(); }},
        {QT_TRANSLATE_NOOP("Viewer", "Software License Agreement"),
         [programme] { programme->ShowSoftLicenseAgreement(); }},
        {QT_TRANSLATE_NOOP("Viewer", "Open-source Statement"), [programme] { programme->ShowOpenSourceSte(); }},
        {QT_TRANSLATE_NOOP("Viewer", "Release Note"), [programme] { programme->ShowReleaseNote(); }},
    };
    for (const auto& entry : entries)
        QObject::connect(help->addAction(QCoreApplication::translate("Viewer", entry.text)), &QAction::triggered,
                         entry.show);
}

/// Brings back the cells as the last run left them, and puts the cameras that it did not show into the free cells,
/// so that a source new on the command line is never left out. False, with the cells left empty, when the layout is
/// refused or has too few free cells for the new cameras.
bool RestoreCells(viewer::LivePage& live, const viewer::LayoutMemory& memory, const QStringList& cameras,
                  const QStringList& names)
{
    if (!live.ApplyLayout(*memory.layout))
        return false;
    std::map<int, QString> placed;
    for (auto cell = memory.cameras.cbegin(); cell != memory.cameras.cend(); ++cell) {
        if (const int known = names.indexOf(*cell); known >= 0 && cell.key() < memory.layout->count)
            placed.emplace(cell.key(), cameras[known]);
    }
    QStringList unplaced;
    for (const QString& camera : cameras) {
        if (std::none_of(placed.begin(), placed.end(), [&](const auto& cell) { return cell.second == camera; }))
            unplaced << camera;
    }
    if (int(placed.size()) + unplaced.size() > memory.layout->count)
        return false;
    for (int cell = 0; cell < memory.layout->count && !unplaced.isEmpty(); ++cell) {
        if (placed.count(cell) == 0)
            placed.emplace(cell, unplaced.takeFirst());
    }
    for (const auto& [cell, camera] : placed)
        live.OpenInCell(cell, camera);
    return true;
}

/// Runs the viewer until it is told to stop; the result is the exit code.
int Run(const viewer::Options& options, viewer::HostDuties& duties)
{
    QSystem* system = QSystem::GetInstance();
    if (!options.skin.isEmpty()) {
        // Takes effect now and is kept in "Settings.ini" for the next start.
        system->m_stProductSettings.m_strSelectedSkin = options.skin;
        system->m_stProductSettings.m_strSkin = options.skin;
        system->WriteKivConfig();
    }
    UICommonMdl::Skin::Apply(system->m_stProductSettings.m_strSkin);

    host::Host& host = duties.Host();
    const QStringList cameras = viewer::AddCameras(host.Devices(), options.sources, options.recordings, options.names);
    if (!options.user.isEmpty() && !viewer::LogInWatcher(host, options.user, cameras, options.userCameras))
        return Fail(QStringLiteral("cannot log in %1").arg(options.user), kExitBadOptions);
    // The cells play what whoever is logged in may watch; the others would only say that they may not.
    const QStringList watched = viewer::PermittedCameras(cameras, ChannelRight::Live);
    const WndSplitInfo* layouts = host.Modules().pSplitInfo;
    const int windowCount =
        options.windowCount.value_or(layouts ? viewer::LivePage::FittingWindowCount(*layouts, watched.size()) : 0);

    if (windowCount == 0)
        return Fail(QStringLiteral("no layout holds %1 cameras").arg(watched.size()), kExitBadOptions);

    QString error;
    const std::unique_ptr<viewer::ViewerPages> pages = viewer::ViewerPages::Make(host, cameras, error);
    if (!pages)
        return Fail(error, kExitFailure);
    viewer::ViewerWindow& window = pages->window;
    viewer::LivePage* live = pages->live;
    // A picture cut out of a capture is searched for on the Search tab.
    QObject::connect(&duties.Messages(), &viewer::WindowMessages::sgnSearchByPicture, &window,
                     [&window, search = pages->search] { window.ShowPage(search); });
    AddHelpMenu(window);
    if (!live->Split(windowCount))
        return Fail(QStringLiteral("no layout has %1 windows; try --help").arg(windowCount), kExitBadOptions);

    viewer::StopSignals stopSignals;
    QObject::connect(&stopSignals, &viewer::StopSignals::sgnStop, qApp, [](int number) {
        KALP_LOG(Info, "Stopping on signal %d", number);
        QCoreApplication::quit();
    });
    QObject::connect(&window, &viewer::ViewerWindow::sgnClosed, qApp, &QCoreApplication::quit);
    if (options.seconds)
        QTimer::singleShot(std::chrono::seconds(*options.seconds), qApp, &QCoreApplication::quit);

    window.ShowFilled();
    const QStringList names = viewer::CameraNames(host.Devices(), cameras);
    // The cells as they were left, unless the command line asks for a layout of its own.
    const std::optional<viewer::LayoutMemory> memory =
        options.windowCount ? std::nullopt : viewer::LayoutMemory::Load();
    if (!memory || !RestoreCells(*live, *memory, watched, viewer::CameraNames(host.Devices(), watched))) {
        live->Split(windowCount);
        live->Open(watched);
    }
    // Asked from inside the event loop, so that a stop signal ends the questions with the rest. A run that stops
    // by itself is a test or a benchmark: nobody is there to answer.
    if (!options.noConsent && !options.seconds)
        QTimer::singleShot(0, qApp, [] {
            UserExperienceCtrl* programme = UserExperienceCtrl::GetInstance();
            // Without consent to both documents nothing is reported.
            if (programme->AgreeSoftLicenseAgreement())
                programme->JoinExperiencePlan();
            else
                programme->EnableExperienceReport(false);
        });
    if (options.alarm && !cameras.isEmpty())
        QTimer::singleShot(kAlarmDelay, qApp,
                           [&host, camera = cameras.first()] { viewer::ReportMotion(host, camera); });
    QCoreApplication::exec();

    int result = kExitOk;
    if (!options.screenshot.isEmpty() && !window.grab().save(options.screenshot))
        result = Fail(QStringLiteral("cannot write the screenshot %1").arg(options.screenshot), kExitFailure);
    if (options.seconds)
        PrintFrames(*live, host.Media());
    viewer::LayoutMemory left;
    left.layout = std::make_shared<tagSplitInfo>(live->Layout());
    for (const auto& [cell, camera] : live->CamerasByCell()) {
        if (const int known = cameras.indexOf(camera); known >= 0)
            left.cameras.insert(cell, names[known]);
    }
    if (!left.Save())
        KALP_LOG(Warning, "The layout cannot be kept for the next start");
    live->CloseAll();
    UserExperienceCtrl::DelInstance();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    const auto parsed = viewer::ParseOptions(arguments);
    if (const auto* error = std::get_if<QString>(&parsed))
        return Fail(*error, kExitBadOptions);
    const auto& options = std::get<viewer::Options>(parsed);
    if (options.help) {
        std::fputs(qUtf8Printable(viewer::Usage()), stdout);
        return kExitOk;
    }

    // Qt would abort with a page of advice; one line says as much.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return Fail("no display to show the window on: set DISPLAY, or QT_QPA_PLATFORM=offscreen", kExitFailure);

    const QApplication application(argc, argv);
    // Before the library builds its buttons, whose tool tips it translates once.
    viewer::PlainWords plainWords;
    QCoreApplication::installTranslator(&plainWords);
    QString error;
    const std::unique_ptr<viewer::HostDuties> duties = viewer::HostDuties::Start(options.dataFolder, error);
    if (!duties)
        return Fail(error, kExitFailure);
    return Run(options, *duties);
}
