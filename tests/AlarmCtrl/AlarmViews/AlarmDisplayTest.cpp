/*
 * Checks the alarm list as a whole: alarms injected at the intake pass through the event manager
 * into one or more displays, and handlings made in one place must appear in the other lists and in
 * the log table. The displays share the manager singletons, which is how a handling travels
 * between them. Rows and log entries arrive later than the calls that cause them, so the tests
 * wait for counts before reading rows. Two tests skip the intake and call the display's slots
 * directly, to control the events exactly.
 */
#include "AlarmCtrl/AlarmViews/AlarmEventDisplay.h"
#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"
#include "AlarmCtrl/Intake/IntakeFixture.h"
#include "AlarmCtrl/Log/AlarmEventDBManager.h"
#include "AlarmCtrl/Status/AlarmEventStatusManager.h"
#include "Common/qcommon.h"

#include <QAbstractItemModelTester>
#include <QSet>

namespace {

class AlarmDisplay : public IntakeFixture
{
protected:
    static constexpr int kMotion = 3;

    AlarmDisplay() { SetScheme(CameraSource(), kMotion); }

    // Uses EXPECT_EQ because the fatal ASSERT macros need a function that returns void. The caller
    // owns the display.
    static std::unique_ptr<AlarmEventDisplay> Display()
    {
        auto display = std::make_unique<AlarmEventDisplay>();
        EXPECT_EQ(display->InitComponent(AlarmEventManager::Instance(), AlarmSchemeManager::Instance()), 0);
        return display;
    }

    // Gives each alarm a second of its own, since repeats within one second fold into a single
    // row. Send(3, 10) yields alarms 10, 11 and 12 seconds after the base time, so ranges used in
    // one test must not overlap.
    void Send(int count, int from = 0)
    {
        for (int i = from; i < from + count; ++i) {
            host::AlarmModule::Report report = CameraReport(kMotion);
            report.head.nAlarmTime += i;
            Inject(report);
        }
    }

    // The row counts within the current page and must exist, because the pointer is followed
    // unchecked.
    static const AlarmEventHandleInfo& Row(const AlarmEventDisplay& display, int row)
    {
        return *display.GetModel()->GetHandledEvent(row);
    }

    static AlarmEventStatusManager& Switches() { return *Manager().GetEventStatusManager(); }
};

TEST_F(AlarmDisplay, RefusesMissingManagers)
{
    AlarmEventDisplay display;
    EXPECT_EQ(display.InitComponent({}, AlarmSchemeManager::Instance()), -1);
    EXPECT_EQ(display.InitComponent(AlarmEventManager::Instance(), {}), -1);
    Send(1);
    Settle();
    // Absence can't be waited for, so the list gets more than a second in which the alarm could
    // have shown up.
    QTest::qWait(1200);
    EXPECT_EQ(display.GetModel()->rowCount(), 0);
}

TEST_F(AlarmDisplay, HandlingInOneListShowsInTheOtherAndInTheLogUnderTheUserOfTheMoment)
{
    const auto first = Display();
    const auto second = Display();
    QAbstractItemModelTester tester(first->GetModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Send(5);
    ASSERT_TRUE(WaitUntil([&] { return first->GetModel()->rowCount() == 5 && second->GetModel()->rowCount() == 5; }));

    // Handles the top row as a click on its status button would, still under the first user,
    // admin.
    ASSERT_TRUE(first->GetModel()->setData(first->GetModel()->index(0, 9), {}, QAlarmEventModel::StateRole));
    LogInAs("relief", host::Rights::Everything());
    // Alarms keep arriving meanwhile.
    Send(3, 10);
    ASSERT_TRUE(second->GetModel()->setData(second->GetModel()->index(1, 8), QString("guard's note"), Qt::EditRole));
    ASSERT_TRUE(WaitUntil([&] { return first->GetModel()->rowCount() == 8 && second->GetModel()->rowCount() == 8; }));

    // Everything else at once, by the check-all marks, while two more arrive.
    QAlarmEventModel* model = first->GetModel();
    // This also marks the two rows handled before. The bulk remark has to pass over them, or
    // admin's handling would be taken over by relief.
    for (int row = 0; row < model->rowCount(); ++row)
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    Send(2, 20);
    EXPECT_EQ(model->ModifyRemarksSelected("all seen"), 0);
    ASSERT_TRUE(WaitUntil([&] { return first->GetModel()->rowCount() == 10 && second->GetModel()->rowCount() == 10; }));

    for (const auto* display : {first.get(), second.get()}) {
        // Of the first 8 alarms, one was handled by button, one by remark and the other 6 in bulk.
        // The 2 that came during the bulk handling were not marked and stay unhandled.
        EXPECT_EQ(display->GetModel()->GetHandledCount(), 8);
        EXPECT_EQ(display->GetModel()->GetUnHandledCount(), 2);
        QStringList users;
        for (int row = 0; row < 10; ++row)
            users << Row(*display, row).strHandleUser;
        EXPECT_EQ(users.count("admin"), 1);
        // The single remark and the 6 bulk ones make 7 under the second user.
        EXPECT_EQ(users.count("relief"), 7);
    }
    const auto handled = [] {
        // Sorting by user puts admin's one entry first, so it can be read at index 0 below.
        return Select("SELECT HANDLE_USER || '|' || HANDLE_MESSAGE FROM adm_log_alarm WHERE HANDLE_STAT = 2 "
                      "ORDER BY HANDLE_USER");
    };
    ASSERT_TRUE(WaitUntil([&] { return handled().size() == 8; }));
    // A button handling has no remark, so nothing but a space stands before the time. The bulk
    // remark below has the leading space too but gets no time appended.
    EXPECT_TRUE(handled()[0].startsWith("admin| Handling Time:")) << handled()[0].toStdString();
    EXPECT_EQ(handled().filter("relief|guard's note Handling Time:").size(), 1);
    EXPECT_EQ(handled().count("relief| all seen"), 6);
}

TEST_F(AlarmDisplay, StoppedListHoldsAlarmsAndTakesPopupHandlingsOnResume)
{
    const auto display = Display();
    Send(2);
    ASSERT_TRUE(WaitUntil([&] { return display->GetModel()->rowCount() == 2; }));
    // From here on new alarms are held back, while the two rows already listed stay in view.
    Switches().StopRefreshDisplay(true);
    Send(3, 20);
    Settle();
    ASSERT_TRUE(WaitUntil([&] { return m_recorder.alarms.size() == 5; }));
    QTest::qWait(1200);
    EXPECT_EQ(display->GetModel()->rowCount(), 2);

    // The popup handles a held alarm and a listed one.
    for (const AlarmEvent& alarm : {m_recorder.alarms[3], m_recorder.alarms[0]}) {
        AlarmEventHandleInfo record;
        // Copies just the alarm part of the record; the handling fields are filled in one by one
        // below.
        static_cast<AlarmEvent&>(record) = alarm;
        record.nHandleStat = HandleState::Handled;
        record.strHandleUser = "popup";
        record.strHandleMessage = "from the popup";
        record.dtHandleDate = QDateTime::currentDateTime();
        ASSERT_EQ(Manager().GetEventDBManager()->ConfirmAlarmEvent(record), 0);
    }
    EXPECT_EQ(display->GetModel()->GetHandledCount(), 1) << "a listed row takes it at once";

    Switches().StopRefreshDisplay(false);
    // Resuming must add the held alarms within the call, as nothing waits here.
    ASSERT_EQ(display->GetModel()->rowCount(), 5);
    QSet<int> ids;
    QStringList handlers;
    for (int row = 0; row < 5; ++row) {
        ids.insert(Row(*display, row).nUniqueID);
        handlers << Row(*display, row).strHandleUser;
    }
    // Five different ids in five rows show that no alarm was entered twice on resume.
    EXPECT_EQ(ids.size(), 5);
    EXPECT_EQ(handlers.count("popup"), 2);
    EXPECT_EQ(display->GetModel()->GetHandledCount(), 2);
    EXPECT_EQ(display->GetModel()->GetUnHandledCount(), 3);
    // Handling the listed row again here would overwrite the popup's handling in the log.
    const int listed = Row(*display, 4).nUniqueID == m_recorder.alarms[0].nUniqueID ? 4 : 3;
    // The first alarm was listed before the stop, so it lies below the three released ones, in row
    // 3 or 4.
    EXPECT_FALSE(display->GetModel()->setData(display->GetModel()->index(listed, 9), {}, QAlarmEventModel::StateRole));
}

TEST_F(AlarmDisplay, AStoppedListHoldsAtMost999Alarms)
{
    const auto display = Display();
    Switches().StopRefreshDisplay(true);
    AlarmEvent alarm;
    alarm.typeInfo = AlarmTypeInfo(CameraSource(), kMotion);
    alarm.nAlarmStat = AlarmState::Occurring;
    // Offers 1200 alarms with ids equal to their seconds. The first 999, ids 0 to 998, are held
    // and the later ones are dropped, so a full store refuses newcomers rather than pushing out
    // old alarms.
    for (int i = 0; i < 1200; ++i) {
        alarm.dtAlarmTime = QDateTime(QDate(2024, 5, 1), QTime(0, 0)).addSecs(i);
        alarm.nUniqueID = i;
        display->OnDealWithEventOccur(alarm);
    }
    Switches().StopRefreshDisplay(false);
    EXPECT_EQ(display->GetModel()->GetUnHandledCount(), 999);
    EXPECT_EQ(Row(*display, 0).nUniqueID, 998) << "the newest held on top";
    // A page number past the end lands on the last page, whose last row is the oldest alarm, id 0.
    display->GetModel()->SetCurPage(99);
    EXPECT_EQ(Row(*display, display->GetModel()->rowCount() - 1).nUniqueID, 0);
}

TEST_F(AlarmDisplay, AccessEventsNeedAnActiveScheme)
{
    const auto display = Display();
    AlarmEvent event;
    event.typeInfo = AlarmTypeInfo("12$6$0$0", 183);
    event.strSdkChannelID = "12$6$0$0";
    event.nAlarmStat = AlarmState::Occurring;
    event.dtAlarmTime = QDateTime::currentDateTime();
    event.nAlarmTime = event.dtAlarmTime.toSecsSinceEpoch();
    // This event has no active scheme and must be ignored.
    display->OnACSEventOccur(event);
    event.bSchemeActive = true;
    // Another second keeps the two events from folding, so a wrongly listed first one would show
    // as a second row.
    event.dtAlarmTime = event.dtAlarmTime.addSecs(1);
    display->OnACSEventOccur(event);
    ASSERT_TRUE(WaitUntil([&] { return display->GetModel()->rowCount() == 1; }));
    QTest::qWait(1100);
    EXPECT_EQ(display->GetModel()->rowCount(), 1);
    // Only dtAlarmTime was moved, so nAlarmTime still has its first value, to which the display
    // adds the UTC offset of device 12, the leading part of the source id.
    EXPECT_EQ(Row(*display, 0).nAlarmTime, event.nAlarmTime + QCommon::GetDeviceUTCTime(12));
}

} // namespace
