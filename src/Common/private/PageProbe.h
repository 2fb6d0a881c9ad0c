#pragma once

#include "Common/private/DevicePage.h"

#include <functional>
#include <optional>

class QNetworkReply;

// Both ask a device for its configuration page, and block for some seconds: not for the GUI thread.
namespace Ambrel {

/// The form of address to open; nothing if no connection can be made. The device's certificate is not verified, and
/// no credentials are sent.
std::optional<DevicePage::Form> ProbeHttps(const DevicePage& page);

/// Calls `finished` with the reply, which is deleted afterwards. A reply that takes too long has an error.
void ProbeHttp(const DevicePage& page, const std::function<void(QNetworkReply*)>& finished);

} // namespace Ambrel
