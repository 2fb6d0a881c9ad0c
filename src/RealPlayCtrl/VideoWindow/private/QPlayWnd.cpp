#include "RealPlayCtrl/VideoWindow/private/QPlayWnd.h"

#include "UICommonMdl/Skin.h"

#include <QPainter>

namespace {

constexpr int kPixelsPerMessagePoint = 12;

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
    if (m_bStretchPixmap)
        painter.drawPixmap(rect(), m_pixmap);
    else
        painter.drawPixmap((width() - m_pixmap.width()) / 2, (height() - m_pixmap.height()) / 2, m_pixmap);

    if (m_strMsg.isEmpty())
        return;

    QFont messageFont = font();
    if (const int points = height() / kPixelsPerMessagePoint; points > 0)
        messageFont.setPointSize(points);
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.setFont(messageFont);
    painter.setPen(m_clrMsg);
    painter.drawText(rect(), m_strMsg, option);
}
