#pragma once

#include "Common/private/DevicePage.h"
#include "JorvSdk/DevLogin_Info.h"

#include <optional>
#include <vector>

namespace Ambrel {

/// One of the two ways to a P2P server that the device manager hands out.
struct P2PRoute
{
    std::string loginServer;
    int index = 0;
    int type = 0;
    void* handle = nullptr;
};

struct PortMapping
{
    int devicePort = 0;
    int localPort = 0;
    bool connected = false;
};

/// One device's mappings through one handle.
struct P2PPortInfo
{
    P2PRoute route;
    std::string strSN;
    bool https = false;
    PortMapping tcp = {};
    PortMapping web = {};
    PortMapping rtsp = {};
};

/// Maps the ports of a device behind a P2P server onto ports of this computer. The mappings last until the next ones
/// are made, also beyond the mapper's life. For one thread, which it may block for twenty seconds.
class P2PPortMapper
{
public:
    /// The local ports, through the first handle over which the web and TCP channels come up; else nothing.
    std::optional<PagePorts> AddP2PPort(const JorvSdk::DevLogin_Info& login, bool https, const PagePorts& device);

private:
    std::optional<PagePorts> MapThrough(const P2PRoute& route, const JorvSdk::DevLogin_Info& login, bool https,
                                        const PagePorts& device);
    /// Gives back all that is held, each through the handle that made it; what fails is tried again next time.
    /// False if this handle had mappings, and none of its records could be cleared.
    bool DelP2PPortInfo(const void* handle);

    std::vector<P2PPortInfo> m_vecP2PPortInfo;
};

} // namespace Ambrel
