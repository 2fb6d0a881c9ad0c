#include "P2P/P2P.h"

#include <cstring>

namespace {

P2P::IServer* ServerOf(const void* handle)
{
    const auto* typed = static_cast<const P2P::Handle*>(handle);
    return typed && typed->usable != 0 ? typed->server : nullptr;
}

std::string Text(const char* text)
{
    return text ? text : "";
}

} // namespace

bool P2P::IsUsable(const void* handle)
{
    return ServerOf(handle) != nullptr;
}

int P2P_DeviceStatus(int /*type*/, void* handle, const char* serial)
{
    P2P::IServer* server = ServerOf(handle);
    return server ? server->DeviceStatus(Text(serial)) : -1;
}

int P2P_GetDeviceInfo(int /*type*/, void* handle, const char* serial, int bufferSize, char* buffer)
{
    P2P::IServer* server = ServerOf(handle);
    std::string json;
    if (!server || !buffer || server->GetDeviceInfo(Text(serial), json) != 0 || qint64(json.size()) >= bufferSize)
        return -1;
    std::memcpy(buffer, json.c_str(), json.size() + 1);
    return 0;
}

int P2P_Connect(int /*type*/, void* handle, const char* serial, int devicePort, int* localPort, const char* userName,
                const char* password, const char* salt, const char* version)
{
    P2P::IServer* server = ServerOf(handle);
    if (!server || !localPort)
        return -1;
    return server->Connect(Text(serial), devicePort, *localPort, Text(userName), Text(password), Text(salt),
                           Text(version));
}

int P2P_Disconnect(int /*type*/, void* handle, const char* serial, int devicePort, int localPort)
{
    P2P::IServer* server = ServerOf(handle);
    return server ? server->Disconnect(Text(serial), devicePort, localPort) : -1;
}

int P2P_QueryChannelStatus(int /*type*/, void* handle, int localPort)
{
    P2P::IServer* server = ServerOf(handle);
    return server ? server->QueryChannelStatus(localPort) : -1;
}
