#pragma once

#include "Common/Subscribers.h"
#include "ULVOLogic/Events.h"
#include "host/common/JobThread.h"

#include <functional>
#include <utility>

namespace host {

/// The observers of the part of the logic module that implements `Interface`, and the thread that tells them.
template <class Interface>
class EventSource : public Interface
{
public:
    void AddObserver(ULVOLogic::IULVOLogicObserver* observer) override
    {
        if (observer)
            m_observers.Add(observer);
    }

    void RemoveObserver(ULVOLogic::IULVOLogicObserver* observer) override { m_observers.Remove(observer); }

    /// Queues a call of every observer's ResponseEvent.
    void Respond(ULVOLogic::ULVOLogicEvent event) { Post(&Observer::ResponseEvent, std::move(event)); }
    /// Queues a call of every observer's NotifyEvent.
    void Notify(ULVOLogic::ULVOLogicEvent event) { Post(&Observer::NotifyEvent, std::move(event)); }

    /// Queues a NotifyEvent that is dropped if `stillWanted`, asked on the telling thread, answers false.
    void NotifyIf(std::function<bool()> stillWanted, ULVOLogic::ULVOLogicEvent event)
    {
        m_thread.Post([this, stillWanted = std::move(stillWanted), event = std::move(event)] {
            if (stillWanted())
                m_observers.CallEach([&](Observer* observer) { observer->NotifyEvent(&event); });
        });
    }

    /// Returns when the observers have been told of everything so far. Not for an observer to call.
    void Flush() { m_thread.Flush(); }

protected:
    /// For the destructor of a class whose members the observers may be reading.
    void StopTelling() { m_thread.Stop(); }

private:
    using Observer = ULVOLogic::IULVOLogicObserver;

    void Post(int (Observer::*handler)(const ULVOLogic::ULVOLogicEvent*), ULVOLogic::ULVOLogicEvent event)
    {
        m_thread.Post([this, handler, event = std::move(event)] {
            m_observers.CallEach([&](Observer* observer) { (observer->*handler)(&event); });
        });
    }

    Common::Subscribers<Observer*> m_observers;
    JobThread m_thread;
};

} // namespace host
