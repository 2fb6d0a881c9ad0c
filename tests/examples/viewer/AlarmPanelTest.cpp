#include "AlarmPanel.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/AlarmLinkVideo.h"
#include "AlarmCtrl/AlarmViews/AlarmEventDisplay.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventPlayer.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventView.h"
#include "AlarmCtrl/AlarmViews/QMiniDevRecordPlayer.h"
#include "AlarmCtrl/AlarmViews/private/Ui_QAlarmEventPlayer.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "Cameras.h"
#include "support/Clips.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QLineEdit>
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

TEST_F(AlarmPanelTest, AnAlarmBringsThePopupOverTheWindowAndItsConfirmationIsListed)
{
    const QString gate = AddCamera("Gate", MakeClip());
    const QString yard = AddCamera("Yard", MakeClip({Qt::green}));
    QWidget window;
    window.resize(1400, 900);
    auto* panel = new viewer::AlarmPanel(&window);
    ASSERT_TRUE(panel->Listen(m_host.Sdk(), m_host.Devices(), {gate, yard}));
    window.show();

    viewer::ReportMotion(m_host, gate);
    AlarmLinkVideo* popup = AlarmEventManager::Instance()->GetLinkVideo();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); }));
    EXPECT_TRUE(window.geometry().contains(popup->geometry().center()));

    auto* confirm = popup->findChild<QPushButton*>("btnConfirm");
    ASSERT_TRUE(WaitUntil([&] { return confirm->isEnabled(); }));
    popup->findChild<QLineEdit*>("edtConfirm")->setText("Gate checked");
    confirm->click();
    QAlarmEventModel* model = panel->Display()->GetModel();
    EXPECT_TRUE(WaitUntil(
        [&] {
            return model->rowCount() == 1 &&
                   model->index(0, QAlarmEventModel::ColHandleRemark).data().toString().contains("Gate checked");
        },
        5000))
        << [&] {
               QStringList cells;
               for (int c = 0; c < model->columnCount(); ++c)
                   cells << model->index(0, c).data().toString();
               return QString("%1 rows: %2").arg(model->rowCount()).arg(cells.join(" | ")).toStdString();
           }();
}

} // namespace
