/*
 * The handler writes the signal's number as one byte into a pipe, whose notifier makes the event
 * loop emit `sgnStop`. The pipe has to exist before the handlers are installed and outlast them.
 */
#include "StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace viewer {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT};

// A handler may only write to a pipe; the notifier reads it on the GUI thread.
int g_pipe[2] = {-1, -1};

void OnStopSignal(int number)
{
    // A failing write would change the errno that the interrupted code may be about to read.
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(QObject* parent)
    : QObject(parent)
{
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("No pipe for the stop signals");
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::OnSignal);

    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kStopSignals)
        sigaction(number, &action, nullptr);
}

StopSignals::~StopSignals()
{
    // Default handling comes back first, so that no later signal writes to a closed pipe.
    for (const int number : kStopSignals)
        signal(number, SIG_DFL);
    delete m_notifier;
    for (int& end : g_pipe)
        close(std::exchange(end, -1));
}

void StopSignals::OnSignal()
{
    char byte = 0;
    // The read end does not block, so the loop ends once the pipe is empty.
    while (read(g_pipe[0], &byte, 1) == 1)
        emit sgnStop(byte);
}

} // namespace viewer
