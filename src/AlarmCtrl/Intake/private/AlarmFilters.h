#pragma once

namespace JorvSdk {
struct ADSReportAlarmMsg;
}

// Whether a report of the platform SDK is wanted: its source can be named, the user holds the alarm-manager right and
// the scheme of its source and type is armed or stores only. All run on SDK threads; a null state stands for a
// manager that does not exist.
namespace Ambrel::Intake {

struct IntakeState;

/// The general filter. It writes the scheme's answers into the report and, for an armed report with a picture,
/// queues its IVS picture item and picture files once per report; with `fillPath` the paths go into the report too.
bool IsAlarmAccept(IntakeState* state, JorvSdk::ADSReportAlarmMsg* report, bool fillPath);
/// The filter of intelligent-video questions: no memory of codes, no item, no file.
bool IsAlarmIVSAccept(IntakeState* state, JorvSdk::ADSReportAlarmMsg* report);
/// Whether the list alarm of that type (block list, stranger, vehicle block list) is wanted for the report's source.
bool IsListAlarmAccept(IntakeState* state, const JorvSdk::ADSReportAlarmMsg* report, int alarmType);
/// The alarm callback's own check, which also stores the reports of some types again with their rewritten remark.
bool FilterAlarmAndSaveToDB(IntakeState& state, JorvSdk::ADSReportAlarmMsg* report);
bool SaveAlarmDataToDB(IntakeState& state, const JorvSdk::ADSReportAlarmMsg* report);
/// Queues the list alarm that the report raised, under an id of its own. 1 when queued, 0 for a type outside the
/// alarm module, -1 when the source cannot be named or the manager is not attached.
int HandleListAlarm(IntakeState* state, const JorvSdk::ADSReportAlarmMsg* report, int alarmType);
/// A snapshot alarm with a picture and rule data: like the IVS branch of IsAlarmAccept, named by the current time.
bool IsAlarmSnapFileAccept(IntakeState* state, const JorvSdk::ADSReportAlarmMsg* report);

} // namespace Ambrel::Intake
