/*
 * Draws the outline and, on each resize, masks away all but the outermost pixels, leaving a hole
 * in the middle of the widget.
 */
#include "RealPlayCtrl/VideoWindow/private/QRegionSelDlg.h"

#include <QPainter>

QRegionSelDlg::QRegionSelDlg(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QRegionSelDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::red);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void QRegionSelDlg::resizeEvent(QResizeEvent*)
{
    setMask(QRegion(rect()).xored(rect().adjusted(1, 1, -1, -1)));
}
