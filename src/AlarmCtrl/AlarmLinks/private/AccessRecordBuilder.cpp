/*
 * Turns one access-control alarm event into the record that the popup shows. BuildAccessRecord
 * takes the source, door, time and event name from the event itself, then has ReadRawAccessTexts
 * pick the card and user texts out of the raw record by event type. Those texts are the way into
 * the person store, the card first and the user text second. Each stage may return early with what
 * is filled so far, so a record without person details is a normal result and not an error.
 */
#include "AlarmCtrl/AlarmLinks/private/AccessRecordBuilder.h"

#include "AlarmCtrl/AlarmLinks/private/LinkageTypes.h"

#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "Common/AlarmEvent.h"
#include "Common/ByteReader.h"
#include "Common/ChannelId.h"
#include "Common/qcommon.h"
#include "JorvSdk/AlarmMessages.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOModel/ACSUserDataManager.h"
#include "VeskGUI/VeskTimeFormat.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace Ambrel::Links {

namespace {

namespace Field = JorvSdk::ACSCardEvent;

/// The bounded copy keeps 31 characters and the terminating zero.
constexpr int kTextField = 32;
constexpr int kTextLength = kTextField - 1;
constexpr int kMinCardLength = 8;
constexpr int kMale = 0;

namespace Code {
constexpr int AlarmInput = 2;
constexpr int RepeatEnter = 102;
constexpr int Duress = 103;
constexpr int MaliciousCard = 168;
} // namespace Code

QByteArray TextAt(const Common::ByteReader& reader, qint64 offset)
{
    return reader.Text(offset, kTextField).left(kTextLength);
}

QString Translate(const char* text)
{
    return QCoreApplication::translate("EventLinkVideo", text);
}

} // namespace

RawAccessTexts ReadRawAccessTexts(const QByteArray& raw, int type, bool schemeActive)
{
    const Common::ByteReader reader(raw);
    RawAccessTexts texts;
    // For the types whose record holds a single identifying text: it serves as card and as user
    // alike, so both lookups can try it.
    const auto both = [&](qint64 offset) { texts.card = texts.user = TextAt(reader, offset); };
    // Without an active scheme the type is not looked at. The types of the later branches, 102,
    // 103 and 168, lie outside the CredentialTexts ranges, so the order of the branches does not
    // matter.
    if (!schemeActive || InTypeList(TypeList::CredentialTexts, type)) {
        texts.card = TextAt(reader, Field::kPersonId);
        texts.user = TextAt(reader, Field::kPersonCode);
        texts.doorNumber = reader.Read<qint32>(Field::kDoorNumber).value_or(0);
    } else if (type == Code::RepeatEnter) {
        both(Field::kPersonCode);
    } else if (type == Code::Duress) {
        both(Field::kDuressText);
    } else if (type == Code::MaliciousCard) {
        both(Field::kMaliciousCardText);
    }
    // Another type leaves both texts empty, and BuildAccessRecord then skips the person lookup.
    return texts;
}

bool IsShowableCardNumber(const QString& card)
{
    static const QRegularExpression lettersAndDigits("^[a-zA-Z0-9]*$");
    // The pattern also matches an empty text; it is the length test that turns that down.
    return card.size() >= kMinCardLength && card != QLatin1String("00000000") &&
           lettersAndDigits.match(card).hasMatch();
}

ACSEventRecord BuildAccessRecord(const AlarmEvent& event, int type, const QString& groupKey, bool remoteCheck,
                                 bool combination, bool schemeActive, const ULVOModel::ACSUserDataManager* persons)
{
    ACSEventRecord record;
    record.strSource = event.strSdkChannelID;
    record.strGroupKey = groupKey;
    // An ID that cannot be parsed gives device 0 and channel 0, and the record is still built.
    const ChannelId id = ChannelId::ParseLenient(event.strSdkChannelID).value_or(ChannelId{0, 0, 0, 0});
    record.nDeviceID = id.deviceId;
    record.nEventType = type;
    record.nChannel = static_cast<int>(id.channel);
    // The unit type decides which kind of channel name is looked up: an alarm input only for type
    // 2 under an active scheme, otherwise a door.
    const int unitType = schemeActive && type == Code::AlarmInput ? UnitType::AlarmInput : UnitType::Door;
    record.strDoorText = QString::fromStdString(QCommon::GetDeviceName(record.nDeviceID)) + "/" +
                         QString::fromStdString(QCommon::GetChannelName(record.nDeviceID, record.nChannel, unitType));
    // Access controllers report their own clock, in seconds read as unsigned 32 bits.
    const quint32 seconds = static_cast<quint32>(event.nAlarmTime + AlarmEventManager::GetUTCTime());
    record.strEventTime = QDateTime::fromSecsSinceEpoch(seconds).toString(VeskGUI::kShownTimeFormat);
    record.dtReceive = QDateTime::currentDateTime();
    record.strEventName = QCommon::GetAlarmNameByType(type, 0);
    record.bRemoteCheck = remoteCheck;
    record.bCombination = combination;

    const RawAccessTexts texts = ReadRawAccessTexts(event.baDetail, type, schemeActive);
    record.nDoorNumber = texts.doorNumber;
    // One of the two texts is enough to go on with the lookup.
    if (texts.card.isEmpty() && texts.user.isEmpty())
        return record;
    QString card;
    QCommon::MultiCharToQString(texts.card.constData(), card);
    QString user;
    if (schemeActive)
        QCommon::MultiCharToQString(texts.user.constData(), user);
    else
        user = QString::fromUtf8(texts.user);
    // A card that fails this test is kept out of the record but still serves for the lookup below.
    if (IsShowableCardNumber(card))
        record.strCardNo = card;
    if (!persons)
        return record;

    // Code 0 stands for "nobody found": the user text is tried only when the card gave no code.
    quint32 code = 0;
    persons->GetPersonByCard(card, code, record.strName);
    if (code == 0 && !user.isEmpty())
        code = persons->GetPersonCode(user);
    ULVOModel::_PERSON person;
    if (code == 0 || !persons->GetPersonByID(code, person, true))
        return record;
    // The stored card replaces the event's when the two differ. If both are "1234", the number
    // shown stays empty, because "1234" failed the length test above.
    if (!person.strCardNo.isEmpty() && person.strCardNo != card)
        record.strCardNo = person.strCardNo;
    record.strUserID = person.strUserId;
    record.strName = person.strName;
    record.strGender = Translate(person.nSex == kMale ? "Male" : "Female");
    // An unknown department gives the text of an empty one.
    ULVOModel::Department_NodeInfo_t department;
    // A negative department would become a huge unsigned number, so -1 is looked up as 0.
    persons->GetDepartmentByDepID(static_cast<unsigned long>(std::max(person.nDepartmentId, 0)), department);
    record.strDepartment = persons->ChangeDepStuToString(department);
    record.strTel = person.strPhone;
    record.strIDNumber = person.strIdNumber;
    record.strPictures = person.strPicture;
    // Only the part after the first "?" is kept: "a?b" gives "b". With "a" or "a?" there is no
    // such part, and the whole text stays.
    const QStringList parts = person.strPicture.split('?');
    if (parts.size() > 1 && !parts[1].isEmpty())
        record.strPictures = parts[1];
    return record;
}

} // namespace Ambrel::Links
