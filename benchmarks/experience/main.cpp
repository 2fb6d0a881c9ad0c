// The usage-report programme under load: notes from eight threads, a backlog drained page by page, an 8 MB feedback
// posted while the GUI keeps painting, and a post to a stalled server cut short by a shutdown.

#include "Common/Paths.h"
#include "Encryption/Aes.h"
#include "NetworkManager/HttpClient/Http.h"
#include "NetworkManager/HttpClient/ServerCluster.h"
#include "System/qsystem.h"
#include "UserExperience/DataManager/ExperienceReport.h"
#include "UserExperience/DataManager/UserExperienceDBParser.h"
#include "UserExperience/DataManager/UserOperateNote.h"
#include "UserExperience/UI/UserFeedback.h"
#include "host/Host.h"
#include "support/Files.h"
#include "support/HttpTestServer.h"
#include "support/Prompts.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kNotes = 100000;
constexpr char kRecordPath[] = "/QUAB/rest/vorlaneplus/record/platformuse/add";

// Counts by emptying: each page is read, counted and deleted until a select brings nothing. The
// store is empty afterwards, so Backlog starts with its own notes alone.
int CountNotes(UserExperienceDBParser& store)
{
    int count = 0;
    QVector<OperateNoteInfo> page;
    // The page is cleared after each pass, so that notes already counted are not counted again
    // with the next ones.
    for (;; page.clear()) {
        store.SelectOperateNotes(page, "9999");
        if (page.isEmpty())
            return count;
        count += page.size();
        QVector<int> ids;
        for (const OperateNoteInfo& note : page)
            ids.append(note.nNoteID);
        // The select is given no position to continue from, so without this deletion the same page
        // would come back and the loop would not end.
        store.DeleteOperateNoteIDs(ids);
    }
}

/// Notes from eight threads: how long the callers take, and whether every note reached the store.
void Notes(UserExperienceDBParser& store)
{
    QElapsedTimer queued;
    {
        // The collector lives in a block of its own: it is destroyed before the notes are counted,
        // so what it still holds has to be in the store by then.
        UserOperateNote collector;
        collector.SetDBParser(&store);
        queued.start();
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t)
            writers.emplace_back([&collector] {
                // 100000 / 8 = 12500 notes per thread, with no remainder, so the threads together
                // add exactly kNotes.
                for (int i = 0; i < kNotes / kThreads; ++i)
                    collector.AddOperateNote(1000, 1, i, "note");
            });
        for (std::thread& writer : writers)
            writer.join();
        // Printed before the collector is destroyed, so this is the callers' time and not that of
        // its shutdown.
        std::printf("notes_queued_ms=%lld\n", queued.elapsed());
    }
    std::printf("notes_lost=%d\n", kNotes - CountNotes(store));
}

/// A backlog of earlier days: the time of one report tick, first and last page.
void Backlog(UserExperienceDBParser& store, HttpTestServer& server)
{
    QVector<OperateNoteInfo> notes(kNotes);
    const QString day = QDate::currentDate().addDays(-2).toString("yyyy-MM-dd");
    // One note per second of that day: i = 3661 becomes 01:01:01. After 86400 notes the hour wraps
    // to 00, so the last 13600 repeat earlier times.
    for (int i = 0; i < kNotes; ++i)
        notes[i].szOperateTime = day + QString(" %1:%2:%3:000")
                                           .arg(i / 3600 % 24, 2, 10, QChar('0'))
                                           .arg(i / 60 % 60, 2, 10, QChar('0'))
                                           .arg(i % 60, 2, 10, QChar('0'));
    store.InsertOperateNotes(notes);
    server.Serve(kRecordPath, HttpReply{});
    ExperienceReport report;
    report.SetDataSource(&store, nullptr);
    QElapsedTimer tick;
    double first = 0;
    double slowest = 0;
    int ticks = 0;
    // Runs the report's thread function directly, one call per tick, so that each tick can be
    // timed by itself. The slowest includes the first.
    for (; ticks < 50; ++ticks) {
        tick.start();
        report.OnReportThreadRun();
        const double ms = tick.nsecsElapsed() / 1e6;
        if (ticks == 0)
            first = ms;
        slowest = std::max(slowest, ms);
    }
    std::printf("backlog_tick_first_ms=%.1f\n", first);
    std::printf("backlog_tick_slowest_ms=%.1f\n", slowest);
    // Counts the requests the server received, not the notes in them.
    std::printf("backlog_posted=%d\n", int(server.Requests().size()));
}

/// The largest gap between two 5 ms GUI timer ticks while an 8 MB feedback is submitted.
void Feedback(UserExperienceDBParser& store, HttpTestServer& server)
{
    server.Serve("/QUAB/rest/vorlaneplus/record/feedback/add", HttpReply{});
    // One byte short of 5 MiB.
    QByteArray zip(5 * 1024 * 1024 - 1, 'z');
    WriteFile(TempPath("big.zip"), zip);
    QImage(1200, 900, QImage::Format_RGB32).save(TempPath("big.png"));
    ExperienceReport report;
    report.SetDataSource(&store, nullptr);
    UserFeedback dialog(nullptr);
    dialog.InitFeedback({}, &store, &report);
    dialog.show();
    for (const auto& [button, file] : {std::pair{"btnAddPic", "big.png"}, std::pair{"btnAddAffix", "big.zip"}}) {
        // Queued before the click, because the click opens a modal file dialog and returns only
        // once that is closed. The timer fires inside the dialog's own event loop, selects the
        // file and accepts. The name is copied into the lambda.
        QTimer::singleShot(0, [file = QString(file)] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            chooser->selectFile(TempPath(file));
            // Invoked by name, since QFileDialog declares accept as protected.
            QMetaObject::invokeMethod(chooser, "accept");
        });
        dialog.findChild<QPushButton*>(button)->click();
    }
    dialog.findChild<QTextEdit*>("userFeedbackInfo")->setPlainText("A large report");

    QElapsedTimer gap;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(5);
    // Each tick measures the time since the one before and starts the next gap. An idle GUI thread
    // gives about 5 ms; one blocked for 200 ms shows up as a single gap of about that length.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, gap.nsecsElapsed() / 1e6);
        gap.start();
    });
    MessageBoxAnswerer answerer;
    // Started before the ticker, so that the first tick has a starting point.
    gap.start();
    ticker.start();
    QElapsedTimer total;
    total.start();
    dialog.findChild<QPushButton*>("btnSubmit")->click();
    ticker.stop();
    // The same server has already taken the posts of the backlog, so the feedback is looked for in
    // the last request.
    const auto requests = server.Requests();
    std::printf("feedback_body_bytes=%d\n", requests.isEmpty() ? 0 : int(requests.last().body.size()));
    std::printf("feedback_submit_ms=%lld\n", total.elapsed());
    std::printf("feedback_gui_stall_max_ms=%.1f\n", longest);
}

/// A post to a server that stalls for 20 s, aborted by a shutdown after 300 ms.
void Abort(HttpTestServer& server)
{
    HttpReply stalled;
    stalled.stallMs = 20000;
    server.Serve("/stalled", stalled);
    // The thread uses `http` by reference, so it must be joined before this function returns.
    CHttp http;
    QElapsedTimer elapsed;
    std::thread poster([&] {
        elapsed.start();
        http.PostInfo(server.Url("/stalled"), "{}");
    });
    // Gives the post time to get under way, so that the abort meets a request that is waiting for
    // its answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QElapsedTimer abort;
    // Measured until the posting thread has ended, not just until Abort returns. A post that was
    // not cut short would show up as nearly 19700 ms, the rest of the stall.
    abort.start();
    http.Abort();
    poster.join();
    std::printf("shutdown_abort_ms=%lld\n", abort.elapsed());
}

} // namespace

int main(int argc, char** argv)
{
    const Sandbox sandbox;
    const QApplication application(argc, argv);
    host::Host host;
    host.Users().LogIn(host::UserStore::kAdministrator);
    QSystem::GetInstance()->InitAmbrel(host.Modules());
    const QByteArray key(32, 'k');
    Ambrel::SetDeploymentKey(Ambrel::DeploymentKey::ServerCluster, key);
    Ambrel::SetDeploymentKey(Ambrel::DeploymentKey::UsageReport, key);

    HttpTestServer server;
    HttpServerClusterInfo cluster;
    // The port is known only once the server runs, so the cluster file is written here, before any
    // report is made, and names this server as the current one.
    cluster.servers = {{"test", QString("127.0.0.1:%1").arg(server.Port())}};
    cluster.currServer = 0;
    WriteHttpServerClusterInfoToXml(cluster, QGetSystemConfDirPath() + "UpgradeServerCluster.xml");

    {
        // The order matters: Notes empties the store that Backlog then fills. The block ends the
        // store's life before the singletons are released.
        UserExperienceDBParser store;
        Notes(store);
        Backlog(store, server);
        Feedback(store, server);
    }
    Abort(server);
    QSystem::DelInstance();
    // The figures are only printed; no limit decides the exit code.
    return 0;
}
