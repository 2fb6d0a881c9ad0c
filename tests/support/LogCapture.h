/*
 * Points the shared log at a temporary file until destruction, and counts by reading that file
 * back from disk each time.
 */
#pragma once

#include "kalp/DPrintLog.h"
#include "support/Files.h"

/// Collects what is logged while it lives.
class LogCapture
{
public:
    LogCapture() { kalp::DPrintLog::instance()->SetFile(qUtf8Printable(TempPath("captured"))); }
    ~LogCapture() { kalp::DPrintLog::instance()->SetFile(nullptr); }
    Q_DISABLE_COPY(LogCapture)

    int Count(const QByteArray& text) const { return ReadFile(TempPath("captured.log")).count(text); }
};
