/*
 * Checks the page that issues persons to a door controller and opens its doors, against the host's
 * simulated devices. Issue adds a row at once, while its outcome reaches the fourth column later,
 * so the tests poll Result. What the page shows is then compared with what the controller holds.
 */
#include "AccessPage.h"
#include "Cameras.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

class AccessPageTest : public HostFixture
{
protected:
    AccessPageTest()
        : m_controller{viewer::AddDoorController(m_host.Devices(), "Door controller", 2), "Door controller", 2}
    {}

    // Built from m_host, which the base class has ready by then.
    viewer::AccessPage::Controller m_controller;
};

QString Result(const viewer::AccessPage& page, int row)
{
    const QTableWidgetItem* item = page.Persons()->item(row, 3);
    return item ? item->text() : QString();
}

TEST_F(AccessPageTest, APersonTypedInIsIssuedToTheControllerWithEveryDoor)
{
    viewer::AccessPage page(&m_host.Sdk().AccessControl(), m_host.Modules().pKIVService36, m_controller);
    page.resize(900, 500);
    page.show();
    EXPECT_EQ(page.Status(), "Nobody is issued yet: type a name and press Issue.")
        << "the empty list says what fills it";
    // The spaces around the name must be gone from both the row and the stored record.
    page.findChild<QLineEdit*>("PersonName")->setText("  Ann Lee ");
    auto* card = page.findChild<QLineEdit*>("PersonCard");
    card->setText("40021");
    emit card->returnPressed();
    ASSERT_EQ(page.Persons()->rowCount(), 1);
    EXPECT_EQ(page.Persons()->item(0, 0)->text(), "Ann Lee");
    ASSERT_TRUE(WaitUntil([&] { return Result(page, 0) == "Issued"; })) << qPrintable(Result(page, 0));

    const auto stored = m_host.Sdk().AccessControl().Persons(m_controller.deviceId);
    ASSERT_EQ(stored.size(), 1u);
    const JorvSdk::AcsPersonRecord& person = stored.begin()->second.record;
    EXPECT_EQ(person.name, "Ann Lee");
    EXPECT_EQ(person.cardNumber, "40021");
    // The mask has one character per door, so a controller with two doors gives "11" followed by
    // "0".
    EXPECT_EQ(person.doorMask.substr(0, 3), "110") << "both doors of the controller, no more";
    EXPECT_TRUE(page.Status().contains("Ann Lee"));
    EXPECT_TRUE(card->text().isEmpty()) << "the form is ready for the next person";

    // A second person gets a code of their own and leaves the first in place.
    ASSERT_TRUE(page.Issue("Bo", {}));
    ASSERT_TRUE(WaitUntil([&] { return Result(page, 1) == "Issued"; }));
    EXPECT_EQ(m_host.Sdk().AccessControl().Persons(m_controller.deviceId).size(), 2u);

    // A name of blanks counts as empty: the call fails and adds no row.
    EXPECT_FALSE(page.Issue("   ", "1")) << "a person needs a name";
    EXPECT_EQ(page.Persons()->rowCount(), 2);
    ForEachSkin([&] { Snapshot(page, "viewer-access"); });
}

TEST_F(AccessPageTest, AnOfflineControllerRefusesThePersonAndTheDoor)
{
    viewer::AccessPage page(&m_host.Sdk().AccessControl(), m_host.Modules().pKIVService36, m_controller);
    ASSERT_TRUE(m_host.Devices().SetOnline(m_controller.deviceId, false));
    // The controller has to be known as offline before the person is issued.
    m_host.Devices().Flush();
    // True only means that the person was listed; the refusal shows up later in the row's result.
    ASSERT_TRUE(page.Issue("Cy", "7"));
    EXPECT_TRUE(WaitUntil([&] { return Result(page, 0).startsWith("Failed"); })) << qPrintable(Result(page, 0));
    EXPECT_TRUE(page.Status().contains("refused"));
    EXPECT_FALSE(page.OpenDoor(0));
    EXPECT_TRUE(page.Status().contains("could not be opened"));
}

TEST_F(AccessPageTest, ADoorOpensOnItsButton)
{
    viewer::AccessPage page(&m_host.Sdk().AccessControl(), m_host.Modules().pKIVService36, m_controller);
    page.findChild<QPushButton*>("OpenDoor2")->click();
    // Button names count doors from 1, the door interface from 0, so OpenDoor2 is door 1 here.
    EXPECT_TRUE(m_host.Doors().IsDoorOpen(m_controller.deviceId, 1));
    EXPECT_FALSE(m_host.Doors().IsDoorOpen(m_controller.deviceId, 0));
    EXPECT_EQ(page.Status(), "Door 2 is opening.");
}

} // namespace
