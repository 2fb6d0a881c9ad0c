#pragma once

namespace JorvSdk {

/// The numbers that say which class derived from JORVSDKCBMessage a message is.
namespace MessageType {
constexpr int DevConfigAnswer = 763; ///< DevConfigMsg
} // namespace MessageType

/// The head of every answer and notification of the SDK. A message is valid only during the callback.
struct JORVSDKCBMessage
{
    explicit JORVSDKCBMessage(int messageType = 0)
        : type(messageType)
    {}
    virtual ~JORVSDKCBMessage() = default;

    int type;         ///< A MessageType.
    int subCode = 0;  ///< Its meaning depends on the type.
    int sequence = 0; ///< The module's number for the request that is answered.
    int result = 0;   ///< 0 for success.
};

/// Runs on a thread of the SDK. `code` is the number of the module that sends the message.
using MessageCallback = int (*)(int code, JORVSDKCBMessage* message, void* user);

} // namespace JorvSdk
