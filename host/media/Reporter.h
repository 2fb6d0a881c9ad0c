#pragma once

#include "Common/Subscribers.h"
#include "host/common/JobThread.h"

namespace host::media {

/// The listeners of a component and the thread that calls them, so that none of them can hold up a stream.
template <typename Listener>
class Reporter
{
public:
    /// These two give 0, or -1 for a null or unknown listener.
    int Add(Listener* listener)
    {
        if (listener)
            m_listeners.Add(listener);
        return listener ? 0 : -1;
    }
    int Remove(Listener* listener) { return m_listeners.Remove(listener) ? 0 : -1; }

    /// `call` gets each listener, later.
    template <typename Call>
    void Report(Call call)
    {
        m_thread.Post([this, call] { m_listeners.CallEach([&](Listener* listener) { call(*listener); }); });
    }

    /// Waits for a running call; none follows.
    void Stop() { m_thread.Stop(); }

private:
    Common::Subscribers<Listener*> m_listeners;
    JobThread m_thread;
};

} // namespace host::media
