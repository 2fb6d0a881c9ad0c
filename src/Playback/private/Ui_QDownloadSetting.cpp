#include "Playback/private/Ui_QDownloadSetting.h"

#include "UICommonMdl/Widgets.h"
#include "VeskGUI/VeskWidgets.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ambrel {

void Ui_QDownloadSetting::setupUi(QDialog* dialog)
{
    dialog->setObjectName("QDownloadSetting");
    dialog->resize(408, 184);

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(18, 18, 18, 18);
    verticalLayout->addItem(new QSpacerItem(10, 30, QSizePolicy::Minimum, QSizePolicy::Fixed));

    gridLayout = new QGridLayout;
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(6);
    gridLayout->setHorizontalSpacing(6);
    gridLayout->setVerticalSpacing(10);

    label = new QLabel(dialog);
    label->setObjectName("label");
    label->setFixedHeight(22);
    lineEditPath = new VeskGUI::VeskLineEdit(dialog);
    lineEditPath->setObjectName("lineEditPath");
    lineEditPath->setReadOnly(true);
    lineEditPath->setFixedHeight(22);
    btnPath = new UICommonMdl::VeskImpPushButton(dialog);
    btnPath->setObjectName("btnPath");
    btnPath->setFixedSize(55, 24);
    gridLayout->addWidget(label, 1, 0);
    gridLayout->addWidget(lineEditPath, 1, 1);
    gridLayout->addWidget(btnPath, 1, 2);

    label_2 = new QLabel(dialog);
    label_2->setObjectName("label_2");
    label_2->setFixedHeight(22);
    cmbFormat = new VeskGUI::VeskComboBox(dialog);
    cmbFormat->setObjectName("cmbFormat");
    gridLayout->addWidget(label_2, 2, 0);
    gridLayout->addWidget(cmbFormat, 2, 1);
    verticalLayout->addLayout(gridLayout);

    chkInstallPlayer = new VeskGUI::VeskCheckBox(dialog);
    chkInstallPlayer->setObjectName("chkInstallPlayer");
    verticalLayout->addWidget(chkInstallPlayer);

    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(6);
    label_3 = new QLabel(dialog);
    label_3->setObjectName("label_3");
    labelSpaceLeft = new QLabel(dialog);
    labelSpaceLeft->setObjectName("labelSpaceLeft");
    labelSpaceLeft->setMinimumWidth(100);
    btnOK = new UICommonMdl::VeskImpPushButton(dialog);
    btnOK->setObjectName("btnOK");
    btnOK->setFixedSize(70, 24);
    btnCancel = new VeskGUI::VeskPushButton(dialog);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setFixedSize(70, 24);
    horizontalLayout->addWidget(label_3);
    horizontalLayout->addWidget(labelSpaceLeft);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout->addWidget(btnOK);
    horizontalLayout->addWidget(btnCancel);
    verticalLayout->addLayout(horizontalLayout);

    retranslateUi(dialog);
}

void Ui_QDownloadSetting::retranslateUi(QDialog*)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("QDownloadSetting", text); };
    label->setText(tr("Path"));
    btnPath->setText(tr("Browse"));
    label_2->setText(tr("Format"));
    chkInstallPlayer->setText(tr("Player"));
    label_3->setText(tr("Left Space:"));
    btnOK->setText(tr("OK"));
    btnCancel->setText(tr("Cancel"));
}

} // namespace Ambrel
