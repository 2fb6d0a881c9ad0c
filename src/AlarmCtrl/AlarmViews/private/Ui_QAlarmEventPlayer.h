#pragma once

class QButtonGroup;
class QHBoxLayout;
class QMiniDevRecordPlayer;
class QMiniLocalRecordPlayer;
class QPushButton;
class QRealPlayCtrl;
class QVBoxLayout;
class QWidget;

/// The form of the alarm player: three overlapping tab buttons over the live control and the two mini players, and
/// the person panel at the right.
class Ui_QAlarmEventPlayer
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QHBoxLayout* horizontalLayout_2 = nullptr;
    QWidget* widget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* wndTabs = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QPushButton* btnLocal = nullptr;
    QPushButton* btnDev = nullptr;
    QPushButton* btnReal = nullptr;
    QButtonGroup* buttonGroup = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QRealPlayCtrl* wndReal = nullptr;
    QMiniLocalRecordPlayer* wndRecord = nullptr;
    QMiniDevRecordPlayer* wndRemote = nullptr;
    QWidget* wndPerson = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
};
