#pragma once

#include "ULVOLogic/Events.h"

namespace ULVOLogic {

/// The logic module's main interface, which reports the alarms of alarm hosts. Callable from any thread.
class ILogicModule : public IEventSource
{
};

} // namespace ULVOLogic
