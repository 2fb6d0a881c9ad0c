#pragma once

#include "Common/Export.h"

#include <array>

/// Writes a dump when the process crashes, runs the host's callback, and lets the process die as it would have.
///
/// The dump, "<name>-YYYYMMDD-hhmmss-<pid>.dmp", is a text that only its owner can read: signal, registers, stack trace
/// and memory map. It replaces every ".dmp" file of the current directory. Messages go to the standard output.
/// Set the handler up on the main thread at start: a stack overflow is caught only on threads that called StartMonitor.
class AMBREL_EXPORT CExceptionHandling
{
public:
    /// The instance on which the handlers act.
    static CExceptionHandling& GetExceptionHandling();

    /// Installs the handlers for fatal signals and std::terminate. The name may hold a folder. Always 0.
    int StartMonitor(const char* name);
    /// Would keep others from replacing the handlers. Linux offers no way to, so this gives 1, for failure.
    int PreventOtherExceptionHandling();
    /// Replaces the callback, which gets null and `data` after each dump. It may be running in a signal handler.
    void AddCrashCallback(int (*callback)(void*, void*), void* data);
    /// Writes a dump now. `exceptionPointers` is the handlers' record of the fault; others pass null. Always 1.
    int DoMiniDump(void* exceptionPointers);

private:
    /// Address space kept free for the dump and the callback. It stays with the object that took it.
    class AMBREL_EXPORT Reservation
    {
    public:
        Reservation() = default;
        Reservation(const Reservation&) {}
        Reservation& operator=(const Reservation&) { return *this; }
        ~Reservation() { ReleaseAddrsSpace(); }

        void Take();
        void ReleaseAddrsSpace();

    private:
        void* m_pReservedSpace = nullptr;
    };

    int CreateMiniDumpFile();
    int WriteMiniDumpFile(void* exceptionInformation);
    void CloseMiniDumpFile();
    int DeleteExistDumpFile(const char* folder);
    void PrintError(const char* operation);

    static CExceptionHandling m_objExceptionHandling;

    int m_hDumpFile = -1;
    std::array<char, 4096> m_strDumpName = {}; ///< Not on the heap, which a crash may have damaged.
    long m_utcOffset = 0;                      ///< Read at start: a signal handler may not ask for the time zone.
    Reservation m_reservation;
    int (*m_pfnCrashCallback)(void*, void*) = nullptr;
    void* m_pCallbackData = nullptr;
};
