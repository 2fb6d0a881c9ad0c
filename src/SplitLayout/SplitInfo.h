/*
 * Makes the layout record usable in `QVariant` and queued signals.
 */
#pragma once

#include "VeskPluginAPI/SplitRecords.h"

#include <QMetaType>

Q_DECLARE_METATYPE(tagSplitInfo)
