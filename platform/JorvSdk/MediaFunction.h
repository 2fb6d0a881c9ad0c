#pragma once

namespace JorvSdk {

/// What a block of media data belongs to.
enum jorvsdk_media_func_e : int
{
    MediaFunctionLive = 1,
    MediaFunctionRecord = 2,
};

} // namespace JorvSdk
