/*
 * Turns a `SearchByPicture` event into a signal carrying its `wParam`; other `QKIVUIEvent`
 * messages are ignored.
 */
#include "WindowMessages.h"

#include "Common/QKIVUIEvent.h"

namespace viewer {

void WindowMessages::customEvent(QEvent* event)
{
    if (event->type() != QKIVUIEvent::kType)
        return QObject::customEvent(event);
    // The type check above justifies this unchecked cast.
    const auto* message = static_cast<const QKIVUIEvent*>(event);
    if (message->message == UiMessage::SearchByPicture)
        emit sgnSearchByPicture(static_cast<int>(message->wParam));
}

} // namespace viewer
