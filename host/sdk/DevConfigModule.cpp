/*
 * Answers configuration requests from ports and clocks kept in memory. SendConfigRequest queues a
 * request, CarryOut picks the work by its type, and the result goes back in the request and,
 * unless it is silent, in a delivered message. Ports are found by address, clocks by device id,
 * both under one mutex.
 */
#include "host/sdk/DevConfigModule.h"

#include <memory>

using namespace JorvSdk;

namespace host {

DevConfigModule::~DevConfigModule()
{
    StopAnswering();
}

void DevConfigModule::SetDevicePorts(const std::string& address, const DevicePorts& ports)
{
    const std::lock_guard lock(m_mutex);
    m_ports[address] = ports;
}

std::string DevConfigModule::DeviceClock(qint64 deviceId) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_clocks.find(deviceId);
    return found == m_clocks.end() ? std::string() : found->second;
}

int DevConfigModule::SendConfigRequest(DevConfigEx_Base* request)
{
    if (!request)
        return -1;

    // The job keeps this reference until it is done, so the caller may release its own at once.
    request->AddRef();
    Post([this, held = std::shared_ptr<DevConfigEx_Base>(request, DevConfigReleaser())] {
        // An unknown address or request type shows up here as -1; the method itself returns -1
        // only for a null request.
        held->errorCode = CarryOut(*held) ? 0 : -1;
        if (held->IsSilent())
            return;
        DevConfigMsg answer;
        answer.result = held->errorCode;
        answer.request = held.get();
        Deliver(answer);
    });
    return 0;
}

int DevConfigModule::QueryWebProtocol(const std::string& address, int /*port*/)
{
    const auto ports = FindPorts(address);
    // Answers at once on the caller's thread; an unknown address counts as plain HTTP.
    return ports && ports->httpsEnabled ? WebProtocol::Https : WebProtocol::Http;
}

bool DevConfigModule::CarryOut(DevConfigEx_Base& request)
{
    switch (request.GetType()) {
    case DevConfigType_Connect:
        // The casts rely on each request's type value matching its class.
        return ReadPorts(static_cast<DevConfigEx_Connect&>(request));
    case DevConfigType_SettingTime:
        return SetClock(static_cast<DevConfigEx_SettingTime&>(request));
    default:
        return false;
    }
}

bool DevConfigModule::ReadPorts(DevConfigEx_Connect& request) const
{
    const auto ports = FindPorts(request.GetLoginInfo().address);
    // An unknown address resets the ports to defaults, so none from an earlier use remain.
    request.ports = ports.value_or(DevicePorts());
    return ports.has_value();
}

bool DevConfigModule::SetClock(const DevConfigEx_SettingTime& request)
{
    const std::lock_guard lock(m_mutex);
    // A request that does not ask to set the clock succeeds and changes nothing.
    if (request.setClock)
        m_clocks[request.GetLoginInfo().deviceId] = request.localTime;
    return true;
}

std::optional<DevicePorts> DevConfigModule::FindPorts(const std::string& address) const
{
    // Takes the mutex itself, so callers must not hold it.
    const std::lock_guard lock(m_mutex);
    const auto found = m_ports.find(address);
    return found == m_ports.end() ? std::nullopt : std::optional(found->second);
}

} // namespace host
