#pragma once

class EventPersonInfo;
class PixmapButtonEx;
class QGridLayout;
class QHBoxLayout;
class QRealPlayCtrl;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

namespace UICommonMdl {
class VeskImpPushButton;
}

/// The form of the access-control event popup: the 700 x 600 video grid on the left; on the right the person panel,
/// the five person buttons of a multi-person opening and the row of action buttons. The widgets belong to the form
/// widget; this object only points at them. GUI thread.
class Ui_EventLinkVideo
{
public:
    static constexpr int kPersonButtons = 5;

    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QRealPlayCtrl* wgtRealPlayCtrl = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    EventPersonInfo* wgtEventPersonInfo = nullptr;
    QHBoxLayout* horizontalLayout_11 = nullptr;
    PixmapButtonEx* m_btn[kPersonButtons] = {};
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* wgtRefreh = nullptr;
    QHBoxLayout* horizontalLayout_10 = nullptr;
    UICommonMdl::VeskImpPushButton* m_btnPrevious = nullptr;
    UICommonMdl::VeskImpPushButton* m_btnOpenVideo = nullptr;
    UICommonMdl::VeskImpPushButton* m_btnOk = nullptr;
    UICommonMdl::VeskImpPushButton* m_btnOpen = nullptr;
    UICommonMdl::VeskImpPushButton* m_btnNext = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};
