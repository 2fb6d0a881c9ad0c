#pragma once

#include "KWX/DeviceRecords.h"

namespace JorvSdk {

/// How to reach a device and log in to it. Texts are UTF-8.
using DevLogin_Info = KWX::DeviceLogin;

} // namespace JorvSdk
