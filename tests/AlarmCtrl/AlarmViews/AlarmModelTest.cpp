/*
 * Tests the alarm list's model without a view: adding, paging, folding of repeats, handling, and
 * the texts of its cells. Rows are kept newest first and cut into pages, and row numbers count
 * within the current page, so an index means another alarm once rows arrive or the page changes.
 * Handling goes through setData, ConfirmSpecified or ModifyRemarksSelected, which must agree on
 * the counters and leave rows handled before as they are. Batches given to AddRows are listed when
 * the call returns, while rows given to AddRow are waited for.
 */
#include "AlarmRowsFixture.h"

#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "Common/CurrentState.h"
#include "support/Prompts.h"
#include "support/Wait.h"

#include <QSignalSpy>

namespace {

class AlarmModel : public AlarmRowsFixture
{
protected:
    // A failed ASSERT leaves just this helper, not the test that called it.
    void Handle(int row) { ASSERT_TRUE(m_model.setData(m_model.index(row, 9), {}, QAlarmEventModel::StateRole)); }
};

TEST_F(AlarmModel, KeepsTheNewestThousandRowsWithPagesAndCounters)
{
    // In batches both smaller and larger than a page, as a burst and a trickle would bring them.
    for (int first = 0; first < 1200; first += 300)
        m_model.AddRows(Alarms(first, 300), {});
    // With these ten the model has been given 1210 alarms, seconds 0 to 1209. It keeps 1000 of
    // them, so seconds 0 to 209 are gone.
    for (int i = 1200; i < 1210; ++i)
        m_model.AddRows({Alarm(i)}, {});

    EXPECT_EQ(m_model.rowCount(), 20);
    EXPECT_EQ(m_model.GetUnHandledCount(), 1000);
    EXPECT_EQ(m_model.GetHandledCount(), 0);
    EXPECT_EQ(IdAt(0), Alarm(1209).nUniqueID);
    EXPECT_EQ(Text(0, 0), "1");
    EXPECT_EQ(Text(0, 1), kBase.addSecs(1209).toString("yyyy-MM-dd hh:mm:ss"));

    m_model.SetCurPage(99);
    // 1000 rows at 20 a page make 50 pages, numbered from 0, so 99 is pulled back to 49. Likewise
    // -1 becomes 0 below.
    EXPECT_EQ(m_model.GetCurPage(), 49);
    EXPECT_EQ(m_model.rowCount(), 20);
    EXPECT_EQ(Text(19, 0), "1000");
    // The oldest row left is second 1210 - 1000 = 210.
    EXPECT_EQ(IdAt(19), Alarm(210).nUniqueID) << "the oldest kept";
    m_model.SetCurPage(-1);
    EXPECT_EQ(m_model.GetCurPage(), 0);

    // A short last page stays consistent when alarms arrive while it is shown.
    m_model.SetRowsPerPage(300);
    // At 300 rows a page, pages 0 to 2 hold 900 rows and page 3 the remaining 100.
    m_model.SetCurPage(3);
    EXPECT_EQ(m_model.rowCount(), 100);
    m_model.AddRows({Alarm(2000), Alarm(2001)}, {});
    EXPECT_EQ(m_model.rowCount(), 100);
    // The two new alarms push out seconds 210 and 211, so the last row becomes 212 while the page
    // keeps its length.
    EXPECT_EQ(IdAt(99), Alarm(212).nUniqueID);
}

TEST_F(AlarmModel, ABatchOnAFullPageMovesRowsDownAndClearsMarksOfThoseThatLeave)
{
    m_model.AddRows(Alarms(0, 20), {});
    // Three alarms will arrive on this page of 20: row 0 moves to row 3, and rows 17 to 19 move
    // off the page. The marks cover both fates.
    for (int row : {0, 17, 18, 19})
        m_model.setData(m_model.index(row, 0), Qt::Checked, Qt::CheckStateRole);
    QSignalSpy removed(&m_model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(&m_model, &QAbstractItemModel::layoutChanged);
    // Columns 8 and 9 are expected to behave differently: the remark's index moves with its alarm,
    // while the button's index keeps its place on the page.
    const QPersistentModelIndex remark = m_model.index(0, 8);
    const QPersistentModelIndex leaving = m_model.index(18, 8);
    const QPersistentModelIndex button = m_model.index(0, 9);

    m_model.AddRows({Alarm(100), Alarm(101), Alarm(102)}, {});

    EXPECT_EQ(removed.size() + inserted.size(), 0) << "a full page keeps its rows";
    // One layout change for the whole batch, not one for each alarm.
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(m_model.rowCount(), 20);
    EXPECT_EQ(IdAt(0), Alarm(102).nUniqueID);
    EXPECT_EQ(remark.row(), 3) << "an open editor's index follows its alarm";
    EXPECT_FALSE(leaving.isValid()) << "its alarm left the page";
    EXPECT_EQ(button.row(), 0) << "the row buttons stay where they are";
    EXPECT_EQ(m_model.index(3, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Page 1 now starts with the three alarms pushed off page 0, and a mark must not survive out
    // of sight.
    m_model.SetCurPage(1);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(m_model.index(row, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked) << row;

    // A page that is not full grows at its end.
    m_model.SetRowsPerPage(30);
    // The page shows 23 of its 30 rows, so 7 of the 25 new ones fit and go in as rows 23 to 29.
    m_model.AddRows(Alarms(200, 25), {});
    // The spy has listened since the start of the test, so neither the page change nor the new
    // page size may have reported an insertion.
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 23);
    EXPECT_EQ(inserted[0][2].toInt(), 29);
}

TEST_F(AlarmModel, RepeatsOfOneSecondFoldButStatesStayApart)
{
    AlarmEvent late = Alarm(5);
    late.dtAlarmTime = late.dtAlarmTime.addMSecs(400);
    // Both alarms lie in the same second, 400 ms apart, and fold within one batch. The next call
    // checks the same against a row already listed.
    m_model.AddRows({Alarm(5), late}, {});
    EXPECT_EQ(m_model.rowCount(), 1);
    m_model.AddRows({Alarm(5)}, {});
    EXPECT_EQ(m_model.rowCount(), 1) << "a repeat of a listed row";

    m_model.AddRows({Alarm(5, AlarmState::Disappearing)}, {});
    ASSERT_EQ(m_model.rowCount(), 2);
    // Of two alarms of one second, the one added later stands on top.
    EXPECT_EQ(m_model.index(0, 2).data(QAlarmEventModel::StateRole).toInt(), AlarmState::Disappearing);

    // A handling of the disappearance leaves the occurrence of the same second alone.
    AlarmEventHandleInfo record;
    static_cast<AlarmEvent&>(record) = Alarm(5, AlarmState::Disappearing);
    record.nHandleStat = HandleState::Handled;
    record.strHandleUser = "guard";
    record.strHandleMessage = "seen";
    EXPECT_EQ(m_model.ConfirmSpecified(record), 0);
    EXPECT_EQ(Text(0, 6), "guard");
    EXPECT_EQ(Text(1, 6), "N/A");
    EXPECT_EQ(m_model.GetHandledCount(), 1);
    // Confirming again succeeds without counting the row twice, so the same handling may be
    // reported more than once.
    EXPECT_EQ(m_model.ConfirmSpecified(record), 0);
    EXPECT_EQ(m_model.GetHandledCount(), 1) << "a row handled already";
    record.nHandleStat = HandleState::NotHandled;
    // A record that isn't itself marked as handled is refused.
    EXPECT_EQ(m_model.ConfirmSpecified(record), -1);
}

TEST_F(AlarmModel, HandlingByButtonRemarkAndEditIsWrittenOnce)
{
    m_model.AddRows(Alarms(0, 3), {});
    QSignalSpy written(&m_model, &QAlarmEventModel::SignalRequestWriteToLog);
    QSignalSpy counts(&m_model, &QAlarmEventModel::SignalHandleCountChanged);

    Handle(0);
    EXPECT_FALSE(m_model.setData(m_model.index(0, 9), {}, QAlarmEventModel::StateRole))
        << "a handled row is not handled again";
    // With no edit value and no editable flag, a handled row can't be opened for another remark.
    EXPECT_TRUE(m_model.index(0, 8).data(Qt::EditRole).isNull());
    EXPECT_FALSE(m_model.flags(m_model.index(0, 8)).testFlag(Qt::ItemIsEditable));

    // An empty remark doesn't count as a handling, so leaving an editor blank changes nothing.
    EXPECT_FALSE(m_model.setData(m_model.index(1, 8), QString(), Qt::EditRole));
    EXPECT_TRUE(m_model.setData(m_model.index(1, 8), QString("it's ok"), Qt::EditRole));
    const QString remark = Text(1, 8);
    EXPECT_TRUE(remark.startsWith("it's ok Handling Time:")) << remark.toStdString();
    // The typed remark has no colon, so the first one follows \"Handling Time\", and what comes
    // after it must equal the time in column 7.
    EXPECT_EQ(remark.mid(remark.indexOf(':') + 1), Text(1, 7));

    // Through StateRole the text is stored as given, whereas EditRole above appends the time.
    EXPECT_TRUE(m_model.setData(m_model.index(2, 8), QString("as given"), QAlarmEventModel::StateRole));
    EXPECT_EQ(Text(2, 8), "as given");

    // Three rows were handled, and the two refused attempts asked for no log entry.
    EXPECT_EQ(written.size(), 3);
    EXPECT_EQ(m_model.GetHandledCount(), 3);
    EXPECT_EQ(m_model.GetUnHandledCount(), 0);
    EXPECT_EQ(counts.last()[0].toInt(), 3);
    EXPECT_EQ(Text(0, 6), "admin");
}

TEST_F(AlarmModel, TheHandlerIsWhoeverIsLoggedInAtTheTime)
{
    m_model.AddRows(Alarms(0, 2), {});
    Handle(0);
    LogInAs("night guard", host::Rights::Everything());
    Handle(1);
    // The name is stored with the row, so a later login doesn't change who handled it.
    EXPECT_EQ(Text(0, 6), "admin");
    EXPECT_EQ(Text(1, 6), "night guard");
}

TEST_F(AlarmModel, RemarksOfCheckedRowsNeedAnUnhandledOne)
{
    NoticeRecorder notices;
    m_model.AddRows(Alarms(0, 3), {});
    Handle(0);
    m_model.setData(m_model.index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // The one marked row is already handled, so the call fails, shows a notice and clears the
    // mark.
    EXPECT_EQ(m_model.ModifyRemarksSelected("late"), -1);
    EXPECT_TRUE(WaitUntil([&] { return notices.texts.contains("Please select at least one unhandled row."); }));
    EXPECT_EQ(m_model.index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    QSignalSpy selection(&m_model, &QAlarmEventModel::SignalSelectionChanged);
    for (int row : {0, 2})
        m_model.setData(m_model.index(row, 0), Qt::Checked, Qt::CheckStateRole);
    // Two of three rows are marked, which is neither none nor all.
    EXPECT_EQ(selection.last()[0].toInt(), Qt::PartiallyChecked);
    EXPECT_EQ(m_model.ModifyRemarksSelected("checked"), 0);
    // The new text follows the old remark and a space. The old remark was empty, so the space
    // leads.
    EXPECT_EQ(Text(2, 8), " checked");
    // Row 0 was handled before and is passed over; row 2 raises the count from 1 to 2.
    EXPECT_EQ(m_model.GetHandledCount(), 2);
}

TEST_F(AlarmModel, ColumnTextsOfTypesStatesAndCards)
{
    // The last case reads this process-wide state into its remark text. It is set back at the end
    // so that later tests don't see it.
    CCurrentState::Instance()->SetType(CCurrentState::Arming);
    struct Case
    {
        AlarmEvent event;
        int column;
        QString text;
    } cases[] = {
        {CardEvent(183, 37.5f, 0, 0), 5, QString::fromUtf8("37.5\u00B0C,No Mask")},
        {CardEvent(183, 98.6f, 1, 1), 5, QString::fromUtf8("98.6\u00B0F")},
        {CardEvent(184, 0.0f, 0, 0), 5, "N/A"},
        {Alarm(1), 5, "N/A"},
        {WithSubType(Alarm(2, AlarmState::Occurring, 302), "NumDetection$12"), 2,
         AlarmSchemeCommon::GetAlarmNameByType(302) + "(12person)/Occur"},
        {WithSubType(Alarm(3, AlarmState::Disappearing, 302), "human"), 2,
         AlarmSchemeCommon::GetAlarmNameByType(302) + "/Human/Disappear"},
        {Alarm(4, AlarmState::Occurring, 49), 2, AlarmSchemeCommon::GetAlarmNameByType(49)},
        {Alarm(5, AlarmState::Occurring, 50), 2, AlarmSchemeCommon::GetAlarmNameByType(50)},
        {Alarm(6, AlarmState::Occurring, 49), 8, "current state: Arming"},
    };
    const int count = int(std::size(cases));
    for (int i = 0; i < count; ++i) {
        // Separate seconds keep cases from folding and fix their order. With 9 cases the first
        // ends in row 8 and the last in row 0, hence the row count - 1 - i below.
        cases[i].event.dtAlarmTime = kBase.addSecs(i);
        m_model.AddRow(cases[i].event);
    }
    ASSERT_TRUE(WaitUntil([&] { return m_model.rowCount() == count; }));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(Text(count - 1 - i, cases[i].column), cases[i].text) << cases[i].text.toStdString();
    CCurrentState::Instance()->SetType(0);
}

TEST_F(AlarmModel, PictureButtonOnlyForIntelligentTypesWithPictures)
{
    const int ivs = AlarmSchemeCommon::IVSAlarm().value(0);
    // The newest comes first: the motion alarm is row 0, type 579 row 1 and the intelligent type
    // row 2.
    m_model.AddRows({Alarm(0, AlarmState::Occurring, ivs), Alarm(1, AlarmState::Occurring, 579), Alarm(2)}, {});
    EXPECT_FALSE(m_model.index(0, 2).data(QAlarmEventModel::PictureRole).toBool());
    EXPECT_FALSE(m_model.index(1, 2).data(QAlarmEventModel::PictureRole).toBool());
    // The first type in the list may itself be one of the two that get no picture button, so the
    // expectation depends on it.
    EXPECT_EQ(m_model.index(2, 2).data(QAlarmEventModel::PictureRole).toBool(), ivs != 579 && ivs != 326);
}

} // namespace
