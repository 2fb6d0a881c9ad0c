#pragma once

#include "Common/AlarmEvent.h"

namespace JorvSdk {
struct ADSReportAlarmMsg;
}

// The events that reports of the platform SDK become, and the rewrites of their remarks. Every detail record is read
// through bounds checks: a detail that is missing, short or wild leaves its field alone.
namespace Ambrel::Intake {

namespace AlarmCode {
constexpr int DeviceOffline = 28;
constexpr int VehicleExceed = 562;
constexpr int TargetRecognition = 579;
constexpr int Blocklist = 1001;
constexpr int Stranger = 1002;
constexpr int CarBlocklist = 1003;
constexpr int RemoteIgnore = 143;
} // namespace AlarmCode

/// The local time of an SDK time, from its low 32 bits as the SDK's readers take it.
QDateTime LocalTimeOf(qint64 sdkTime);

/// The event of an alarm report that the alarm callback queues, with the report's remark and paths.
AlarmEvent EventOfReport(const JorvSdk::ADSReportAlarmMsg& report, const QString& source);
/// The IVS picture item of an accepted report; its paths are set by the caller.
AlarmEvent IvsItemOf(const JorvSdk::ADSReportAlarmMsg& report, const QString& source);
/// A list alarm (block list, stranger, vehicle block list) raised by a report; the caller gives it an id of its own.
AlarmEvent ListAlarmOf(const JorvSdk::ADSReportAlarmMsg& report, const QString& source, int alarmType);
/// The end of the offline alarm of a device that connected again; nothing for device id -1.
void TransferNotifyConnectToAlarm(AlarmEvent& event, qint64 deviceId);

/// Appends "$<speed>Km/h" to the remark of a vehicle over-speed report.
void AppendSpeed(JorvSdk::ADSReportAlarmMsg& report);
/// The id text of the most similar candidate of a face-recognition report; empty without one.
QByteArray BestCandidateId(const JorvSdk::ADSReportAlarmMsg& report);
/// Appends "|<user id>|<name>" of the most similar candidate that the person store knows.
void AppendRecognisedPerson(JorvSdk::ADSReportAlarmMsg& report);
/// Whether a face-detection report's detail says that no face was found.
bool NoFaceDetected(const JorvSdk::ADSReportAlarmMsg& report);

} // namespace Ambrel::Intake
