#include "host/sdk/MessageThread.h"

namespace host {

MessageThread::~MessageThread()
{
    // A running job still uses the registrations.
    Stop();
}

bool MessageThread::Add(JorvSdk::MessageCallback callback, void* user)
{
    if (!callback)
        return false;
    m_registrations.Add({callback, user});
    return true;
}

bool MessageThread::Remove(JorvSdk::MessageCallback callback, void* user)
{
    return m_registrations.Remove({callback, user});
}

void MessageThread::Deliver(int code, JorvSdk::JORVSDKCBMessage& message)
{
    m_registrations.CallEach([&](const Registration& to) { to.first(code, &message, to.second); });
}

} // namespace host
