#include "host/sdk/P2PRelay.h"

using namespace kalp;

namespace host {

namespace {

constexpr char kLoopback[] = "127.0.0.1";
constexpr int kMaxSockets = 256;
constexpr int kThreads = 4;

/// Passes a socket's data, and its end, on to another.
class Pipe : public DSocketHandler
{
public:
    Pipe(DNetEngine& engine, SocketId target)
        : m_engine(engine)
        , m_target(target)
    {}

    void OnData(SocketId, const char* data, int len, const char*, int) override { m_engine.Send(m_target, data, len); }
    void OnClose(SocketId, int) override { m_engine.CloseSocket(m_target); }

private:
    DNetEngine& m_engine;
    const SocketId m_target;
};

/// Joins each connection that it accepts to a new one to the device.
class Entrance : public DSocketHandler
{
public:
    Entrance(DNetEngine& engine, int devicePort)
        : m_engine(engine)
        , m_devicePort(devicePort)
    {}

    void OnAccept(SocketId, SocketId visitor, const char*, int, DRef<DSocketHandler>& handler) override
    {
        const SocketId device = m_engine.CreateSocket(new Pipe(m_engine, visitor), nullptr);
        if (m_engine.StartTcpClient(device, kLoopback, m_devicePort, 0) == 0)
            handler = new Pipe(m_engine, device);
        else
            m_engine.CloseSocket(device);
    }
    void OnData(SocketId, const char*, int, const char*, int) override {}
    void OnClose(SocketId, int) override {}

private:
    DNetEngine& m_engine;
    const int m_devicePort;
};

} // namespace

P2PRelay::P2PRelay()
{
    m_engine.StartEngine(NetEngineType_Async, kMaxSockets, kThreads);
}

void P2PRelay::SetDevice(const std::string& serial, const Device& device)
{
    const std::lock_guard lock(m_mutex);
    m_devices[serial] = device;
}

std::map<int, int> P2PRelay::MappedPorts() const
{
    const std::lock_guard lock(m_mutex);
    std::map<int, int> ports;
    for (const auto& [localPort, mapping] : m_mappings)
        ports[localPort] = mapping.devicePort;
    return ports;
}

int P2PRelay::DeviceStatus(const std::string& serial)
{
    const std::lock_guard lock(m_mutex);
    return m_devices.count(serial) ? 0 : -1;
}

int P2PRelay::GetDeviceInfo(const std::string& serial, std::string& json)
{
    const std::lock_guard lock(m_mutex);
    const auto device = m_devices.find(serial);
    json = device == m_devices.end() ? "" : device->second.description;
    return json.empty() ? -1 : 0;
}

int P2PRelay::Connect(const std::string& serial, int devicePort, int& localPort, const std::string& userName,
                      const std::string& password, const std::string& /*salt*/, const std::string& /*version*/)
{
    const std::lock_guard lock(m_mutex);
    const auto device = m_devices.find(serial);
    if (device == m_devices.end() || device->second.userName != userName || device->second.password != password)
        return -1;

    const SocketId listener = m_engine.CreateSocket(new Entrance(m_engine, devicePort), nullptr);
    if (m_engine.StartTcpServer(listener, kLoopback, 0, 0) != 0) {
        m_engine.CloseSocket(listener);
        return -1;
    }
    localPort = m_engine.GetLocalPort(listener);
    m_mappings[localPort] = {serial, devicePort, listener};
    return 0;
}

int P2PRelay::Disconnect(const std::string& serial, int devicePort, int localPort)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_mappings.find(localPort);
    if (found == m_mappings.end() || found->second.serial != serial || found->second.devicePort != devicePort)
        return -1;
    m_engine.CloseSocket(found->second.listener);
    m_mappings.erase(found);
    return 0;
}

int P2PRelay::QueryChannelStatus(int localPort)
{
    const std::lock_guard lock(m_mutex);
    return m_mappings.count(localPort) ? 0 : -1;
}

} // namespace host
