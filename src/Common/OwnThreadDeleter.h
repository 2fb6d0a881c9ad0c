#pragma once

#include <QObject>
#include <QThread>

namespace Common {

/// Deleter for a shared QObject whose last holder may be on a foreign thread: the object is destroyed on the thread
/// it lives on, at once when that is the caller's, else from that thread's event loop.
struct OwnThreadDeleter
{
    void operator()(QObject* object) const
    {
        if (QThread::currentThread() == object->thread())
            delete object;
        else
            object->deleteLater();
    }
};

} // namespace Common
