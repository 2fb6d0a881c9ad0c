/*
 * Turns alarm reports of the platform SDK into the client's AlarmEvent and adds to a report's
 * remark what its binary detail record tells. Three converters each start from a fresh event and
 * differ in which fields they carry over; the source text is the caller's to supply. The two
 * functions that extend the remark write into the report itself, so they must run before a
 * converter that copies the remark, or the event goes without the addition. Detail records are
 * read at fixed byte offsets through a reader given the report's length, and a value that cannot
 * be read counts as absent.
 */
#include "AlarmCtrl/Intake/private/ReportEvents.h"

#include "AlarmCtrl/Intake/private/ChannelSources.h"
#include "Common/ByteReader.h"
#include "Common/ChannelId.h"
#include "Common/LocalTime.h"
#include "Common/ModuleManager.h"
#include "JorvSdk/AlarmMessages.h"
#include "ULVOModel/ACSUserDataManager.h"

namespace Ambrel::Intake {

namespace {

// The face-recognition detail record.
constexpr qint64 kCandidateCount = 864;
// Byte offsets: candidate i begins at 872 + i * 2664, so the second begins at 3536. The id and
// similarity offsets below count from the candidate's own start.
constexpr qint64 kCandidates = 872;
constexpr qint64 kCandidateSize = 2664;
constexpr qint64 kCandidateId = 20;
constexpr qint64 kCandidateIdSize = 36;
constexpr qint64 kCandidateSimilarity = 2248;
constexpr int kMaxCandidates = 50;

// The object record of a face-detection detail, whose first field says whether a face was found.
constexpr qint64 kFaceObject = 184;

Common::ByteReader DetailOf(const JorvSdk::ADSReportAlarmMsg& report)
{
    return Common::ByteReader(report.pDetail, report.nDetailLen);
}

// The old text is copied out and joined before the field is cleared, so reading and writing the
// same field is fine. What does not fit is cut from the end, which means the suffix suffers first.
void AppendToRemark(JorvSdk::ADSReportAlarmMsg& report, const QByteArray& suffix)
{
    SetFieldText(report.szRemark, FieldText(report.szRemark) + suffix);
}

} // namespace

QDateTime LocalTimeOf(qint64 sdkTime)
{
    // Only the low 32 bits count, taken as unsigned: 4294967296 becomes second 0, and -1 becomes
    // 4294967295.
    return Common::LocalTimeOfSecond(static_cast<quint32>(sdkTime));
}

AlarmEvent EventOfReport(const JorvSdk::ADSReportAlarmMsg& report, const QString& source)
{
    AlarmEvent event;
    event.typeInfo = AlarmTypeInfo(source, report.kivAlarmType);
    event.typeInfo.nSourceParam = report.nSourceParam;
    event.strSdkChannelID = QString::fromUtf8(FieldText(report.szChannelID));
    event.nAlarmStat = report.nAlarmState;
    event.dtAlarmTime = LocalTimeOf(report.nAlarmTime);
    event.nAlarmTime = report.nAlarmTime;
    // Formatted from dtAlarmTime, which must therefore be set first.
    event.strAlarmTime = event.dtAlarmTime.toString(AlarmEvent::kTimeFormat);
    SetFieldText(event.szRemark, FieldText(report.szRemark));
    event.strPicPath = QString::fromStdString(report.strPicPath);
    event.strRulePath = QString::fromStdString(report.strRulePath);
    event.nUniqueID = report.nUniqueID;
    return event;
}

// Unlike EventOfReport, carries nIvsParam and leaves the source parameter, the time text and both
// paths at their defaults.
AlarmEvent IvsItemOf(const JorvSdk::ADSReportAlarmMsg& report, const QString& source)
{
    AlarmEvent item;
    item.strSdkChannelID = QString::fromUtf8(FieldText(report.szChannelID));
    item.nAlarmStat = report.nAlarmState;
    item.typeInfo = AlarmTypeInfo(source, report.kivAlarmType);
    item.dtAlarmTime = LocalTimeOf(report.nAlarmTime);
    item.nAlarmTime = report.nAlarmTime;
    item.nIvsParam = report.nIvsParam;
    item.nUniqueID = report.nUniqueID;
    SetFieldText(item.szRemark, FieldText(report.szRemark));
    return item;
}

// The type comes from the caller, not from the report, and the remark is not carried over.
AlarmEvent ListAlarmOf(const JorvSdk::ADSReportAlarmMsg& report, const QString& source, int alarmType)
{
    AlarmEvent event;
    event.strSdkChannelID = QString::fromUtf8(FieldText(report.szChannelID));
    event.nAlarmStat = report.nAlarmState;
    event.typeInfo = AlarmTypeInfo(source, alarmType);
    event.dtAlarmTime = LocalTimeOf(report.nAlarmTime);
    event.nAlarmTime = report.nAlarmTime;
    event.nUniqueID = report.nUniqueID;
    return event;
}

void TransferNotifyConnectToAlarm(AlarmEvent& event, qint64 deviceId)
{
    if (deviceId == -1)
        return;
    // One reading of the clock serves both time fields, so they name the same second.
    const QDateTime now = QDateTime::currentDateTime();
    event.strSdkChannelID = ChannelId::Video(deviceId, 0).ToText();
    event.typeInfo.strEventSource = event.strSdkChannelID;
    event.typeInfo.AlarmType = AlarmCode::DeviceOffline;
    event.nAlarmStat = AlarmState::Disappearing;
    event.dtAlarmTime = now;
    event.nAlarmTime = now.toSecsSinceEpoch();
}

void AppendSpeed(JorvSdk::ADSReportAlarmMsg& report)
{
    if (const auto speed = DetailOf(report).Read<qint32>(JorvSdk::VehicleDetail::kSpeed))
        AppendToRemark(report, QStringLiteral("$%1Km/h").arg(*speed).toUtf8());
}

QByteArray BestCandidateId(const JorvSdk::ADSReportAlarmMsg& report)
{
    const Common::ByteReader detail = DetailOf(report);
    // A missing or negative count gives no candidates, and 80 is cut to 50.
    const int count = qBound(0, detail.Read<qint32>(kCandidateCount).value_or(0), kMaxCandidates);
    QByteArray best;
    // Below every possible similarity, so that a candidate of similarity 0 can still be chosen.
    // Similarities 70, 90, 90 yield the third id.
    int bestSimilarity = -1;
    for (int i = 0; i < count; ++i) {
        const Common::ByteReader candidate = detail.Slice(kCandidates + i * kCandidateSize, kCandidateSize);
        if (candidate.Size() == 0)
            break;
        // A later candidate of equal similarity wins, as the devices order them.
        const int similarity = candidate.Read<quint8>(kCandidateSimilarity).value_or(0);
        if (similarity >= bestSimilarity) {
            bestSimilarity = similarity;
            best = candidate.Text(kCandidateId, kCandidateIdSize);
        }
    }
    return best;
}

void AppendRecognisedPerson(JorvSdk::ADSReportAlarmMsg& report)
{
    const ULVOModel::ACSUserDataManager* persons = g_ModuleManager.pACSUserDataManager;
    const QByteArray candidate = BestCandidateId(report);
    if (!persons || candidate.isEmpty())
        return;
    const quint32 code = persons->GetPersonCode(QString::fromUtf8(candidate));
    // Code 0 stands for no known person; the remark then stays as it was.
    if (code == 0)
        return;
    ULVOModel::_PERSON person;
    persons->GetPersonByID(code, person, true);
    AppendToRemark(report, QStringLiteral("|%1|%2").arg(person.strUserId, person.strName).toUtf8());
}

bool NoFaceDetected(const JorvSdk::ADSReportAlarmMsg& report)
{
    const auto found = DetailOf(report).Read<qint32>(kFaceObject);
    // An unreadable field gives false: only a record that explicitly holds 0 counts as having no
    // face.
    return found && *found == 0;
}

} // namespace Ambrel::Intake
