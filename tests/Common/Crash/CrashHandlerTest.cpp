/*
 * Crashes child processes in several ways and checks, from the parent, the dump files and messages
 * they leave behind. Each death test calls Monitor() inside the child, which redirects standard
 * output, installs the handler and then fails on purpose. The parent learns the outcome from the
 * exit status, from the output file and from the dumps in the shared folder. The last test needs
 * no child and compares the time stamp with Qt's calendar.
 */
#include "Common/ExceptionHandling.h"
#include "Common/private/CrashReport.h"
#include "support/Files.h"

#include <QDateTime>
#include <QDir>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using testing::HasSubstr;
using testing::KilledBySignal;

namespace {

// Uses write() rather than a buffered stream because it runs inside a crashing process, where
// buffers may never be flushed. The text appears only if the first argument is null, so the output
// checks also cover that argument.
int Callback(void* first, void* data)
{
    const std::string_view line = static_cast<const char*>(data);
    return !first && write(STDOUT_FILENO, line.data(), line.size()) > 0;
}

// String literals lie in read-only memory, so the store raises SIGSEGV; volatile keeps the
// compiler from dropping it.
void WriteToForbiddenPage()
{
    *reinterpret_cast<volatile char*>(const_cast<char*>("read-only")) = 0;
}

// Called through a pointer that the compiler cannot follow, so that it keeps every frame.
int (*volatile g_recurse)(int) = [](int depth) { return g_recurse(depth + 1) + 1; };

/// Each crash happens in a child process, whose standard output goes to a file.
class CrashHandler : public testing::Test
{
protected:
    CrashHandler() { QDir().mkpath(m_folder.path()); }

    // Must be called in the child only: it changes the core limit, the working folder and standard
    // output of the whole process. The relative monitor name makes the dumps land in m_folder. It
    // returns the handler so that a test can go on with it in the same expression.
    CExceptionHandling& Monitor(const char* name = "client") const
    {
        const rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        QDir::setCurrent(m_folder.path());
        // O_TRUNC gives each child an empty file, so Output() can be compared with the complete
        // text of one run.
        dup2(open(qPrintable(TempPath("output")), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);

        CExceptionHandling& handler = CExceptionHandling::GetExceptionHandling();
        handler.StartMonitor(name);
        handler.AddCrashCallback(Callback, const_cast<char*>("callback\n"));
        return handler;
    }

    static std::string Output() { return ReadFile(TempPath("output")).toStdString(); }
    QStringList Dumps() const { return m_folder.entryList({"*.dmp"}, QDir::Files | QDir::CaseSensitive); }
    std::string Dump() const { return ReadFile(m_folder.filePath(Dumps().value(0))).toStdString(); }

    const QDir m_folder{TempPath("current")};
};

} // namespace

TEST_F(CrashHandler, FaultLeavesOnePrivateDumpAndSparesOtherFiles)
{
    // These must survive the clearing of old dumps: one has another ending, one differs in case,
    // and one lies in a folder whose own name ends in .dmp. The plain old.dmp must go, which is
    // why a single dump is expected afterwards.
    const QStringList spared = {"a.dmp.txt", "Z.DMP", "d.dmp/inner.dmp"};
    for (const QString& name : spared + QStringList{"old.dmp"})
        WriteFile(m_folder.filePath(name), "content");

    EXPECT_EXIT((Monitor(), WriteToForbiddenPage()), KilledBySignal(SIGSEGV), "");

    ASSERT_EQ(Dumps().size(), 1);
    EXPECT_THAT(Dumps()[0].toStdString(), testing::MatchesRegex("client-[0-9]{8}-[0-9]{6}-[0-9]+\\.dmp"));
    EXPECT_FALSE(QFile::permissions(m_folder.filePath(Dumps()[0])) & (QFile::ReadGroup | QFile::ReadOther));
    for (const char* part : {"Signal: 11 SIGSEGV", "Address: 0x", "Registers:", "[stack]", "Stack:\n"})
        EXPECT_THAT(Dump(), HasSubstr(part));
    // The search starts at the stack section, so that the program's name further up in the dump
    // does not count.
    EXPECT_THAT(Dump().substr(Dump().find("Stack:")), HasSubstr("test_Crash"));
    EXPECT_EQ(Output(), "enter my_exception_handle handle\nDoMiniDump OK...\ncallback\n");
    for (const QString& name : spared)
        EXPECT_EQ(ReadFile(m_folder.filePath(name)), "content");
}

// The overflow leaves no room on the thread's own stack, so the dump can only succeed if the
// signal handler runs on a separate one.
TEST_F(CrashHandler, StackOverflowIsDumped)
{
    EXPECT_EXIT((Monitor(), g_recurse(0)), KilledBySignal(SIGSEGV), "");
    EXPECT_THAT(Output(), HasSubstr("DoMiniDump OK..."));
}

TEST_F(CrashHandler, UncaughtExceptionOnAnotherThreadIsDumpedOnce)
{
    const auto crash = [] { std::thread([] { throw std::runtime_error("nobody catches this"); }).join(); };
    EXPECT_EXIT((Monitor(nullptr), crash()), KilledBySignal(SIGABRT), "nobody catches this");
    // An uncaught exception ends in abort(), which raises SIGABRT as well; the messages must still
    // appear only once.
    EXPECT_EQ(Output(), "enter purecall_handler handle\nDoMiniDump OK...\ncallback\n");
    EXPECT_TRUE(Dumps().value(0).startsWith(" -"));
}

TEST_F(CrashHandler, CrashingCallbackKeepsTheFirstDump)
{
    const auto aborting = [](void*, void*) -> int { std::abort(); };
    // The callback's abort decides the exit signal, but the dump must still describe the fault
    // that came first.
    EXPECT_EXIT((Monitor().AddCrashCallback(aborting, nullptr), WriteToForbiddenPage()), KilledBySignal(SIGABRT), "");
    EXPECT_THAT(Dump(), HasSubstr("SIGSEGV"));
}

TEST_F(CrashHandler, FailuresAreNotReportedAsSuccess)
{
    // The result of DoMiniDump becomes the exit status. When the file cannot be created the
    // callback is not run, whereas after a failed write, below, it is.
    EXPECT_EXIT(_exit(Monitor("missing/client").DoMiniDump(nullptr)), testing::ExitedWithCode(1), "");
    EXPECT_EQ(Output(), "CreateMiniDumpFile failed, error: No such file or directory\n");

    const auto dumpToFullDisk = [this] {
        // The limit of 500 bytes also holds for the redirected output, whose messages are short
        // enough to fit; the dump is not.
        const rlimit small = {500, 500};
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        _exit(Monitor().DoMiniDump(nullptr));
    };
    EXPECT_EXIT(dumpToFullDisk(), testing::ExitedWithCode(1), "");
    EXPECT_EQ(Output(), "WriteMiniDumpFile failed, error: File too large\ncallback\n");
}

TEST(CrashTimeStamp, FollowsTheCalendar)
{
    // The stamps cover the epoch itself, a leap day, and the day after 28 February 2100, a year
    // without a leap day. Both sides use UTC, so the local time zone has no influence.
    for (const char* stamp : {"19700101-000000", "20240229-235959", "20261231-120304", "21000301-000001"}) {
        const QStringList parts = QString(stamp).split('-');
        const QDateTime time(QDate::fromString(parts[0], "yyyyMMdd"), QTime::fromString(parts[1], "hhmmss"), Qt::UTC);
        EXPECT_STREQ(Ambrel::FixedText().AddTimeStamp(time.toSecsSinceEpoch()).CString(), stamp);
    }
}
