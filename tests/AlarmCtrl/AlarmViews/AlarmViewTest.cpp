/*
 * Tests the alarm list's view on top of the real model, with the mouse and keyboard acting on its
 * buttons, remark editor and check-all box. The view puts widgets into the cells of the status and
 * play columns, and their clicks end in the model, whose signals and counters show the result. The
 * cell widgets keep their place on the page while alarms move through the rows, so much of the
 * testing is about a widget and its alarm still matching after new ones arrive.
 */
#include "AlarmRowsFixture.h"

#include "AlarmCtrl/AlarmViews/QAlarmEventView.h"
#include "UICommonMdl/CommonFun.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

class AlarmView : public AlarmRowsFixture
{
protected:
    // The view is shown while still empty, so the tests see the cell widgets being made as rows
    // arrive.
    AlarmView()
    {
        m_view.resize(1200, 600);
        m_view.setModel(&m_model);
        m_view.show();
    }

    // Gives null both when the cell has no widget and when it has no button of that name.
    QPushButton* Button(int row, int column, const char* name)
    {
        QWidget* cell = m_view.indexWidget(m_model.index(row, column));
        return cell ? cell->findChild<QPushButton*>(name) : nullptr;
    }

    // Clicks the remark cell, which must be in sight, as its place on the viewport is used. The
    // editor appears later and is searched for up to 5 seconds; on a timeout the result is null,
    // so callers check it.
    QLineEdit* OpenEditor(int row)
    {
        const QRect cell = m_view.visualRect(m_model.index(row, QAlarmEventModel::ColHandleRemark));
        QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, cell.center());
        QLineEdit* editor = nullptr;
        EXPECT_TRUE(WaitUntil([&] { return (editor = m_view.viewport()->findChild<QLineEdit*>()) != nullptr; }, 5000));
        return editor;
    }

    QCheckBox* CheckAll() { return m_view.findChild<QCheckBox*>(); }

    QAlarmEventView m_view;
};

TEST_F(AlarmView, StatusButtonHandlesAnUnhandledRowOnce)
{
    m_model.AddRows(Alarms(0, 2), {});
    QSignalSpy written(&m_model, &QAlarmEventModel::SignalRequestWriteToLog);
    QPushButton* status = Button(0, 9, "btnHandlingStatus");
    ASSERT_NE(status, nullptr);
    status->click();
    EXPECT_TRUE(status->isChecked());
    // A checkable button flips on each click, so the view has to set it back for a handled row.
    status->click();
    EXPECT_TRUE(status->isChecked()) << "a handled row stays handled";
    EXPECT_EQ(written.size(), 1);
    EXPECT_EQ(m_model.GetHandledCount(), 1);
}

TEST_F(AlarmView, OnlyOccurringRowsGetPlayButtons)
{
    const int ivs = AlarmSchemeCommon::IVSAlarm().value(1);
    // The disappearance is newer and takes row 0, the occurrence row 1.
    m_model.AddRows({Alarm(0, AlarmState::Occurring, ivs), Alarm(1, AlarmState::Disappearing)}, {});
    EXPECT_EQ(m_view.indexWidget(m_model.index(0, 10)), nullptr) << "the disappearance";
    ASSERT_NE(Button(1, 10, "btnPlay"), nullptr);
    // isVisibleTo asks whether the button would show within the view, whatever the state of the
    // window around it.
    EXPECT_EQ(Button(1, 10, "btnImg")->isVisibleTo(&m_view),
              m_model.index(1, 2).data(QAlarmEventModel::PictureRole).toBool());
    QSignalSpy player(&m_view, &QAlarmEventView::SignalOpenPlayer);
    Button(1, 10, "btnPlay")->click();
    ASSERT_EQ(player.size(), 1);
    // The signal carries the model index of the clicked row, which must lead to the same alarm.
    EXPECT_EQ(m_model.GetHandledEvent(player[0][0].toModelIndex().row())->nUniqueID, IdAt(1));
}

TEST_F(AlarmView, ADisappearanceOnTopOfAnOccurrenceShowsNoPlayButtonAfterTheViewLaysOutAgain)
{
    m_model.AddRows({Alarm(0, AlarmState::Occurring)}, {});
    ASSERT_NE(Button(0, 10, "btnPlay"), nullptr);
    // The cells keep their page places: the occurrence's cell now stands in the disappearance's row.
    m_model.AddRows({Alarm(1, AlarmState::Disappearing)}, {});
    ASSERT_NE(Button(1, 10, "btnPlay"), nullptr);
    // The view shows every cell in sight whenever it lays its cells out again, as on a resize.
    m_view.resize(1100, 500);
    // Delivers the layout work the resize has queued, so the buttons are checked after it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QPushButton* onTop = Button(0, 10, "btnPlay");
    // Either no button or a hidden one will do, since the cell of the former row may be kept.
    EXPECT_TRUE(!onTop || !onTop->isVisibleTo(&m_view)) << "the disappearance has nothing to play";
    EXPECT_TRUE(Button(1, 10, "btnPlay")->isVisibleTo(&m_view));
}

TEST_F(AlarmView, CheckAllMarksThePageAndAnEmptyPageStaysUnchecked)
{
    CheckAll()->click();
    // With no rows there is nothing to mark, so the box must not stay checked after the click.
    EXPECT_EQ(CheckAll()->checkState(), Qt::Unchecked);

    m_model.AddRows(Alarms(0, 4), {});
    m_model.setData(m_model.index(1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(CheckAll()->checkState(), Qt::PartiallyChecked);
    // From the partial state a click marks the whole page, and the next one clears it.
    CheckAll()->click();
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(m_model.index(row, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    CheckAll()->click();
    EXPECT_EQ(m_model.index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // The box sits in a widget over the first header section, which has to follow the section's
    // width.
    m_view.header()->resizeSection(0, 180);
    EXPECT_EQ(CheckAll()->parentWidget()->width(), 180);
}

TEST_F(AlarmView, RemarkTypedWhileAlarmsArriveHandlesTheAlarmItWasOpenedOn)
{
    m_model.AddRows(Alarms(0, 5), {});
    const int opened = IdAt(1);
    QLineEdit* editor = OpenEditor(1);
    ASSERT_NE(editor, nullptr);
    // The colon and the slash are refused as they are typed, and the space stays.
    QTest::keyClicks(editor, "gate: ok/done");
    EXPECT_EQ(editor->text(), "gate okdone") << "characters of file names are refused";

    // Two newer alarms move the edited row from 1 to 3 while the editor is open.
    m_model.AddRows(Alarms(100, 2), {});
    QSignalSpy written(&m_model, &QAlarmEventModel::SignalRequestWriteToLog);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return written.size() == 1; }, 5000));
    // Leaves time for a second commit, such as one caused by the editor closing, which would log
    // the handling twice.
    QTest::qWait(50);
    EXPECT_EQ(written.size(), 1);
    // The signal's first argument is the row, now 3, and its alarm must be the one the editor was
    // opened on.
    EXPECT_EQ(IdAt(written[0][0].toInt()), opened);
    EXPECT_TRUE(Text(3, 8).startsWith("gate okdone Handling Time:"));
    EXPECT_EQ(m_model.GetHandledCount(), 1);
}

TEST_F(AlarmView, LooksRightInBothSkins)
{
    ForEachSkin([&] {
        QAlarmEventView view;
        UICommonMdl::CommonFun::SetStyleSheet(&view, "", "QAlarmEventView.css", "Ambrel/AlarmCtrl");
        view.resize(1750, 200);
        view.setModel(&m_model);
        // The model outlives the view of each skin, so it is filled on the first round alone.
        if (m_model.rowCount() == 0) {
            m_model.AddRows({Alarm(0, AlarmState::Occurring, AlarmSchemeCommon::IVSAlarm().value(1)), Alarm(1),
                             Alarm(2, AlarmState::Disappearing), CardEvent(183, 37.5f, 0, 0)},
                            {});
            // Handles row 1, the motion alarm of second 1, so the picture has handled and
            // unhandled rows.
            m_model.setData(m_model.index(1, 9), {}, QAlarmEventModel::StateRole);
        }
        view.show();
        for (int column = 0; column < QAlarmEventModel::ColumnCount; ++column)
            view.resizeColumnToContents(column);
        // Set after the loop, which would otherwise replace it with the width of the contents.
        view.setColumnWidth(0, 100);
        QTest::qWait(50);
        const QImage shot = Snapshot(view, "alarm-list");
        EXPECT_FALSE(shot.isNull());
    });
}

} // namespace
