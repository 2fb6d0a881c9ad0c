#pragma once

#include <QtGlobal>

/// The resident memory of this process, in kB; 0 if the system does not say.
qint64 ResidentKb();
