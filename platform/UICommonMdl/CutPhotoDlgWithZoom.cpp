#include "UICommonMdl/CutPhotoDlgWithZoom.h"

#include <QComboBox>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace UICommonMdl {

namespace {
constexpr double kZoomStep = 1.25;
constexpr double kMaxZoom = 8.0;
constexpr int kMinCut = 2;            ///< picture pixels; a smaller frame is a click, not a cut
constexpr int kDefaultViewSize = 500; ///< pixels a side, until the caller chooses
} // namespace

/// Shows the picture fitted to the view, times the zoom, centred; a drag draws the cut frame.
class CutPhotoView : public QWidget
{
public:
    using QWidget::QWidget;

    void SetPicture(QImage picture)
    {
        m_picture = std::move(picture);
        m_zoom = 1.0;
        m_cut = m_picture.rect();
        update();
    }

    const QImage& Picture() const { return m_picture; }
    QRect Cut() const { return m_cut; }
    void SetCut(const QRect& rect)
    {
        m_cut = rect.intersected(m_picture.rect());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (m_picture.isNull())
            return;
        const QRectF shown = Shown();
        painter.drawImage(shown, m_picture);
        painter.setPen(QPen(Qt::yellow, 2));
        painter.drawRect(ToView(m_cut));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && !m_picture.isNull())
            m_anchor = ToPicture(event->pos());
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_anchor) {
            m_dragged = QRect(*m_anchor, ToPicture(event->pos())).normalized().intersected(m_picture.rect());
            if (m_dragged.width() >= kMinCut && m_dragged.height() >= kMinCut)
                SetCut(m_dragged);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_anchor.reset();
    }

    void wheelEvent(QWheelEvent* event) override
    {
        m_zoom = std::clamp(event->angleDelta().y() > 0 ? m_zoom * kZoomStep : m_zoom / kZoomStep, 1.0, kMaxZoom);
        update();
    }

private:
    QRectF Shown() const
    {
        if (m_picture.isNull())
            return {};
        const double fit = std::min(double(width()) / m_picture.width(), double(height()) / m_picture.height());
        const QSizeF size = QSizeF(m_picture.size()) * fit * m_zoom;
        return {QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size};
    }

    QPoint ToPicture(const QPoint& point) const
    {
        const QRectF shown = Shown();
        const double scale = shown.width() / m_picture.width();
        return QPointF((point - shown.topLeft()) / scale).toPoint();
    }

    QRectF ToView(const QRect& rect) const
    {
        const QRectF shown = Shown();
        const double scale = shown.width() / m_picture.width();
        return {shown.topLeft() + QPointF(rect.topLeft()) * scale, QSizeF(rect.size()) * scale};
    }

    QImage m_picture;
    QRect m_cut;
    QRect m_dragged;
    double m_zoom = 1.0;
    std::optional<QPoint> m_anchor;
};

CCutPhotoDlgWithZoom::CCutPhotoDlgWithZoom(QWidget* parent)
    : VeskCustomDialog(Ok | Cancel, parent)
    , m_view(new CutPhotoView)
    , m_type(new QComboBox)
{
    SetTitle(tr("Cut Picture"));
    m_type->addItem(tr("Face"), Face);
    m_type->addItem(tr("Body"), Body);
    m_type->addItem(tr("Vehicle"), Vehicle);
    m_type->addItem(tr("Other"), Other);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_type);
    AddCentralWidget(content);
    SetPhotoResolution(kDefaultViewSize, kDefaultViewSize);

    connect(this, &VeskCustomDialog::SignalOkButtonClicked, this, [this] {
        if (!m_view->Picture().isNull())
            accept();
    });
    connect(this, &VeskCustomDialog::SignalCancelButtonClicked, this, &QDialog::reject);
}

void CCutPhotoDlgWithZoom::SetPhotoResolution(int width, int height)
{
    m_view->setFixedSize(std::max(width, 1), std::max(height, 1));
}

bool CCutPhotoDlgWithZoom::SetSrcPhoto(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    m_view->SetPicture(reader.read());
    if (QPushButton* ok = GetButton(Ok))
        ok->setEnabled(!m_view->Picture().isNull());
    return !m_view->Picture().isNull();
}

void CCutPhotoDlgWithZoom::SetCutRect(const QRect& rect)
{
    m_view->SetCut(rect);
}

QPixmap CCutPhotoDlgWithZoom::GetCutPhoto() const
{
    const QRect cut = m_view->Cut();
    return cut.isEmpty() ? QPixmap() : QPixmap::fromImage(m_view->Picture().copy(cut));
}

int CCutPhotoDlgWithZoom::GetSavePictureType() const
{
    return m_type->currentData().toInt();
}

} // namespace UICommonMdl
