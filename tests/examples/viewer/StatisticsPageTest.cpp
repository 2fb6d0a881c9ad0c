#include "StatisticsPage.h"
#include "AlarmCtrl/AlarmViews/AlarmEventDisplay.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmPanel.h"
#include "Cameras.h"
#include "Charts/QBarGraph.h"
#include "Charts/RingDataBar.h"
#include "Common/Paths.h"
#include "Common/Sqlite.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QLabel>

namespace {

using StatisticsPageTest = HostFixture;

/// The count under the ring of handled alarms, "handled/all".
QString HandledText(const viewer::StatisticsPage& page)
{
    for (const QLabel* label : page.findChild<Ambrel::RingDataBar*>()->findChildren<QLabel*>())
        if (label->text().contains('/'))
            return label->text();
    return {};
}

TEST_F(StatisticsPageTest, AnAlarmConfirmedInThePanelCountsAsHandled)
{
    const QString gate = AddCamera("Gate");
    const QString yard = AddCamera("Yard");
    viewer::AlarmPanel panel;
    ASSERT_TRUE(panel.Listen(m_host.Sdk(), m_host.Devices(), {gate, yard}));
    viewer::ReportMotion(m_host, gate);
    viewer::ReportMotion(m_host, yard);
    QAlarmEventModel* model = panel.Display()->GetModel();
    ASSERT_TRUE(WaitUntil([&] { return model->rowCount() == 2; }));

    viewer::StatisticsPage page;
    page.SetDevices({gate.section('$', 0, 0).toLongLong(), yard.section('$', 0, 0).toLongLong()});
    page.resize(1200, 700);
    page.show();
    EXPECT_TRUE(WaitUntil([&] {
        page.Refresh();
        return HandledText(page) == "0/2";
    })) << qPrintable(HandledText(page));
    const QString summary = page.findChild<QLabel*>("StatisticsSummary")->text();
    EXPECT_TRUE(summary.startsWith("2 alarms since ")) << qPrintable(summary);

    // A remark typed into the row handles it, as a guard does.
    ASSERT_TRUE(model->setData(model->index(0, QAlarmEventModel::ColHandleRemark), "Checked", Qt::EditRole));
    EXPECT_TRUE(WaitUntil([&] {
        page.Refresh();
        return HandledText(page) == "1/2";
    })) << qPrintable(HandledText(page));
    ForEachSkin([&] {
        viewer::StatisticsPage shown;
        shown.SetDevices({gate.section('$', 0, 0).toLongLong(), yard.section('$', 0, 0).toLongLong()});
        shown.resize(1200, 700);
        shown.show();
        Snapshot(shown, "viewer-statistics");
    });
}

TEST_F(StatisticsPageTest, ALogThatCannotBeReadKeepsTheFiguresAndSaysSo)
{
    const QString gate = AddCamera("Gate");
    viewer::AlarmPanel panel;
    ASSERT_TRUE(panel.Listen(m_host.Sdk(), m_host.Devices(), {gate}));
    viewer::ReportMotion(m_host, gate);
    ASSERT_TRUE(WaitUntil([&] { return panel.Display()->GetModel()->rowCount() == 1; }));
    viewer::StatisticsPage page;
    page.SetDevices({gate.section('$', 0, 0).toLongLong()});
    page.resize(1200, 700);
    page.show();
    const auto summary = [&] { return page.findChild<QLabel*>("StatisticsSummary")->text(); };
    ASSERT_TRUE(WaitUntil([&] {
        page.Refresh();
        return HandledText(page).section('/', 1).toInt() > 0;
    }));
    const QString counted = HandledText(page);

    // Another program writing to the log no longer keeps its readers out; one that rebuilds its table does.
    const Common::SqliteConnection other = Common::OpenSqlite(QGetDatabaseDirPath() + "adm_log_alarm.db");
    ASSERT_TRUE(Common::SqliteExecute(other.get(), "BEGIN EXCLUSIVE"));
    page.Refresh();
    EXPECT_EQ(HandledText(page), counted);
    EXPECT_TRUE(summary().contains(" since ")) << qPrintable(summary());
    ASSERT_TRUE(Common::SqliteExecute(other.get(), "ROLLBACK"));
    ASSERT_TRUE(Common::SqliteExecute(other.get(), "ALTER TABLE adm_log_alarm RENAME TO adm_log_alarm_rebuilt"));
    page.Refresh();
    EXPECT_EQ(HandledText(page), counted);
    EXPECT_TRUE(summary().startsWith("The alarm log cannot be read now")) << qPrintable(summary());
    ASSERT_TRUE(Common::SqliteExecute(other.get(), "ALTER TABLE adm_log_alarm_rebuilt RENAME TO adm_log_alarm"));
    page.Refresh();
    EXPECT_TRUE(summary().contains(" since ")) << qPrintable(summary());
}

TEST_F(StatisticsPageTest, ACameraThatWentOfflineAndCameBackIsOneAlarm)
{
    const QString gate = AddCamera("Gate");
    viewer::AlarmPanel panel;
    ASSERT_TRUE(panel.Listen(m_host.Sdk(), m_host.Devices(), {gate}));
    viewer::StatisticsPage page;
    page.SetDevices({gate.section('$', 0, 0).toLongLong()});
    page.resize(1200, 700);
    page.show();
    // The log of the data folder may hold today's alarms of earlier runs.
    const auto counted = [&] {
        page.Refresh();
        return HandledText(page).section('/', 1).toInt();
    };
    const int before = counted();

    QAlarmEventModel* model = panel.Display()->GetModel();
    const auto listed = [&](const QString& type) {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, QAlarmEventModel::ColEventType).data().toString() == type)
                return true;
        return false;
    };
    m_host.Sdk().Alarm().ReportCameraConnection(gate.toStdString(), false);
    ASSERT_TRUE(WaitUntil([&] { return listed("IPC Offline/Occur"); }));
    m_host.Sdk().Alarm().ReportCameraConnection(gate.toStdString(), true);
    // The end of the alarm is a row of its own in the log, as in the panel.
    ASSERT_TRUE(WaitUntil([&] { return listed("IPC Offline/Disappear"); }));
    m_host.Sdk().Alarm().Flush();
    m_host.AlarmLog().Flush();

    EXPECT_EQ(counted(), before + 1);
    const QString summary = page.findChild<QLabel*>("StatisticsSummary")->text();
    EXPECT_TRUE(summary.startsWith(QString("%1 alarm").arg(before + 1))) << qPrintable(summary);
}

TEST_F(StatisticsPageTest, TheHourChartsNearWhiteTextsStandOnADarkPanelInBothSkins)
{
    // The least contrast of normal text.
    static constexpr double kReadable = 4.5;
    ForEachSkin([] {
        viewer::StatisticsPage page;
        page.resize(1200, 700);
        page.show();
        const QImage shown = page.grab().toImage();
        const auto* panel = page.findChild<QWidget*>("AlarmsPerHourPanel");
        auto* chart = page.findChild<Ambrel::QBarGraph*>("AlarmsPerHour");
        ASSERT_TRUE(panel && chart);
        EXPECT_EQ(shown.pixelColor(panel->mapTo(&page, QPoint(1, 1))), QColor("#2e3236"));
        const QPoint at = chart->mapTo(&page, QPoint());
        const int yStrip = int(chart->getYTitleWidth());
        const int xStrip = int(chart->getXTitleHeight());
        const QRect yLabels(at + QPoint(0, 40), QSize(yStrip, chart->height() - 40 - xStrip));
        const QRect xLabels(at + QPoint(yStrip, chart->height() - xStrip), QSize(chart->width() - yStrip - 50, xStrip));
        EXPECT_GE(TextContrast(shown, yLabels), kReadable) << "the Y labels";
        EXPECT_GE(TextContrast(shown, xLabels), kReadable) << "the X labels";
    });
}

} // namespace
