#pragma once

namespace host {

/// Keeps the process from growing while streams start and end: call it before the host's threads start.
void KeepFewAllocatorArenas();

/// Gives the memory that the allocator holds free back to the system. Any thread; costs a few milliseconds.
void ReturnFreedMemory();

} // namespace host
