/*
 * Creates, names and lays out the widgets of a paging bar, then fills in their texts. The outer
 * layout holds wndBg alone, and wndBg is the parent of the controls, so they are deleted with the
 * bar. setupUi must come before retranslateUi, which follows the pointers set there.
 */
#include "Widgets/private/QPageComponentForm.h"

#include "VeskGUI/VeskWidgets.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

// The height of 44 is that of the tallest controls, 24, plus the margin of 10 above and below.
constexpr QSize kFormSize(678, 44);
constexpr QSize kPageButton(12, 12);
constexpr QSize kChoice(70, 24);
constexpr QSize kPageNumber(50, 24);
constexpr QSize kGoto(70, 24);
constexpr int kGap = 10;

// Hands the widget back in its own type, so that it can be created, named and stored in one
// expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

QPushButton* PageButton(QWidget* parent, const char* name)
{
    auto* button = Named(new QPushButton(parent), name);
    button->setFixedSize(kPageButton);
    return button;
}

} // namespace

void QPageComponentForm::setupUi(QWidget* bar)
{
    bar->resize(kFormSize);
    horizontalLayout_2 = Named(new QHBoxLayout(bar), "horizontalLayout_2");
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    wndBg = Named(new QWidget(bar), "wndBg");
    horizontalLayout_2->addWidget(wndBg);

    horizontalLayout = Named(new QHBoxLayout(wndBg), "horizontalLayout");
    horizontalLayout->setSpacing(kGap);
    horizontalLayout->setContentsMargins(kGap, kGap, kGap, kGap);
    label = Named(new QLabel(wndBg), "label");
    comboBox = Named(new VeskGUI::VeskComboBox(wndBg), "comboBox");
    comboBox->setFixedSize(kChoice);
    lblCount = Named(new QLabel(wndBg), "lblCount");
    btnFirst = PageButton(wndBg, "btnFirst");
    btnPre = PageButton(wndBg, "btnPre");
    lblCurAndTotal = Named(new QLabel(wndBg), "lblCurAndTotal");
    btnNext = PageButton(wndBg, "btnNext");
    btnLast = PageButton(wndBg, "btnLast");
    label_4 = Named(new QLabel(wndBg), "label_4");
    edtPageNum = Named(new VeskGUI::VeskLineEdit(wndBg), "edtPageNum");
    edtPageNum->setFixedSize(kPageNumber);
    label_5 = Named(new QLabel(wndBg), "label_5");
    btnGoto = Named(new VeskGUI::VeskPushButton(wndBg), "btnGoto");
    btnGoto->setFixedSize(kGoto);

    horizontalLayout->addWidget(label);
    horizontalLayout->addWidget(comboBox);
    // Takes up the spare width, which keeps the page size choice at the left and the paging
    // controls at the right.
    horizontalLayout->addSpacerItem(new QSpacerItem(150, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QWidget* widget : std::initializer_list<QWidget*>{lblCount, btnFirst, btnPre, lblCurAndTotal, btnNext, btnLast,
                                                           label_4, edtPageNum, label_5, btnGoto})
        horizontalLayout->addWidget(widget);

    // The Tab key follows this chain and not the order on screen: the page size box stands at the
    // left but comes last, after the page number.
    QWidget::setTabOrder(btnFirst, btnPre);
    QWidget::setTabOrder(btnPre, btnNext);
    QWidget::setTabOrder(btnNext, btnLast);
    QWidget::setTabOrder(btnLast, btnGoto);
    QWidget::setTabOrder(btnGoto, edtPageNum);
    QWidget::setTabOrder(edtPageNum, comboBox);
    retranslateUi(bar);
}

// Can run again to renew the texts, but then sets lblCount back to the bare word.
void QPageComponentForm::retranslateUi(QWidget* bar)
{
    bar->setWindowTitle(tr("QPageComponent"));
    label->setText(tr("Numbers Per Page"));
    lblCount->setText(tr("Count"));
    label_4->setText(tr("Jump to"));
    label_5->setText(tr("Page"));
    btnGoto->setText(tr("Go to"));
}
