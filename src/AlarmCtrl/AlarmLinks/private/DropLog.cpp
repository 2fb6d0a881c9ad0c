/*
 * Adds up drops between log lines and writes a remainder on destruction.
 */
#include "AlarmCtrl/AlarmLinks/private/DropLog.h"

#include "kalp/Log.h"

namespace Ambrel::Links {

namespace {
constexpr qint64 kLineEveryMs = 1000;
}

DropLog::~DropLog()
{
    if (m_unlogged > 0)
        Write();
}

void DropLog::Dropped(int count)
{
    m_unlogged += count;
    // A timer that was never started is invalid, so the first drop is written at once.
    if (!m_sinceLine.isValid() || m_sinceLine.elapsed() >= kLineEveryMs)
        Write();
}

void DropLog::Write()
{
    KALP_LOG(Warning, "%s: %d dropped", m_what, m_unlogged);
    m_unlogged = 0;
    m_sinceLine.start();
}

} // namespace Ambrel::Links
