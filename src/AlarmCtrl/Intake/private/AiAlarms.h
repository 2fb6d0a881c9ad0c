#pragma once

#include <QDateTime>
#include <QString>

namespace JorvSdk {
struct tagAiAlarmInfo;
}

namespace Ambrel::Intake {

struct IntakeState;

/// Names the pictures of an AI alarm, writes their paths into the record and, when its scheme wants the alarm,
/// queues them for writing. False when the alarm is refused. A path that does not fit its field is left empty, and
/// that picture is not written.
bool HandleAiAlarm(IntakeState* state, JorvSdk::tagAiAlarmInfo* alarm);

/// "DataSearchPicTem", or "DataSearchPicTem/<kind>/<yyyy-MM-dd>" for the alarm types that have a kind.
QString AiKindFolder(int aiAlarmType, const QDateTime& time);

} // namespace Ambrel::Intake
