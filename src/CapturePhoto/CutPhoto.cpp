#include "CapturePhoto/CutPhoto.h"

#include "VeskGUI/VeskMessageNotify.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Ambrel {
namespace {

constexpr qreal kDimming = 0.5;
constexpr qreal kFrameWidth = 2.0;

void Notify(const QString& text)
{
    VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance()->AddTextNotification(text);
}

} // namespace

CCutPhoto::CCutPhoto(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

void CCutPhoto::SetSrcPhoto(const QImage& photo)
{
    m_photo = photo;
    // A mark on the old photo would cut the new one where nobody marked it.
    m_photoRect = QRect(0, 0, 0, 0);
    CalcPhotoRect();
    m_selection = QRect(0, 0, 0, 0);
    m_dragging = false;
    update();
}

void CCutPhoto::CalcPhotoRect()
{
    if (m_photo.isNull())
        return;
    const int x = m_photo.width() < width() ? (width() - m_photo.width()) / 2 : 0;
    const int y = m_photo.height() < height() ? (height() - m_photo.height()) / 2 : 0;
    m_photoRect = QRect(x, y, m_photo.width(), m_photo.height());
}

QRect CCutPhoto::SelectionBetween(const QPoint& press, const QPoint& at, const QRect& photo)
{
    const QPoint clamped(qBound(photo.left(), at.x(), photo.left() + photo.width()),
                         qBound(photo.top(), at.y(), photo.top() + photo.height()));
    const QRect between = QRect(press, clamped).normalized();
    return between.intersected(photo);
}

void CCutPhoto::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    if (m_photoRect.width() == 0 || m_photoRect.height() == 0)
        CalcPhotoRect();
    painter.drawImage(m_photoRect.topLeft(), m_photo);
    if (m_selection.width() == 0 || m_selection.height() == 0)
        return;
    QPainterPath outside;
    outside.addRect(m_photoRect);
    QPainterPath inside;
    inside.addRect(m_selection);
    painter.setOpacity(kDimming);
    painter.fillPath(outside.subtracted(inside), QBrush(Qt::black));
    painter.setOpacity(1.0);
    QPen frame(QBrush(QColor(QStringLiteral("#40c4ff"))), kFrameWidth, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(frame);
    painter.drawRect(m_selection);
}

void CCutPhoto::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    m_dragging = m_photoRect.contains(event->pos());
    m_press = m_dragging ? event->pos() : QPoint(0, 0);
    update();
}

void CCutPhoto::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    setCursor(m_photoRect.contains(event->pos()) ? Qt::CrossCursor : Qt::ArrowCursor);
    if (!m_dragging)
        return;
    m_selection = SelectionBetween(m_press, event->pos(), m_photoRect);
    update();
}

void CCutPhoto::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    m_press = QPoint(0, 0);
}

QImage CCutPhoto::GetCutPhoto() const
{
    if (m_photo.isNull())
        return QImage();
    return m_photo.copy(m_selection.translated(-m_photoRect.topLeft()).intersected(m_photo.rect()));
}

int CCutPhoto::GetPhotoDataSize(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", -1);
    return bytes.size();
}

bool CCutPhoto::CheckCutArea()
{
    if (m_selection.width() == 0 || m_selection.height() == 0) {
        Notify(tr("Please select a vaild screenshot area."));
        return false;
    }
    if (GetPhotoDataSize(GetCutPhoto()) <= kMaxCutBytes)
        return true;
    Notify(tr("The size of the image cannot exceed 150K."));
    return false;
}

} // namespace Ambrel
