/*
 * Builds the capture form in code: a fixed 743 x 500 dialog with the picture area on the left and
 * a column of captions and values on the right. setupUi creates the widgets, the repeated kinds
 * through small helpers, stores them in the members and ends with retranslateUi, which fills the
 * texts and picks one font for the captions. Each widget is a child of the dialog, which therefore
 * owns and deletes it.
 */
#include "PicAccessCtrl/private/Ui_QPicAccessCtrl.h"

#include "Common/FontFit.h"
#include "Widgets/PixmapButtonEx.h"
#include "Widgets/QSkinCombox.h"
#include "Widgets/QTextEditEx.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>

namespace {

// A caption starts at 495 and ends at 604, and its value starts at 605, so widening the captions
// means moving the values too; these end at 735, inside the 743 wide dialog.
constexpr int kCaptionX = 495;
constexpr int kValueX = 605;
constexpr int kRowHeight = 16;
constexpr int kCaptionWidth = 109;
constexpr int kValueWidth = 130;

QLabel* Caption(QDialog* dialog, const char* name, int y)
{
    auto* caption = new QLabel(dialog);
    caption->setObjectName(name);
    caption->setGeometry(kCaptionX, y, kCaptionWidth, kRowHeight);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return caption;
}

QLabel* Value(QDialog* dialog, const char* name, int y)
{
    auto* value = new QLabel(dialog);
    value->setObjectName(name);
    value->setGeometry(kValueX, y, kValueWidth, kRowHeight);
    value->setFixedWidth(kValueWidth);
    return value;
}

PixmapButtonEx* Button(QDialog* dialog, const char* name, int x)
{
    auto* button = new PixmapButtonEx(dialog);
    button->setObjectName(name);
    button->setGeometry(x, 459, 84, 24);
    button->setMinimumSize(72, 24);
    button->setFixedHeight(24);
    return button;
}

} // namespace

void Ui_QPicAccessCtrl::setupUi(QDialog* dialog)
{
    dialog->setObjectName("QPicAccessCtrl");
    dialog->setMinimumSize(743, 500);
    dialog->setMaximumSize(743, 500);
    dialog->resize(743, 500);

    m_lblBk = new QLabel(dialog);
    m_lblBk->setObjectName("m_lblBk");
    m_lblBk->setGeometry(20, 40, 470, 403);
    m_lblBk->setFixedSize(470, 403);
    m_lblBk->setStyleSheet("background-color:rgb(92,101,118)");

    // Created after m_lblBk, which covers the same area: among siblings the later one is drawn on
    // top, so the other order would hide this label behind the background.
    m_stcPicDisplay = new QLabel(dialog);
    m_stcPicDisplay->setObjectName("m_stcPicDisplay");
    m_stcPicDisplay->setGeometry(110, 190, 251, 91);
    m_stcPicDisplay->setAlignment(Qt::AlignCenter);
    m_stcPicDisplay->setWordWrap(false);

    // The rows follow the form from top to bottom, not the label numbers: label_7 stands between
    // label_3 and label_4.
    label = Caption(dialog, "label", 40);
    m_editDevName = Value(dialog, "m_editDevName", 40);
    label_2 = Caption(dialog, "label_2", 70);
    m_editChnName = Value(dialog, "m_editChnName", 70);
    label_3 = Caption(dialog, "label_3", 106);
    m_editCaptureDate = Value(dialog, "m_editCaptureDate", 106);
    label_7 = Caption(dialog, "label_7", 139);
    m_editCaptureTime = Value(dialog, "m_editCaptureTime", 139);
    label_4 = Caption(dialog, "label_4", 172);
    m_editPictureSize = Value(dialog, "m_editPictureSize", 172);
    label_6 = Caption(dialog, "label_6", 205);

    m_comboReason = new QSkinCombox(dialog);
    m_comboReason->setObjectName("m_comboReason");
    m_comboReason->setGeometry(kValueX, 205, 130, 21);
    m_comboReason->setMinimumSize(125, 21);
    m_comboReason->setFixedHeight(21);

    label_5 = Caption(dialog, "label_5", 245);
    label_5->setMaximumHeight(30);
    m_editOperatorName = Value(dialog, "m_editOperatorName", 245);
    label_8 = Caption(dialog, "label_8", 278);

    m_editCaptureRemark = new QTextEditEx(dialog);
    m_editCaptureRemark->setObjectName("m_editCaptureRemark");
    m_editCaptureRemark->setGeometry(kCaptionX, 309, 235, 134);
    m_editCaptureRemark->setAcceptRichText(false);

    m_btnSave = Button(dialog, "m_btnSave", 535);
    m_btnCancel = Button(dialog, "m_btnCancel", 630);

    // Comes last because it reads the font of label and sets texts on the widgets made above; an
    // earlier call would go through null pointers.
    retranslateUi(dialog);
}

void Ui_QPicAccessCtrl::retranslateUi(QDialog*)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("QPicAccessCtrl", text); };
    // The source texts are the translation keys, so their colons, some full-width and some ASCII,
    // must match the translation files, or the lookup falls back to the source text.
    label->setText(tr("Device Name："));
    label_2->setText(tr("Channel Name："));
    label_3->setText(tr("Capture Date:"));
    label_7->setText(tr("Capture Time:"));
    label_4->setText(tr("Size："));
    label_6->setText(tr("Reason："));
    label_5->setText(tr("Operator："));
    label_8->setText(tr("Remark："));
    // One size for all captions, so that the column reads evenly; translations are often longer.
    const QList<QLabel*> captions{label, label_2, label_3, label_7, label_4, label_6, label_5, label_8};
    QStringList texts;
    for (const QLabel* caption : captions)
        texts << caption->text();
    const QFont font = Common::FontFitting(label->font(), texts, kCaptionWidth);
    for (QLabel* caption : captions)
        caption->setFont(font);
    m_btnSave->setText(tr("Save"));
    m_btnCancel->setText(tr("Cancel"));
}
