/*
 * Checks how linked alarm outputs are opened, timed, closed and shown, by comparing what
 * AlarmLinkAlarmOut records with the state of the host's devices. The tests reach it in three
 * ways: through a fired alarm, by direct calls on an object without a table, and through a table
 * that is filled by InitComponent, SetLinks and then OnRefresh. Closes and name updates come later
 * by themselves, so they are waited for, while results of a direct call are read at once.
 */
#include "AlarmCtrl/AlarmLinks/AlarmLinkAlarmOut.h"
#include "LinkageFixture.h"
#include "VeskGUI/VeskSwitchButton.h"

#include <QTableWidget>

namespace {

using AlarmOutputs = LinkageFixture;

TEST_F(AlarmOutputs, AnAlarmOpensItsAutomaticOutputsAndTheyCloseOnTime)
{
    // All three outputs get one second; only the second entry passes false, which keeps it from
    // opening with the alarm.
    SetLinks({}, {Out(Output(kGate, 0), 1), Out(Output(kGate, 1), 1, false), Out(Output(kAlarmHost, 0), 1)});
    FireMotion();
    ASSERT_TRUE(WaitUntil([&] { return m_host.Devices().IsAlarmOutOn(kGate, 0); }));
    EXPECT_TRUE(WaitUntil([&] { return m_host.Devices().IsAlarmOutOn(kAlarmHost, 0); }));
    // Read only after the entries listed before and after it have opened, so that a closed output
    // means it was passed over.
    EXPECT_FALSE(m_host.Devices().IsAlarmOutOn(kGate, 1));
    EXPECT_TRUE(WaitUntil(
        [&] { return !m_host.Devices().IsAlarmOutOn(kGate, 0) && !m_host.Devices().IsAlarmOutOn(kAlarmHost, 0); }));
}

TEST_F(AlarmOutputs, AnOpenOutputIsLengthenedWithoutASecondCommand)
{
    AlarmLinkAlarmOut outputs(nullptr);
    const QString siren = Output(kGate, 0);
    ASSERT_EQ(outputs.OpenAlarmOut(siren, 2), 0);
    // Counted after the first open, so any further command to the device shows up as a difference.
    const int commands = m_host.Devices().AlarmOutCommands(kGate);
    EXPECT_EQ(outputs.OpenAlarmOut(siren, 1), 0);
    EXPECT_EQ(m_host.Devices().AlarmOutCommands(kGate), commands);
    // At 1.5 s the second call's one second has run out but the first call's two have not: an
    // output still on shows that the shorter time did not replace the longer.
    QTest::qWait(1500);
    EXPECT_TRUE(outputs.IsOpen(siren));
    EXPECT_TRUE(m_host.Devices().IsAlarmOutOn(kGate, 0));
    EXPECT_TRUE(WaitUntil([&] { return !m_host.Devices().IsAlarmOutOn(kGate, 0); }));
    EXPECT_FALSE(outputs.IsOpen(siren));
}

TEST_F(AlarmOutputs, RefusedAndUnknownOutputsAreNotCountedAsOpen)
{
    AlarmLinkAlarmOut outputs(nullptr);
    const QString siren = Output(kGate, 0);
    struct Case
    {
        const char* name;
        QString id;
        int seconds;
        int result;
    };
    // An id has four fields separated by "$". The first case fails on its time alone, the next two
    // on the field count, and the last is well formed but names a video channel.
    const Case cases[] = {
        {"no time", siren, 0, -1},
        {"three fields", "1001$4$0", 5, -1},
        {"five fields", siren + "$0", 5, -1},
        {"a video channel", QString("%1$4$0$0").arg(m_host.Devices().Find(kGate)->channels[0].id), 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outputs.OpenAlarmOut(c.id, c.seconds), c.result);
        EXPECT_FALSE(outputs.IsOpen(c.id));
    }

    // A device that refuses the command leaves nothing recorded, so nothing is thought open.
    host::Device gate = *m_host.Devices().Find(kGate);
    // Only the channel goes offline while the device stays online, hence -1 here and not the -2 of
    // an offline device.
    gate.channels[1].online = false;
    m_host.Devices().Add(gate);
    EXPECT_EQ(outputs.OpenAlarmOut(siren, 5), -1);
    EXPECT_FALSE(outputs.IsOpen(siren));

    m_host.Devices().SetOnline(kAlarmHost, false);
    EXPECT_EQ(outputs.OpenAlarmOut(Output(kAlarmHost, 0), 5), -2);
    // An offline device is reported before the kind of its channel is looked at.
    m_host.Devices().SetOnline(kGate, false);
    // The same id gave -1 while the gate was online. It is picked by position, so new cases belong
    // after it.
    EXPECT_EQ(outputs.OpenAlarmOut(cases[3].id, 5), -2);
    EXPECT_FALSE(outputs.IsOpen(cases[3].id));
}

TEST_F(AlarmOutputs, ARefusedCloseIsSentAgainUntilTheDeviceTakesIt)
{
    AlarmLinkAlarmOut outputs(nullptr);
    const QString bell = Output(kAlarmHost, 0);
    ASSERT_EQ(outputs.OpenAlarmOut(bell, 1), 0);
    ASSERT_TRUE(m_host.Devices().IsAlarmOutOn(kAlarmHost, 0));
    // Must come before the one second runs out, so that the timed close meets an offline device.
    m_host.Devices().SetOnline(kAlarmHost, false);
    ASSERT_TRUE(WaitUntil([&] { return outputs.PendingCloses() == QStringList{bell}; }));
    // The two views differ on purpose here: the linkage no longer counts the output as open,
    // though the device still has it on until the pending close succeeds.
    EXPECT_FALSE(outputs.IsOpen(bell));
    EXPECT_TRUE(m_host.Devices().IsAlarmOutOn(kAlarmHost, 0));

    m_host.Devices().SetOnline(kAlarmHost, true);
    EXPECT_TRUE(WaitUntil([&] { return !m_host.Devices().IsAlarmOutOn(kAlarmHost, 0); }));
    EXPECT_TRUE(outputs.PendingCloses().isEmpty());
}

TEST_F(AlarmOutputs, TheTableListsAnAlarmsOutputsByIdAndFollowsTheirDevices)
{
    QTableWidget table(0, 2);
    auto* outputs = new AlarmLinkAlarmOut(&table);
    outputs->InitComponent(AlarmEventManager::Instance(), AlarmSchemeManager::Instance());
    const QString siren = Output(kGate, 0);
    const QString bell = Output(kAlarmHost, 0);
    // The siren is listed twice, with 10 and then 0 seconds, so three entries make two rows.
    SetLinks({}, {Out(bell, 30, false), Out(siren, 10, false), Out(siren, 0, false)});
    table.show();
    outputs->OnRefresh(Camera(kGate), kMotion);

    ASSERT_EQ(table.rowCount(), 2);
    const QStringList ids{table.item(0, 0)->data(Qt::UserRole).toString(),
                          table.item(1, 0)->data(Qt::UserRole).toString()};
    // Rows follow the id texts, not the scheme's order.
    QStringList sorted{siren, bell};
    sorted.sort();
    EXPECT_EQ(ids, sorted);
    // The order depends on the id texts, so the row is looked up; with two rows, the bell's is 1 -
    // sirenRow.
    const int sirenRow = ids.indexOf(siren);
    EXPECT_EQ(table.item(sirenRow, 0)->text(), "Gate camera: Siren 1");
    auto* sirenSwitch = table.cellWidget(sirenRow, 1)->findChild<VeskGUI::VeskSwitchButton*>();
    // The later of the two entries gives the row its time, 0, so the output cannot be opened by hand.
    EXPECT_EQ(sirenSwitch->property("iTime").toInt(), 0);
    QTest::mouseClick(sirenSwitch, Qt::LeftButton);
    EXPECT_FALSE(sirenSwitch->isToggled());
    EXPECT_FALSE(m_host.Devices().IsAlarmOutOn(kGate, 0));

    auto* bellSwitch = table.cellWidget(1 - sirenRow, 1)->findChild<VeskGUI::VeskSwitchButton*>();
    QTest::mouseClick(bellSwitch, Qt::LeftButton);
    EXPECT_TRUE(bellSwitch->isToggled());
    EXPECT_TRUE(m_host.Devices().IsAlarmOutOn(kAlarmHost, 0));

    m_host.Devices().SetOnline(kAlarmHost, false);
    EXPECT_TRUE(WaitUntil([&] { return table.item(1 - sirenRow, 0)->text() == "Device Offline"; }));
    EXPECT_FALSE(bellSwitch->isEnabled());
    EXPECT_FALSE(bellSwitch->isToggled());
}

} // namespace

TEST_F(AlarmOutputs, ATableFollowsItsDevicesUnlessItsWindowIsHidden)
{
    QTableWidget table(0, 2);
    auto* outputs = new AlarmLinkAlarmOut(&table);
    outputs->InitComponent(AlarmEventManager::Instance(), AlarmSchemeManager::Instance());
    SetLinks({}, {Out(Output(kAlarmHost, 0), 30, false)});
    outputs->OnRefresh(Camera(kGate), kMotion);
    ASSERT_EQ(table.rowCount(), 1);
    const QString named = table.item(0, 0)->text();

    // A table that was never shown is kept in step as well.
    m_host.Devices().SetOnline(kAlarmHost, false);
    EXPECT_TRUE(WaitUntil([&] { return table.item(0, 0)->text() == "Device Offline"; }));
    EXPECT_FALSE(table.cellWidget(0, 1)->findChild<VeskGUI::VeskSwitchButton*>()->isEnabled());

    // Showing first matters: a table never shown is still updated, so only one that was shown and
    // then hidden stops following.
    table.show();
    table.hide();
    m_host.Devices().SetOnline(kAlarmHost, true);
    // Nothing is expected to change, so there is no condition to wait for; three timer periods
    // give an unwanted update time to appear.
    QTest::qWait(3 * AlarmLinkAlarmOut::kNameTimerMs);
    EXPECT_EQ(table.item(0, 0)->text(), "Device Offline");
    table.show();
    EXPECT_TRUE(WaitUntil([&] { return table.item(0, 0)->text() == named; }));
}
