#include "Widgets/QWaitingDialog.h"

#include "Widgets/private/SkinAnimation.h"

#include <QMovie>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTextEdit>

using Ambrel::SkinAnimation;

namespace {

constexpr QRect kMessageRect(78, 36, 220, 83);
// The text is black in both skins, so it lies on a light card.
constexpr QRect kCardRect = kMessageRect.adjusted(-6, -2, 6, 2);
constexpr QRgb kCardFill = qRgb(245, 246, 248);
constexpr QRgb kCardBorder = qRgb(200, 204, 212);

} // namespace

QWaitingDialog::QWaitingDialog(QWidget* parent)
    : QDlgSkin(parent)
    , m_picture(new SkinAnimation(SkinAnimation::kLoading, this))
    , m_textBox(new QTextEdit(this))
    , m_geometryAnimation(new QPropertyAnimation(this, "geometry", this))
    , m_pictureShape(m_picture->Shape())
    , m_frameCount(m_picture->movie()->frameCount())
{
    setWindowFlags(windowFlags() | Qt::Dialog | Qt::WindowStaysOnTopHint);
    setWndMoveable(this, false);
    setWindowModality(Qt::WindowModal);
    resize(m_picture->size().expandedTo({kCardRect.right() + 1, kCardRect.bottom() + 1}));

    m_textBox->setGeometry(kMessageRect);
    m_textBox->setStyleSheet("background:transparent; border:none; color:black");
    m_textBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_textBox->setReadOnly(true);
    m_textBox->hide();

    UpdateShape();
    connect(m_geometryAnimation, &QPropertyAnimation::finished, this, &QWaitingDialog::OnAnimaFinished);
}

void QWaitingDialog::StartWaiting()
{
    UpdateMovie();
}

void QWaitingDialog::StopWaiting() {}

void QWaitingDialog::UpdateMovie()
{
    m_picture->movie()->jumpToFrame(m_nextFrame);
    if (++m_nextFrame >= m_frameCount)
        m_nextFrame = 0;
    UpdateShape();
    update();
}

void QWaitingDialog::SetMsg(const QString& message)
{
    m_message = message;
}

void QWaitingDialog::paintEvent(QPaintEvent* event)
{
    if (m_geometryAnimation->state() == QAbstractAnimation::Running) {
        QPainter(this).drawPixmap(rect(), BackgroundSource());
        return;
    }
    QDlgSkin::paintEvent(event);
    PaintMessage();
}

void QWaitingDialog::OnAnimaFinished()
{
    emit sgnAnimaFinished();
    hide();
    m_geometryAnimation->stop();
}

void QWaitingDialog::UpdateShape()
{
    const QRegion shape = m_message.isEmpty() ? m_pictureShape : m_pictureShape + kCardRect;
    if (shape != mask())
        setMask(shape);
}

void QWaitingDialog::PaintMessage()
{
    QPainter painter(this);
    if (!m_message.isEmpty()) {
        painter.setPen(QColor(kCardBorder));
        painter.setBrush(QColor(kCardFill));
        painter.drawRect(kCardRect.adjusted(0, 0, -1, -1));
    }

    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.setPen(Qt::black);
    const bool fits = painter.boundingRect(kMessageRect, m_message, layout).height() <= kMessageRect.height();
    if (fits) {
        painter.drawText(kMessageRect, m_message, layout);
    } else if (m_textBox->documentTitle() != m_message) {
        // The title keeps the message unaltered; refilling the box at each frame would reset its scrolling.
        m_textBox->setPlainText(m_message);
        m_textBox->setDocumentTitle(m_message);
    }
    m_textBox->setVisible(!fits);
}
