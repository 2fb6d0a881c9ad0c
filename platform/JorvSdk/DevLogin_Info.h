#pragma once

#include <QtGlobal>

#include <string>

namespace JorvSdk {

/// How to reach a device and log in to it. Texts are UTF-8.
struct DevLogin_Info
{
    qint64 deviceId = -1;
    std::string address; ///< The serial number for a device behind a P2P server.
    int port = 0;
    std::string userName;
    std::string password;
    bool isIdCardDevice = false;
    std::string loginServer; ///< Names the P2P server; empty for a device that is reached directly.
};

} // namespace JorvSdk
