/*
 * Turns an access-control report into an event for the listeners and, when its scheme is active,
 * into a copy for the alarm log. OnAccessEvent first settles the type, source and card number from
 * the raw detail bytes, and the helpers change the event in place as it goes. The scheme is asked
 * after that because its answer depends on the final type and source. Pictures are written next,
 * since both the queued event and the stored copy carry the resulting path. A result of 0 covers
 * queued and dropped reports alike; -1 means the manager was not completely attached.
 */
#include "AlarmCtrl/Intake/private/AccessEvents.h"

#include "AlarmCtrl/Intake/private/AlarmFilters.h"
#include "AlarmCtrl/Intake/private/ChannelSources.h"
#include "AlarmCtrl/Intake/private/IntakeState.h"
#include "AlarmCtrl/Intake/private/ReportEvents.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/ByteReader.h"
#include "Common/ChannelId.h"
#include "Common/DeviceLookup.h"
#include "Common/FileUtil.h"
#include "Common/qcommon.h"
#include "JorvSdk/AlarmMessages.h"
#include "ULVOModel/ACSUserDataManager.h"

#include <algorithm>
#include <iterator>

namespace Ambrel::Intake {

namespace {

namespace Code {
constexpr int PreventRemove = 24;
constexpr int ReaderChassisIntruded = 25;
constexpr int DoorState = 26;
// Given here to a credential opening once the person proves to be block-listed; the schemes,
// picture names and stored copy then see 119 in place of the reported type.
constexpr int Blocklist = 119;
constexpr int NoGrant = 120;
// Folded into 120 before the schemes are asked, so one scheme setting governs both codes.
constexpr int NoGrantOld = 122;
constexpr int LockAlarm = 145;
constexpr int TemperatureHigh = 183;
constexpr int CardAlarm188 = 188;
} // namespace Code

// SDK codes that change the handling.
constexpr int kSmartLockCardEvent = 12673;
constexpr int kPersonPictureEvent = 516;

/// Where the card number lies in the detail records of the types that carry one.
struct CardField
{
    int alarmType;
    // Counted in bytes from the start of the detail. For type 26 the field covers bytes 36 to 67,
    // well clear of the door state at byte 0.
    qint64 offset;
};
constexpr CardField kCardFields[] = {
    {Code::CardAlarm188, 68}, {Code::DoorState, 36}, {Code::PreventRemove, 72}, {Code::LockAlarm, 1132}};
constexpr qint64 kDoorStateValue = 0;   // int32 of type 26: 1 asks for a popup
constexpr qint64 kLockAlarmFlag = 1128; // int32 of type 145
constexpr int kCardNumberSize = 32;     // of which 31 characters are kept

// Doors opened by a credential (a password, card, fingerprint, code or face, or several of them), as ranges of
// alarm types.
struct TypeRange
{
    int first;
    int last;
};
// Both ends are included: 109 and 113 match, while 110 to 112 fall between two ranges and do not.
constexpr TypeRange kCredentialOpenings[] = {{107, 109}, {113, 117}, {147, 160}};

bool IsCredentialOpening(int type)
{
    return std::any_of(std::begin(kCredentialOpenings), std::end(kCredentialOpenings),
                       [type](const TypeRange& range) { return type >= range.first && type <= range.last; });
}

/// A card event record, or an empty reader when the detail is not a whole one.
Common::ByteReader CardRecord(const QByteArray& detail)
{
    const Common::ByteReader reader(detail);
    // All or nothing: a truncated record yields size 0, which callers test before reading, so they
    // never act on half a record.
    return reader.Size() >= JorvSdk::ACSCardEvent::kSize ? reader : Common::ByteReader();
}

QByteArray CardNumberAt(const Common::ByteReader& reader, qint64 offset)
{
    return reader.Text(offset, kCardNumberSize).left(kCardNumberSize - 1);
}

/// Turns an opening by a block-listed person into a block-list event.
void MarkBlocklistedOpening(AlarmEvent& event, const Common::ByteReader& record, QByteArray& cardNumber)
{
    using namespace JorvSdk::ACSCardEvent;
    // Goes on only when the record says a lookup took place and its code is 0. Missing values
    // default to false and -1, so an incomplete record leaves the event type as it was.
    if (record.Size() == 0 || !record.Read<bool>(kLookupFlag).value_or(false) ||
        record.Read<qint32>(kLookupCode).value_or(-1) != 0)
        return;
    cardNumber = CardNumberAt(record, kCardNumber);
    QString personId;
    const QByteArray personIdText = record.Text(kPersonId, kPersonIdSize);
    if (!personIdText.isEmpty())
        QCommon::MultiCharToQString(personIdText.constData(), personId);
    const QString personCode = QString::fromUtf8(record.Text(kPersonCode, kPersonCodeSize));
    // Without person data the opening keeps its own type, although the card number has already
    // been handed back to the caller.
    const ULVOModel::ACSUserDataManager* persons = g_ModuleManager.pACSUserDataManager;
    if (!persons)
        return;
    quint32 code = 0;
    QString name;
    // The person is sought by id first; a code still 0 afterwards means no match, and only then is
    // the person code text tried. The full person record is loaded by whichever code was found.
    persons->GetPersonByID(personId, code, name);
    if (code == 0 && !personCode.isEmpty())
        code = persons->GetPersonCode(personCode);
    ULVOModel::_PERSON person;
    if (code != 0 && persons->GetPersonByID(code, person, true) && person.nCardType == ULVOModel::kBlocklistCard)
        event.typeInfo.AlarmType = Code::Blocklist;
}

void AppendTemperature(AlarmEvent& event, JorvSdk::ADSReportAlarmMsg& report)
{
    using namespace JorvSdk::ACSCardEvent;
    const Common::ByteReader detail(report.pDetail, report.nDetailLen);
    const auto temperature = detail.Read<float>(kTemperature);
    const auto unit = detail.Read<qint32>(kTemperatureUnit);
    const auto mask = detail.Read<bool>(kMaskFlag);
    // The three values are appended together or not at all, so the remark never ends in a partial
    // group.
    if (!temperature || !unit || !mask)
        return;
    // A reading of 36.5 with unit 0 and a mask appends "$36.5$0$1" to whatever the remark already
    // holds.
    const QByteArray text =
        FieldText(event.szRemark) +
        QStringLiteral("$%1$%2$%3").arg(*temperature, 0, 'g', 6).arg(*unit).arg(*mask ? 1 : 0).toUtf8();
    SetFieldText(event.szRemark, text);
    // The report gets the text too, because the copy for the alarm log is made from the report and
    // not from the event.
    SetFieldText(report.szRemark, text);
}

QString DeviceIdText(const QString& sdkChannelId)
{
    return ChannelId::DeviceText(sdkChannelId).toString();
}

/// The device-adjusted time of a report, as its stored copy and its picture name use it.
qint64 DeviceLocalTime(const AlarmEvent& event)
{
    // The device part of the channel id selects the offset, so strSdkChannelID must have its final
    // value before this is called.
    return event.nAlarmTime + QCommon::GetDeviceUTCTime(DeviceIdText(event.strSdkChannelID).toLongLong());
}

QString SavePicture(IntakeState& state, const QString& name, const QString& subFolder, const void* data, int length)
{
    // The device chose parts of the name; none of it may lead out of the capture folder.
    return state.files.SaveEventFile(Common::CleanFileName(name), subFolder, static_cast<const char*>(data), length);
}

void SavePictures(IntakeState& state, AlarmEvent& event, const JorvSdk::ADSReportAlarmMsg& report)
{
    using namespace JorvSdk::ACSCardEvent;
    // The type is the final one, so a block-listed opening names its picture with 119.
    const QString type = QString::number(event.typeInfo.AlarmType);
    if (report.pPicData) {
        QString name = QStringLiteral("%1_%2_%3.jpg")
                           .arg(event.strSdkChannelID, type, event.dtAlarmTime.toString("yyyyMMddhhmmss"));
        QString subFolder = event.dtAlarmTime.toString("yyyy-MM-dd");
        const Common::ByteReader record = CardRecord(event.baDetail);
        if (report.lSdkAlarmType == kPersonPictureEvent && record.Size() != 0) {
            event.nCardEventArg1 = record.Read<qint32>(kFirstArg).value_or(event.nCardEventArg1);
            event.nCardEventArg2 = record.Read<qint32>(kSecondArg).value_or(event.nCardEventArg2);
            // The device-adjusted time supplies both the name and the folder below. When the
            // adjustment crosses midnight, this picture lands in a different day's folder than one
            // named from dtAlarmTime.
            const QDateTime time = LocalTimeOf(DeviceLocalTime(event));
            const QString codeText = QString::fromLatin1(record.Text(kPersonCode, kPersonCodeSize));
            const QString idText = QString::fromLatin1(record.Text(kPersonId, kPersonIdSize));
            const auto* persons = g_ModuleManager.pACSUserDataManager;
            // The person-based name is used only if the code is known to the person data;
            // otherwise the channel, type and time name stands.
            if (!codeText.isEmpty() && persons && persons->GetPersonCode(codeText) != 0) {
                name = QStringLiteral("%1_%2_%3_%4.jpg")
                           .arg(DeviceIdText(event.strSdkChannelID), codeText, idText, time.toString("yyyyMMddhhmmss"));
                subFolder = time.toString("yyyy-MM-dd");
            }
        }
        event.strPicPath = SavePicture(state, name, subFolder, report.pPicData, report.nPicLen);
    }
    if (report.pBasePicData) {
        // The suffix keeps this picture from overwriting the main one of the same event.
        const QString name = QStringLiteral("%1_%2_%3_%4.jpg")
                                 .arg(event.strSdkChannelID, type, event.dtAlarmTime.toString("yyyyMMdd hhmmss"),
                                      QStringLiteral("BasePic"));
        event.strBasePicPath =
            SavePicture(state, name, event.dtAlarmTime.toString("yyyy-MM-dd"), report.pBasePicData, report.nBasePicLen);
    }
}

} // namespace

int OnAccessEvent(IntakeState& state, JorvSdk::ADSReportAlarmMsg& report)
{
    if (!AlarmSchemeCommon::IsTypeBelongACSModule(report.kivAlarmType))
        return 0;
    const QByteArray sdkText = FieldText(report.szChannelID);
    AlarmEvent event;
    SetFieldText(event.szRemark, FieldText(report.szRemark));
    event.strSdkChannelID = QString::fromUtf8(sdkText);
    event.nAlarmStat = report.nAlarmState;
    event.typeInfo.AlarmType = report.kivAlarmType;
    const bool sourceIsSdkText =
        report.kivAlarmType == Code::PreventRemove || report.kivAlarmType == Code::ReaderChassisIntruded;
    // Types 24 and 25 keep the SDK's channel text as their source; the others are translated to
    // the client's channel id.
    event.typeInfo.strEventSource =
        sourceIsSdkText ? event.strSdkChannelID : TransferACSChannelID(sdkText, report.kivAlarmType);
    event.dtAlarmTime = LocalTimeOf(report.nAlarmTime);
    event.nAlarmTime = report.nAlarmTime;
    if (report.kivAlarmType == Code::TemperatureHigh && report.pDetail)
        AppendTemperature(event, report);
    event.baDetail = EventFileInfo::Copy(report.pDetail, report.nDetailLen);
    event.nUniqueID = report.nUniqueID;

    const Common::ByteReader detail(event.baDetail);
    QByteArray cardNumber;
    bool lockFlag = false;
    // Keeps the reported type, since the detail layout follows it even after the event has been
    // given another type below.
    const int type = event.typeInfo.AlarmType;
    if (type == Code::NoGrantOld)
        event.typeInfo.AlarmType = Code::NoGrant;
    else if (IsCredentialOpening(type))
        MarkBlocklistedOpening(event, CardRecord(event.baDetail), cardNumber);
    for (const CardField& field : kCardFields) {
        if (field.alarmType == type)
            cardNumber = CardNumberAt(detail, field.offset);
    }
    // A door state other than 1 suppresses the popup. A detail too short to hold the value counts
    // as 1 and leaves the popup allowed.
    if (type == Code::DoorState && detail.Read<qint32>(kDoorStateValue).value_or(1) != 1)
        event.bNoPopup = true;
    if (type == Code::LockAlarm)
        lockFlag = detail.Read<qint32>(kLockAlarmFlag).value_or(0) != 0;

    const SdkChannel channel = SdkChannel::Scan(sdkText);
    if (DeviceTypeOf(channel.deviceId) == DeviceType::SmartLock) {
        const Common::ByteReader record = CardRecord(event.baDetail);
        if (report.lSdkAlarmType == kSmartLockCardEvent && record.Size() != 0)
            cardNumber = CardNumberAt(record, JorvSdk::ACSCardEvent::kCardNumber);
        bool found = false;
        QString lockText;
        // Replaces the source found above: for a smart lock it depends on the card number as well,
        // so the card fields must be read first.
        event.typeInfo.strEventSource =
            TransferSmartLockChannelID(sdkText, event.typeInfo.AlarmType, cardNumber, found, lockText);
        event.strSdkChannelID = lockText;
        // An unresolved lock event is dropped with 0, with two exceptions: type 24 goes on
        // unchanged, and type 145 with its flag set goes on without a popup.
        if (!found && event.typeInfo.AlarmType != Code::PreventRemove) {
            if (lockFlag && event.typeInfo.AlarmType == Code::LockAlarm)
                event.bNoPopup = true;
            else
                return 0;
        }
        event.strCardNo = QString::fromUtf8(cardNumber);
    }

    // Taken once and used for the scheme check below. Reports dropped earlier return 0 even while
    // the manager is detached.
    const Attachment attached = state.Attached();
    if (!attached.IsComplete())
        return -1;
    event.bSchemeActive = attached.schemes->IsAlarmTypeActive(event.typeInfo);
    if (const Common::ByteReader record = CardRecord(event.baDetail);
        report.lSdkAlarmType == kSmartLockCardEvent && record.Size() != 0) {
        event.nCardEventArg1 = record.Read<qint32>(JorvSdk::ACSCardEvent::kFirstArg).value_or(event.nCardEventArg1);
        event.nCardEventArg2 = record.Read<qint32>(JorvSdk::ACSCardEvent::kSecondArg).value_or(event.nCardEventArg2);
    }
    SavePictures(state, event, report);

    // An inactive scheme skips only this immediate storing; the event is queued either way, with
    // bSchemeActive telling the listeners.
    if (event.bSchemeActive) {
        JorvSdk::ADSReportAlarmMsg copy = report;
        copy.kivAlarmType = event.typeInfo.AlarmType;
        // The copy shares the report's buffers, so the pointers and lengths are cleared together;
        // the main picture is represented by its path instead.
        copy.pDetail = nullptr;
        copy.nDetailLen = 0;
        copy.pPicData = nullptr;
        copy.nPicLen = 0;
        copy.pBasePicData = nullptr;
        copy.nBasePicLen = 0;
        copy.strPicPath = event.strPicPath.toStdString();
        // Only the stored copy gets the device-adjusted time; the queued event keeps the time as
        // reported.
        copy.nAlarmTime = DeviceLocalTime(event);
        copy.bOpenAlarmScheme = true;
        SaveAlarmDataToDB(state, &copy);
    }
    // The event is moved from here, so anything that reads it must come before this line.
    state.pending.Append(PendingAlarms::AccessEvents, std::move(event));
    return 0;
}

} // namespace Ambrel::Intake
