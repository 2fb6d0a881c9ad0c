#pragma once

#include "Common/Subscribers.h"
#include "JorvSdk/JORVSDKCBMessage.h"
#include "host/common/JobThread.h"

#include <utility>

namespace host {

/// The thread on which one SDK module works and calls back, and the callbacks that it calls. Callable from any thread.
class MessageThread : public JobThread
{
public:
    ~MessageThread();

    bool Add(JorvSdk::MessageCallback callback, void* user);
    /// Waits for a running call of the pair, unless made from inside it.
    bool Remove(JorvSdk::MessageCallback callback, void* user);

    /// Hands the message to every callback. Only for a job to call.
    void Deliver(int code, JorvSdk::JORVSDKCBMessage& message);

private:
    using Registration = std::pair<JorvSdk::MessageCallback, void*>;

    Common::Subscribers<Registration> m_registrations;
};

} // namespace host
