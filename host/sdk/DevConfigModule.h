#pragma once

#include "JorvSdk/DevConfigEx.h"
#include "JorvSdk/IJORVSDKDevConfig.h"
#include "host/sdk/SdkModule.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace host {

/// The configuration module, answering for simulated devices. Callable from any thread.
class DevConfigModule : public SdkModule<JorvSdk::IJORVSDKDevConfig>
{
public:
    ~DevConfigModule() override;

    /// What the device of that address reports; with `httpsEnabled` its pages are served over HTTPS.
    /// The port request to any other address fails.
    void SetDevicePorts(const std::string& address, const JorvSdk::DevicePorts& ports);

    /// The time to which the device's clock was last set; empty if it never was.
    std::string DeviceClock(qint64 deviceId) const;

    int SendConfigRequest(JorvSdk::DevConfigEx_Base* request) override;
    int QueryWebProtocol(const std::string& address, int port) override;

private:
    bool CarryOut(JorvSdk::DevConfigEx_Base& request);
    bool ReadPorts(JorvSdk::DevConfigEx_Connect& request) const;
    bool SetClock(const JorvSdk::DevConfigEx_SettingTime& request);
    std::optional<JorvSdk::DevicePorts> FindPorts(const std::string& address) const;

    mutable std::mutex m_mutex;
    std::map<std::string, JorvSdk::DevicePorts> m_ports;
    std::map<qint64, std::string> m_clocks;
};

} // namespace host
