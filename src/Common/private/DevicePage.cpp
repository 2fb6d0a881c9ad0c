#include "Common/private/DevicePage.h"

namespace Ambrel {

std::string DevicePage::Address(Form form) const
{
    std::string address = (https ? "https://" : "http://") + host + ':' + std::to_string(ports.web);
    // Pages served over HTTPS are told even an RTSP port of 0.
    const bool withQuery = https ? ports.web != 0 : RtspText() != "0";
    if (!withQuery)
        return address;

    if (form == Form::ConfigPage)
        address += kConfigPath;
    address += "?rtspport=" + RtspText();
    if (ports.tcp != 0)
        address += "&tcpport=" + std::to_string(ports.tcp);
    return address;
}

std::string DevicePage::RtspText() const
{
    return hasRtsp ? std::to_string(ports.rtsp) : "";
}

} // namespace Ambrel
