/*
 * Declares the holder of the capture form's widgets: setupUi fills the pointers and retranslateUi
 * sets the texts through them, so setupUi has to run first.
 */
#pragma once

class PixmapButtonEx;
class QDialog;
class QLabel;
class QSkinCombox;
class QTextEditEx;

/// The widgets of the capture form, placed at fixed positions in a 743 x 500 dialog.
class Ui_QPicAccessCtrl
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    // These pointers are null until setupUi runs. The widgets belong to the dialog passed there,
    // so the pointers dangle once it is deleted.
    QLabel* m_lblBk = nullptr;
    QLabel* m_stcPicDisplay = nullptr;
    QLabel* label = nullptr;
    QLabel* m_editDevName = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* m_editChnName = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* m_editCaptureDate = nullptr;
    QLabel* label_7 = nullptr;
    QLabel* m_editCaptureTime = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* m_editPictureSize = nullptr;
    QLabel* label_6 = nullptr;
    QSkinCombox* m_comboReason = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* m_editOperatorName = nullptr;
    QLabel* label_8 = nullptr;
    QTextEditEx* m_editCaptureRemark = nullptr;
    PixmapButtonEx* m_btnSave = nullptr;
    PixmapButtonEx* m_btnCancel = nullptr;
};
