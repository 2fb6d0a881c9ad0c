#pragma once

#include <QtGlobal>

/// The resident memory of this process, in kB; 0 if the system does not say.
qint64 ResidentKb();
/// The most resident memory this process has had so far, in kB; 0 if the system does not say.
qint64 PeakResidentKb();
/// What the allocator has handed out and not been given back, in kB.
qint64 HeapInUseKb();
