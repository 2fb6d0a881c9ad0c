#include "host/common/Allocator.h"

#include <malloc.h>

namespace host {

namespace {

constexpr int kArenas = 2;

} // namespace

void KeepFewAllocatorArenas()
{
    // Every stream has a thread of its own, and those threads come and go as cameras drop and cells change. glibc
    // would give many of them an arena of their own and keep what they freed, so that the process grew by a fifth
    // over its first minutes; decoding is no slower with two.
    mallopt(M_ARENA_MAX, kArenas);
}

void ReturnFreedMemory()
{
    malloc_trim(0);
}

} // namespace host
