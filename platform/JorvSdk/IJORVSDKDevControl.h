#pragma once

#include "JorvSdk/IJORVSDKEntity.h"

#include <QtGlobal>

#include <string>

namespace JorvSdk {

/// The answer that a device gets after it has sent a person's data.
struct tagPersonInputResult
{
    int result = 0; ///< 0: taken
    int errorCode = 0;
    int reserved = 0;
    std::string text;
};

/// The module that drives devices. Callable from any thread; each operation returns 0 once the request is sent.
class IJORVSDKDevControl : public IJORVSDKModule
{
public:
    static constexpr int kModuleId = ModuleId::DevControl;

    /// Asks a device to take a person's photo on a channel; the photo comes as a logic-module alarm event.
    virtual int StartPersonCapture(qint64 deviceId, int channel) = 0;
    virtual int ReportPersonInputResult(qint64 deviceId, const tagPersonInputResult& result) = 0;
};

} // namespace JorvSdk
