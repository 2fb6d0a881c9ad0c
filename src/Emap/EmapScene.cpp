/*
 * Draws a map picture behind the scene's items and supplies two ways to move about: a miniature of
 * the map and a strip of parent map thumbnails. Scene units equal picture pixels, and the
 * miniature turns a press or drag into a picture position sent by gotoPoint. In the strip, a
 * thumbnail's click passes through the list, which sends the map id by gotoParent. The strip is
 * filled first and sized afterwards by adjustGeometry, since filling it does not set the thumbnail
 * widths.
 */
#include "Emap/EmapScene.h"

#include "VeskGUI/VeskSkin.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace Ambrel {
namespace {

const QColor kLightFill(250, 250, 250, 255);
const QColor kDarkFill(56, 62, 74, 255);
const QColor kMiniBackground(92, 101, 118);
const QColor kMiniOutline(233, 127, 127);
const QColor kMiniFill(233, 127, 127, 100);
constexpr int kGap = 3;
constexpr int kStripReserve = 165;
constexpr int kThumbnailsAcross = 5;
constexpr int kScrollBarRoom = 20;

} // namespace

EMapScene::EMapScene(QObject* parent)
    : QGraphicsScene(parent)
{}

void EMapScene::setBackground(const QPixmap& picture)
{
    // Deletes every item in the scene, so points and markers have to be added after the background
    // is set.
    clear();
    m_background = picture;
    // For a null picture this rectangle is null, and Qt then derives the scene's extent from its
    // items.
    setSceneRect(0, 0, picture.width(), picture.height());
}

void EMapScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    // Read at each paint, so a changed skin shows at the next repaint.
    const bool light = VeskGUI::GetSkinVersion().contains("White", Qt::CaseInsensitive);
    painter->setPen(Qt::NoPen);
    painter->setBrush(light ? kLightFill : kDarkFill);
    painter->drawRect(rect);
    // Scene units are picture pixels, so the exposed part is also the part of the picture to draw.
    const QRectF part = rect.intersected(QRectF(m_background.rect()));
    // The same rectangle serves as target and source, so only the exposed part is drawn and is not
    // rescaled within the scene.
    if (!m_background.isNull() && !part.isEmpty())
        painter->drawPixmap(part, m_background, part);
}

miniMapWidget::miniMapWidget(QWidget* parent)
    : QWidget(parent)
{}

void miniMapWidget::setPixmap(const QPixmap& pixmap)
{
    m_picture = pixmap;
    // Painting rescales only when the size differs, so a new picture of equal drawn size would
    // otherwise show the old copy.
    m_scaled = QPixmap();
    update();
}

void miniMapWidget::setViewRect(const QRect& rect)
{
    if (rect.left() == m_viewRect.left() && rect.top() == m_viewRect.top() && rect.right() == m_viewRect.right() &&
        rect.bottom() == m_viewRect.bottom())
        return;
    m_viewRect = rect;
    update();
}

QRect miniMapWidget::drawnArea() const
{
    // Fits the whole picture into the widget, centred and with its proportions kept. A 400x200
    // picture in a 100x100 widget compares 40000 with 20000, takes the full width and gets the
    // height (20000 + 200) / 400 = 50, so the area is (0, 25, 100, 50). Adding half the divisor
    // rounds to nearest, and the 64-bit products keep large pictures from overflowing. Without a
    // picture the result is empty, and a very long, thin one can also round to empty, so callers
    // check for that.
    const QRect r = rect();
    const int rw = r.width();
    const int rh = r.height();
    const int pw = m_picture.width();
    const int ph = m_picture.height();
    if (pw <= 0 || ph <= 0)
        return {};
    if (qint64(pw) * rh >= qint64(ph) * rw) {
        const int ah = int((qint64(rw) * ph + pw / 2) / pw);
        return {r.left(), r.top() + (rh - ah) / 2, rw, ah};
    }
    const int aw = int((qint64(rh) * pw + ph / 2) / ph);
    return {r.left() + (rw - aw) / 2, r.top(), aw, rh};
}

void miniMapWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.setPen(kMiniBackground);
    painter.fillRect(r, kMiniBackground);
    const QRect area = drawnArea();
    if (!m_picture.isNull() && !area.isEmpty()) {
        // The scaled copy is kept between paints and made anew when the drawn size changes, so
        // moving the view rectangle costs no rescaling.
        if (m_scaled.size() != area.size())
            m_scaled = m_picture.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter.drawPixmap(area.topLeft(), m_scaled);
    }
    // Drawn after the picture, so the frame covers its outermost pixels where it reaches the
    // widget's edge.
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.drawLine(r.bottomRight(), r.bottomLeft());
    painter.drawLine(r.bottomLeft(), r.topLeft());
    const int s = qMax(m_picture.width(), m_picture.height());
    // The longer side s is a divisor below, so it must be positive.
    if (m_viewRect.isEmpty() || s <= 0)
        return;
    painter.setPen(kMiniOutline);
    painter.setBrush(kMiniFill);
    const QRect v = m_viewRect;
    const auto scaled = [s](qint64 value, int side) { return int((value * side + s / 2) / s); };
    painter.drawRect(QRect(scaled(v.x(), r.width()) + area.x(), scaled(v.y(), r.height()) + area.y(),
                           scaled(v.width(), r.width()), scaled(v.height(), r.height()))
                         .adjusted(0, 0, -1, -1));
}

void miniMapWidget::Choose(QMouseEvent* event)
{
    const QRect area = drawnArea();
    // Tests the buttons held down, not the one that changed, because a move event reports no
    // changed button. This lets press and drag share the method.
    if ((event->buttons() & Qt::LeftButton) && !m_picture.isNull() && area.width() > 0 && area.height() > 0) {
        const QPoint p = event->pos() - area.topLeft();
        // Maps drawn pixels back to picture pixels. With a 400x200 picture drawn at (0, 25, 100,
        // 50), a press at (50, 50) is (50, 25) within the area and gives (200, 100), the picture's
        // centre.
        emit gotoPoint(QPoint(p.x() * m_picture.width() / area.width(), p.y() * m_picture.height() / area.height()));
    }
}

void miniMapWidget::mousePressEvent(QMouseEvent* event)
{
    Choose(event);
    QWidget::mousePressEvent(event);
}

void miniMapWidget::mouseMoveEvent(QMouseEvent* event)
{
    Choose(event);
    QWidget::mouseMoveEvent(event);
}

ShowParentEmapWidget::ShowParentEmapWidget(QWidget* parent)
    : QWidget(parent)
{}

void ShowParentEmapWidget::setPixmap(const QPixmap& pixmap)
{
    m_picture = pixmap;
    update();
}

void ShowParentEmapWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    const QColor ink = m_hovered ? QColor(0, 150, 255) : QColor(100, 100, 100);
    const struct
    {
        // Insets for the left and top, then for the right and bottom. The second is larger by one
        // because an outline drawn with a one-pixel pen reaches one pixel past its rectangle on
        // those sides. The rings grow more opaque inwards.
        int near, far, radius, alpha;
    } outlines[] = {{0, 1, 4, 50}, {1, 2, 3, 140}, {2, 3, 2, 230}};
    painter.setBrush(Qt::NoBrush);
    for (const auto& outline : outlines) {
        QColor colour = ink;
        colour.setAlpha(outline.alpha);
        painter.setPen(QPen(colour, 1));
        painter.drawRoundedRect(r.adjusted(outline.near, outline.near, -outline.far, -outline.far), outline.radius,
                                outline.radius);
    }
    // Starts just inside the innermost outline. A thumbnail whose picture failed to load shows the
    // outlines alone.
    const QRect area = r.adjusted(3, 3, -3, -3);
    if (m_picture.isNull())
        return;
    // Gives pictures with transparent parts a white ground.
    painter.fillRect(area, Qt::white);
    painter.setClipRect(area);
    const int w = m_picture.width();
    const int h = m_picture.height();
    const int W = area.width();
    const int H = area.height();
    // Fills the area completely and crops the excess evenly, where the miniature leaves margins
    // instead. A 400x200 picture in an 80x60 area compares 24000 with 16000, is scaled to 120x60
    // and starts 20 pixels left of the area; the clip cuts 20 pixels from each side.
    if (qint64(w) * H >= qint64(h) * W) {
        const int scaledWidth = int((qint64(H) * w + h / 2) / h);
        painter.drawPixmap(area.left() + (W - scaledWidth) / 2, area.top(),
                           m_picture.scaled(scaledWidth, H, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    } else {
        const int scaledHeight = int((qint64(W) * h + w / 2) / w);
        painter.drawPixmap(area.left(), area.top() + (H - scaledHeight) / 2,
                           m_picture.scaled(W, scaledHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
}

void ShowParentEmapWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    event->accept();
    QWidget::mousePressEvent(event);
}

void ShowParentEmapWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed) {
        // Reset before the signal, so a release that has no press of its own sends no click.
        m_pressed = false;
        event->accept();
        emit clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

void ShowParentEmapWidget::enterEvent(QEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ShowParentEmapWidget::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

listParentEmap::listParentEmap(QWidget* parent)
    : QScrollArea(parent)
    , m_contents(new QWidget(this))
    , m_layout(new QHBoxLayout(m_contents))
{
    m_contents->setObjectName("scrollAreaWidgetContents");
    setObjectName("sourceScrollArea");
    setStyleSheet(
        "QWidget#sourceEditWidget,#sourceScrollArea,#scrollAreaWidgetContents{background-color:transparent;}");
    m_layout->setSpacing(kGap);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the contents, whose layout is already in place as Qt
    // requires.
    setWidget(m_contents);
    setWidgetResizable(true);
}

void listParentEmap::setParentMaps(const QList<ParentEmapInfo>& entries)
{
    // Deletes the layout items, including the stretch from the previous fill, but not the widgets
    // they hold.
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item;
    for (ShowParentEmapWidget* old : m_thumbnails) {
        old->hide();
        // A click can lead here while the thumbnail is still in its release handler, which uses
        // the object after the signal. Deletion therefore waits for the event loop, and hiding
        // removes the old thumbnail from view meanwhile.
        old->deleteLater();
    }
    m_thumbnails.clear();
    for (const ParentEmapInfo& entry : entries) {
        auto* thumbnail = new ShowParentEmapWidget(m_contents);
        thumbnail->setMapId(entry.mapId);
        thumbnail->setPixmap(QPixmap(entry.picturePath));
        thumbnail->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        thumbnail->show();
        connect(thumbnail, &ShowParentEmapWidget::clicked, this, &listParentEmap::onWidgetClicked);
        m_thumbnails.append(thumbnail);
        m_layout->addWidget(thumbnail);
    }
    // Takes up the spare width, so a few thumbnails stay together at the left.
    m_layout->addStretch();
}

void listParentEmap::adjustGeometry(const QRect& area)
{
    const int count = m_thumbnails.size();
    const int avail = area.width() - kStripReserve;
    // Sizes thumbnails so that five fit, at roughly 4:3. An area of 1000x600 leaves 835, so w =
    // 167 - 3 = 164 and h = 494 / 4 = 123.
    int w = avail / kThumbnailsAcross - kGap;
    int h = (3 * w + 2) / 4;
    // In a low area the height is held to half of it and the width follows: 1000x200 gives h = 100
    // and w = 133.
    if (h >= area.height() / 2) {
        h = (area.height() + 1) / 2;
        w = 4 * h / 3;
    }
    // The gap after the last thumbnail is taken off, and an empty list gives 0. With w = 164, five
    // thumbnails need 832 and fit into 835; six need 999, so the strip stays 835 wide and grows by
    // the scroll bar's room.
    int width = qMax((qMax(w, 0) + kGap) * count - kGap, 0);
    int height = h;
    if (width > avail) {
        width = qMax(avail, 0);
        height = h + kScrollBarRoom;
    }
    // A view not yet laid out can be narrower than the strip's reserve.
    w = qMax(w, 0);
    for (ShowParentEmapWidget* thumbnail : m_thumbnails)
        thumbnail->setFixedWidth(w);
    setGeometry(area.left(), area.bottom() - height, width, height);
}

void listParentEmap::onWidgetClicked()
{
    if (auto* thumbnail = qobject_cast<ShowParentEmapWidget*>(sender()))
        emit gotoParent(thumbnail->getMapId());
}

} // namespace Ambrel
