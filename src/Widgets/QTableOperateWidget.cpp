#include "Widgets/QTableOperateWidget.h"

#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskSkin.h"
#include "VeskGUI/VeskWidgets.h"
#include "Widgets/PixmapButtonEx.h"

#include <QDateTime>

namespace Ambrel {
namespace {

using Type = QTableOperateItemWidget::OpertorButtonType_e;

constexpr QSize kButtonSize(18, 18);
constexpr int kStripFrames = 4;
constexpr QSize kCalendarMinimum(150, 30);
constexpr char kCheckSheet[] = "QTableOperateItemWidget.css";
constexpr char kCheckModule[] = "ACSManagerUI";

struct PictureButton
{
    Type type;
    const char* key;
    const char* toolTip;
    bool generalContext; ///< translated as QObject's texts are
    const char* picture;
};

// In the order in which GetButtonType compares the keys.
constexpr PictureButton kPictureButtons[] = {
    {QTableOperateItemWidget::BtnEdit, "BtnEdit", QT_TRANSLATE_NOOP("QObject", "Modify"), true,
     ":/%1/ACSManagerUI/%2/ACSManagerUI/modify.png"},
    {QTableOperateItemWidget::BtnDelete, "BtnDelete", QT_TRANSLATE_NOOP("QObject", "Delete"), true,
     ":/%1/ACSManagerUI/%2/ACSManagerUI/delete.png"},
    {QTableOperateItemWidget::BtnUser, "BtnUser", QT_TRANSLATE_NOOP("Ambrel::QTableOperateItemWidget", "Person"), false,
     ":/%1/ACSManagerUI/%2/ACSManagerUI/ListAddUser.png"},
    {QTableOperateItemWidget::BtnAgain, "BtnAgain", QT_TRANSLATE_NOOP("Ambrel::QTableOperateItemWidget", "Again"),
     false, ":/%1/Ambrel/%2/Ambrel/ToolbarAgain.png"},
    {QTableOperateItemWidget::BtnWriteUserCard, "BtnWriteUserCard",
     QT_TRANSLATE_NOOP("Ambrel::QTableOperateItemWidget", "WriteUserCard"), false,
     ":/%1/Ambrel/%2/Ambrel/WriteUserCard.png"},
    {QTableOperateItemWidget::BtnDetail, "BtnDetail",
     QT_TRANSLATE_NOOP("Ambrel::QTableOperateItemWidget", "Detailed Info"), false,
     ":/%1/ACSManagerUI/%2/ACSManagerUI/thumbnail.png"},
    {QTableOperateItemWidget::BtnUp, "BtnUp", QT_TRANSLATE_NOOP("Ambrel::QTableOperateItemWidget", "Up"), false,
     ":/%1/ACSManagerUI/%2/ACSManagerUI/ListMoverUp.png"},
    {QTableOperateItemWidget::BtnDown, "BtnDown", QT_TRANSLATE_NOOP("Ambrel::QTableOperateItemWidget", "Down"), false,
     ":/%1/ACSManagerUI/%2/ACSManagerUI/ListMoverDown.png"},
    {QTableOperateItemWidget::BtnVideoView, "BtnVideoView",
     QT_TRANSLATE_NOOP("Ambrel::QTableOperateItemWidget", "Video"), false, ":/%1/Ambrel/%2/Ambrel/ListVideoview.png"},
    {QTableOperateItemWidget::BtnPicView, "BtnPicView", QT_TRANSLATE_NOOP("Ambrel::QTableOperateItemWidget", "Picture"),
     false, ":/%1/Ambrel/%2/Ambrel/ListPicview.png"},
};
constexpr char kDateTimeKey[] = "DataTime";

const PictureButton* FindPictureButton(Type type)
{
    for (const PictureButton& button : kPictureButtons) {
        if (button.type == type)
            return &button;
    }
    return nullptr;
}

PixmapButtonEx* MakePictureButton(const PictureButton& entry, QWidget* parent)
{
    auto* button = new PixmapButtonEx(parent);
    button->setFixedSize(kButtonSize);
    button->setToolTip(entry.generalContext
                           ? QObject::tr(entry.toolTip)
                           : QCoreApplication::translate("Ambrel::QTableOperateItemWidget", entry.toolTip));
    button->setObjectName(entry.key);
    const QPixmap strip =
        UICommonMdl::Skin::PictureAt(QString(entry.picture).arg(VeskGUI::GetAppName(), VeskGUI::GetSkinVersion()));
    const auto frame = [&](int index) { return UICommonMdl::Skin::Frame(strip, index, kStripFrames); };
    button->load(frame(0), frame(1), frame(2), frame(3), QPixmap());
    return button;
}

} // namespace

QTableOperateItemWidget::QTableOperateItemWidget(QWidget* parent)
    : QTableOperateWidget(parent)
    , m_creationParent(parent)
{}

QTableOperateItemWidget::~QTableOperateItemWidget()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
}

void QTableOperateItemWidget::AddButton(OpertorButtonType_e type)
{
    if (m_widgets.contains(type))
        return;
    QWidget* widget = nullptr;
    if (const PictureButton* entry = FindPictureButton(type)) {
        widget = MakePictureButton(*entry, m_creationParent);
    } else if (type == BtnCheck) {
        auto* check = new QPushButton(m_creationParent);
        check->setCheckable(true);
        check->setFocusPolicy(Qt::NoFocus);
        UICommonMdl::CommonFun::SetStyleSheet(check, QString(), kCheckSheet, kCheckModule);
        widget = check;
    } else if (type == DataTime) {
        auto* calendar = new VeskGUI::VeskDateCalendar(m_creationParent);
        calendar->setMinimumSize(kCalendarMinimum);
        calendar->setDateTime(QDateTime::currentDateTime());
        calendar->SetDisplayType(VeskGUI::VeskDateCalendar::DateAndTime);
        widget = calendar;
    } else {
        return;
    }
    AddItem(widget);
    m_widgets.insert(type, widget);
}

QWidget* QTableOperateItemWidget::GetItem(OpertorButtonType_e type) const
{
    return m_widgets.value(type).data();
}

QPushButton* QTableOperateItemWidget::GetButton(OpertorButtonType_e type) const
{
    return FindPictureButton(type) ? qobject_cast<QPushButton*>(m_widgets.value(type).data()) : nullptr;
}

QTableOperateItemWidget::OpertorButtonType_e QTableOperateItemWidget::GetButtonType(const QString& key,
                                                                                    OpertorButtonTypeState_e& state)
{
    state = BtnStateNone;
    for (const PictureButton& button : kPictureButtons) {
        if (key == QLatin1String(button.key))
            return button.type;
    }
    return key == QLatin1String(kDateTimeKey) ? DataTime : BtnNone;
}

} // namespace Ambrel
