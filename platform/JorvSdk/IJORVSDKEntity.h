#pragma once

#include "JorvSdk/JORVSDKCBMessage.h"

namespace JorvSdk {

/// The numbers of IJORVSDKEntity::GetModule.
namespace ModuleId {
constexpr int Record = 4;
constexpr int Intelligent = 6;
constexpr int Alarm = 7;
constexpr int DevConfig = 33;
constexpr int DevManager = 100;
constexpr int DevControl = 101;
} // namespace ModuleId

/// What all modules of the SDK share. Callable from any thread. Each derived interface names its number `kModuleId`.
class IJORVSDKModule
{
public:
    virtual ~IJORVSDKModule() = default;

    /// Later messages reach `callback` one at a time, in order. Adding the same pair again changes nothing.
    /// Returns 0, or -1 for a null callback.
    virtual int AddMessageCallback(MessageCallback callback, void* user) = 0;

    /// Waits for a running call of this pair, unless made from inside it; none follows.
    /// Returns 0, or -1 for a pair that was not added.
    virtual int RemoveMessageCallback(MessageCallback callback, void* user) = 0;
};

/// The platform SDK as the host hands it over. It owns its modules and outlives their users.
class IJORVSDKEntity
{
public:
    virtual ~IJORVSDKEntity() = default;

    /// Null when the SDK has no module of that ModuleId.
    virtual IJORVSDKModule* GetModule(int id) = 0;
};

/// Null without an entity, without the module, or when the module of that number is of another kind.
template <class Module>
Module* FindModule(IJORVSDKEntity* entity)
{
    return entity ? dynamic_cast<Module*>(entity->GetModule(Module::kModuleId)) : nullptr;
}

} // namespace JorvSdk
