/*
 * Emits a signal from its own thread in a loop, until an atomic flag ends it.
 */
#include "Widgets/private/QWaitingThread.h"

namespace {
constexpr int kTickMs = 80;
}

QWaitingThread::~QWaitingThread()
{
    // The request must come before wait(), which would otherwise block on the endless loop.
    StopThread();
    wait();
}

void QWaitingThread::StartThread()
{
    m_stopRequested = false;
    start(InheritPriority);
}

void QWaitingThread::StopThread()
{
    m_stopRequested = true;
}

void QWaitingThread::run()
{
    while (!m_stopRequested) {
        emit sgnIncrement();
        msleep(kTickMs);
    }
}
