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
    chbHasRead = new VeskGUI::VeskCheckBox(operateWgt);
    chbHasRead->setObjectName("chbHasRead");
    chbHasRead->setMinimumHeight(24);
    chbHasRead->setFocusPolicy(Qt::NoFocus);
    chbHasRead->setText(
        QCoreApplication::translate("UserExperience", "Have read and agreed to the software privacy agreement"));
    horizontalLayout_3->addWidget(chbHasRead);

    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnAgree = FixedButton<VeskGUI::VeskPushButton>(operateWgt, "btnAgree", 90, "Join", "UserExperience");
    horizontalLayout->addWidget(btnAgree);
    horizontalLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    btnDisagree = FixedButton<VeskGUI::VeskSubPushButton>(operateWgt, "btnDisagree", 80, "Not Join", "UserExperience");
    horizontalLayout->addWidget(btnDisagree);
}

void Ui_UserPrivacy::setupUi(QWidget* form)
{
    Name(form, "UserPrivacy", 652, 364);
    verticalLayout = MakeLayout<QVBoxLayout>(form, "verticalLayout", 0, 0, 0, 0, 0);
    mainWgtAgreed = new QWidget(form);
    mainWgtAgreed->setObjectName("mainWgtAgreed");
    verticalLayout->addWidget(mainWgtAgreed);
    verticalLayout_2 = MakeLayout<QVBoxLayout>(mainWgtAgreed, "verticalLayout_2", 6, 9, 9, kDefault, 6);

    scrollArea = new QScrollArea(mainWgtAgreed);
    scrollArea->setMinimumSize(0, 300);
    scrollArea->setMaximumSize(kUnbounded, 300);
    labPlanDescr = DocumentArea(scrollArea, "scrollArea", 615, false);
    verticalLayout_2->addWidget(scrollArea);

    operateWgt = new QWidget(mainWgtAgreed);
    operateWgt->setObjectName("operateWgt");
    operateWgt->setMinimumSize(0, 40);
    verticalLayout_2->addWidget(operateWgt);
    horizontalLayout = MakeLayout<QHBoxLayout>(operateWgt, "horizontalLayout", 9, 9, kDefault, 9, kDefault);

    horizontalLayout_2 = InnerRow(horizontalLayout, "horizontalLayout_2");
    chbHasRead = new VeskGUI::VeskCheckBox(operateWgt);
    chbHasRead->setObjectName("chbHasRead");
    chbHasRead->setMinimumHeight(24);
    chbHasRead->setFocusPolicy(Qt::NoFocus);
    chbHasRead->setText(
        QCoreApplication::translate("UserPrivacy", "Have read and agreed to the software license agreement"));
    chbHasRead->setToolTip(chbHasRead->text());
    horizontalLayout_2->addWidget(chbHasRead);

    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnAgree = FixedButton<VeskGUI::VeskPushButton>(operateWgt, "btnAgree", 90, "Agree", "UserPrivacy");
    horizontalLayout->addWidget(btnAgree);
    horizontalLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    btnDisagree = FixedButton<VeskGUI::VeskSubPushButton>(operateWgt, "btnDisagree", 80, "Disagree", "UserPrivacy");
    horizontalLayout->addWidget(btnDisagree);
}

void Ui_OpensourceStatement::setupUi(QWidget* form)
{
    Name(form, "OpensourceStatement", 652, 364);
    verticalLayout = MakeLayout<QVBoxLayout>(form, "verticalLayout", 0, 0, 0, 0, 0);
    mainWgtAgreed = new QWidget(form);
    mainWgtAgreed->setObjectName("mainWgtAgreed");
    verticalLayout->addWidget(mainWgtAgreed);
    verticalLayout_2 = MakeLayout<QVBoxLayout>(mainWgtAgreed, "verticalLayout_2", 6, 9, 9, kDefault, 6);

    scrollArea = new QScrollArea(mainWgtAgreed);
    scrollArea->setMinimumSize(0, 300);
    scrollArea->setMaximumSize(kUnbounded, 300);
    labPlanDescr = DocumentArea(scrollArea, "scrollArea", 615, true);
    verticalLayout_2->addWidget(scrollArea);
}
