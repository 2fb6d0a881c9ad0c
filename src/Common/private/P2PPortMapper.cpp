#include "Common/private/P2PPortMapper.h"

#include "Common/ModuleManager.h"
#include "Common/private/P2PDevInfo.h"
#include "P2P/P2P.h"
#include "ULVOLogic/IDeviceManager.h"
#include "kalp/Log.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Ambrel {

namespace {

constexpr int kHandleCount = 2;
constexpr int kDeviceInfoSize = 1024;
/// The devices' own default port, which is not wanted as a local one.
constexpr int kAvoidedLocalPort = 37777;
constexpr int kChannelPasses = 20;
constexpr std::chrono::milliseconds kPassInterval(500);

/// Nothing if the device is offline or its description is garbled; having no description is fine.
std::optional<tagP2PDevLinkInfo> QueryDevice(const P2PRoute& route, const char* serial)
{
    const int status = P2P_DeviceStatus(route.type, route.handle, serial);
    KALP_LOG(Info, "QLinkToWeb P2P_DeviceStatus iType = %d, strIP = %s nRet:%d", route.type, serial, status);
    if (status != 0) {
        KALP_LOG(Info, "P2P_DeviceStatus failed!");
        return std::nullopt;
    }

    char text[kDeviceInfoSize + 1] = {};
    const int result = P2P_GetDeviceInfo(route.type, route.handle, serial, kDeviceInfoSize, text);
    KALP_LOG(Info, "QLinkToWeb P2P_GetDeviceInfo Ret = %d", result);
    tagP2PDevLinkInfo info;
    if (result == 0 && !ParseDevInfo(text, info)) {
        KALP_LOG(Info, "QLinkToWeb ParseDevInfo failed!");
        return std::nullopt;
    }
    KALP_LOG(Info, "retDevInfo.sVersion:[%s]", info.sVersion.c_str());
    KALP_LOG(Info, "ParseDevInfo randsalt = [%s], strDevP2PVersion = [%s]", info.strRandSalt.c_str(),
             info.VersionText().c_str());
    return info;
}

/// True if the mapping is gone, or never was.
bool Disconnect(const P2PPortInfo& record, PortMapping& mapping)
{
    if (mapping.connected) {
        mapping.connected = P2P_Disconnect(record.route.type, record.route.handle, record.strSN.c_str(),
                                           mapping.devicePort, mapping.localPort) != 0;
    }
    return !mapping.connected;
}

bool Release(P2PPortInfo& record)
{
    // A handle that the device manager has withdrawn may no longer exist.
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    if (!manager || manager->GetP2PHandle(record.route.loginServer, record.route.index) != record.route.handle)
        return false;

    bool released = true;
    for (PortMapping* mapping : {&record.tcp, &record.web, &record.rtsp})
        released &= Disconnect(record, *mapping);
    return released;
}

bool IsUp(const P2PRoute& route, const PortMapping& mapping)
{
    return mapping.connected && P2P_QueryChannelStatus(route.type, route.handle, mapping.localPort) == 0;
}

bool IsWebUp(const P2PPortInfo& record)
{
    const int port = record.web.localPort;
    const int state = P2P_QueryChannelStatus(record.route.type, record.route.handle, port);
    if (record.https)
        KALP_LOG(Info, "P2P_QueryChannelStatus HttpsConnectRet:[%d] LocalHttpsPort:[%d]", state, port);
    else
        KALP_LOG(Info, "P2P_QueryChannelStatus SN:[%s] HttpConnectRet:[%d] LocalHttpPort:[%d]", record.strSN.c_str(),
                 state, port);
    return state == 0;
}

/// The RTSP port stays 0 if only its channel fails to come up.
std::optional<PagePorts> WaitForChannels(const P2PPortInfo& record)
{
    std::optional<PagePorts> local;
    for (int pass = 0; pass < kChannelPasses; ++pass) {
        const bool tcpUp = IsUp(record.route, record.tcp);
        const bool rtspUp = IsUp(record.route, record.rtsp);
        if (IsWebUp(record) && tcpUp) {
            local = PagePorts{record.web.localPort, rtspUp ? record.rtsp.localPort : 0, record.tcp.localPort};
            if (rtspUp || record.rtsp.devicePort == 0)
                break;
        }
        std::this_thread::sleep_for(kPassInterval);
    }
    return local;
}

} // namespace

std::optional<PagePorts> P2PPortMapper::AddP2PPort(const JorvSdk::DevLogin_Info& login, bool https,
                                                   const PagePorts& device)
{
    KALP_LOG(Info, "Enter AddP2PPort");
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    const std::string& server = login.loginServer;
    for (int index = 0; manager && index < kHandleCount; ++index) {
        const P2PRoute route{server, index, manager->GetP2PType(server), manager->GetP2PHandle(server, index)};
        if (!P2P::IsUsable(route.handle))
            KALP_LOG(Error, "Server:[%s] Handle is NULL", server.c_str());
        else if (!DelP2PPortInfo(route.handle))
            KALP_LOG(Info, "QLinkToWeb::DelP2PPortInfo failed!");
        else if (const auto local = MapThrough(route, login, https, device))
            return local;
    }
    return std::nullopt;
}

std::optional<PagePorts> P2PPortMapper::MapThrough(const P2PRoute& route, const JorvSdk::DevLogin_Info& login,
                                                   bool https, const PagePorts& device)
{
    const char* const serial = login.address.c_str();
    const auto info = QueryDevice(route, serial);
    if (!info)
        return std::nullopt;

    const auto connect = [&](const char* service, int devicePort) {
        int localPort = 0;
        const int result = P2P_Connect(route.type, route.handle, serial, devicePort, &localPort, login.userName.c_str(),
                                       login.password.c_str(), info->strRandSalt.c_str(), info->VersionText().c_str());
        KALP_LOG(Info, "P2P_Connect szUuid:[%s], %sRet:[%d], Local%sPort:[%d]", serial, service, result, service,
                 localPort);
        return PortMapping{devicePort, localPort, result == 0};
    };

    P2PPortInfo record{route, login.address, https};
    record.tcp = connect("TCP", device.tcp);
    if (record.tcp.localPort == kAvoidedLocalPort) {
        Disconnect(record, record.tcp);
        record.tcp = connect("TCP", device.tcp);
    }
    record.web = connect(https ? "Https" : "Http", device.web);
    if (device.rtsp != 0)
        record.rtsp = connect("Rtsp", device.rtsp);
    m_vecP2PPortInfo.push_back(record);

    return record.tcp.connected && record.web.connected ? WaitForChannels(record) : std::nullopt;
}

bool P2PPortMapper::DelP2PPortInfo(const void* handle)
{
    bool clearedOwn = false;
    bool keptOwn = false;
    for (P2PPortInfo& record : std::exchange(m_vecP2PPortInfo, {})) {
        const bool released = Release(record);
        (released ? clearedOwn : keptOwn) |= record.route.handle == handle;
        if (!released)
            m_vecP2PPortInfo.push_back(std::move(record));
    }
    return clearedOwn || !keptOwn;
}

} // namespace Ambrel
