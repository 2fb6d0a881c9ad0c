/*
 * Paints a frameless dialog from one background picture and moves, centres and maximises it
 * without the system's title bar. m_source keeps the picture as loaded; resizeEvent cuts or
 * extends it into m_background, which paintEvent draws. The normal position and size are saved
 * before maximising, and _SwitchNormal restores them. A drag starts in mousePressEvent, which sets
 * m_dragOffset, and lasts until mouseReleaseEvent resets it. InitSkinSetting supplies the picture
 * and the sizes that the rest works from.
 */
#include "Widgets/QDlgSkin.h"

#include "UICommonMdl/Skin.h"
#include "Widgets/PixmapButtonEx.h"
#include "Widgets/private/NineSlice.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

using namespace Ambrel;

namespace {

constexpr int kTitleBandHeight = 30;
constexpr int kUndraggableRim = 4;
constexpr int kDragThreshold = 5;

void PlaceTitle(QLabel& label, const QString& text)
{
    label.style()->polish(&label); // the style sheet may change the font
    const int width = label.fontMetrics().horizontalAdvance(text) + 1;
    const int height = label.fontMetrics().height() + 1;
    const int room = label.parentWidget() ? label.parentWidget()->width() : width;
    // For a parent 400 pixels wide, a text 99 wide and 17 high gives width 100 and height 18,
    // hence x 150 and y 6. Without a parent x is 0.
    label.setGeometry((room - width) / 2, (kTitleBandHeight - height) / 2, width + 1, height + 1);
    label.setText(text);
}

QPixmap Piece(const QPixmap& picture, const QRect& rect)
{
    // QPixmap::copy takes the whole picture for an empty rectangle, so an absent piece has to be
    // made null here.
    return rect.isValid() ? picture.copy(rect) : QPixmap();
}

/// Keeps a dragged window from vanishing above or below the screens.
int ClampToScreens(int y)
{
    // Starting from 0, the range spans all screens: with one at 0 to 1079 and one above it at
    // -1080 to -1, y may run from -1080 to 1079.
    int top = 0;
    int bottom = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        top = qMin(top, screen->availableGeometry().top());
        bottom = qMax(bottom, screen->availableGeometry().bottom());
    }
    return qBound(top, y, bottom);
}

} // namespace

QDlgSkin::QDlgSkin(QWidget* parent)
    : QDialog(parent)
    , m_moveTarget(this)
{
    setWindowFlags(Qt::FramelessWindowHint);
}

void QDlgSkin::InitSkinSetting(const char* format, const QString& background, const QString& size,
                               const QString& minSize)
{
    // First, so that the resize below finds the picture when the dialog is already shown.
    LoadBkImage(background, m_source, format);

    if (!size.isEmpty())
        m_preferredSize = StringToSize(size);
    // Read after the preferred size, which stands in for an empty minimum.
    m_minimumSize = minSize.isEmpty() ? m_preferredSize : StringToSize(minSize);
    if (!size.isEmpty()) {
        m_normalSize = GetWndNatureSize();
        resize(m_normalSize);
    }
}

void QDlgSkin::SetWinTitle(const QString& title)
{
    if (m_title) {
        PlaceTitle(*m_title, title);
    } else {
        m_title = CreateLabel(this, title);
        m_title->show();
    }
    setWindowTitle(title);
}

QString QDlgSkin::GetWinTitle() const
{
    return m_title ? m_title->text() : QString();
}

QLabel* QDlgSkin::CreateLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setObjectName("DlgTiTle");
    PlaceTitle(*label, text);
    return label;
}

PixmapButtonEx* QDlgSkin::CreateSkinBtn(QWidget* parent, const QPixmap& picture, const QRect (&rects)[5],
                                        const QString& text)
{
    const auto state = [&](int index) { return Piece(picture, rects[index]); };
    auto* button = new PixmapButtonEx(text, parent);
    button->load(state(0), state(1), state(2), state(3), state(4));
    return button;
}

PixmapButtonEx* QDlgSkin::CreateSkinBtn(QWidget* parent, const QRect& rect, const QPixmap (&pictures)[5],
                                        const QString& text)
{
    const auto state = [&](int index) { return Piece(pictures[index], rect); };
    auto* button = new PixmapButtonEx(text, parent);
    button->setGeometry(rect);
    button->load(state(0), state(1), state(2), state(3), state(4));
    return button;
}

void QDlgSkin::doPaintExtendImag(const _wantExtendImgInfo& info, QPixmap& out)
{
    out = info.source ? NineSlice::Extend(*info.source, info.size, info.origin) : QPixmap();
}

int QDlgSkin::exec(int screen)
{
    // Cleared so that Qt places the dialog afresh; the move in CentreOnScreen sets it again, so
    // the order matters.
    setAttribute(Qt::WA_Moved, false);
    if (screen != 0)
        CentreOnScreen(screen);
    return QDialog::exec();
}

void QDlgSkin::_Show(bool clearMoved, int screen)
{
    if (clearMoved)
        setAttribute(Qt::WA_Moved, false);
    if (screen != -1)
        CentreOnScreen(screen);
    show();
    // Taken after show(), once Qt has placed the window. The maximised geometry must not overwrite
    // the one to return to.
    if (!m_maximized)
        setLastGeometry({pos(), size()});
}

void QDlgSkin::_ShowMaximized(bool)
{
    // A second call while maximised would save the screen's area as the normal geometry.
    if (!m_maximized) {
        QPoint position = pos();
        if (!m_normalPosition)
            GetCenterPosition(position);
        setLastGeometry({position, m_normalSize.isNull() ? GetWndNatureSize() : size()});
    }
    m_maximized = true;
    // Sized by hand, so Qt's window state does not say maximised; m_maximized does.
    setGeometry(screen()->availableGeometry());
    show();
}

void QDlgSkin::_SwitchNormal()
{
    m_maximized = false;
    if (m_normalPosition)
        setGeometry({*m_normalPosition, m_normalSize});
    show();
}

bool QDlgSkin::_IsMaximized() const
{
    return m_maximized;
}

QSize QDlgSkin::GetWndNatureSize() const
{
    const auto fit = [](int preferred, int available, int minimum) {
        // Preferred 900 on 800 available gives 800 with a minimum of 600, but 850 with a minimum
        // of 850, which then sticks out.
        return preferred <= available ? preferred : qMax(available, minimum);
    };
    const QSize area = screen()->availableSize();
    return {fit(m_preferredSize.width(), area.width(), m_minimumSize.width()),
            fit(m_preferredSize.height(), area.height(), m_minimumSize.height())};
}

void QDlgSkin::fnSwitchWndSize()
{
    if (m_maximized)
        _SwitchNormal();
    else
        _ShowMaximized(false);
}

void QDlgSkin::OnSwitchSize()
{
    fnSwitchWndSize();
}

void QDlgSkin::mousePressEvent(QMouseEvent* event)
{
    const QRect grip = rect().marginsRemoved(QMargins() + kUndraggableRim);
    // With the pointer at (500, 300) and the target at (400, 250) the offset is (100, 50);
    // mouseMoveEvent subtracts it to keep the grabbed point under the pointer.
    if (event->button() == Qt::LeftButton && CanDrag() && grip.contains(event->pos()))
        m_dragOffset = event->globalPos() - m_moveTarget->pos();
    QDialog::mousePressEvent(event);
}

void QDlgSkin::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragOffset.reset();
    QDialog::mouseReleaseEvent(event);
}

void QDlgSkin::mouseMoveEvent(QMouseEvent* event)
{
    // Asked again because the target may be maximised or destroyed during a drag.
    if (!m_dragOffset || !CanDrag())
        return;
    const QPoint position = QPoint(event->globalX(), ClampToScreens(event->globalY())) - *m_dragOffset;
    const QPoint step = position - m_moveTarget->pos();
    // Measured from the target's present position, so the whole drag goes in steps of more than 5
    // pixels along at least one axis.
    if (qAbs(step.x()) > kDragThreshold || qAbs(step.y()) > kDragThreshold)
        m_moveTarget->move(position);
}

void QDlgSkin::keyPressEvent(QKeyEvent*) {}

void QDlgSkin::paintEvent(QPaintEvent* event)
{
    if (m_background.isNull())
        QDialog::paintEvent(event);
    else
        QPainter(this).drawPixmap(rect(), m_background);
}

void QDlgSkin::resizeEvent(QResizeEvent*)
{
    if (m_source.isNull())
        return;

    // For an 800 x 600 picture: 700 x 500 shows its top-left part, 1000 x 700 extends it, and 1000
    // x 500 keeps it whole, for paintEvent to scale.
    if (size().boundedTo(m_source.size()) == size()) {
        m_background = m_source.copy(rect());
    } else if (size().expandedTo(m_source.size()) == size()) {
        _wantExtendImgInfo info{size(), {}, &m_source};
        setExtendPicOrigin(info.origin);
        doPaintExtendImag(info, m_background);
    } else {
        m_background = m_source;
    }
    if (m_title)
        SetWinTitle(m_title->text());
}

void QDlgSkin::setExtendPicOrigin(QPoint& origin)
{
    origin = NineSlice::Centre(m_source);
}

const QPixmap& QDlgSkin::BackgroundSource() const
{
    return m_source;
}

void QDlgSkin::GetCenterPosition(QPoint& position) const
{
    const QRect area = screen()->availableGeometry();
    const QSize room = area.size() - size();
    position = area.topLeft();
    if (room.isValid())
        position += QPoint(room.width() / 2, room.height() / 2);
}

void QDlgSkin::setLastGeometry(const QRect& geometry)
{
    m_normalPosition = geometry.topLeft();
    m_normalSize = geometry.size();
}

void QDlgSkin::setRoundMask(int xRnd, int yRnd)
{
    // The mask fits the present size and does not follow a later resize.
    QPainterPath outline;
    outline.addRoundedRect(rect(), xRnd, yRnd, Qt::RelativeSize);
    setMask(QRegion(outline.toFillPolygon().toPolygon(), Qt::OddEvenFill));
}

void QDlgSkin::setWndMoveable(QWidget* target, bool on)
{
    m_moveTarget = target;
    m_moveable = on;
}

QSize QDlgSkin::StringToSize(const QString& text)
{
    const QStringList numbers = text.trimmed().split(',');
    // "800,600" gives 800 x 600; "800" gives 0 x 0, and a part that is no number counts as 0.
    return numbers.size() == 2 ? QSize(numbers[0].toInt(), numbers[1].toInt()) : QSize(0, 0);
}

bool QDlgSkin::LoadBkImage(const QString& path, QPixmap& out, const char* format)
{
    out = path.isEmpty() ? QPixmap() : UICommonMdl::Skin::PictureAt(path, format);
    return !out.isNull();
}

void QDlgSkin::CentreOnScreen(int screen)
{
    // An index without a screen falls back to the primary one.
    const QRect area = QGuiApplication::screens().value(screen, QGuiApplication::primaryScreen())->availableGeometry();
    move(area.left() + area.width() / 2 - width() / 2, area.top() + area.height() / 2 - height() / 2);
}

bool QDlgSkin::CanDrag() const
{
    if (!m_moveable || !m_moveTarget)
        return false;
    // A QDlgSkin is maximised by hand, so isMaximized() would not report it.
    const auto* skinned = qobject_cast<const QDlgSkin*>(m_moveTarget.data());
    return !(skinned ? skinned->m_maximized : m_moveTarget->isMaximized());
}
