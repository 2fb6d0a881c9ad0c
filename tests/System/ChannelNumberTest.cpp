/*
 * These tests check the numbers that users can give to device channels: the defaults, their
 * uniqueness, saving and loading, and the export as a table. Devices are added to the fixture's
 * host, and the manager numbers their channels after being told of the change, so SetDevice waits
 * for the result. Tests then read numbers by device or resolve a number back to a camera.
 */
#include "System/DevChlNumDefinedManager.h"
#include "SystemFixture.h"
#include "support/Wait.h"

#include <QFileInfo>

#include <memory>

namespace {

class ChannelNumberTest : public SystemFixture
{
protected:
    ChannelNumberTest() { m_numbers = std::make_unique<DevChlNumDefinedManager>(); }

    /// Adds or replaces a device with video channels 0 .. count-1 and waits until they are numbered.
    void SetDevice(qint64 id, int count, const std::string& name = "Gate")
    {
        host::Device device{name};
        device.id = id;
        device.address = "10.1.2.3";
        device.AddChannels(UnitType::Video, count, "Lane");
        m_host.Devices().Add(device);
        // Numbering may finish after Add returns. Waiting for the exact count also covers a device
        // that is replaced by one with more channels.
        ASSERT_TRUE(WaitUntil([&] { return Numbers(id).size() == count; }));
    }

    QStringList Numbers(qint64 id) const
    {
        QVector<tagDefineNumChl> channels;
        m_numbers->GetDefinedChlNumByDevID(id, channels);
        QStringList numbers;
        // A channel without a number adds an empty string, so positions in the list still match
        // the channels.
        for (const tagDefineNumChl& channel : channels)
            numbers << channel.definedNumber;
        return numbers;
    }

    static QString FilePath() { return QGetAbsolutePath(QGetUserConfDirPath()) + "/DefineDeviceChannelNumber.xml"; }

    // Held by pointer so that a test can replace the manager and so imitate a restart.
    std::unique_ptr<DevChlNumDefinedManager> m_numbers;
};

TEST_F(ChannelNumberTest, NewChannelsGetTheirDefaults)
{
    SetDevice(3, 2);
    EXPECT_EQ(Numbers(3), (QStringList{"30001", "30002"}));
    SetDevice(3, 3);
    // Defaults take two forms. Channels of a new device get its id and a four-digit number from 1,
    // so device 3 starts at 30001. A channel added later gets the id and its three-digit index
    // from 0: the third channel has index 2, hence 3002.
    EXPECT_EQ(Numbers(3), (QStringList{"30001", "30002", "3002"}));

    // Above the largest default, a channel has no number until the user gives one.
    SetDevice(1677, 2);
    EXPECT_EQ(Numbers(1677), (QStringList{"16770001", "16770002"}));
    SetDevice(16777, 1);
    // The pattern would give 167770001, which is above the largest default, so the number stays
    // empty.
    EXPECT_EQ(Numbers(16777), QStringList{""});
}

TEST_F(ChannelNumberTest, NoDefaultRepeatsANumberInUse)
{
    SetDevice(5, 1);
    QVector<tagDefineNumChl> channels;
    m_numbers->GetDefinedChlNumByDevID(5, channels);
    channels[0].definedNumber = "5001"; // what the next channel's default would be
    ASSERT_TRUE(m_numbers->ModifyDevChlNum(5, channels));

    SetDevice(5, 2);
    // The second channel has index 1 and would get 5001, which the first already holds. It stays
    // without a number, as a repeated one could not be resolved to a single camera.
    EXPECT_EQ(Numbers(5), (QStringList{"5001", ""}));
    SetDevice(6, 1);
    EXPECT_EQ(m_numbers->GetCaremaIDByDefinedNum("5001"), "5$1$0$0");
}

TEST_F(ChannelNumberTest, NumbersSurviveARestartAndResolveToCameras)
{
    SetDevice(17, 3);
    QVector<tagDefineNumChl> channels;
    m_numbers->GetDefinedChlNumByDevID(17, channels);
    channels[2].definedNumber = "Nord 2";
    ASSERT_TRUE(m_numbers->ModifyDevChlNum(17, channels));
    // Changing the numbers of an unknown device is refused.
    EXPECT_FALSE(m_numbers->ModifyDevChlNum(99, channels));
    ASSERT_TRUE(m_numbers->SaveXml());

    // A new manager has nothing in memory, so the numbers below can only come from the file.
    m_numbers = std::make_unique<DevChlNumDefinedManager>();
    ASSERT_TRUE(m_numbers->ReadFromXml());
    EXPECT_EQ(m_numbers->GetCaremaIDByDefinedNum("Nord 2"), "17$1$0$2");
    EXPECT_EQ(m_numbers->GetDefinedChlNumByChlID(channels[2].channelId), "Nord 2");
    // The lookup distinguishes upper and lower case.
    EXPECT_EQ(m_numbers->GetCaremaIDByDefinedNum("nord 2"), "");
    EXPECT_TRUE(ReadFile(FilePath()).contains("\t<Device idUnique=\"17\">\n\t\t<Channel idUnique="));
}

TEST_F(ChannelNumberTest, DevicesThatCannotBeReadKeepTheirNumbers)
{
    SetDevice(8, 2);
    const QStringList before = Numbers(8);
    m_host.Devices().Remove(8);
    // Once a device is really removed, its numbers disappear.
    ASSERT_TRUE(WaitUntil([&] { return Numbers(8).isEmpty(); }));

    SetDevice(9, 1);
    // An update that comes when the device is gone, or a deletion that failed, changes nothing.
    emit m_numbers->SignalUpdateDeviceChlNum(9999);
    EXPECT_FALSE(m_host.Devices().Remove(9999));
    // The -1 reports a failed deletion, so device 9 must keep its number.
    emit m_numbers->SignalDeleteDev(-1, 9);
    EXPECT_EQ(Numbers(9), QStringList{"90001"});
    EXPECT_EQ(before, (QStringList{"80001", "80002"}));
}

TEST_F(ChannelNumberTest, FileThatCannotBeReadIsSetAside)
{
    for (const QByteArray& content : {QByteArray("<DeviceChannelNumber version=\"1.0\"><Device"),
                                      QByteArray("<Other/>"), QByteArray("<DeviceChannelNumber version=\"2.0\"/>")}) {
        WriteFile(FilePath(), content);
        const bool read = m_numbers->ReadFromXml();
        // Broken XML and a foreign root element count as failures. A file of version 2.0 is set
        // aside as well, but reading it still returns true.
        EXPECT_EQ(read, content.contains("2.0"));
        EXPECT_FALSE(QFileInfo::exists(FilePath()));
        EXPECT_EQ(ReadFile(FilePath() + ".damaged"), content);
        QFile::remove(FilePath() + ".damaged");
    }
}

TEST_F(ChannelNumberTest, ExportWritesNamesAsText)
{
    // The device name contains markup characters, which must arrive in the sheet as escaped text
    // and not as tags.
    SetDevice(4, 1, "<b>Gate & Co</b>");
    const QString path = TempPath("numbers.xls");
    ASSERT_TRUE(m_numbers->ExportDeviceChannelNumData(path));

    const QByteArray sheet = ReadFile(path);
    EXPECT_TRUE(sheet.contains(">\n&lt;b&gt;Gate &amp; Co&lt;/b&gt;</td>"));
    EXPECT_FALSE(sheet.contains("<b>"));
    EXPECT_TRUE(sheet.contains("class=xl41  style='border-bottom: 0.5 pt solid black;border-top:none;' >\n40001</td>"));
    EXPECT_TRUE(sheet.contains("Defined Channel Number"));
    EXPECT_TRUE(sheet.endsWith("</table>\n</body>\n</html>\n"));

    EXPECT_FALSE(m_numbers->ExportDeviceChannelNumData(TempPath("missing/folder/numbers.xls")));
    // On Linux this device can be opened but refuses every write for lack of space, so the failure
    // appears only while writing. The missing folder above already fails on opening.
    EXPECT_FALSE(m_numbers->ExportDeviceChannelNumData("/dev/full"));
}

} // namespace
