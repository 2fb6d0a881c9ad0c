#include "Widgets/QSkinCombox.h"

#include "System/qsystem.h"
#include "UICommonMdl/Skin.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

constexpr int kRowHeight = 20;
constexpr int kStripFrames = 5;
constexpr int kTextPadding = 10;
constexpr int kScrollBarWidth = 10;

} // namespace

QSize QCmbSizeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
}

QSkinCombox::QSkinCombox(QWidget* parent)
    : VeskComboBox(parent)
{
    setFont(QSystem::GetInstance()->m_AppGeneralFont);
    setItemDelegate(new QCmbSizeDelegate(this));
}

void QSkinCombox::SetCmbTextImg(const QPixmap& picture)
{
    m_textPicture = picture;
}

void QSkinCombox::SetCmbBtnImgFromOnePix(const QPixmap& strip)
{
    if (strip.isNull())
        return;
    for (int state = 0; state < StateCount; ++state)
        m_buttonPictures[state] = UICommonMdl::Skin::Frame(strip, state, kStripFrames);
}

void QSkinCombox::SetCmbBtnImgFromDivPix(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                                         const QPixmap& disabled)
{
    m_buttonPictures = {normal, hover, pressed, disabled};
}

void QSkinCombox::SetLeftSpace(int space)
{
    m_leftSpace = space;
}

void QSkinCombox::SetTextColor(const QColor& color)
{
    m_textColor = color;
}

void QSkinCombox::showPopup()
{
    SetState(Pressed);
    int widest = 0;
    for (int item = 0; item < count(); ++item) {
        if (!itemText(item).isEmpty())
            widest = qMax(widest, fontMetrics().horizontalAdvance(itemText(item)) + kTextPadding);
    }
    if (widest > width()) {
        const bool scrolls = view()->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && count() > maxVisibleItems();
        view()->setFixedWidth(widest + (scrolls ? kScrollBarWidth : 0));
    }
    VeskComboBox::showPopup();
}

void QSkinCombox::hidePopup()
{
    SetState(Normal);
    VeskComboBox::hidePopup();
}

void QSkinCombox::mousePressEvent(QMouseEvent* event)
{
    SetState(Pressed);
    VeskComboBox::mousePressEvent(event);
    emit sgnMousePress();
}

void QSkinCombox::enterEvent(QEvent* event)
{
    if (!IsListOpen())
        SetState(Hover);
    VeskComboBox::enterEvent(event);
}

void QSkinCombox::leaveEvent(QEvent* event)
{
    if (!IsListOpen())
        SetState(Normal);
    VeskComboBox::leaveEvent(event);
    emit sgnMouseLeave();
}

void QSkinCombox::paintEvent(QPaintEvent* event)
{
    const QPixmap& button = m_buttonPictures[isEnabled() ? m_state : Disabled];
    if (button.isNull() || m_textPicture.isNull())
        return VeskComboBox::paintEvent(event);

    QPainter painter(this);
    const QRect textArea(0, 0, width() - button.width(), height());
    painter.drawPixmap(QRect(textArea.width(), 0, button.width(), height()), button);
    painter.drawPixmap(textArea, m_textPicture);

    const int offset = (height() - painter.fontMetrics().height()) / 2;
    painter.setPen(m_textColor.isValid() ? m_textColor : palette().color(QPalette::Text));
    painter.drawText(textArea.adjusted(m_leftSpace, offset, -1, -offset), Qt::AlignLeft, currentText());
}

void QSkinCombox::SetState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

bool QSkinCombox::IsListOpen() const
{
    return view()->isVisible();
}
