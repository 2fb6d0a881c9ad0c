#include "UserExperience/UI/private/FeedbackForm.h"

#include "VeskGUI/VeskWidgets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kDefault = -1;

QString Text(const char* text)
{
    return QCoreApplication::translate("UserFeedback", text);
}

template <typename Layout>
Layout* Nested(Layout* layout, const char* name, int spacing, int left, int top, int right, int bottom)
{
    layout->setObjectName(name);
    layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

/// 24 high and never narrower than its text, which changes with the attachment's state: a fixed minimum width
/// would override the text's own and let the layout cut it.
void KeepTextWhole(QPushButton* button)
{
    button->setMinimumSize(0, 24);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QSpacerItem* Stretch()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

template <typename Widget>
Widget* Make(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace

void Ui_UserFeedback::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName("UserFeedback");
    form->resize(627, 406);
    form->setWindowTitle("UserFeedback");

    verticalLayout = Nested(new QVBoxLayout(form), "verticalLayout", 0, 0, 0, 0, 0);
    wgtContains = Make<QWidget>(form, "wgtContains");
    verticalLayout->addWidget(wgtContains);
    verticalLayout_2 = Nested(new QVBoxLayout(wgtContains), "verticalLayout_2", 6, 9, 9, 9, 9);

    horizontalLayout_2 = Nested(new QHBoxLayout(), "horizontalLayout_2", 6, 9, 0, 9, kDefault);
    verticalLayout_2->addLayout(horizontalLayout_2);
    label_3 = Make<QLabel>(wgtContains, "label_3");
    label_3->setText(Text("Problem type:"));
    horizontalLayout_2->addWidget(label_3);
    cbSolutionType = Make<VeskGUI::VeskComboBox>(wgtContains, "cbSolutionType");
    cbSolutionType->setFixedSize(200, 24);
    horizontalLayout_2->addWidget(cbSolutionType);
    horizontalLayout_2->addItem(Stretch());

    horizontalLayout_7 = Nested(new QHBoxLayout(), "horizontalLayout_7", 6, 9, 0, 9, kDefault);
    verticalLayout_2->addLayout(horizontalLayout_7);
    label = Make<QLabel>(wgtContains, "label");
    label->setMinimumHeight(20);
    label->setText(Text("Do you have any suggestions or questions to tell us?"));
    horizontalLayout_7->addWidget(label);

    horizontalLayout_6 = Nested(new QHBoxLayout(), "horizontalLayout_6", 6, 9, kDefault, 9, kDefault);
    verticalLayout_2->addLayout(horizontalLayout_6);
    userFeedbackInfo = Make<QTextEdit>(wgtContains, "userFeedbackInfo");
    userFeedbackInfo->setLineWidth(0);
    horizontalLayout_6->addWidget(userFeedbackInfo);

    wgtInfo = Make<QWidget>(wgtContains, "wgtInfo");
    verticalLayout_2->addWidget(wgtInfo);
    verticalLayout_3 = Nested(new QVBoxLayout(wgtInfo), "verticalLayout_3", 6, 0, kDefault, 0, 0);

    horizontalLayout = Nested(new QHBoxLayout(), "horizontalLayout", 6, 9, 0, 9, kDefault);
    verticalLayout_3->addLayout(horizontalLayout);
    label_2 = Make<QLabel>(wgtInfo, "label_2");
    label_2->setText(Text("Contact type:"));
    horizontalLayout->addWidget(label_2);
    cbContactType = Make<VeskGUI::VeskComboBox>(wgtInfo, "cbContactType");
    cbContactType->setMinimumSize(80, 24);
    horizontalLayout->addWidget(cbContactType);
    contactInfo = Make<VeskGUI::VeskLineEdit>(wgtInfo, "contactInfo");
    contactInfo->setFixedWidth(150);
    horizontalLayout->addWidget(contactInfo);
    horizontalLayout->addItem(Stretch());
    btnAddPic = Make<VeskGUI::VeskPushButton>(wgtInfo, "btnAddPic");
    btnAddPic->setText(Text("Add Picture"));
    KeepTextWhole(btnAddPic);
    horizontalLayout->addWidget(btnAddPic);
    btnAddAffix = Make<VeskGUI::VeskPushButton>(wgtInfo, "btnAddAffix");
    btnAddAffix->setText(Text("Add Affix"));
    KeepTextWhole(btnAddAffix);
    horizontalLayout->addWidget(btnAddAffix);

    wgtAffix = Make<QWidget>(wgtInfo, "wgtAffix");
    wgtAffix->setMinimumHeight(80);
    verticalLayout_3->addWidget(wgtAffix);
    horizontalLayout_5 = Nested(new QHBoxLayout(wgtAffix), "horizontalLayout_5", 0, kDefault, 0, 9, 0);
    verticalLayout_5 = Nested(new QVBoxLayout(), "verticalLayout_5", 3, 0, 6, kDefault, kDefault);
    horizontalLayout_5->addLayout(verticalLayout_5);
    chbDeviceInfo = Make<VeskGUI::VeskCheckBox>(wgtAffix, "chbDeviceInfo");
    chbDeviceInfo->setMinimumHeight(24);
    chbDeviceInfo->setFocusPolicy(Qt::NoFocus);
    chbDeviceInfo->setText(Text("Device info(system version, processor, memory, free disk space)"));
    chbDeviceInfo->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout_5->addWidget(chbDeviceInfo);
    chbResourceWarn = Make<VeskGUI::VeskCheckBox>(wgtAffix, "chbResourceWarn");
    chbResourceWarn->setMinimumHeight(24);
    chbResourceWarn->setFocusPolicy(Qt::NoFocus);
    chbResourceWarn->setText(Text("Resource warning(CPU consumption, memory usage)"));
    chbResourceWarn->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    verticalLayout_5->addWidget(chbResourceWarn);
    verticalLayout_5->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout_5->addItem(Stretch());
    horizontalLayout_4 = Nested(new QHBoxLayout(), "horizontalLayout_4", 6, kDefault, kDefault, kDefault, kDefault);
    horizontalLayout_5->addLayout(horizontalLayout_4);
    labPicture = Make<QLabel>(wgtAffix, "labPicture");
    labPicture->setMinimumSize(80, 50);
    horizontalLayout_4->addWidget(labPicture);
    labAffix = Make<QLabel>(wgtAffix, "labAffix");
    labAffix->setMinimumSize(80, 50);
    horizontalLayout_4->addWidget(labAffix);

    horizontalLayout_3 = Nested(new QHBoxLayout(), "horizontalLayout_3", 6, 9, 0, 9, kDefault);
    verticalLayout_3->addLayout(horizontalLayout_3);
    horizontalLayout_3->addItem(Stretch());
    btnSubmit = Make<VeskGUI::VeskPushButton>(wgtInfo, "btnSubmit");
    btnSubmit->setMinimumSize(80, 24);
    btnSubmit->setText(Text("Submit"));
    horizontalLayout_3->addWidget(btnSubmit);
}
