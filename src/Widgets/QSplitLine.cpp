#include "Widgets/QSplitLine.h"

#include <QPainter>

namespace {
constexpr QRgb kRows[] = {qRgb(26, 29, 32), qRgb(77, 82, 88)};
constexpr int kHeight = std::size(kRows);
} // namespace

QSplitLine::QSplitLine(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
}

void QSplitLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int y = 0; y < kHeight; ++y)
        painter.fillRect(0, y, width(), 1, QColor(kRows[y]));
}
