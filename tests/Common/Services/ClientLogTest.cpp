/*
 * Exercises the client's operation log from the call to the stored record. The tests write through
 * ClientLogCtrl and read the result back from the host's operation list, so the path covers the
 * lookup of user, device and channel names as well as the writing. The three subject texts are
 * compared as one joined string, which also shows which of them stayed empty. The module pointers
 * in g_ModuleManager are the shared state: the last test clears them to see how the log does
 * without them.
 */
#include "Common/ClientLogCtrl.h"
#include "Common/ModuleManager.h"
#include "support/Files.h"
#include "support/HostFixture.h"

#include <QDateTime>

namespace {

class ClientLog : public HostFixture
{
protected:
    ClientLog()
    {
        host::Device device{"Recorder", DeviceType::NetworkRecorder};
        device.AddChannels(UnitType::AlarmInput, 2, "Input").AddChannels(UnitType::Video, 1, "Camera");
        m_recorder = m_host.Devices().Add(device);
    }

    // Notes the record count first and reads at that index, so records written earlier in the same
    // test do not get in the way. The call must add a record, or there is nothing at that index to
    // read. Logs that are expected to be dropped are therefore written directly, not through this
    // helper.
    KWX::ClientLogInfo Write(KWX::clientlog_decrinfo_e kind, int deviceId, int channel, const std::string& detail = {})
    {
        const std::size_t before = m_host.Operations().Records().size();
        ClientLogCtrl::GetInstance()->WriteClientOperateLog(kind, deviceId, channel, detail);
        return m_host.Operations().Records().at(before);
    }

    int m_recorder;
};

QString Subject(const KWX::ClientLogInfo& record)
{
    return QStringList{record.deviceName, record.channelName, record.detail}.join('|');
}

} // namespace

TEST_F(ClientLog, StartPlayNamesUserDeviceAndVideoChannel)
{
    LogInAs("guard", {});
    // Taken before the write, so the record's time can be bracketed by two readings of the clock
    // in whole seconds.
    const qint64 start = QDateTime::currentSecsSinceEpoch();
    const auto record = Write(KWX::CLIENTLOG_START_PLAY, m_recorder, 0);

    EXPECT_STREQ(record.userName, "guard");
    EXPECT_EQ(record.category, 2u);
    EXPECT_STREQ(record.categoryName, "Operate Log");
    EXPECT_EQ(record.operation, 3u);
    EXPECT_STREQ(record.operationName, "Start Play");
    // Channel numbers count from zero and the names from one, so channel 0 is "Camera 1". The
    // trailing bar stands for an empty detail.
    EXPECT_EQ(Subject(record), "Recorder|Camera 1|");
    EXPECT_GE(record.time, start);
    EXPECT_LE(record.time, QDateTime::currentSecsSinceEpoch());
}

TEST_F(ClientLog, SubjectDependsOnTheKindAndOnWhatIsKnown)
{
    // This kind looks its channel up among the alarm inputs, not the video channels: number 1
    // gives "Input 2".
    EXPECT_EQ(Subject(Write(KWX::CLIENTLOG_EXTERNAL_ALARM, m_recorder, 1, "x")), "Recorder|Input 2|x");
    // A channel number the device does not have leaves the channel empty and keeps the device
    // name.
    EXPECT_EQ(Subject(Write(KWX::CLIENTLOG_STOP_PLAY, m_recorder, 9)), "Recorder||");
    // Device 999 is unknown, so the detail takes the place of the device name. On the next line
    // the device is known: its own name wins and the detail is dropped.
    EXPECT_EQ(Subject(Write(KWX::CLIENTLOG_DELETE_DEVICE, 999, 0, "Gone")), "Gone||");
    EXPECT_EQ(Subject(Write(KWX::CLIENTLOG_DELETE_DEVICE, m_recorder, 9, "A longer old name")), "Recorder||");
    // A group record names no device, even though a valid id is passed.
    EXPECT_EQ(Subject(Write(KWX::CLIENTLOG_ADD_GROUP, m_recorder, 0, "Yard")), "||Yard");
    EXPECT_STREQ(Write(KWX::clientlog_decrinfo_e(28), m_recorder, 0).operationName, "");
}

TEST_F(ClientLog, LongDetailIsCutBetweenCharacters)
{
    // In UTF-8 the character takes two bytes, so 400 bytes go in. The 127 that remain are 254
    // bytes; a cut at an odd byte would leave half a character.
    const auto record = Write(KWX::CLIENTLOG_QUERY_FORM, 0, 0, QString("é").repeated(200).toStdString());
    EXPECT_EQ(QString(record.detail), QString("é").repeated(127));
}

TEST_F(ClientLog, MissingModulesLeaveTheirFieldsEmpty)
{
    g_ModuleManager.pLoginModule = nullptr;
    g_ModuleManager.pDeviceManager = nullptr;
    const auto record = Write(KWX::CLIENTLOG_START_PLAY, m_recorder, 0);
    EXPECT_EQ(record.userName + Subject(record), "||");

    g_ModuleManager.pClientLogModule = nullptr;
    // Called directly because no record may be added; the count stays at the one from the first
    // write.
    ClientLogCtrl::GetInstance()->WriteClientOperateLog(KWX::CLIENTLOG_STOP_PLAY, m_recorder, 0, {});
    EXPECT_EQ(m_host.Operations().Records().size(), 1u);
}
