#pragma once

#include <QElapsedTimer>

namespace Ambrel::Links {

/// Logs what a bounded queue drops: the first drop at once, then at most one line a second with the count since,
/// so that a storm does not flood the log. One thread.
class DropLog
{
public:
    /// `what` lives as long as this object; the line reads "<what>: <n> dropped".
    explicit DropLog(const char* what)
        : m_what(what)
    {}
    ~DropLog();

    void Dropped(int count = 1);

private:
    void Write();

    const char* m_what;
    QElapsedTimer m_sinceLine;
    int m_unlogged = 0;
};

} // namespace Ambrel::Links
