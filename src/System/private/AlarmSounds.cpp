#include "System/private/AlarmSounds.h"

#include "Common/Paths.h"
#include "System/private/SystemSections.h"
#include "kalp/Log.h"

namespace Settings {
namespace {

constexpr char kDefaultSound[] = "default.wav";

struct SoundSlot
{
    int slot;
    const char* key;
    const char* file = kDefaultSound;
};

// Spelled as existing settings and sound files have it. Slots 20 and 93 share a key, which keeps the value of 93.
constexpr SoundSlot kSlots[] = {
    {0, "VideoLost", "video lost.wav"},
    {1, "VideoShelter", "video Tampering.wav"},
    {2, "MotionDetection", "motion detect.wav"},
    {3, "AudioAbnomal", "audio exception.wav"},
    {4, "MutationDetection", "mutation dection.wav"},
    {5, "InveraciousFocusDetection", "defocus detect.wav"},
    {6, "IPCVoltageLow", "low voltage.wav"},
    {7, "IPCVoltageHigh", "high voltage.wav"},
    {8, "DevOffline", "device offline.wav"},
    {9, "IPCOffline", "Camera offline.wav"},
    {10, "IPCOutAlarm", "Camera external alarm.wav"},
    {11, "External", "external alarm.wav"},
    {12, "CrossLine", "line crossing.wav"},
    {13, "CrossRegion", "intrusion.wav"},
    {14, "SMBHuman", "motion detection human.wav"},
    {15, "SMBVehicle", "motion detection vehicle.wav"},
    {16, "SceneSwitch", "scene change.wav"},
    {17, "LeftDetection", "Abandoned object.wav"},
    {18, "TakeAway", "missing object.wav"},
    {19, "FaceDetect", "face detection.wav"},
    {20, "FaceRecognition", "target recognition.wav"},
    {21, "Blocklist", "blocklist.wav"},
    {22, "CarBlocklist", "CarBlocklist.wav"},
    {23, "Stranger", "stranger.wav"},
    {24, "Humantrait", "human detection.wav"},
    {25, "StayDetection", "stay detect.wav"},
    {26, "FightDetection", "fight detect.wav"},
    {27, "TumbleDetection", "tumble detect.wav"},
    {28, "ManNumDetection", "man num detect.wav"},
    {29, "DistanceDetection", "distance detect.wav"},
    {30, "CrowdDetection", "crowd detect.wav"},
    {31, "NumberCounting", "number counting.wav"},
    {32, "WanderDetection", "loitering.wav"},
    {33, "RioterDetection", "crowd gathering.wav"},
    {34, "MoveDetection", "motion detection.wav"},
    {35, "ParkingDetection", "lllegal parking.wav"},
    {36, "TailDetection"},
    {37, "PasteDetection"},
    {38, "AbnormalFaceDetection"},
    {39, "NormalFaceDetection", "normal face.wav"},
    {40, "AdjacentFaceDetection"},
    {41, "NoDisk", "no disk.wav"},
    {42, "DiskFault", "disk error.wav"},
    {43, "DiskFull", "disk full.wav"},
    {44, "IllegalAccess", "illegal access.wav"},
    {45, "TPCHeatingTemper", "Between Temperature.wav"},
    {46, "TPCFireWaring", "Fire Warning.wav"},
    {47, "TPCBetweenTemperature", "Between Temperature.wav"},
    {48, "TPCHotSpotWarning", "HotSpot Warning.wav"},
    {49, "TPCColdSpotWarning", "ColdSpot Warning.wav"},
    {50, "TPCFaceOverHeat", "Face OverHeat.wav"},
    {51, "TPCSmokeWarning", "Smoke Warning.wav"},
    {58, "HighTossDetect"},
    {59, "NonmotorEntrying"},
    {60, "VehicleTrai", "vehicle trait.wav"},
    {61, "NonmotorRait"},
    {62, "TrafficOverspeed", "vehicle exceed.wav"},
    {63, "DABreak-inAlarm"},
    {64, "DAIllegalBreak-inAlarm"},
    {65, "DAReverseBreak-inAlarm"},
    {66, "DADoorNotCloseAlarm"},
    {67, "DADuressAlarm"},
    {68, "DABlocklistAlarm"},
    {69, "DAMaliciousopening card"},
    {70, "DAMaliciousopeningpassword"},
    {71, "DAMaliciousopeningfingerprint"},
    {72, "DAStayAlarm"},
    {73, "DACrossAlarm"},
    {74, "DAFollowingAlarm"},
    {75, "DABreakdownAlarm"},
    {76, "DAInfraredBreakdownAlarm"},
    {77, "DACommunicationBreakdownAlarm"},
    {78, "DADoorWingBreakdownAlarm"},
    {79, "DATemperatureHighAlarm"},
    {80, "DANoMaskAlarm"},
    {81, "DAASGIntrudedAlarm"},
    {82, "DANoSafeHatAlarm"},
    {83, "DAChassisIntruded"},
    {84, "DoorClose"},
    {85, "CardOpen"},
    {86, "FingerprintOpen"},
    {87, "CardAndFingerprintOpen"},
    {88, "CardAndPasswordOpen"},
    {89, "PasswordOpen"},
    {90, "ButtonOpen"},
    {91, "CombiNeedVerify"},
    {92, "ConsoleRefuse"},
    {93, "FaceRecognition"},
    {94, "FaceIdCard"},
    {95, "FaceIdCardAndIdcard"},
    {96, "UserIDAndPWDOpen"},
    {97, "FaceAndPWDOpen"},
    {98, "FingerprintAndPWDOpen"},
    {99, "FingerprintAndFaceOpen"},
    {100, "CardAndFaceOpen"},
    {101, "FingerprintAndFaceAndPWDOpen"},
    {102, "CardAndFaceAndPWDOpen"},
    {103, "CardAndFingerprintAndPWDOpen"},
    {104, "CardAndFingerprintAndFaceOpen"},
    {105, "CardAndFingerprintAndFaceAndPWDOpen"},
    {106, "SingleCombiNeedVerify"},
    {107, "NoGrant"},
    {108, "UserStateWrong"},
    {109, "ModeError"},
    {110, "ValidPeriodError"},
    {111, "PeriodError"},
    {112, "HolidaysError"},
    {113, "NeedHeaderCard"},
    {114, "InterlockStatus"},
    {115, "PreventAntisubmarineStatus"},
    {116, "CardCorrectFaceWrong"},
    {117, "CardCorrectFaceTimeout"},
    {118, "MulitiRepeat"},
    {119, "CombinedOpenSequenceWrong"},
    {120, "MultiUserNone"},
    {121, "InputWrongPWDUpLimited"},
    {122, "PWDError"},
    {123, "InputPWDTimeOut"},
};

struct RenamedSound
{
    int slot;
    const char* oldName;
    const char* newName;
};

constexpr RenamedSound kRenamed[] = {
    {2, "motion detect.wav", "motion detection.wav"},
    {3, "audio abnormal.wav", "audio exception.wav"},
    {11, "Camera external alarm.wav", "external alarm.wav"},
    {12, "line crossing and intrusion.wav", "line crossing.wav"},
    {20, "default.wav", "target recognition.wav"},
    {32, "wander detection.wav", "loitering.wav"},
    {33, "rioter detection.wav", "crowd gathering.wav"},
    {35, "parking detection.wav", "lllegal parking.wav"},
};

void ReplaceAlarmFileName(QString& path, const QString& oldName, const QString& newName)
{
    const int nameStart = path.lastIndexOf('/') + 1;
    const QString name = path.mid(nameStart);
    KALP_LOG(Info, "old path:%s", qUtf8Printable(path));
    KALP_LOG(Info, "old AlarmSound name:%s", qUtf8Printable(name));
    if (name != oldName)
        return;

    const QString folder = path.left(qMax(nameStart - 1, 0));
    path = path.left(nameStart) + newName;
    KALP_LOG(Info, "old path:%s/%s", qUtf8Printable(folder), qUtf8Printable(newName));
}

} // namespace

Section AlarmSounds(tagSystemSetting& s, const tagProductSettings& product)
{
    const QString folder = QGetSoundDirPath() + (product.IsChinese() ? "zh_cn/" : "en/");
    const auto inFolder = [&folder](const char* file) -> QString { return folder + file; };

    Section section{kAlarmConfig, {{"GlobalSoundPath", SoundFile{&s.m_strGlobalSoundPath}, inFolder(kDefaultSound)}}};
    for (const SoundSlot& sound : kSlots)
        section.rows.push_back({sound.key, SoundFile{&s.m_strAlarmSound[sound.slot]}, inFolder(sound.file)});
    return section;
}

void RenameOldAlarmSounds(tagSystemSetting& s)
{
    for (const RenamedSound& sound : kRenamed)
        ReplaceAlarmFileName(s.m_strAlarmSound[sound.slot], sound.oldName, sound.newName);
}

} // namespace Settings
