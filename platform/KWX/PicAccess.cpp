/*
 * Keeps one process-wide component pointer, swapped atomically and not owned.
 */
#include "KWX/PicAccess.h"

#include <atomic>

namespace KWX {

namespace {
std::atomic<IPicAccessComponent*> g_component{nullptr};
}

void CPicAccessImp::Register(IPicAccessComponent* component)
{
    g_component = component;
}

void CPicAccessImp::Unregister(IPicAccessComponent* component)
{
    // Clears the pointer only while it still holds this component, so an older one's late call
    // leaves a newer registration in place.
    g_component.compare_exchange_strong(component, nullptr);
}

int CPicAccessImp::DestoryPicAccessComponent()
{
    if (IPicAccessComponent* component = g_component)
        component->CancelCaptures();
    return kOk;
}

} // namespace KWX
