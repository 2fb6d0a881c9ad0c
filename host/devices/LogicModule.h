#pragma once

#include "ULVOLogic/ILogicModule.h"
#include "host/devices/EventSource.h"

namespace host {

/// The logic module's main interface. Callable from any thread.
class LogicModule : public EventSource<ULVOLogic::ILogicModule>
{
};

} // namespace host
