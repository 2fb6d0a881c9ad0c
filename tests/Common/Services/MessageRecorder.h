/*
 * Provides a label that stores the message events it is given, in order of arrival, so a test can
 * compare whole lists.
 */
#pragma once

#include "Common/QKIVUIEvent.h"

#include <QLabel>

#include <array>
#include <vector>

/// Each is the message number, wParam, lParam and extra.
using Messages = std::vector<std::array<qint64, 4>>;

class MessageRecorder : public QLabel
{
public:
    using QLabel::QLabel;

    Messages received;

protected:
    void customEvent(QEvent* event) override
    {
        // The type is checked before the cast, because other custom events need not be a
        // QKIVUIEvent.
        if (event->type() == 1001) {
            const auto* message = static_cast<QKIVUIEvent*>(event);
            received.push_back({message->message, message->wParam, message->lParam, message->extra});
        }
    }
};
