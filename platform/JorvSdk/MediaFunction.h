#pragma once

#include "KWX/DeviceRecords.h"

namespace JorvSdk {

/// What a block of media data belongs to.
using jorvsdk_media_func_e = KWX::MediaFunction;
using KWX::MediaFunctionLive;
using KWX::MediaFunctionRecord;

} // namespace JorvSdk
