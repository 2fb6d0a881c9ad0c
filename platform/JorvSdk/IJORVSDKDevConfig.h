#pragma once

#include "JorvSdk/IJORVSDKEntity.h"

#include <string>

namespace JorvSdk {

class DevConfigEx_Base;

/// The answer to a configuration request, whose results are now filled in.
struct DevConfigMsg : JORVSDKCBMessage
{
    DevConfigMsg()
        : JORVSDKCBMessage(MessageType::DevConfigAnswer)
    {}

    DevConfigEx_Base* request = nullptr;
};

/// The results of IJORVSDKDevConfig::QueryWebProtocol.
namespace WebProtocol {
constexpr int Https = 0;
constexpr int Http = 1;
} // namespace WebProtocol

/// The module that reads and writes the configuration of devices.
class IJORVSDKDevConfig : public IJORVSDKModule
{
public:
    static constexpr int kModuleId = ModuleId::DevConfig;

    /// Queues the request and keeps it alive until its DevConfigMsg has been delivered, which also reports a failure.
    /// Returns 0, or -1 for a null request.
    virtual int SendConfigRequest(DevConfigEx_Base* request) = 0;

    /// WebProtocol::Https when the device serves its pages over HTTPS; any other value means HTTP.
    virtual int QueryWebProtocol(const std::string& address, int port) = 0;
};

} // namespace JorvSdk
