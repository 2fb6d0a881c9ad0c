#pragma once

#include "JorvSdk/DevLogin_Info.h"

#include <QDateTime>

#include <functional>

// Callable from any thread, and without the host's modules, when nothing happens.
namespace DeviceTimeSync {

/// Leaves `info` as it is for an unknown device.
void FillLoginInfo(qint64 deviceId, JorvSdk::DevLogin_Info& info);

/// Sends the time, read anew for each, to every device that is online.
void SetOnlineDevices(const std::function<QDateTime()>& now);

} // namespace DeviceTimeSync
