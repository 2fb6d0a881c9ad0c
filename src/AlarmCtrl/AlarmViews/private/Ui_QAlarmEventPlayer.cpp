/*
 * Builds the widget tree of the alarm player and fills in its texts. The outer row holds a left
 * area, with the tab strip above a row of players, and the person panel beside it. The widgets
 * hang below the form in Qt's parent tree, so Qt deletes them with it and the members are only
 * borrowed pointers. setupUi must run before retranslateUi is called from elsewhere, since the
 * latter writes to the buttons.
 */
#include "AlarmCtrl/AlarmViews/private/Ui_QAlarmEventPlayer.h"

#include "AlarmCtrl/AlarmViews/QMiniDevRecordPlayer.h"
#include "AlarmCtrl/AlarmViews/QMiniLocalRecordPlayer.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Equals Qt's QWIDGETSIZE_MAX, the default maximum of a widget, so a side given this value is not
// limited.
constexpr int kMax = 16777215;

// Equal minimum and maximum fix the width at 200. Without a focus policy, a click on a tab leaves
// the keyboard focus where it was.
QPushButton* TabButton(QWidget* parent, const char* name, bool checked)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumSize(200, 30);
    button->setMaximumSize(200, kMax);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true);
    button->setChecked(checked);
    return button;
}

// Hands back the concrete player type, so the result fits its member without a cast.
template <class Player>
Player* PlayerArea(Player* player, const char* name)
{
    player->setObjectName(name);
    player->setMinimumSize(232, 625);
    return player;
}

} // namespace

void Ui_QAlarmEventPlayer::setupUi(QWidget* form)
{
    // A name that the owner has already given the form is kept.
    if (form->objectName().isEmpty())
        form->setObjectName("QAlarmEventPlayer");
    form->resize(1043, 860);
    horizontalLayout_2 = new QHBoxLayout(form);
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->setSpacing(10);
    horizontalLayout_2->setContentsMargins(10, 10, 10, 10);

    widget = new QWidget(form);
    widget->setObjectName("widget");
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Preferred);
    widget->setSizePolicy(expanding);
    widget->setMinimumSize(698, 652);
    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    wndTabs = new QWidget(widget);
    wndTabs->setObjectName("wndTabs");
    wndTabs->setSizePolicy(expanding);
    wndTabs->setMinimumSize(450, 30);
    wndTabs->setMaximumSize(kMax, 30);
    horizontalLayout_3 = new QHBoxLayout(wndTabs);
    horizontalLayout_3->setObjectName("horizontalLayout_3");
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    btnLocal = TabButton(wndTabs, "btnLocal", true);
    btnDev = TabButton(wndTabs, "btnDev", false);
    btnReal = TabButton(wndTabs, "btnReal", false);
    horizontalLayout_3->addWidget(btnLocal);
    horizontalLayout_3->addWidget(btnDev);
    horizontalLayout_3->addWidget(btnReal);
    // Takes up the spare width, so the tabs stay at the left: in a strip 698 wide they use 600 and
    // the spacer gets 98.
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(wndTabs);

    buttonGroup = new QButtonGroup(form);
    buttonGroup->setObjectName("buttonGroup");
    // Checking one tab unchecks the others; btnLocal starts checked, so one tab is checked from
    // the beginning.
    buttonGroup->setExclusive(true);
    buttonGroup->addButton(btnLocal);
    buttonGroup->addButton(btnDev);
    buttonGroup->addButton(btnReal);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    // All three players stand in the row together, and nothing here hides one or ties it to its
    // tab. Their minimum widths, 3 * 232 = 696, fit the 698 of the area.
    wndReal = PlayerArea(new QRealPlayCtrl(widget, false, false), "wndReal");
    wndRecord = PlayerArea(new QMiniLocalRecordPlayer(widget), "wndRecord");
    wndRemote = PlayerArea(new QMiniDevRecordPlayer(widget), "wndRemote");
    horizontalLayout->addWidget(wndReal);
    horizontalLayout->addWidget(wndRecord);
    horizontalLayout->addWidget(wndRemote);
    verticalLayout->addLayout(horizontalLayout);
    horizontalLayout_2->addWidget(widget);

    wndPerson = new QWidget(form);
    wndPerson->setObjectName("wndPerson");
    wndPerson->setMinimumSize(315, 0);
    verticalLayout_2 = new QVBoxLayout(wndPerson);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2->addWidget(wndPerson);

    // Comes last because it needs the buttons made above.
    retranslateUi(form);
}

void Ui_QAlarmEventPlayer::retranslateUi(QWidget* form)
{
    form->setWindowTitle("ULVO");
    btnLocal->setText(QCoreApplication::translate("QAlarmEventPlayer", "Local Record"));
    btnDev->setText(QCoreApplication::translate("QAlarmEventPlayer", "Device Record"));
    btnDev->setToolTip(QCoreApplication::translate("QAlarmEventPlayer", "Device Record"));
    btnReal->setText(QCoreApplication::translate("QAlarmEventPlayer", "Real"));
}
