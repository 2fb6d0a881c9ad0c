#pragma once

#include "System/SystemSetting.h"

#include <QDateTime>

/// How long records and pictures are kept. A retention time that is not valid keeps everything.
namespace Retention {

/// Tells the storage manager, which clears the pictures by itself.
void ApplyToPictures(const tagSystemSetting& settings);

void ClearExpiredData(const tagSystemSetting& settings, const QDateTime& now);

} // namespace Retention
