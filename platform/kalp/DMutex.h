#pragma once

#include <mutex>

namespace kalp {

/// The thread that holds it may take it again.
using DMutex = std::recursive_mutex;
using DMutexGuard = std::lock_guard<DMutex>;

} // namespace kalp
