/*
 * Checks the QCommon functions that answer questions about devices and channels. A test adds
 * devices to the fixture's host, asks QCommon by id or by channel text, and compares the answer
 * with what the host holds. Channel texts have four parts separated by dollar signs, with the
 * device id first and the channel number last. The plain tests need no host; the last of them asks
 * the same kind of question with none there and expects the failure values.
 */
#include "Common/AlarmEvent.h"
#include "Common/qcommon.h"
#include "ULVOComponent/GroupTreeCtrl.h"
#include "support/Files.h"
#include "support/HostFixture.h"

#include <QStandardItemModel>

#include <ctime>

namespace {

constexpr int kMotion = 3;
constexpr int kInput = AlarmTypeInfo::kAlarmInput;

class Devices : public HostFixture
{
protected:
    /// A device with two alarm inputs, two doors and the video channels asked for.
    qint64 Add(int type, int videoChannels = 2, const std::string& model = {})
    {
        host::Device device{"Hall", type};
        device.model = model;
        device.acsGeneration = 2;
        device.AddChannels(UnitType::AlarmInput, 2, "Input").AddChannels(UnitType::Door, 2, "Door");
        return m_host.Devices().Add(device.AddChannels(UnitType::Video, videoChannels, "Camera"));
    }

    // Follows both lookups without a check, so the device and the channel must have been added
    // before.
    qint64 UniqueId(qint64 deviceId, int unitType, int number)
    {
        return m_host.Devices().Find(deviceId)->FindChannel(unitType, number)->id;
    }
};

AlarmEvent Alarm(const QString& source, int type)
{
    AlarmEvent alarm;
    alarm.typeInfo = {source, type};
    return alarm;
}

} // namespace

TEST(ChannelIdText, IsReadAsFarAsItIsSound)
{
    // The expected values are the result, the device id and the channel number. The two middle
    // parts may be empty and a fifth part is ignored, but three parts are too few. In "100$1$0$x"
    // the device is still handed out although the call fails. The id 2147483648 is one more than a
    // 32-bit int holds.
    const std::pair<const char*, std::tuple<int, int, int>> cases[] = {
        {"100$1$0$1", {0, 100, 1}},   {"100$$$1$x", {0, 100, 1}},         {"100$1$0", {-1, -1, -1}},
        {"100$1$0$x", {-1, 100, -1}}, {"2147483648$1$0$1", {-1, -1, -1}}, {nullptr, {-1, -1, -1}},
    };
    for (const auto& [text, expected] : cases) {
        // Both start at 7, a value no case expects, so the -1 of a failed case is shown to be
        // written by the call.
        int device = 7;
        int channel = 7;
        const int result = QCommon::GetDevIdAndChannelId(text, device, channel);
        EXPECT_EQ(std::tuple(result, device, channel), expected) << text;
    }

    // This reader returns a 64-bit device id, so five billion comes through whole.
    EXPECT_EQ(QCommon::GetDevInfo("5000000000$1$0$2"), qMakePair(5000000000LL, 2));
    EXPECT_EQ(QCommon::GetDevInfo("5"), qMakePair(5LL, 0));
    // Unlike the reader above, this one refuses a fifth part. It takes one part or four; two parts
    // fail as well.
    EXPECT_EQ(QCommon::GetDevInfo("5$1$0$2$1"), qMakePair(0LL, 0));
    EXPECT_EQ(QCommon::GetDevInfo("5$x$0$y"), qMakePair(5LL, 0));
    EXPECT_EQ(QCommon::GetDevInfo("x$1$0$2"), qMakePair(0LL, 2));
    EXPECT_EQ(QCommon::GetDevInfo("5$1"), qMakePair(0LL, 0));
    // 4294967297 is 2^32 + 1. Cutting it to 32 bits would give channel 1; the expected 0 shows
    // that it counts as unreadable.
    EXPECT_EQ(QCommon::GetDevInfo("5$1$0$4294967297"), qMakePair(5LL, 0));
    EXPECT_TRUE(QCommon::IsCameraIDBelongsDevice("5$1$0$2", 5));
    // The ids are compared as numbers: as text, "55" would begin with "5".
    EXPECT_FALSE(QCommon::IsCameraIDBelongsDevice("55$1$0$2", 5));
    EXPECT_FALSE(QCommon::IsCameraIDBelongsDevice("", 0));
    EXPECT_TRUE(QCommon::IsCameraIDBelongsDevice("5", 5));
    // An unreadable device part reads as 0 and so matches device 0, whereas the empty text above
    // does not.
    EXPECT_TRUE(QCommon::IsCameraIDBelongsDevice("x$1$0$2", 0));
}

TEST_F(Devices, UniqueIdIsThatOfTheChannelWithNumberAndUnitType)
{
    const qint64 id = Add(DeviceType::NetworkRecorder);
    EXPECT_EQ(QCommon::GetUniqueIDByCameraID(CameraId(id, 1).toStdString()), UniqueId(id, UnitType::Video, 1));
    // There are two cameras, numbered 0 and 1, so number 2 is the first that is missing.
    EXPECT_EQ(QCommon::GetUniqueIDByCameraID(CameraId(id, 2).toStdString()), -1);
    EXPECT_EQ(QCommon::GetUniqueIDByDeviceIDAndCameraNo(id, 1, UnitType::Door), UniqueId(id, UnitType::Door, 1));
    EXPECT_EQ(QCommon::GetUniqueIDByDeviceIDAndCameraNo(id + 1, 1, UnitType::Door), -1);
}

TEST_F(Devices, AlarmIsTracedToItsChannel)
{
    // Both functions have the same signature, so one table can drive them.
    const auto plain = QCommon::TransferiUniqueID;
    const auto access = QCommon::TransferACSiUniqueID;
    // In the first case, motion on camera 1 of a recorder gives the device id, "$1$0$" and the
    // unique id of that video channel. An alarm input changes the unit part to 3, and for the
    // access function also the third part to 1. A number that is not found gives no text on the
    // recorder but "$1$0$0" on the thermal camera. The attendance terminal is traced to its door,
    // and by the plain function only.
    const struct
    {
        decltype(plain) transfer;
        int deviceType, videoChannels, alarmType, number;
        const char* expected; // What follows the device id; null for nothing.
        int unitOfId = 0;     // The unit type of the channel whose unique id ends the text.
    } cases[] = {
        {plain, DeviceType::NetworkRecorder, 2, kMotion, 1, "$1$0$", UnitType::Video},
        {plain, DeviceType::NetworkRecorder, 2, kInput, 1, "$3$0$", UnitType::AlarmInput},
        {plain, DeviceType::NetworkRecorder, 2, kMotion, 9, nullptr},
        {plain, DeviceType::NetworkRecorder, 2, kMotion, -1, "$1$0$0"},
        {plain, DeviceType::Camera, 1, kMotion, 0, "$1$0$0"},
        {plain, DeviceType::Camera, 2, kMotion, 1, "$1$0$", UnitType::Video},
        {plain, DeviceType::ThermalCamera, 2, kMotion, 9, "$1$0$0"},
        {plain, DeviceType::AttendanceTerminal, 2, kMotion, 1, "$1$0$", UnitType::Door},
        {plain, DeviceType::AlarmHost, 2, kMotion, 1, "$3$0$0"},
        {plain, DeviceType::Display, 2, kMotion, 1, nullptr},
        {access, DeviceType::AccessController, 2, kMotion, 1, "$1$0$", UnitType::Door},
        {access, DeviceType::AccessController, 2, kInput, 1, "$3$1$", UnitType::AlarmInput},
        {access, DeviceType::AttendanceTerminal, 2, kMotion, 1, nullptr},
    };
    for (const auto& test : cases) {
        // A fresh device for each case, so its type and number of cameras come from that row
        // alone.
        const qint64 id = Add(test.deviceType, test.videoChannels);
        QString expected = test.expected ? QString::number(id) + test.expected : QString();
        if (test.unitOfId)
            expected += QString::number(UniqueId(id, test.unitOfId, test.number));

        QString idText;
        // The result is 0 even for the rows that expect no text; failure to find a channel shows
        // only in the empty text.
        EXPECT_EQ(test.transfer(Alarm(CameraId(id, test.number), test.alarmType), idText), 0);
        EXPECT_EQ(idText, expected) << "case " << &test - cases;
    }

    // An unknown device is a real failure: -1 comes back and the output keeps its old value.
    QString untouched = "kept";
    EXPECT_EQ(plain(Alarm(CameraId(999), kMotion), untouched), -1);
    EXPECT_EQ(untouched, "kept");
}

TEST_F(Devices, NamesAreCutOnlyWhenAskedForSingly)
{
    // Sixty characters of three bytes each in UTF-8. The limits below are 50 and 31 characters, so
    // a cut counted in bytes would give different texts.
    const QString name = QString("门").repeated(60);
    const QString camera = AddCamera(name.toStdString());
    const qint64 id = QCommon::GetDevInfo(camera).first;
    EXPECT_EQ(QCommon::GetDeviceName(id), name.left(50).toStdString());
    EXPECT_EQ(QCommon::GetChannelName(id, 0), name.left(31).toStdString());

    std::string device;
    // Preset to show that a missing channel leaves this output alone while the device name is
    // filled and the call still returns 0.
    std::string channel = "kept";
    EXPECT_EQ(QCommon::GetDeviceNameAndChannelName(CameraId(id, 5).toStdString(), device, channel), 0);
    EXPECT_EQ(device, name.toStdString());
    EXPECT_EQ(channel, "kept");
    EXPECT_EQ(QCommon::GetDeviceNameAndChannelName(camera.toStdString(), device, channel), 0);
    EXPECT_EQ(channel, name.toStdString());
}

TEST_F(Devices, InputsOfAnAlarmHostAreNamedAsAreas)
{
    const qint64 alarmHost = Add(DeviceType::AlarmHost);
    // The area name is built from the number plus one, not taken from the channel, which is called
    // "Input 1". The last argument chooses the wording: -1 gives DefenceArea and 53 gives
    // SubsystemArea.
    EXPECT_EQ(QCommon::GetChannelName(alarmHost, 0, UnitType::AlarmInput, -1), "DefenceArea1");
    EXPECT_EQ(QCommon::GetChannelName(alarmHost, 1, UnitType::AlarmInput, 53), "SubsystemArea2");
    // The device has two inputs, so number 2 has no name, not even a built one.
    EXPECT_EQ(QCommon::GetChannelName(alarmHost, 2, UnitType::AlarmInput, -1), "");
    EXPECT_EQ(QCommon::GetChannelName(Add(DeviceType::Camera), 0, UnitType::AlarmInput, -1), "Input 1");
}

TEST_F(Devices, StateFollowsTheDeviceManager)
{
    const qint64 id = Add(DeviceType::AccessController);
    EXPECT_TRUE(QCommon::IsDeviceOnLine(id) && QCommon::IsDeviceChannelOnLine(id, 1));
    EXPECT_EQ(QCommon::GetACSDevGeneration(id), 2);

    m_host.Devices().SetOnline(id, false);
    EXPECT_FALSE(QCommon::IsDeviceOnLine(id) || QCommon::IsDeviceChannelOnLine(id, 1));
    // Being offline does not remove a device; it still exists until the host lets go of it.
    EXPECT_TRUE(QCommon::IsDeviceExist(id));

    m_host.Devices().Remove(id);
    EXPECT_FALSE(QCommon::IsDeviceExist(id));
    // The device was added with generation 2, so 1 is the fallback for a device that cannot be
    // found.
    EXPECT_EQ(QCommon::GetACSDevGeneration(id), 1);
}

TEST_F(Devices, ModelCorrectsTypeAndTimeOffset)
{
    // POSIX counts the offset westwards, so "EAST-3" means three hours ahead of UTC, which gives
    // the 3 * 3600 seconds below. The call to tzset makes the C library read the variable again.
    qputenv("TZ", "EAST-3");
    tzset();
    const qint64 ordinary = Add(DeviceType::AccessController);

    EXPECT_EQ(QCommon::GetDevType(ordinary), DeviceType::AccessController);
    // The type stored in the host is AccessController here too; the model text alone changes the
    // answer.
    EXPECT_EQ(QCommon::GetDevType(Add(DeviceType::AccessController, 0, "X-ASH7")), DeviceType::IdentityTerminal);
    EXPECT_EQ(QCommon::GetDeviceUTCTime(ordinary), 3 * 3600);
    // For this model the offset is 0 in spite of the time zone set above.
    EXPECT_EQ(QCommon::GetDeviceUTCTime(Add(DeviceType::AccessController, 0, "AC-LT200-B")), 0);
}

TEST(DeviceTree, UncheckingReachesEveryLevel)
{
    QStandardItemModel model;
    auto* group = new QStandardItem;
    auto* camera = new QStandardItem;
    // The checked item lies one level below the top, so clearing just the top row would leave it
    // checked.
    camera->setCheckState(Qt::Checked);
    group->appendRow(camera);
    model.appendRow(group);
    ULVOComponent::GroupTreeCtrl tree;
    tree.setModel(&model);

    // A null tree has to be accepted without effect.
    QCommon::SetDevTreeChecked(nullptr, false);
    QCommon::SetDevTreeChecked(&tree, false);
    EXPECT_EQ(camera->checkState(), Qt::Unchecked);
}

TEST(WithoutHost, DeviceQuestionsGiveTheirFailureValues)
{
    // Passed as both outputs below, since neither name is looked at after the failure.
    std::string name;
    QString idText;
    EXPECT_EQ(QCommon::GetUniqueIDByCameraID("1$1$0$0"), -1);
    EXPECT_EQ(QCommon::TransferiUniqueID(Alarm("1$1$0$0", kMotion), idText), -1);
    EXPECT_EQ(QCommon::TransferACSiUniqueID(Alarm("1$1$0$0", kMotion), idText), -1);
    EXPECT_EQ(QCommon::GetDeviceNameAndChannelName("1$1$0$0", name, name), -1);
    EXPECT_EQ(QCommon::GetDeviceName(1) + QCommon::GetChannelName(1, 0), "");
    EXPECT_EQ(QCommon::GetDevType(1), DeviceType::Unknown);
    EXPECT_FALSE(QCommon::IsDeviceExist(1) || QCommon::IsDeviceOnLine(1) || QCommon::IsDeviceChannelOnLine(1, 0));
}
