#pragma once

#include <QtGlobal>

#include <string>

namespace P2P {

/// The connection to one P2P server, which the host provides. Callable from any thread; 0 means success.
class IServer
{
public:
    virtual ~IServer() = default;

    virtual int DeviceStatus(const std::string& serial) = 0;
    virtual int GetDeviceInfo(const std::string& serial, std::string& json) = 0;
    virtual int Connect(const std::string& serial, int devicePort, int& localPort, const std::string& userName,
                        const std::string& password, const std::string& salt, const std::string& version) = 0;
    virtual int Disconnect(const std::string& serial, int devicePort, int localPort) = 0;
    virtual int QueryChannelStatus(int localPort) = 0;
};

/// What the opaque handles of the device manager point to.
struct Handle
{
    qint32 usable = 0;
    IServer* server = nullptr;
};

bool IsUsable(const void* handle);

} // namespace P2P

// The P2P library. Each call gives 0 for success and fails on an unusable handle. `type` is the device manager's P2P
// type; all types are served alike.

/// Succeeds when the device is online through the handle.
int P2P_DeviceStatus(int type, void* handle, const char* serial);

/// Writes the device's description as terminated JSON; fails when it does not fit.
int P2P_GetDeviceInfo(int type, void* handle, const char* serial, int bufferSize, char* buffer);

/// Maps a port of the device onto a port of this computer.
int P2P_Connect(int type, void* handle, const char* serial, int devicePort, int* localPort, const char* userName,
                const char* password, const char* salt, const char* version);

int P2P_Disconnect(int type, void* handle, const char* serial, int devicePort, int localPort);

/// Succeeds once the mapping carries data.
int P2P_QueryChannelStatus(int type, void* handle, int localPort);
