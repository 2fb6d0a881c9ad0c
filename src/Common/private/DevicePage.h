#pragma once

#include <string>

namespace Ambrel {

/// The ports that a device's page uses; 0 for one that is not there.
struct PagePorts
{
    int web = 0;
    int rtsp = 0;
    int tcp = 0;
};

/// Where the browser finds a device's page.
struct DevicePage
{
    static constexpr char kConfigPath[] = "/config/index.htm";

    enum class Form
    {
        ConfigPage,
        Root ///< For devices that do not serve kConfigPath.
    };

    std::string Address(Form form) const;
    /// Empty for a device without RTSP; "0" for one whose RTSP port is not mapped.
    std::string RtspText() const;

    bool https = true;
    std::string host;
    PagePorts ports; ///< RTSP and TCP only where they are mapped.
    bool hasRtsp = false;
};

} // namespace Ambrel
