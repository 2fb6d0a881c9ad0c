#include "UICommonMdl/Skin.h"
#include "Widgets/CColorComboBox.h"
#include "Widgets/CLogoComboBox.h"
#include "Widgets/QCheckableComboBox.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QSignalSpy>
#include <QtWidgets>

#include <gtest/gtest.h>

using namespace Ambrel;

namespace {

using Ids = QVector<int>;

QWidget* Open(QComboBox& box)
{
    box.resize(180, 26);
    box.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(&box, Qt::LeftButton);
    return QApplication::activePopupWidget();
}

/// Clicks the check boxes at those places, counted from the top.
void Click(QWidget* popup, const Ids& places)
{
    auto boxes = popup->findChildren<QCheckBox*>();
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](QWidget* box) { return !box->isVisible(); }),
                boxes.end());
    for (int place : places)
        QTest::mouseClick(boxes.at(place), Qt::LeftButton, {}, {8, boxes.at(place)->height() / 2});
}

} // namespace

TEST(CheckableBox, SummaryAndRolesFollowTheTicks)
{
    const struct
    {
        bool special;
        Ids clicks;
        QString text;
        QList<int> roles;
    } cases[] = {
        {true, {}, "None", {}},
        {true, {2, 1}, "Bus ...", {3, 2}},
        {true, {1, 2, 3}, "Any", {2, 3, 4, 1}},
        {true, {0, 1}, "Bus ...", {3, 4}},
        {false, {0, 1}, "Car ...", {2, 3}},
        {false, {0, 1, 2}, "All", {2, 3, 4}},
    };
    ForEachSkin([&] {
        for (const auto& expected : cases) {
            QCheckableComboBox box;
            if (expected.special) {
                box.SetNoneRole(0);
                box.SetSelectAllRole(1);
                box.AddRole(0, "None");
                box.AddRole(1, "Any");
            }
            box.AddRole(2, "Car");
            box.AddRole(3, "Bus");
            box.AddRole(4, "Van");
            QWidget* popup = Open(box);
            ASSERT_TRUE(popup);
            Click(popup, expected.clicks);
            Snapshot(*popup, "roles");
            QTest::mousePress(popup, Qt::LeftButton, {}, {-20, -20});
            QList<int> roles;
            box.GetSelectedCheckBox(roles);
            EXPECT_EQ(roles, expected.roles);
            EXPECT_EQ(box.currentText(), expected.text);
        }
    });
}

TEST(ColourBox, TicksTextAndIdsAgree)
{
    ForEachSkin([] {
        CColorComboBox box;
        const auto state = [&] {
            Ids ids;
            box.GetColor(ids);
            return std::pair(box.currentText(), ids);
        };
        box.SetColor({{"Old", "black", 1}});
        box.SetColor({{"Red", "red", 7}, {"Blue", "blue", 3, 0, 1}, {"Unknown", "", 99, 22}});
        EXPECT_EQ(state(), std::pair(QString("All"), Ids({7, 3, 99})));
        QWidget* popup = Open(box);
        ASSERT_TRUE(popup);
        const int rowHeight = popup->findChild<QWidget*>("CPopColor")->height();
        EXPECT_EQ(popup->height(), 15 + 3 * rowHeight + 2 * 10);
        Click(popup, {2});
        Snapshot(*popup, "colours");
        EXPECT_EQ(state(), std::pair(QString("Red,Unknown"), Ids({7, 99})));
        box.SelectAll(false);
        EXPECT_EQ(state(), std::pair(QString(), Ids()));
        box.SetColorCheckedState({3, 99, 7, 1234}, true);
        EXPECT_EQ(box.currentText(), "All");
        Click(popup, {0});
        EXPECT_EQ(state(), std::pair(QString(), Ids()));
    });
}

TEST(LogoBox, SearchKeepsTicksAndIdsUntick)
{
    ForEachSkin([] {
        CLogoComboBox box;
        box.SetLogo({{"B", {{"Bison", 7}, {"Badger", 3}}}, {"A", {{"Antelope", 5}}}});
        QWidget* popup = Open(box);
        ASSERT_TRUE(popup);
        Snapshot(*popup, "logos");
        auto* search = popup->findChild<QLineEdit*>();
        QTest::keyClicks(search, "bIS");
        QTest::keyClick(search, Qt::Key_Return);
        Ids ids;
        box.GetLogoID(ids);
        EXPECT_EQ(ids, Ids({5, 3, 7}));
        Click(popup, {1});
        EXPECT_EQ(box.currentText(), "Antelope,Badger");
        box.SetLogoCheckedState({5}, false);
        EXPECT_EQ(box.currentText(), "Badger");
    });
}

TEST(SkinnedBox, PaintsItsPicturesAndWidensItsList)
{
    ForEachSkin([] {
        QSkinCombox box;
        const QPixmap field = UICommonMdl::Skin::Picture("cmb_text.png");
        box.SetCmbTextImg(field);
        box.SetCmbBtnImgFromOnePix(UICommonMdl::Skin::Picture("cmb_dropdown.png"));
        const QString longest(40, 'W');
        box.addItems({"Short", longest});
        ASSERT_TRUE(Open(box));
        EXPECT_EQ(Snapshot(box, "skinbox").pixel(140, 13), field.toImage().pixel(30, 10));
        EXPECT_EQ(box.view()->width(), box.fontMetrics().horizontalAdvance(longest) + 10);
        EXPECT_EQ(box.view()->sizeHintForRow(0), 20);
    });
}
