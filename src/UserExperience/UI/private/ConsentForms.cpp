#include "UserExperience/UI/private/ConsentForms.h"

#include "VeskGUI/VeskWidgets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kDefault = -1;
constexpr int kUnbounded = 16777215;

void Name(QWidget* form, const char* name, int width, int height)
{
    if (form->objectName().isEmpty())
        form->setObjectName(name);
    form->resize(width, height);
    form->setWindowTitle(name);
}

template <typename Layout>
Layout* MakeLayout(QWidget* parent, const char* name, int spacing, int left, int top, int right, int bottom)
{
    auto* layout = new Layout(parent);
    layout->setObjectName(name);
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

QHBoxLayout* InnerRow(QHBoxLayout* outer, const char* name)
{
    auto* row = new QHBoxLayout();
    row->setObjectName(name);
    row->setSpacing(0);
    row->setContentsMargins(0, kDefault, kDefault, kDefault);
    outer->addLayout(row);
    return row;
}

/// The scroll area and its word-wrapped document label.
QLabel* DocumentArea(QScrollArea* area, const char* areaName, int labelWidth, bool bothBars)
{
    area->setObjectName(areaName);
    area->setFocusPolicy(Qt::NoFocus);
    area->setLineWidth(0);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(bothBars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    auto* label = new QLabel();
    label->setObjectName("labPlanDescr");
    label->setGeometry(0, 0, labelWidth, 330);
    label->setMinimumSize(0, 330);
    label->setWordWrap(true);
    label->setMargin(10);
    area->setWidget(label);
    return label;
}

template <typename Button>
Button* FixedButton(QWidget* parent, const char* name, int width, const char* text, const char* context)
{
    auto* button = new Button(parent);
    button->setObjectName(name);
    button->setFixedSize(width, 24);
    button->setText(QCoreApplication::translate(context, text));
    return button;
}

/// The check box of having read a document.
VeskGUI::VeskCheckBox* ReadBox(QWidget* parent, QHBoxLayout* row, const char* context, const char* text)
{
    auto* box = new VeskGUI::VeskCheckBox(parent);
    box->setObjectName("chbHasRead");
    box->setMinimumHeight(24);
    box->setFocusPolicy(Qt::NoFocus);
    box->setText(QCoreApplication::translate(context, text));
    row->addWidget(box);
    return box;
}

/// The two answers at the right end of the bar.
void AnswerButtons(QWidget* parent, QHBoxLayout* bar, const char* context, const char* agree, const char* disagree,
                   VeskGUI::VeskPushButton*& btnAgree, VeskGUI::VeskSubPushButton*& btnDisagree)
{
    bar->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnAgree = FixedButton<VeskGUI::VeskPushButton>(parent, "btnAgree", 90, agree, context);
    bar->addWidget(btnAgree);
    bar->addItem(new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    btnDisagree = FixedButton<VeskGUI::VeskSubPushButton>(parent, "btnDisagree", 80, disagree, context);
    bar->addWidget(btnDisagree);
}

/// The document page that the licence viewer and the open-source statement share.
template <typename Form>
void DocumentPage(Form& ui, QWidget* form, bool bothBars)
{
    ui.verticalLayout = MakeLayout<QVBoxLayout>(form, "verticalLayout", 0, 0, 0, 0, 0);
    ui.mainWgtAgreed = new QWidget(form);
    ui.mainWgtAgreed->setObjectName("mainWgtAgreed");
    ui.verticalLayout->addWidget(ui.mainWgtAgreed);
    ui.verticalLayout_2 = MakeLayout<QVBoxLayout>(ui.mainWgtAgreed, "verticalLayout_2", 6, 9, 9, kDefault, 6);
    ui.scrollArea = new QScrollArea(ui.mainWgtAgreed);
    ui.scrollArea->setMinimumSize(0, 300);
    ui.scrollArea->setMaximumSize(kUnbounded, 300);
    ui.labPlanDescr = DocumentArea(ui.scrollArea, "scrollArea", 615, bothBars);
    ui.verticalLayout_2->addWidget(ui.scrollArea);
}

} // namespace

void Ui_UserExperience::setupUi(QWidget* form)
{
    Name(form, "UserExperience", 685, 364);
    verticalLayout = MakeLayout<QVBoxLayout>(form, "verticalLayout", 0, 0, 0, 0, 0);
    mainWgt = new QWidget(form);
    mainWgt->setObjectName("mainWgt");
    verticalLayout->addWidget(mainWgt);
    verticalLayout_2 = MakeLayout<QVBoxLayout>(mainWgt, "verticalLayout_2", 6, 9, 9, kDefault, 9);

    scrollArea = new QScrollArea(mainWgt);
    scrollArea->setMinimumSize(0, 300);
    labPlanDescr = DocumentArea(scrollArea, "scrollArea", 648, false);
    labPlanDescr->setAutoFillBackground(true);
    verticalLayout_2->addWidget(scrollArea);

    operateWgt = new QWidget(mainWgt);
    operateWgt->setObjectName("operateWgt");
    operateWgt->setMinimumSize(0, 40);
    operateWgt->setMaximumSize(kUnbounded, 40);
    verticalLayout_2->addWidget(operateWgt);
    horizontalLayout = MakeLayout<QHBoxLayout>(operateWgt, "horizontalLayout", 12, kDefault, kDefault, 9, 0);

    horizontalLayout_2 = InnerRow(horizontalLayout, "horizontalLayout_2");
    btnPrivacy = new QPushButton(operateWgt);
    btnPrivacy->setObjectName("btnPrivacy");
    // Never narrower than its text, or the layout cuts it in the narrow invitation.
    btnPrivacy->setMinimumHeight(24);
    btnPrivacy->setMaximumHeight(24);
    btnPrivacy->setFocusPolicy(Qt::NoFocus);
    btnPrivacy->setCheckable(false);
    btnPrivacy->setFlat(true);
    btnPrivacy->setText(QCoreApplication::translate("UserExperience", "View Privacy Policy"));
    btnPrivacy->setToolTip(btnPrivacy->text());
    btnPrivacy->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    horizontalLayout_2->addWidget(btnPrivacy);

    horizontalLayout_3 = InnerRow(horizontalLayout, "horizontalLayout_3");
    chbHasRead = ReadBox(operateWgt, horizontalLayout_3, "UserExperience",
                         "Have read and agreed to the software privacy agreement");
    AnswerButtons(operateWgt, horizontalLayout, "UserExperience", "Join", "Not Join", btnAgree, btnDisagree);
}

void Ui_UserPrivacy::setupUi(QWidget* form)
{
    Name(form, "UserPrivacy", 652, 364);
    DocumentPage(*this, form, false);

    operateWgt = new QWidget(mainWgtAgreed);
    operateWgt->setObjectName("operateWgt");
    operateWgt->setMinimumSize(0, 40);
    verticalLayout_2->addWidget(operateWgt);
    horizontalLayout = MakeLayout<QHBoxLayout>(operateWgt, "horizontalLayout", 9, 9, kDefault, 9, kDefault);

    horizontalLayout_2 = InnerRow(horizontalLayout, "horizontalLayout_2");
    chbHasRead = ReadBox(operateWgt, horizontalLayout_2, "UserPrivacy",
                         "Have read and agreed to the software license agreement");
    chbHasRead->setToolTip(chbHasRead->text());
    AnswerButtons(operateWgt, horizontalLayout, "UserPrivacy", "Agree", "Disagree", btnAgree, btnDisagree);
}

void Ui_OpensourceStatement::setupUi(QWidget* form)
{
    Name(form, "OpensourceStatement", 652, 364);
    DocumentPage(*this, form, true);
}
