#include "kalp/DSysUtil.h"

#include <unistd.h>

unsigned long kalp::DSysUtil::GetCurrentThreadID()
{
    return static_cast<unsigned long>(gettid());
}
