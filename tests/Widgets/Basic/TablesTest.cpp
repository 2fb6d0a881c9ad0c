/*
 * Checks the table view's copy menu, the cells of operation buttons, and the rectangles to repaint
 * after rows or columns are removed. The menu test works inside the menu's own event loop, so the
 * answer is queued before the menu is requested. The cell tests add buttons by type and look them
 * up again by type, by position and by click. The repaint functions are called directly with plain
 * numbers and need no widget.
 */
#include "Widgets/QStyleTableView.h"
#include "Widgets/QTableOperateWidget.h"
#include "Widgets/private/TableRepaint.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QtWidgets>

#include <gtest/gtest.h>

using Ambrel::QTableOperateItemWidget;

namespace {

/// Picks the menu's first entry as soon as it shows, or notes that none showed.
/// Chooses the first entry of the menu that is open once the event loop runs; `looked` tells that it has looked.
void AnswerMenu(bool& shown, bool& looked)
{
    // Has to be called before the menu is requested, since the request returns only once the menu
    // has closed. The zero timer then fires inside the menu's loop. Both flags are held by
    // reference and must outlive that timer.
    shown = false;
    looked = false;
    QTimer::singleShot(0, [&shown, &looked] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = true;
            // value(0) gives null for a menu without entries instead of failing. Return triggers
            // the chosen entry and closes the menu, which lets the blocked request go on.
            menu->setActiveAction(menu->actions().value(0));
            QTest::keyClick(menu, Qt::Key_Return);
        }
        looked = true;
    });
}

} // namespace

TEST(StyledTableView, CopiesTheCurrentCellWhereverThePointerIs)
{
    QStandardItemModel model(4, 2);
    for (int row = 0; row < 4; ++row)
        model.setItem(row, 0, new QStandardItem(QString("camera %1").arg(row)));
    QStyleTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Text left from elsewhere could otherwise pass for a copy.
    QApplication::clipboard()->clear();

    bool shown = false;
    bool looked = false;
    // The current cell is in row 2 while the menu is requested near the top left corner, so
    // "camera 2" proves that the current cell decides and not the position.
    view.setCurrentIndex(model.index(2, 0));
    AnswerMenu(shown, looked);
    emit view.customContextMenuRequested({5, 5});
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::clipboard()->text(), "camera 2");

    // Column 1 was given no items, so there is nothing to copy and no menu is expected.
    view.setCurrentIndex(model.index(1, 1));
    AnswerMenu(shown, looked);
    emit view.customContextMenuRequested({5, 5});
    // Without a menu the request returns before the timer has fired. Waiting runs the event loop,
    // so that `shown` is meaningful and the timer is done with both locals before they go.
    ASSERT_TRUE(WaitUntil([&] { return looked; }));
    EXPECT_FALSE(shown);
}

TEST(OperationCells, RowOfButtonsByTypeReportsItsRow)
{
    ForEachSkin([] {
        QTableWidget table(3, 1);
        table.resize(300, 140);
        table.show();
        QStringList clicks;
        for (int row = 0; row < 3; ++row) {
            auto* cell = new QTableOperateItemWidget(&table);
            // The second BtnEdit, the unlisted type 13 and BtnNone must add nothing, which leaves
            // three buttons of six requests.
            for (auto type : {QTableOperateItemWidget::BtnDelete, QTableOperateItemWidget::BtnEdit,
                              QTableOperateItemWidget::BtnUp, QTableOperateItemWidget::BtnEdit})
                cell->AddButton(type);
            cell->AddButton(QTableOperateItemWidget::OpertorButtonType_e(13));
            cell->AddButton(QTableOperateItemWidget::BtnNone);
            table.setIndexWidget(table.model()->index(row, 0), cell);
            // The row is captured by value, so each cell reports the row it was made for.
            QObject::connect(cell->GetButton(QTableOperateItemWidget::BtnEdit), &QPushButton::clicked,
                             [&clicks, row] { clicks.append(QString("edit %1").arg(row)); });
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        auto* cell = qobject_cast<QTableOperateItemWidget*>(table.indexWidget(table.model()->index(1, 0)));
        ASSERT_TRUE(cell);
        auto buttons = cell->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 3);
        // The order of the children says nothing about the layout, so they are sorted by x first.
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        QStringList byPlace;
        for (QPushButton* button : buttons)
            byPlace.append(button->objectName());
        EXPECT_EQ(byPlace, QStringList({"BtnDelete", "BtnEdit", "BtnUp"}));
        // QRect::right() is the last pixel inside, hence the extra 1: a button at 0 that is 18
        // wide ends at 17, and one at 22 leaves 22 - 17 - 1 = 4 free.
        EXPECT_EQ(buttons[1]->x() - buttons[0]->geometry().right() - 1, 4);
        EXPECT_EQ(buttons[0]->toolTip(), "Delete");
        QTest::mouseClick(cell->GetButton(QTableOperateItemWidget::BtnEdit), Qt::LeftButton);
        EXPECT_EQ(clicks, QStringList({"edit 1"}));

        // Its pictures are the skin's: the button is not painted as a plain one.
        const QImage picture = Snapshot(*cell, "operations");
        // Both images need the same format, or they would count as different whatever they show.
        const QImage plain = QPushButton().grab(QRect(0, 0, 18, 18)).toImage();
        EXPECT_NE(picture.copy(buttons[0]->geometry()), plain.convertToFormat(picture.format()));
    });
}

TEST(OperationCells, CheckAndDateAreItemsButNoButtons)
{
    QTableOperateItemWidget cell;
    cell.AddButton(QTableOperateItemWidget::BtnAgain);
    cell.resize(cell.sizeHint());
    cell.show();
    // Centred in what the top margin of 4 leaves.
    EXPECT_EQ(cell.GetButton(QTableOperateItemWidget::BtnAgain)->y(), 4 + (cell.height() - 4 - 18) / 2);
    cell.AddButton(QTableOperateItemWidget::BtnCheck);
    cell.AddButton(QTableOperateItemWidget::DataTime);
    // GetButton gives null for the check item although that is a QPushButton too; GetItem is the
    // way to reach it.
    EXPECT_EQ(cell.GetButton(QTableOperateItemWidget::BtnCheck), nullptr);
    EXPECT_EQ(cell.GetButton(QTableOperateItemWidget::DataTime), nullptr);
    EXPECT_EQ(cell.GetButton(QTableOperateItemWidget::BtnEdit), nullptr);
    auto* check = qobject_cast<QPushButton*>(cell.GetItem(QTableOperateItemWidget::BtnCheck));
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isCheckable());
    auto* date = qobject_cast<QDateTimeEdit*>(cell.GetItem(QTableOperateItemWidget::DataTime));
    ASSERT_TRUE(date);
    EXPECT_GE(date->minimumWidth(), 150);

    QTableOperateItemWidget::OpertorButtonTypeState_e state{};
    const struct
    {
        const char* key;
        QTableOperateItemWidget::OpertorButtonType_e type;
    } keys[] = {{"DataTime", QTableOperateItemWidget::DataTime},
                {"BtnPicView", QTableOperateItemWidget::BtnPicView},
                {"btnedit", QTableOperateItemWidget::BtnNone},
                {"", QTableOperateItemWidget::BtnNone}};
    // Keys are matched with their case, so "btnedit" is no button.
    for (const auto& expected : keys) {
        EXPECT_EQ(QTableOperateItemWidget::GetButtonType(expected.key, state), expected.type) << expected.key;
        EXPECT_EQ(state, 0);
    }
}

TEST(StyledTableView, RepaintsWhatARemovalTouches)
{
    using namespace Ambrel::TableRepaint;
    // The numbers passed are the first removed index, the row height or column width, and how many
    // rows or columns remain. Empty rectangles mean that nothing moved into the gap: from row 4
    // that is 4 * 20 = 80, leaving 200 - 80 = 120 to the bottom.
    const QSize viewport(300, 200);
    // Rows 2 and 3 of five went; cells 0 to 2 of the new row 2 span x 10 to 209.
    EXPECT_EQ(RowsRemoved({10, 40, 100, 20}, {110, 40, 100, 20}, 2, 20, 3, viewport), QRect(10, 40, 199, 20));
    // The last rows went: from their place to the bottom.
    EXPECT_EQ(RowsRemoved({}, {}, 4, 20, 4, viewport), QRect(0, 80, 300, 120));
    EXPECT_EQ(ColumnsRemoved({}, {}, 1, 100, 1, viewport), QRect(100, 0, 200, 200));
    EXPECT_EQ(ColumnsRemoved({100, 0, 100, 20}, {100, 60, 100, 20}, 1, 100, 3, viewport), QRect(100, 0, 200, 79));
}
