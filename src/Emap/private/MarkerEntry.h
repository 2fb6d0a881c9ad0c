#pragma once

#include "Emap/EmapMarker.h"

#include <QPointer>

namespace Ambrel::MapPoints {

/// Connects a view's entry into a marker so that it arrives once the view's mouse event is over, and only while the
/// marker lives: loading a map deletes its markers.
template <typename View, typename Receiver>
void ConnectEntry(View* view, Receiver* receiver, void (Receiver::*slot)(mapMarker*))
{
    QObject::connect(view, &View::enterMarker, receiver, [receiver, slot](mapMarker* marker) {
        QPointer<mapMarker> guarded(marker);
        QMetaObject::invokeMethod(
            receiver,
            [receiver, slot, guarded] {
                if (guarded)
                    (receiver->*slot)(guarded);
            },
            Qt::QueuedConnection);
    });
}

} // namespace Ambrel::MapPoints
