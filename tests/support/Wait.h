#pragma once

#include <QTest>

/// Runs the event loop until the condition holds; false if it never does. The time-out only ends a failing test, so
/// it is generous enough for a loaded machine under the sanitizers.
template <typename Condition>
[[nodiscard]] bool WaitUntil(Condition condition, int timeoutMs = 30000)
{
    return QTest::qWaitFor([&] { return static_cast<bool>(condition()); }, timeoutMs);
}
