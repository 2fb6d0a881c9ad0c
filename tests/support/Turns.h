#pragma once

#include <QMetaObject>
#include <QObject>

#include <vector>

/// Counts what happens in each turn of the GUI thread's event loop: a call queued at the first count of a turn ends
/// that turn's count once the turn is over.
struct TurnCounts
{
    void Count()
    {
        if (turns.empty() || ended) {
            turns.push_back(0);
            ended = false;
            // Queued to a member, so that a call still queued when the counts go is dropped with them.
            QMetaObject::invokeMethod(
                &context, [this] { ended = true; }, Qt::QueuedConnection);
        }
        ++turns.back();
    }

    std::vector<int> turns;
    bool ended = false;
    QObject context;
};
