#pragma once

#include <QtGlobal>

#include <string>

// Records that the media components and the SDK both speak of. They live here, below the SDK's interfaces, which
// give them their SDK names.
namespace KWX {

/// How to reach a device and log in to it. Texts are UTF-8.
struct DeviceLogin
{
    qint64 deviceId = -1;
    std::string address; ///< The serial number for a device behind a P2P server.
    int port = 0;
    std::string userName;
    std::string password;
    bool isIdCardDevice = false;
    std::string loginServer; ///< Names the P2P server; empty for a device that is reached directly.
};

/// What a block of media data belongs to.
enum MediaFunction : int
{
    MediaFunctionLive = 1,
    MediaFunctionRecord = 2,
};

} // namespace KWX
