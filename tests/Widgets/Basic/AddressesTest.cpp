#include "Widgets/QIpAddrEdit.h"
#include "Widgets/QListSortFilterProxyModel.h"
#include "Widgets/QMacEdit.h"
#include "Widgets/QStyleTableView.h"
#include "support/Skins.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QtWidgets>

#include <gtest/gtest.h>

namespace {

/// An editor in a shown window, where the focus can move.
template <typename Editor>
struct Shown
{
    Shown()
    {
        editor.resize(220, 22);
        editor.show();
        editor.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        parts = editor.template findChildren<QLineEdit*>();
        parts.first()->setFocus();
    }

    QLineEdit* Focused() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    int FocusedPart() const { return parts.indexOf(Focused()); }

    Editor editor;
    QList<QLineEdit*> parts;
};

QString LastOf(const QSignalSpy& spy)
{
    return spy.isEmpty() ? QString() : spy.last().at(0).toString();
}

} // namespace

TEST(IpAddress, TypingMovesTheFocusAndClampsOctets)
{
    Shown<QIpAddrEdit> shown;
    QSignalSpy changed(&shown.editor, &QIpAddrEdit::textchanged);
    QSignalSpy edited(&shown.editor, &QIpAddrEdit::textedited);

    QTest::keyClicks(shown.Focused(), "25");
    EXPECT_EQ(shown.FocusedPart(), 0); // 25 may still become 250
    QTest::keyClick(shown.Focused(), Qt::Key_Period);
    EXPECT_EQ(shown.FocusedPart(), 1);
    QTest::keyClicks(shown.Focused(), "256");
    EXPECT_EQ(shown.FocusedPart(), 2);
    EXPECT_EQ(LastOf(changed), "25.255..");
    EXPECT_EQ(LastOf(edited), "25.255..");
    QTest::keyClicks(shown.Focused(), "30");
    EXPECT_EQ(shown.FocusedPart(), 3);
    QTest::keyClicks(shown.Focused(), "300");
    EXPECT_EQ(shown.FocusedPart(), 3);
    EXPECT_EQ(shown.editor.text(), "25.255.30.255");

    // "." in an empty part, or over a selection, stays.
    shown.parts[3]->clear();
    QTest::keyClick(shown.Focused(), Qt::Key_Period);
    EXPECT_EQ(shown.FocusedPart(), 3);
    QTest::keyClick(shown.Focused(), Qt::Key_Backspace);
    EXPECT_EQ(shown.FocusedPart(), 2);
    EXPECT_EQ(shown.parts[2]->text(), "30");
    QTest::keyClick(shown.Focused(), Qt::Key_Period); // its text is selected
    EXPECT_EQ(shown.FocusedPart(), 2);
    shown.parts[0]->setFocus();
    shown.parts[0]->clear();
    QTest::keyClick(shown.Focused(), Qt::Key_Backspace);
    EXPECT_EQ(shown.FocusedPart(), 0);
}

TEST(IpAddress, SetTextTakesPiecesUncheckedAndReportsEachChange)
{
    QIpAddrEdit editor;
    editor.settext("192.168.1.1");
    QSignalSpy changed(&editor, &QIpAddrEdit::textchanged);
    QSignalSpy edited(&editor, &QIpAddrEdit::textedited);
    editor.settext("10.0.0.1");
    QStringList seen;
    for (const QList<QVariant>& signal : changed)
        seen.append(signal.at(0).toString());
    EXPECT_EQ(seen, QStringList({"10.168.1.1", "10.0.1.1", "10.0.0.1"}));
    EXPECT_TRUE(edited.isEmpty());

    const struct
    {
        QString given;
        QString read;
    } cases[] = {{"10.0.0", "10.0.0."}, {"1.2.3.4.5", "1.2.3.4"}, {"300.abc.1.1", "300.abc.1.1"}, {"", "..."}};
    for (const auto& expected : cases) {
        editor.settext(expected.given);
        EXPECT_EQ(editor.text(), expected.read) << expected.given.toStdString();
    }
    editor.clearText();
    EXPECT_EQ(editor.text(), "...");
}

TEST(MacAddress, TypingUpperCasesAndArrowsStepBetweenGroups)
{
    Shown<QMacEdit> shown;
    QSignalSpy edited(&shown.editor, &QMacEdit::textedited);
    QTest::keyClicks(shown.Focused(), "ab");
    EXPECT_EQ(shown.parts[0]->text(), "AB");
    EXPECT_EQ(shown.FocusedPart(), 1);
    EXPECT_EQ(shown.editor.text(), "AB:::::");
    EXPECT_EQ(LastOf(edited), "AB:::::");

    QTest::keyClicks(shown.Focused(), "g-");
    EXPECT_EQ(shown.parts[1]->text(), "");
    QTest::keyClick(shown.Focused(), Qt::Key_Backspace);
    EXPECT_EQ(shown.FocusedPart(), 0);
    EXPECT_EQ(shown.parts[0]->text(), "AB");

    QTest::keyClick(shown.Focused(), Qt::Key_Left);
    EXPECT_EQ(shown.FocusedPart(), 0);
    shown.parts[3]->setFocus();
    shown.parts[3]->setText("C");
    shown.parts[3]->end(false);
    QTest::keyClick(shown.Focused(), Qt::Key_Left);
    EXPECT_EQ(shown.FocusedPart(), 2);
    shown.parts[5]->setFocus();
    QTest::keyClick(shown.Focused(), Qt::Key_Right);
    EXPECT_EQ(shown.FocusedPart(), 5);

    shown.editor.settext("aa:bb");
    EXPECT_EQ(shown.editor.text(), "aa:bb::::");
    shown.editor.clearText();
    EXPECT_EQ(shown.editor.text(), ":::::");
}

TEST(MacAddress, ThirdCharacterIsRefused)
{
    Shown<QMacEdit> shown;
    shown.parts[5]->setFocus();
    QTest::keyClicks(shown.Focused(), "1f2");
    EXPECT_EQ(shown.parts[5]->text(), "1F");
}

TEST(AddressProxy, SortsAddressesNumericallyBeforeOtherTexts)
{
    QStandardItemModel model;
    const QStringList addresses = {"10.0.0.10", "offline",       "9.0.0.1",  "10.0.0.2",
                                   "1.2.3",     "host 10.0.0.1", "999.1.1.1"};
    for (const QString& address : addresses) {
        auto* item = new QStandardItem(address);
        item->setData(1, QListSortFilterProxyModel::kKeyCountRole);
        item->setData(address, QListSortFilterProxyModel::kFirstKeyRole);
        item->setData("IP", QListSortFilterProxyModel::kKeyKindRole);
        item->setToolTip("set by the model");
        model.appendRow(item);
    }
    QListSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0);
    QStringList sorted;
    for (int row = 0; row < proxy.rowCount(); ++row)
        sorted.append(proxy.index(row, 0).data().toString());
    EXPECT_EQ(sorted,
              QStringList({"host 10.0.0.1", "9.0.0.1", "10.0.0.2", "10.0.0.10", "999.1.1.1", "1.2.3", "offline"}));
    // Keys read for one sort must not outlive a change of the source.
    model.item(2)->setData("200.0.0.1", QListSortFilterProxyModel::kFirstKeyRole);
    model.insertRow(0, new QStandardItem("new"));
    model.item(0)->setData(1, QListSortFilterProxyModel::kKeyCountRole);
    model.item(0)->setData("1.1.1.1", QListSortFilterProxyModel::kFirstKeyRole);
    model.item(0)->setData("IP", QListSortFilterProxyModel::kKeyKindRole);
    sorted.clear();
    for (int row = 0; row < proxy.rowCount(); ++row)
        sorted.append(proxy.index(row, 0).data().toString());
    EXPECT_EQ(sorted, QStringList({"host 10.0.0.1", "new", "10.0.0.2", "10.0.0.10", "9.0.0.1", "999.1.1.1", "1.2.3",
                                   "offline"}));

    const QModelIndex first = proxy.index(0, 0);
    EXPECT_EQ(first.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_EQ(first.data(Qt::ToolTipRole).toString(), "host 10.0.0.1");
}

TEST(AddressProxy, ComparesTextKeysInOrderAndNeverOrdersUnlikeItems)
{
    QStandardItemModel model;
    const auto add = [&](const QStringList& keys) {
        auto* item = new QStandardItem(keys.join('|'));
        item->setData(keys.size(), QListSortFilterProxyModel::kKeyCountRole);
        for (int key = 0; key < keys.size(); ++key)
            item->setData(keys[key], QListSortFilterProxyModel::kFirstKeyRole + key);
        model.appendRow(item);
    };
    add({"b", "1"});
    add({"a", "2"});
    add({"a", "1"});
    add({"zz"});
    add({"a", "1"});
    struct Open : QListSortFilterProxyModel
    {
        using QListSortFilterProxyModel::lessThan;
    } proxy;
    proxy.setSourceModel(&model);
    const auto less = [&](int a, int b) { return proxy.lessThan(model.index(a, 0), model.index(b, 0)); };
    EXPECT_TRUE(less(2, 1));
    EXPECT_TRUE(less(1, 0));
    EXPECT_FALSE(less(0, 1));
    EXPECT_FALSE(less(3, 0)); // one key against two
    EXPECT_FALSE(less(0, 3));
    EXPECT_FALSE(less(2, 4)); // equal
    EXPECT_FALSE(less(4, 2));
}

TEST(AddressEditors, PartsAndSeparatorsSitAtTheirPlaces)
{
    ForEachSkin([] {
        QWidget form;
        auto* layout = new QFormLayout(&form);
        auto* ip = new QIpAddrEdit;
        auto* mac = new QMacEdit;
        ip->setFixedSize(162, 22);
        mac->setFixedSize(212, 22);
        layout->addRow("IP address", ip);
        layout->addRow("MAC address", mac);
        ip->settext("192.168.1.64");
        mac->settext("00:1A:2B:3C:4D:5E");

        const QList<QLineEdit*> octets = ip->findChildren<QLineEdit*>();
        ASSERT_EQ(octets.size(), 4);
        EXPECT_EQ(octets[3]->geometry(), QRect(120, 0, 40, 20));
        const QList<QLabel*> dots = ip->findChildren<QLabel*>();
        ASSERT_EQ(dots.size(), 3);
        EXPECT_EQ(dots[1]->geometry(), QRect(77, 1, 6, 18));
        EXPECT_TRUE(ip->isReadOnly());
        const QList<QLabel*> colons = mac->findChildren<QLabel*>();
        ASSERT_EQ(colons.size(), 5);
        EXPECT_EQ(colons[4]->geometry(), QRect(172, 1, 6, 18));
        EXPECT_EQ(mac->findChildren<QLineEdit*>().at(5)->geometry(), QRect(175, 0, 35, 20));
        EXPECT_FALSE(mac->isReadOnly());

        // An address list sorted as a user expects.
        QStandardItemModel model;
        for (const char* address : {"10.0.0.10", "10.0.0.2", "9.0.0.1", "offline"}) {
            auto* item = new QStandardItem(address);
            item->setData(1, QListSortFilterProxyModel::kKeyCountRole);
            item->setData(address, QListSortFilterProxyModel::kFirstKeyRole);
            item->setData("IP", QListSortFilterProxyModel::kKeyKindRole);
            model.appendRow(item);
        }
        model.setHorizontalHeaderLabels({"Device address"});
        QListSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        auto* table = new QStyleTableView;
        table->setModel(&proxy);
        table->setSortingEnabled(true);
        table->sortByColumn(0, Qt::AscendingOrder);
        table->setFixedHeight(130);
        layout->addRow("Sorted", table);
        EXPECT_EQ(proxy.index(0, 0).data().toString(), "9.0.0.1");
        form.resize(400, form.sizeHint().height());
        Snapshot(form, "addresses");
    });
}
