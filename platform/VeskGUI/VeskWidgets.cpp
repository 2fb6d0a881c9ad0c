#include "VeskGUI/VeskWidgets.h"

#include "VeskGUI/VeskSkin.h"
#include "VeskGUI/VeskTimeFormat.h"

#include <QAction>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>

namespace VeskGUI {

VeskComboBox::VeskComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // The default delegate of a combo box ignores the style sheet's item rules.
    setItemDelegate(new QStyledItemDelegate(this));
}

void VeskLineEdit::SwitchStyleBackgroundPicture()
{
    setProperty("inPlace", true);
    style()->unpolish(this);
    style()->polish(this);
}

VeskSearchEdit::VeskSearchEdit(QWidget* parent)
    : VeskLineEdit(parent)
{
    setPlaceholderText(tr("Search"));
    const QAction* search = addAction(VeskGUI::Picture("search.png", "VeskGUI"), TrailingPosition);
    connect(search, &QAction::triggered, this, [this] {
        QString wanted = text();
        emit SignalSearchBtnClicked(wanted);
    });
    connect(this, &QLineEdit::returnPressed, search, &QAction::trigger);
}

void VeskSearchEdit::ClearTextContent()
{
    clear();
}

VeskSlider::VeskSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{}

void VeskSlider::SetUponShowType()
{
    m_showsValue = true;
    update();
}

void VeskSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (!m_showsValue)
        return;

    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QString text = QString::number(value());
    const int textWidth = fontMetrics().horizontalAdvance(text);
    const int left = qBound(0, handle.center().x() - textWidth / 2, qMax(0, width() - textWidth));
    QPainter(this).drawText(QRect(left, 0, textWidth, height()), Qt::AlignTop | Qt::TextDontClip, text);
}

VeskTableView::VeskTableView(QWidget* parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
}

VeskDateCalendar::VeskDateCalendar(QWidget* parent)
    : QDateTimeEdit(parent)
{
    setCalendarPopup(true);
    SetDisplayType(DateAndTime);
}

void VeskDateCalendar::SetDisplayType(DisplayType type)
{
    setDisplayFormat(type == DateOnly ? "yyyy-MM-dd" : kShownTimeFormat);
}

} // namespace VeskGUI
