/*
 * Turns mouse input and row or column calls into operations on a layout model, and paints the
 * lines that model returns. Each editing operation reports whether it altered anything, and that
 * answer passes through one function which repaints and announces the new window count. Mouse
 * moves only tell the model where the pointer is; a press then acts on that position. The model
 * needs the widget's size, so the constructor and each resize hand it over.
 */
#include "SplitLayout/QEditSplitControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kEditBackground(3, 19, 19);
const QColor kFrame(92, 106, 133);
const QColor kBorder(185, 202, 214);
const QColor kBorderProposed(250, 0, 0);
const QColor kInnerLine(79, 87, 92);
const QColor kInnerLineProposed(0, 250, 0);

constexpr int kEditStroke = 2;

} // namespace

QEditSplitControl::QEditSplitControl(QWidget* parent)
    : QWidget(parent)
    , m_clrThumbnailBg(3, 19, 19, 19)
    , m_clrThumbnailLine(108, 118, 125)
{
    // Without tracking, Qt delivers move events only while a button is held, and no proposal would
    // follow a hovering pointer.
    setMouseTracking(true);
    m_model.SetSize(size());
}

QEditSplitControl::~QEditSplitControl() = default;

void QEditSplitControl::SetThumbnailMode(bool on)
{
    m_bThumbnailMode = on;
}

void QEditSplitControl::SetThumbnailBgColor(const QColor& color)
{
    m_clrThumbnailBg = color;
}

void QEditSplitControl::SetThumbnailLineColor(const QColor& color)
{
    m_clrThumbnailLine = color;
}

void QEditSplitControl::SetSplitInfo(const tagSplitInfo* pSplit)
{
    // Loading emits no `sgnSplitCountChanged`, so a listener that loads a layout in response to
    // that signal does not trigger itself.
    if (pSplit && m_model.Load(*pSplit))
        update();
}

void QEditSplitControl::GetSplitInfo(tagSplitInfo* pSplit) const
{
    if (pSplit)
        m_model.Store(*pSplit);
}

void QEditSplitControl::AddRow()
{
    Changed(m_model.AddRow());
}

void QEditSplitControl::SubRow()
{
    Changed(m_model.SubRow());
}

void QEditSplitControl::AddCol()
{
    Changed(m_model.AddCol());
}

void QEditSplitControl::SubCol()
{
    Changed(m_model.SubCol());
}

void QEditSplitControl::Changed(bool changed)
{
    if (!changed)
        return;
    update();
    emit sgnSplitCountChanged(m_model.EnabledCount());
}

void QEditSplitControl::mousePressEvent(QMouseEvent* event)
{
    // No position is passed: the model acts on the last point given to it by `mouseMoveEvent`.
    if (!m_bThumbnailMode)
        Changed(m_model.Press());
    event->accept();
}

void QEditSplitControl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_bThumbnailMode)
        emit sgnThumbnailClicked();
}

void QEditSplitControl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bThumbnailMode)
        return;
    m_model.Point(event->pos());
    update();
}

void QEditSplitControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_model.SetSize(size());
}

void QEditSplitControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_bThumbnailMode ? m_clrThumbnailBg : kEditBackground);
    painter.setPen(QPen(kFrame, 1));
    // A one-pixel outline covers one pixel more than its given width and height, so the full size
    // would put the right and bottom edges outside the widget.
    painter.drawRect(0, 0, width() - 1, height() - 1);

    for (const tagCustomLine& line : m_model.Lines()) {
        QPen pen;
        if (m_bThumbnailMode) {
            if (!line.bShow)
                continue;
            pen = QPen(m_clrThumbnailLine, 1);
        } else if (line.bShow) {
            pen = QPen(line.bSelect ? kBorderProposed : kBorder, kEditStroke);
        } else {
            // Lines inside a window are dashed, and a proposed one also grows from one pixel to
            // two.
            pen = QPen(line.bSelect ? kInnerLineProposed : kInnerLine, line.bSelect ? kEditStroke : 1, Qt::DashLine);
        }
        painter.setPen(pen);
        painter.drawLine(m_model.PixelOf(line.line.p1()), m_model.PixelOf(line.line.p2()));
    }
}
