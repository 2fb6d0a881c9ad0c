#pragma once

#include "kalp/DPrintLog.h"

/// Writes one log line: KALP_LOG(Warning, "Cannot open %s", qUtf8Printable(path)). The level is Trace, Info, Warning
/// or Error; the values of a line that is filtered out are not evaluated.
#define KALP_LOG(level, ...)                                                                                           \
    do {                                                                                                               \
        if (kalp::DPrintLog::instance()->IsEnabled(kalp::Log##level))                                                  \
            kalp::DPrintLog::instance()->Log(__FILE__, __LINE__, __PRETTY_FUNCTION__, "", kalp::Log##level,            \
                                             __VA_ARGS__);                                                             \
    } while (false)
