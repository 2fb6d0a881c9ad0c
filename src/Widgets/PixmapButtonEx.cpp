#include "Widgets/PixmapButtonEx.h"

#include "System/qsystem.h"
#include "UICommonMdl/Skin.h"
#include "Widgets/private/NineSlice.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

using namespace Ambrel;
using namespace UICommonMdl;

namespace {

constexpr QRgb kLightSkinText = qRgb(0x4A, 0x4A, 0x4A);
constexpr QRgb kDarkSkinText = qRgb(254, 254, 254);
constexpr QRgb kDisabledText = qRgb(177, 177, 177);
constexpr int kTextMargin = 2;
constexpr int kCentred = -1;

} // namespace

PixmapButtonEx::PixmapButtonEx(QWidget* parent)
    : PixmapButtonEx(QString(), parent)
{}

PixmapButtonEx::PixmapButtonEx(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
    , m_textColor(Skin::IsLight() ? kLightSkinText : kDarkSkinText)
    , m_highlightColor(m_textColor)
{
    setFont(QSystem::GetInstance()->m_AppGeneralFont);
}

PixmapButtonEx::PixmapButtonEx(const QString& picture, const QString& text, QWidget* parent)
    : PixmapButtonEx(text, parent)
{
    load(picture, StateCount);
}

void PixmapButtonEx::load(const QString& file, int count)
{
    const QPixmap strip = Skin::PictureAt(file);
    if (!strip.isNull() && (count == StateCount || count == StateCount - 1))
        SetPictures(CutStrip(strip, count));
}

void PixmapButtonEx::load(const QString& normal, const QString& hover, const QString& pressed, const QString& disabled,
                          const QString& highlighted)
{
    const QString paths[StateCount] = {normal, hover, pressed, disabled, highlighted};
    for (int state = 0; state < StateCount; ++state) {
        if (!paths[state].isEmpty())
            m_fitted[state] = m_originals[state] = Skin::PictureAt(paths[state]);
    }
    update();
}

bool PixmapButtonEx::load(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed, const QPixmap& disabled,
                          const QPixmap& highlighted)
{
    SetPictures({normal, hover, pressed, disabled, highlighted});
    return true;
}

void PixmapButtonEx::loadUnchk(const QString& file)
{
    if (const QPixmap strip = Skin::PictureAt(file); !strip.isNull())
        m_unchecked = CutStrip(strip, StateCount);
}

void PixmapButtonEx::loadUnchk(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                               const QPixmap& disabled, const QPixmap& highlighted)
{
    m_unchecked = {normal, hover, pressed, disabled, highlighted};
}

void PixmapButtonEx::AdapterSizeToPicture()
{
    if (!m_originals[Normal].isNull())
        resize(m_originals[Normal].size());
}

void PixmapButtonEx::setChecked(bool checked)
{
    if (checked == m_checked || m_unchecked[Normal].isNull())
        return;
    m_checked = checked;
    update();
}

bool PixmapButtonEx::isChecked() const
{
    return m_checked;
}

void PixmapButtonEx::SetHighLight(bool on)
{
    m_highlighted = on;
    SetState(on ? Highlighted : Normal);
}

bool PixmapButtonEx::IsHightLight() const
{
    return m_highlighted;
}

void PixmapButtonEx::SetHighIgnorChangeBk(bool keep)
{
    m_keepsHighlightOnHover = keep;
}

void PixmapButtonEx::setTextColor(const QColor& color)
{
    m_textColor = color;
}

void PixmapButtonEx::SetHighLightColor(const QColor& color)
{
    m_highlightColor = color;
}

void PixmapButtonEx::SetAlignment(Alignment alignment, int x, int y)
{
    m_alignment = alignment;
    m_customPosition = {x, y};
}

void PixmapButtonEx::mousePressEvent(QMouseEvent* event)
{
    const QPointer<QObject> alive(this); // a slot may close the button's window
    SetState(Pressed);
    if (event->button() == Qt::RightButton)
        emit sgnRightClicked(event);
    else if (event->button() == Qt::LeftButton)
        emit sgnLeftClicked(event);
    if (alive)
        QPushButton::mousePressEvent(event);
}

void PixmapButtonEx::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointer<QObject> alive(this);
    SetState(m_highlighted ? Highlighted : Hover);
    emit sgnReleased();
    if (alive)
        QPushButton::mouseReleaseEvent(event);
}

void PixmapButtonEx::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        emit sgnMove(event);
}

void PixmapButtonEx::enterEvent(QEvent* event)
{
    if (!m_keepsHighlightOnHover || m_state != Highlighted) {
        SetState(Hover);
        emit sgnEnter();
    }
    QPushButton::enterEvent(event);
}

void PixmapButtonEx::leaveEvent(QEvent* event)
{
    SetState(m_highlighted ? Highlighted : Normal);
    emit sgnLeave();
    QPushButton::leaveEvent(event);
}

void PixmapButtonEx::paintEvent(QPaintEvent* event)
{
    const QPixmap& picture = (m_checked ? m_fitted : m_unchecked)[isEnabled() ? m_state : Disabled];
    if (picture.isNull())
        return QPushButton::paintEvent(event);

    QPainter painter(this);
    painter.drawPixmap(rect(), picture);
    if (text().isEmpty())
        return;
    const QColor color = m_state == Normal ? m_textColor : m_highlightColor;
    painter.setPen(isEnabled() ? color : QColor(kDisabledText));
    painter.drawText(TextRect(), text(), QTextOption());
}

void PixmapButtonEx::resizeEvent(QResizeEvent*)
{
    m_fitted = m_originals;
    const QSize natural = m_originals[Hover].size();
    if (size() == natural)
        return;
    for (QPixmap& picture : m_fitted) {
        if (size().expandedTo(natural) == size())
            doPaintExtendImag(picture);
        else if (size().boundedTo(natural) == size())
            doCutImage(picture);
    }
}

PixmapButtonEx::Pictures PixmapButtonEx::CutStrip(const QPixmap& strip, int count)
{
    Pictures pictures;
    for (int state = 0; state < StateCount; ++state)
        pictures[state] = Skin::Frame(strip, state < count ? state : int(Hover), count);
    return pictures;
}

void PixmapButtonEx::SetPictures(const Pictures& pictures)
{
    m_fitted = m_originals = pictures;
    update();
}

void PixmapButtonEx::SetState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

QRect PixmapButtonEx::TextRect() const
{
    const QSize extent(fontMetrics().horizontalAdvance(text()) + 1, fontMetrics().height() + 1);
    const QSize room = size() - extent;
    const QPoint centre(room.width() / 2, room.height() / 2);
    switch (m_alignment) {
    case TextAlignLeft:
        return {{kTextMargin, centre.y()}, extent};
    case TextAlignRight:
        return {{room.width() - kTextMargin, centre.y()}, extent};
    case TextAlignBottom:
        return {{centre.x(), room.height() - kTextMargin}, extent};
    case TextAlignBottomLeft:
        return {{kTextMargin, room.height() - kTextMargin}, extent};
    case TextAlignCustom:
        return {{m_customPosition.x() == kCentred ? centre.x() : m_customPosition.x(),
                 m_customPosition.y() == kCentred ? centre.y() : m_customPosition.y()},
                extent};
    default:
        return {centre, extent};
    }
}

void PixmapButtonEx::doPaintExtendImag(QPixmap& picture) const
{
    picture = NineSlice::Extend(picture, size(), NineSlice::Centre(picture));
}

void PixmapButtonEx::doCutImage(QPixmap& picture) const
{
    picture = NineSlice::Cut(picture, size());
}
