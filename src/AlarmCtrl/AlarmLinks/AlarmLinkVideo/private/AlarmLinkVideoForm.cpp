/*
 * Builds the popup's widget tree by hand and fills in its fixed texts. setupUi stacks the title
 * bar, a separator, the alarm's details, the video grid, the two link tables and the confirm row
 * in one vertical layout, then calls retranslateUi once the labels and buttons exist. Small
 * helpers give the repeated parts the same look and name each object. Widgets are created under a
 * Qt parent, which deletes them, and no signals are connected here.
 */
#include "AlarmCtrl/AlarmLinks/AlarmLinkVideo/private/AlarmLinkVideoForm.h"

#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "VeskGUI/VeskWidgets.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Ambrel::AlarmLinks {

namespace {

// Qt's own upper limit for a widget dimension, so using it as a maximum leaves that direction free
// to grow.
constexpr int kMaxSize = 16777215;

// Hands the same pointer back with its type kept, so a widget can be created, named and stored in
// one expression. Style sheet selectors and findChild match on these object names, so renaming one
// can break a lookup.
template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The layout starts without a parent; the caller must pass it to addLayout, which gives it an
// owner and places its widgets.
QHBoxLayout* Row(const char* name, int spacing)
{
    auto* layout = new QHBoxLayout;
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    return layout;
}

// Pins the height by making minimum and maximum equal, while the width may range from 0 to the
// limit.
void FixHeight(QWidget* widget, int height)
{
    widget->setMinimumSize(0, height);
    widget->setMaximumSize(kMaxSize, height);
}

// Makes a read-only table in which a click selects a whole row, one at a time. The fixed height
// leaves spare vertical space to the video grid.
QTableWidget* Table(QWidget* parent, const char* name, int columns, int sectionSize)
{
    auto* table = Named(new QTableWidget(parent), name);
    table->setColumnCount(columns);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    table->setSizePolicy(policy);
    table->setFixedHeight(150);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->horizontalHeader()->setDefaultSectionSize(sectionSize);
    table->horizontalHeader()->setHighlightSections(false);
    // The last column takes whatever width remains: with three columns of 170, the first two start
    // at 170 and the third fills the rest.
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QLabel* Caption(QWidget* parent, const char* name)
{
    auto* label = Named(new QLabel(parent), name);
    label->setFixedHeight(30);
    label->setStyleSheet(QStringLiteral("padding-left: 10px;"));
    return label;
}

} // namespace

// Call once on a new popup, since it installs the top-level layout. The order of the addWidget and
// addLayout calls is the order on screen, from top to bottom.
void AlarmLinkVideoForm::setupUi(QFrame* popup)
{
    popup->setObjectName(QStringLiteral("AlarmLinkVideo"));
    popup->resize(kWidth, kHeight);

    verticalLayout_3 = new QVBoxLayout(popup);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    // Keeps one pixel of the popup itself visible around its contents.
    verticalLayout_3->setContentsMargins(1, 1, 1, 1);

    wndHeader = Named(new QWidget(popup), "wndHeader");
    FixHeight(wndHeader, 30);
    auto* horizontalLayout_5 = new QHBoxLayout(wndHeader);
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    horizontalLayout_5->setSpacing(10);
    horizontalLayout_5->setContentsMargins(18, 0, 18, 0);
    horizontalLayout_5->addItem(new QSpacerItem(13, 13, QSizePolicy::Fixed, QSizePolicy::Minimum));
    // This spacer and its twin after the title expand equally, which holds the title near the
    // middle of the bar.
    horizontalLayout_5->addItem(new QSpacerItem(436, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    label_9 = Named(new QLabel(wndHeader), "label_9");
    horizontalLayout_5->addWidget(label_9);
    horizontalLayout_5->addItem(new QSpacerItem(436, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnFullScreen = Named(new QPushButton(wndHeader), "btnFullScreen");
    btnFullScreen->setMinimumSize(14, 14);
    btnFullScreen->setMaximumSize(20, 20);
    // Clicking the button leaves the keyboard focus where it was, for example in the remark field.
    btnFullScreen->setFocusPolicy(Qt::NoFocus);
    btnFullScreen->setCheckable(true);
    horizontalLayout_5->addWidget(btnFullScreen);
    btnClose = Named(new QPushButton(wndHeader), "btnClose");
    btnClose->setMinimumSize(15, 15);
    btnClose->setMaximumSize(20, 20);
    btnClose->setFocusPolicy(Qt::NoFocus);
    horizontalLayout_5->addWidget(btnClose);
    verticalLayout_3->addWidget(wndHeader);

    wndSep = Named(new QWidget(popup), "wndSep");
    FixHeight(wndSep, 2);
    verticalLayout_3->addWidget(wndSep);

    QHBoxLayout* horizontalLayout_3 = Row("horizontalLayout_3", 10);
    horizontalLayout_3->setContentsMargins(10, 10, 10, 10);
    QHBoxLayout* horizontalLayout_2 = Row("horizontalLayout_2", 20);
    lblName = Named(new QLabel(popup), "lblName");
    lblType = Named(new QLabel(popup), "lblType");
    horizontalLayout_2->addWidget(lblName);
    horizontalLayout_2->addWidget(lblType);
    horizontalLayout_3->addLayout(horizontalLayout_2);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QHBoxLayout* horizontalLayout = Row("horizontalLayout", 10);
    label = Named(new QLabel(popup), "label");
    lblTime = Named(new QLabel(popup), "lblTime");
    label_5 = Named(new QLabel(popup), "label_5");
    lblTimes = Named(new QLabel(popup), "lblTimes");
    horizontalLayout->addWidget(label);
    horizontalLayout->addWidget(lblTime);
    horizontalLayout->addItem(new QSpacerItem(30, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout->addWidget(label_5);
    horizontalLayout->addWidget(lblTimes);
    horizontalLayout_3->addLayout(horizontalLayout);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    chkStopRefresh = Named(new VeskGUI::VeskCheckBox(popup), "chkStopRefresh");
    chkStopRefresh->setFocusPolicy(Qt::NoFocus);
    chkStopPopup = Named(new VeskGUI::VeskCheckBox(popup), "chkStopPopup");
    chkStopPopup->setFocusPolicy(Qt::NoFocus);
    horizontalLayout_3->addWidget(chkStopRefresh);
    horizontalLayout_3->addWidget(chkStopPopup);
    // The indexes count layout items, spacers included: 0 is name and type, 1 a spacer, 2 time and
    // count, 3 a spacer, 4 and 5 the check boxes. Spare width therefore goes to the two gaps at
    // about 1 to 2. Inserting an item earlier shifts the indexes, and these calls must follow.
    horizontalLayout_3->setStretch(1, 1);
    horizontalLayout_3->setStretch(3, 2);
    verticalLayout_3->addLayout(horizontalLayout_3);

    wndPlayVideo = Named(new QRealPlayCtrl(popup, false, false), "wndPlayVideo");
    // The grid expands vertically while the rows around it are fixed or small, so making the popup
    // taller mainly enlarges the video.
    QSizePolicy gridPolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    gridPolicy.setHorizontalStretch(0);
    gridPolicy.setVerticalStretch(0);
    wndPlayVideo->setSizePolicy(gridPolicy);
    // Also limits the popup through its layout: with the one-pixel margins it cannot be narrower
    // than 902 pixels. In height, the margins, bars, grid, tables and confirm row need at least
    // 684 pixels plus the text of the details row.
    wndPlayVideo->setMinimumSize(900, 400);
    verticalLayout_3->addWidget(wndPlayVideo);

    // Two columns side by side, each a 30-pixel caption directly above a 150-pixel table, so both
    // halves are 180 high and line up.
    QHBoxLayout* horizontalLayout_4 = Row("horizontalLayout_4", 1);
    auto* verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    label_7 = Caption(popup, "label_7");
    tableLinkVideo = Table(popup, "tableLinkVideo", 3, 170);
    verticalLayout->addWidget(label_7);
    verticalLayout->addWidget(tableLinkVideo);
    horizontalLayout_4->addLayout(verticalLayout);
    frame = Named(new QFrame(popup), "frame");
    // A one-pixel column between the tables; its height is left open so that it follows the row.
    frame->setMinimumSize(1, 0);
    frame->setMaximumSize(1, kMaxSize);
    frame->setFrameShadow(QFrame::Plain);
    horizontalLayout_4->addWidget(frame);
    auto* verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    label_8 = Caption(popup, "label_8");
    tableAlarmOut = Table(popup, "tableAlarmOut", 2, 250);
    verticalLayout_2->addWidget(label_8);
    verticalLayout_2->addWidget(tableAlarmOut);
    horizontalLayout_4->addLayout(verticalLayout_2);
    verticalLayout_3->addLayout(horizontalLayout_4);

    widget = Named(new QWidget(popup), "widget");
    widget->setMinimumHeight(50);
    // This layout belongs to the row's own widget, so the remark field and button are created
    // under that widget and not under the popup.
    auto* horizontalLayout_6 = new QHBoxLayout(widget);
    horizontalLayout_6->setObjectName(QStringLiteral("horizontalLayout_6"));
    edtConfirm = Named(new VeskGUI::VeskLineEdit(widget), "edtConfirm");
    btnConfirm = Named(new VeskGUI::VeskPushButton(widget), "btnConfirm");
    // A checkable button keeps its state after a click, so each click toggles it until code sets
    // it back.
    btnConfirm->setCheckable(true);
    horizontalLayout_6->addWidget(edtConfirm);
    horizontalLayout_6->addWidget(btnConfirm);
    verticalLayout_3->addWidget(widget);

    // Has to come last, because it dereferences the labels, check boxes and button created above.
    retranslateUi(popup);
}

// Also puts the placeholder texts back into lblName and lblType and "0" into lblTimes. Calling it
// while an alarm is shown replaces those values until they are set again; lblTime is left alone.
void AlarmLinkVideoForm::retranslateUi(QFrame* popup)
{
    // The context string is part of the translation key; if it differs from the one in the
    // translation files, Qt falls back to the source text.
    const auto tr = [](const char* text) { return QCoreApplication::translate("AlarmLinkVideo", text); };
    popup->setWindowTitle(tr("AlarmLinkVideo"));
    label_9->setText(tr("Alarm Link Video"));
    lblName->setText(tr("Dev/Chnl"));
    lblType->setText(tr("Alarm Type"));
    label->setText(tr("OccurTime:"));
    lblTimes->setText(QStringLiteral("0"));
    label_5->setText(tr("OccurTimes:"));
    chkStopRefresh->setText(tr("Stop Refresh"));
    chkStopPopup->setText(tr("Stop Popup"));
    label_7->setText(tr("Link Video"));
    label_8->setText(tr("Alarm Out"));
    btnConfirm->setText(tr("Confirm"));
}

} // namespace Ambrel::AlarmLinks
