#include "Common/ExceptionHandling.h"

#include "Common/private/CrashReport.h"
#include "kalp/DStr.h"

#include <QDateTime>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using Ambrel::FixedText;

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::size_t kReservedBytes = 200 * 1024 * 1024;
constexpr std::size_t kSignalStackBytes = 1024 * 1024;
constexpr int kTurnPollMs = 10;
constexpr std::string_view kDumpExtension = ".dmp";

std::atomic<pid_t> g_dumpingThread = 0;
std::terminate_handler g_previousTerminate = nullptr;

void PrintLine(const char* line)
{
    FixedText().Add(line).Add("\n").WriteTo(STDOUT_FILENO);
}

/// Waits until no other thread is dumping. False if this one is already.
bool TakeTurn()
{
    const pid_t self = gettid();
    for (pid_t holder = 0; !g_dumpingThread.compare_exchange_strong(holder, self); holder = 0) {
        if (holder == self)
            return false;
        poll(nullptr, 0, kTurnPollMs);
    }
    return true;
}

/// Keeps the turn, so that a second thread that fails cannot replace the dump of the first.
void DumpOnce(const char* announcement, Ambrel::Fault* fault)
{
    if (!TakeTurn())
        return;
    // Nobody may be reading the standard output any more.
    signal(SIGPIPE, SIG_IGN);
    PrintLine(announcement);
    CExceptionHandling::GetExceptionHandling().DoMiniDump(fault);
}

void my_exception_handle(int number, siginfo_t* info, void* context)
{
    Ambrel::Fault fault{info, static_cast<const ucontext_t*>(context)};
    DumpOnce("enter my_exception_handle handle", &fault);
    signal(number, SIG_DFL);
    raise(number);
}

/// A pure virtual call ends in std::terminate, as an uncaught exception does.
[[noreturn]] void purecall_handler()
{
    DumpOnce("enter purecall_handler handle", nullptr);
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

/// Gives the handler room to run after this thread's stack has overflowed. The memory is never given back.
void ProvideSignalStack()
{
    stack_t stack = {};
    if (sigaltstack(nullptr, &stack) == 0 && !(stack.ss_flags & SS_DISABLE))
        return;
    stack = {};
    stack.ss_size = kSignalStackBytes;
    stack.ss_sp = mmap(nullptr, stack.ss_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack.ss_sp != MAP_FAILED)
        sigaltstack(&stack, nullptr);
}

void InstallHandlers()
{
    Ambrel::PrepareCrashReport();
    ProvideSignalStack();

    struct sigaction action = {};
    action.sa_sigaction = my_exception_handle;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (const int number : kFatalSignals)
        sigaction(number, &action, nullptr);

    if (const auto previous = std::set_terminate(purecall_handler); previous != purecall_handler)
        g_previousTerminate = previous;
}

bool IsDumpFile(int folder, const char* name)
{
    const std::string_view text = name;
    struct stat status = {};
    return text.size() >= kDumpExtension.size() && text.substr(text.size() - kDumpExtension.size()) == kDumpExtension &&
           fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode);
}

} // namespace

CExceptionHandling CExceptionHandling::m_objExceptionHandling;

CExceptionHandling& CExceptionHandling::GetExceptionHandling()
{
    return m_objExceptionHandling;
}

int CExceptionHandling::StartMonitor(const char* name)
{
    kalp::DStr::strcpy_x(m_strDumpName.data(), m_strDumpName.size(), name ? name : " ");
    m_utcOffset = QDateTime::currentDateTime().offsetFromUtc();
    m_objExceptionHandling.m_strDumpName = m_strDumpName;
    m_objExceptionHandling.m_utcOffset = m_utcOffset;
    m_reservation.Take();
    InstallHandlers();
    return 0;
}

int CExceptionHandling::PreventOtherExceptionHandling()
{
    errno = ENOSYS;
    PrintError("PreventOtherExceptionHandling");
    return 1;
}

void CExceptionHandling::AddCrashCallback(int (*callback)(void*, void*), void* data)
{
    m_pfnCrashCallback = callback;
    m_pCallbackData = data;
}

int CExceptionHandling::DoMiniDump(void* exceptionPointers)
{
    const bool tookTurn = TakeTurn();
    DeleteExistDumpFile(".");
    if (CreateMiniDumpFile() == 0) {
        m_reservation.ReleaseAddrsSpace();
        const bool written = WriteMiniDumpFile(exceptionPointers) == 0;
        // Without a fault the process may go on.
        if (!exceptionPointers)
            m_reservation.Take();
        CloseMiniDumpFile();
        if (written)
            PrintLine("DoMiniDump OK...");
        if (m_pfnCrashCallback)
            m_pfnCrashCallback(nullptr, m_pCallbackData);
    }
    if (tookTurn)
        g_dumpingThread = 0;
    return 1;
}

int CExceptionHandling::CreateMiniDumpFile()
{
    FixedText path;
    path.Add(m_strDumpName.data()).Add("-").AddTimeStamp(time(nullptr) + m_utcOffset);
    path.Add("-").AddDecimal(getpid()).Add(kDumpExtension);

    // Always a new file: an existing one would keep its permissions, or lead elsewhere.
    unlink(path.CString());
    m_hDumpFile = open(path.CString(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (m_hDumpFile >= 0)
        return 0;
    PrintError("CreateMiniDumpFile");
    return 1;
}

int CExceptionHandling::WriteMiniDumpFile(void* exceptionInformation)
{
    if (Ambrel::WriteCrashReport(m_hDumpFile, static_cast<const Ambrel::Fault*>(exceptionInformation)))
        return 0;
    PrintError("WriteMiniDumpFile");
    return 1;
}

void CExceptionHandling::CloseMiniDumpFile()
{
    if (m_hDumpFile >= 0)
        close(m_hDumpFile);
    m_hDumpFile = -1;
}

int CExceptionHandling::DeleteExistDumpFile(const char* folder)
{
    // Not opendir, which allocates.
    const int listing = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return -1;
    alignas(dirent64) char entries[4096];
    for (ssize_t size = 0; (size = getdents64(listing, entries, sizeof entries)) > 0;) {
        for (ssize_t offset = 0; offset < size;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
            offset += entry->d_reclen;
            if (IsDumpFile(listing, entry->d_name) && unlinkat(listing, entry->d_name, 0) != 0)
                FixedText().Add("Delete exist dmp file ").Add(entry->d_name).Add(" failed!\n").WriteTo(STDOUT_FILENO);
        }
    }
    close(listing);
    return 0;
}

void CExceptionHandling::PrintError(const char* operation)
{
    const char* reason = strerrordesc_np(errno);
    FixedText().Add(operation).Add(" failed, error: ").Add(reason ? reason : "").Add("\n").WriteTo(STDOUT_FILENO);
}

void CExceptionHandling::Reservation::Take()
{
    if (m_pReservedSpace)
        return;
    void* const base = mmap(nullptr, kReservedBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    m_pReservedSpace = base == MAP_FAILED ? nullptr : base;
}

void CExceptionHandling::Reservation::ReleaseAddrsSpace()
{
    if (m_pReservedSpace)
        munmap(m_pReservedSpace, kReservedBytes);
    m_pReservedSpace = nullptr;
}
