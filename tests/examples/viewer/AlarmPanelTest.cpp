#include "AlarmPanel.h"
#include "AlarmCtrl/AlarmViews/AlarmEventDisplay.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventPlayer.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventView.h"
#include "AlarmCtrl/AlarmViews/QMiniDevRecordPlayer.h"
#include "AlarmCtrl/AlarmViews/private/Ui_QAlarmEventPlayer.h"
#include "Cameras.h"
#include "support/Clips.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QPushButton>

namespace {

class AlarmPanelTest : public HostFixture
{
};

TEST_F(AlarmPanelTest, AReportedAlarmIsARowWhoseReplayOpensTheAlarmPlayer)
{
    const QString camera = AddCamera("Gate", MakeClip());
    const QDateTime now = QDateTime::currentDateTime();
    AddRecording(m_host, camera, now.addSecs(-10), {Qt::red, 30});
    viewer::AlarmPanel panel;
    panel.resize(1400, 240);
    ASSERT_TRUE(panel.Listen(m_host.Sdk(), m_host.Devices(), {camera}));
    panel.show();

    viewer::ReportMotion(m_host, camera);
    QAlarmEventModel* model = panel.Display()->GetModel();
    ASSERT_TRUE(WaitUntil([&] { return model->rowCount() == 1; }));
    EXPECT_EQ(model->index(0, QAlarmEventModel::ColDeviceName).data().toString(), "Gate");

    QWidget* operation = panel.View()->indexWidget(model->index(0, QAlarmEventModel::ColOperation));
    ASSERT_NE(operation, nullptr);
    operation->findChild<QPushButton*>("btnPlay")->click();
    ASSERT_NE(panel.Player(), nullptr);
    EXPECT_TRUE(panel.Player()->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return panel.Player()->Form().wndRemote->IsPlaying(); }));

    ForEachSkin([&] { Snapshot(panel, "viewer-alarm-panel"); });
}

} // namespace
