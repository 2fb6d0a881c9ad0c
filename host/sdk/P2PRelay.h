#pragma once

#include "P2P/P2P.h"
#include "kalp/DNetEngine.h"

#include <map>
#include <mutex>
#include <string>

namespace host {

/// A P2P server for simulated devices, which listen on this computer: a mapping is a loopback port whose connections
/// are relayed to the device's. Callable from any thread.
class P2PRelay : public P2P::IServer
{
public:
    struct Device
    {
        std::string userName;
        std::string password;
        std::string description = {}; ///< JSON; empty for a device that gives none.
    };

    P2PRelay();

    /// For DeviceManager::SetP2PServer.
    void* Handle() { return &m_handle; }
    /// Brings the device online.
    void SetDevice(const std::string& serial, const Device& device);
    /// The device's port behind each local port that is mapped now.
    std::map<int, int> MappedPorts() const;

    int DeviceStatus(const std::string& serial) override;
    int GetDeviceInfo(const std::string& serial, std::string& json) override;
    int Connect(const std::string& serial, int devicePort, int& localPort, const std::string& userName,
                const std::string& password, const std::string& salt, const std::string& version) override;
    int Disconnect(const std::string& serial, int devicePort, int localPort) override;
    int QueryChannelStatus(int localPort) override;

private:
    struct Mapping
    {
        std::string serial;
        int devicePort;
        kalp::SocketId listener;
    };

    P2P::Handle m_handle{1, this};
    mutable std::mutex m_mutex;
    std::map<std::string, Device> m_devices;
    std::map<int, Mapping> m_mappings;
    kalp::DNetEngine m_engine;
};

} // namespace host
