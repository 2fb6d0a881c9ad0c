#pragma once

#include <string>

namespace Ambrel {

/// What a P2P server says about a device.
struct tagP2PDevLinkInfo
{
    /// As P2P_Connect wants it.
    std::string VersionText() const { return sVersion.empty() ? strDevP2PVer : strDevP2PVer + '|' + sVersion; }

    std::string strDevP2PVer;
    int nHttpPort = 0;
    int nPrivPort = 0;
    std::string strRandSalt;
    int nRtspPort = 0;
    int nTlsPrivPort = 0;
    std::string sVersion;
};

/// Takes over the members that are present. False unless the text is a JSON object whose members have their types.
bool ParseDevInfo(const char* text, tagP2PDevLinkInfo& info);

} // namespace Ambrel
