/*
 * Tests an on/off switch from the program's side and the user's side. Setting the state in code
 * must stay silent, while a click or the space key flips it and emits toggled with the new value,
 * so a handler can set the switch without triggering itself. The last test compares pictures of
 * both states in the skins that ForEachSkin applies.
 */
#include "VeskGUI/VeskSwitchButton.h"
#include "support/Skins.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using VeskGUI::VeskSwitchButton;

TEST(SwitchButton, SetToggleChangesTheStateWithoutToggled)
{
    VeskSwitchButton button;
    QSignalSpy toggled(&button, &VeskSwitchButton::toggled);
    button.setToggle(true);
    EXPECT_TRUE(button.isToggled());
    button.setToggle(false);
    EXPECT_FALSE(button.isToggled());
    EXPECT_EQ(toggled.count(), 0);
}

TEST(SwitchButton, UserClickAndKeyEmitTheNewState)
{
    VeskSwitchButton button;
    // The click goes to the middle of the widget, so the widget first gets its natural size.
    button.resize(button.sizeHint());
    QSignalSpy toggled(&button, &VeskSwitchButton::toggled);
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
    EXPECT_TRUE(button.isToggled());
    QTest::keyClick(&button, Qt::Key_Space);
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_FALSE(toggled.at(1).at(0).toBool());

    // A disabled switch (an offline device) ignores the user.
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(toggled.count(), 2);
}

TEST(SwitchButton, OnAndOffLookDifferentInBothSkins)
{
    ForEachSkin([] {
        VeskSwitchButton button;
        button.resize(button.sizeHint());
        const QImage off = Snapshot(button, "switch-off");
        button.setToggle(true);
        const QImage on = Snapshot(button, "switch-on");
        EXPECT_NE(on, off);
        // The knob moves from the left half to the right half.
        const QPoint left(button.width() / 4, button.height() / 2);
        const QPoint right(3 * button.width() / 4, button.height() / 2);
        EXPECT_NE(off.pixel(left), off.pixel(right));
        EXPECT_NE(on.pixel(left), on.pixel(right));
        // The knob has the same colour in both states: its pixel on the left when off equals its
        // pixel on the right when on.
        EXPECT_EQ(off.pixel(left), on.pixel(right));
    });
}
