/*
 * Builds the widgets and layouts of the access event popup in code and gives the buttons their
 * texts. setupUi creates everything, places it in a grid of two columns and ends by calling
 * retranslateUi, which can be called again later but needs the buttons to exist. The widgets are
 * children of the form from the start, while the inner layouts are created without a parent and
 * get one when they are added to an outer layout.
 */
#include "AlarmCtrl/AlarmLinks/private/EventLinkVideoForm.h"

#include "AlarmCtrl/AlarmLinks/EventPersonInfo.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "UICommonMdl/Widgets.h"
#include "Widgets/PixmapButtonEx.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QVBoxLayout>

namespace {

// The 700 px video leaves 428 px of the initial width to the right column, where stretches on both
// sides centre the 310 px panel. In height, the video and the 48 px spacer below it take 648 of
// the 652 px.
constexpr QSize kFormSize{1128, 652};
constexpr QSize kVideoSize{700, 600};
constexpr int kPanelWidth = 310;
constexpr QSize kPersonButtonSize{20, 20};
constexpr QSize kRowButtonSize{80, 24};
constexpr int kPersonButtonSpacing = 10;

QSpacerItem* Stretch()
{
    // The layout that an item is added to owns it, so every place needs a new one.
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Equal minimum and maximum sizes hold the widget at `size` whatever its policy; `fixedPolicy`
// only decides whether its own policy is replaced too. The widget is returned so that creating and
// sizing fit in one expression.
template <typename Widget>
Widget* Fixed(Widget* widget, QSize size, bool fixedPolicy = true)
{
    if (fixedPolicy)
        widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    widget->setMinimumSize(size);
    widget->setMaximumSize(size);
    return widget;
}

UICommonMdl::VeskImpPushButton* RowButton(QWidget* form, const char* name, bool fixedPolicy = true)
{
    auto* button = new UICommonMdl::VeskImpPushButton(form);
    // The name is more than a label: connectSlotsByName finds the button by it, so renaming it
    // cuts off a slot named on_<name>_<signal>.
    button->setObjectName(name);
    return Fixed(button, kRowButtonSize, fixedPolicy);
}

} // namespace

void Ui_EventLinkVideo::setupUi(QWidget* form)
{
    // A name that the caller has already set is kept.
    if (form->objectName().isEmpty())
        form->setObjectName("EventLinkVideo");
    form->resize(kFormSize);
    form->setWindowTitle("Form");

    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    wgtRealPlayCtrl = new QRealPlayCtrl(form, false, false);
    wgtRealPlayCtrl->setObjectName("wgtRealPlayCtrl");
    Fixed(wgtRealPlayCtrl, kVideoSize);
    verticalLayout_2->addWidget(wgtRealPlayCtrl);
    verticalLayout_2->addItem(new QSpacerItem(20, 48, QSizePolicy::Minimum, QSizePolicy::Fixed));
    // Spans all three rows of the right side: the panel, the person buttons and the action
    // buttons.
    gridLayout->addLayout(verticalLayout_2, 0, 0, 3, 1);

    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->addItem(Stretch());
    wgtEventPersonInfo = new EventPersonInfo(form);
    wgtEventPersonInfo->setObjectName("wgtEventPersonInfo");
    wgtEventPersonInfo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Only the width is fixed; the height follows the space that is left.
    wgtEventPersonInfo->setMinimumSize(kPanelWidth, 0);
    wgtEventPersonInfo->setMaximumSize(kPanelWidth, QWIDGETSIZE_MAX);
    horizontalLayout->addWidget(wgtEventPersonInfo);
    horizontalLayout->addItem(Stretch());

    horizontalLayout_11 = new QHBoxLayout;
    horizontalLayout_11->setObjectName("horizontalLayout_11");
    horizontalLayout_11->setSpacing(kPersonButtonSpacing);
    horizontalLayout_11->addItem(Stretch());
    // Gives the names "m_btn0" to "m_btn4". Five buttons of 20 px with four gaps of 10 px take 140
    // px, centred by the stretches around them.
    for (int index = 0; index < kPersonButtons; ++index) {
        m_btn[index] = Fixed(new PixmapButtonEx(form), kPersonButtonSize);
        m_btn[index]->setObjectName(QString("m_btn%1").arg(index));
        horizontalLayout_11->addWidget(m_btn[index]);
    }
    horizontalLayout_11->addItem(Stretch());

    verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Fixed));
    wgtRefreh = new QWidget(form);
    wgtRefreh->setObjectName("wgtRefreh");
    wgtRefreh->setMinimumSize(0, 1);
    verticalLayout->addWidget(wgtRefreh);
    // Five buttons of 80 px take 400 of the initial 428 px, so about 28 px are left for the six
    // stretches.
    horizontalLayout_10 = new QHBoxLayout;
    horizontalLayout_10->setObjectName("horizontalLayout_10");
    horizontalLayout_10->setSpacing(0);
    horizontalLayout_10->addItem(Stretch());
    m_btnPrevious = RowButton(form, "m_btnPrevious");
    horizontalLayout_10->addWidget(m_btnPrevious);
    horizontalLayout_10->addItem(Stretch());
    m_btnOpenVideo = RowButton(form, "m_btnOpenVideo");
    horizontalLayout_10->addWidget(m_btnOpenVideo);
    horizontalLayout_10->addItem(Stretch());
    // This button keeps its own size policy, yet it is still held at 80 x 24 by its minimum and
    // maximum size.
    m_btnOk = RowButton(form, "m_btnOk", false);
    horizontalLayout_10->addWidget(m_btnOk);
    horizontalLayout_10->addItem(Stretch());
    m_btnOpen = RowButton(form, "m_btnOpen");
    horizontalLayout_10->addWidget(m_btnOpen);
    horizontalLayout_10->addItem(Stretch());
    m_btnNext = RowButton(form, "m_btnNext");
    horizontalLayout_10->addWidget(m_btnNext);
    horizontalLayout_10->addItem(Stretch());
    verticalLayout->addLayout(horizontalLayout_10);
    verticalLayout->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Fixed));

    gridLayout->addLayout(horizontalLayout, 0, 1, 1, 1);
    gridLayout->addLayout(horizontalLayout_11, 1, 1, 1, 1);
    gridLayout->addLayout(verticalLayout, 2, 1, 1, 1);

    retranslateUi(form);
    // Must stay after the creation and naming of the widgets, as it searches the form's children
    // by object name.
    QMetaObject::connectSlotsByName(form);
}

void Ui_EventLinkVideo::retranslateUi(QWidget*)
{
    // A later call, such as on a change of language, also clears any text that the person buttons
    // were given meanwhile.
    for (PixmapButtonEx* button : m_btn)
        button->setText(QString());
    m_btnPrevious->setText(QCoreApplication::translate("EventLinkVideo", "previous"));
    m_btnOpenVideo->setText(QCoreApplication::translate("EventLinkVideo", "Open Video"));
    m_btnOk->setText(QCoreApplication::translate("EventLinkVideo", "OK"));
    m_btnOpen->setText(QCoreApplication::translate("EventLinkVideo", "Remote Open"));
    m_btnNext->setText(QCoreApplication::translate("EventLinkVideo", "next one"));
}
