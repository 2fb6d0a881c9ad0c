#pragma once

namespace ULVOLogic {

/// The host's service for alarm data and network limits. Callable from any thread.
class IAlarmDataModule
{
public:
    virtual ~IAlarmDataModule() = default;

    /// How much traffic the network can carry. `scope` is 0 for the whole client.
    virtual int SetNetAbility(int scope, int level) = 0;
};

} // namespace ULVOLogic
