/*
 * Paints what a cell shows while no video covers it: a background, a picture and an optional
 * message. The setters store what to show, and paintEvent picks one of three layouts from it: a
 * stretched picture with the text over it, a centred picture alone, or a picture stacked above its
 * text. Measuring and drawing take their font and wrapping from the same helpers, so the height
 * reserved for the text matches what is drawn.
 */
#include "RealPlayCtrl/VideoWindow/private/QPlayWnd.h"

#include "UICommonMdl/Skin.h"

#include <QPainter>
#include <QTextOption>
#include <QtMath>

namespace {

constexpr int kPixelsPerMessagePoint = 12;
constexpr int kMessageGap = 6;       ///< between the picture and the message
constexpr int kSmallestPicture = 12; ///< a picture scaled below this is left out

QPixmap NoVideoPicture()
{
    return UICommonMdl::Skin::Picture(QStringLiteral("win_novideo.png"));
}

} // namespace

QPlayWnd::QPlayWnd(QWidget* parent)
    : QWidget(parent)
    , m_pixmap(NoVideoPicture())
{
    setMouseTracking(true);
    SetBackgroundColor(kBackground);
}

void QPlayWnd::SetMsg(const QString& text, const QColor& colour)
{
    m_strMsg = text;
    m_clrMsg = colour;
    update();
}

void QPlayWnd::ClearMsg()
{
    SetMsg({}, m_clrMsg);
}

void QPlayWnd::SetPixmap(const QPixmap& pixmap, bool bStretch)
{
    m_pixmap = pixmap.isNull() ? NoVideoPicture() : pixmap;
    m_bStretchPixmap = bStretch;
    // update() does nothing while updates are disabled on the widget, so they are enabled first.
    setUpdatesEnabled(true);
    update();
}

void QPlayWnd::SetBackgroundColor(const QColor& colour)
{
    m_clrBackground = colour;
    // Spares the grid behind it a painting for every frame of video.
    setAttribute(Qt::WA_OpaquePaintEvent, colour.alphaF() == 1);
}

void QPlayWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_clrBackground);
    if (m_bStretchPixmap) {
        // A picture that fills the cell is a backdrop; the message is read over it.
        painter.drawPixmap(rect(), m_pixmap);
        if (!m_strMsg.isEmpty())
            DrawMessage(painter, rect());
        return;
    }
    if (m_strMsg.isEmpty()) {
        painter.drawPixmap((width() - m_pixmap.width()) / 2, (height() - m_pixmap.height()) / 2, m_pixmap);
        return;
    }

    // The picture above the message, centred together; in a low cell the picture shrinks, or gives way.
    painter.setFont(MessageFont());
    const QRectF needed = painter.boundingRect(QRectF(rect()), m_strMsg, MessageOption());
    const int textHeight = qMin(height(), qCeil(needed.height()));
    // Negative when the text takes the whole cell. With a height of 120 and text of 30, room is
    // 84: a picture of 100 by 168 shrinks to 50 by 84, and the group of 30 + 84 + 6 starts at top
    // 0.
    const int room = height() - textHeight - kMessageGap;
    QSize picture = m_pixmap.size();
    if (picture.height() > room || picture.width() > width())
        picture.scale(QSize(width(), qMax(room, 0)), Qt::KeepAspectRatio);
    const bool withPicture = !picture.isEmpty() && picture.height() >= kSmallestPicture;
    const int group = textHeight + (withPicture ? picture.height() + kMessageGap : 0);
    int top = (height() - group) / 2;
    if (withPicture) {
        const QRect target(QPoint((width() - picture.width()) / 2, top), picture);
        painter.drawPixmap(target, m_pixmap);
        // QRect::bottom() is the last row inside the rectangle, hence the 1 before the gap.
        top = target.bottom() + 1 + kMessageGap;
    }
    DrawMessage(painter, QRect(0, top, width(), textHeight));
}

QFont QPlayWnd::MessageFont() const
{
    QFont messageFont = font();
    // A height of 120 gives 10 points. Below 12 pixels the result is 0, which is no valid size, so
    // the widget's own font size stays.
    if (const int points = height() / kPixelsPerMessagePoint; points > 0)
        messageFont.setPointSize(points);
    return messageFont;
}

QTextOption QPlayWnd::MessageOption()
{
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

void QPlayWnd::DrawMessage(QPainter& painter, const QRect& area) const
{
    painter.setFont(MessageFont());
    painter.setPen(m_clrMsg);
    painter.drawText(QRectF(area), m_strMsg, MessageOption());
}
