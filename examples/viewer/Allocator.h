#pragma once

namespace viewer {

/// Keeps the process from growing while streams start and end: call it before the host's threads start.
void KeepFewAllocatorArenas();

} // namespace viewer
