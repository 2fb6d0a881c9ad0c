#include "CapturePhoto/DeviceSelect.h"
#include "ULVOComponent/GroupTreeCtrl.h"
#include "ULVOModel/GroupTreeModel.h"
#include "VeskGUI/VeskCustomComboBox.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItem>

using Ambrel::DeviceSelect;

namespace {

class ChannelPicker : public HostFixture
{
protected:
    ChannelPicker()
    {
        camera = m_host.Devices().Add(host::Device::Camera("Gate"));
        host::Device recorder{"Recorder", DeviceType::NetworkRecorder};
        recorder.AddChannels(UnitType::Video, 2, "Lane");
        recorderId = m_host.Devices().Add(recorder);
        host::Device controller{"Door", DeviceType::AccessController};
        controller.AddChannels(UnitType::Video, 1, "Reader");
        controllerId = m_host.Devices().Add(controller);
        m_host.Devices().Flush();
        picker.InitDeviceTree();
        QCoreApplication::processEvents();
    }
    const ULVOModel::GroupTreeModel* Model() const
    {
        return qobject_cast<const ULVOModel::GroupTreeModel*>(picker.Tree()->model());
    }
    QModelIndex DeviceRow(qint64 id) const { return Model()->DeviceItem(id)->index(); }
    QModelIndex ChannelRow(qint64 id, int row) const { return Model()->DeviceItem(id)->child(row)->index(); }
    QString Text() const { return picker.Field()->lineEdit()->text(); }

    qint64 camera = 0, recorderId = 0, controllerId = 0;
    DeviceSelect picker;
};

} // namespace

TEST_F(ChannelPicker, ChoosingShowsTheNameOfTheDeviceOrChannel)
{
    QSignalSpy texts(&picker, &DeviceSelect::currentTextChanged);
    picker.SetDeviceInfo(-1, -1);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(texts.count(), 1);

    picker.SetDeviceInfo(camera, -1);
    EXPECT_EQ(Text(), "Gate");
    EXPECT_EQ(picker.GetChannelID(), 0);
    picker.SetDeviceInfo(recorderId, 1);
    EXPECT_EQ(Text(), "Recorder_Lane 2");
    picker.SetDeviceInfo(controllerId, 5);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(picker.GetDevID(), controllerId);
    EXPECT_EQ(picker.GetChannelID(), 5);
}

TEST_F(ChannelPicker, OnlyLeftClicksOnOnlineChannelsAndCamerasChoose)
{
    picker.OnGroupTreeClick(ChannelRow(recorderId, 0), Qt::RightButton);
    EXPECT_EQ(picker.GetDevID(), -1);
    picker.OnGroupTreeClick(DeviceRow(recorderId), Qt::LeftButton);
    EXPECT_EQ(picker.GetDevID(), -1);
    picker.OnGroupTreeDblClick(ChannelRow(recorderId, 1));
    EXPECT_EQ(picker.GetDevID(), recorderId);
    EXPECT_EQ(picker.GetChannelID(), 1);
    picker.OnGroupTreeClick(DeviceRow(camera), Qt::LeftButton);
    EXPECT_EQ(picker.GetDevID(), camera);

    // An offline device is hidden, and its channels are not chosen even through a stale row.
    const QModelIndex lane = ChannelRow(recorderId, 0);
    m_host.Devices().SetOnline(recorderId, false);
    m_host.Devices().Flush();
    ASSERT_TRUE(WaitUntil([&] { return !picker.Tree()->IsNodeShown(Model()->DeviceItem(recorderId)); }));
    picker.OnGroupTreeClick(lane, Qt::LeftButton);
    EXPECT_EQ(picker.GetDevID(), camera);
}
