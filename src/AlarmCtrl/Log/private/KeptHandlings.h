#pragma once

#include "Common/AlarmEventHandleInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

namespace Ambrel::AlarmLog {

/// One alarm's waiting handling as the kept file holds it: what the handling writer needs to write it.
struct KeptHandling
{
    AlarmEventHandleInfo record; ///< Its alarm's ids, time and remark, and the handling.
    bool writesRemark = false;   ///< A batch is among the handlings, so the remark is written with them.
    QDateTime alarmTime;         ///< From which it waits for its row.
};

/// The kept file: a JSON array, times in milliseconds since 1970, the remark's bytes in base 64.
QByteArray EncodeKeptHandlings(const QList<KeptHandling>& handlings);
/// Nothing if the text is not such a file, or any entry of it is damaged.
std::optional<QList<KeptHandling>> DecodeKeptHandlings(const QByteArray& content);

} // namespace Ambrel::AlarmLog
