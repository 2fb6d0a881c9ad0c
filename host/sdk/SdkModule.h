#pragma once

#include "JorvSdk/IJORVSDKEntity.h"
#include "host/sdk/MessageThread.h"

namespace host {

/// The callbacks and the answering thread of the module that implements `Interface`.
/// A module whose jobs use its own members calls StopAnswering() in its destructor.
template <class Interface>
class SdkModule : public Interface
{
public:
    int AddMessageCallback(JorvSdk::MessageCallback callback, void* user) override
    {
        return m_thread.Add(callback, user) ? 0 : -1;
    }

    int RemoveMessageCallback(JorvSdk::MessageCallback callback, void* user) override
    {
        return m_thread.Remove(callback, user) ? 0 : -1;
    }

    /// Delivers the message on the module's thread.
    template <class Message>
    void PostMessage(Message message)
    {
        Post([this, message = std::move(message)]() mutable { Deliver(message); });
    }

    /// Returns when everything asked of the module so far has been answered. Not for a callback to call.
    void Flush() { m_thread.Flush(); }

protected:
    void Post(std::function<void()> job) { m_thread.Post(std::move(job)); }
    /// Only for a posted job to call.
    void Deliver(JorvSdk::JORVSDKCBMessage& message) { m_thread.Deliver(Interface::kModuleId, message); }
    void StopAnswering() { m_thread.Stop(); }

private:
    MessageThread m_thread;
};

} // namespace host
