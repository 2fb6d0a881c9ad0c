/*
 * Draws one or more integer series as smooth curves over a shared set of axis labels. SetLineData
 * keeps a copy of each series in a map by id, and paintEvent goes through the map in ascending id,
 * so higher ids are painted over lower ones. DrawSpline does the work for one series, and the
 * first call also draws the axis labels, which means that without any series no labels appear.
 * Painting goes into an image first, which is then copied to the widget in one step. OnLineSelect
 * decides which series show markers and numbers.
 */
#include "Charts/TriangleDataBar.h"

#include "UICommonMdl/CommonFun.h"
#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskSkin.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSpacerItem>
#include <QVBoxLayout>

struct Ui_TriangleDataBar
{
    QVBoxLayout* verticalLayout_5;
    QWidget* wgtInfo;
    QHBoxLayout* horizontalLayout;
    QLabel* labTriangleTitle;

    void setupUi(QWidget* form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName("TriangleDataBar");
        form->resize(237, 224);
        form->setWindowTitle("TriangleDataBar");
        form->setLayoutDirection(Qt::LeftToRight);
        verticalLayout_5 = new QVBoxLayout(form);
        verticalLayout_5->setSpacing(6);
        verticalLayout_5->setContentsMargins(0, 0, 0, 0);
        // Pushes the title row to the bottom, below the area the curves are painted in.
        verticalLayout_5->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        wgtInfo = new QWidget(form);
        wgtInfo->setObjectName("wgtInfo");
        wgtInfo->setMinimumSize(0, 36);
        wgtInfo->setMaximumSize(16777215, 36);
        horizontalLayout = new QHBoxLayout(wgtInfo);
        horizontalLayout->setSpacing(6);
        // Negative margins leave the right and bottom ones to the style.
        horizontalLayout->setContentsMargins(9, 9, -1, -1);
        labTriangleTitle = new QLabel(wgtInfo);
        labTriangleTitle->setObjectName("labTriangleTitle");
        labTriangleTitle->setAlignment(Qt::AlignCenter);
        horizontalLayout->addWidget(labTriangleTitle);
        verticalLayout_5->addWidget(wgtInfo);
    }
};

namespace Ambrel {
namespace {

constexpr int kLeftMargin = 50;
constexpr int kFirstX = 10;
constexpr int kXLabelDrop = 20;
constexpr int kYLabelGap = 10;
constexpr int kPointRise = 3;
constexpr int kFillMargin = 10;
constexpr int kMarkerSize = 6;
constexpr int kMarkerRise = 4;
constexpr int kValueRise = 10;
constexpr int kValueShift = 2;

} // namespace

// The skin is read when the object is created, so a copy held by the chart keeps its fill colour
// until the series is set again.
TriangleData::TriangleData()
    : clrFillBase(UICommonMdl::Skin::IsLight() ? "#FFFFFF" : "#2e3236")
{}

TriangleDataBar::TriangleDataBar(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_TriangleDataBar)
{
    ui->setupUi(this);
    UICommonMdl::CommonFun::SetStyleSheet(this, "CustomChart", QString(), "Ambrel");
    m_clrBackground = QColor(UICommonMdl::Skin::IsLight() ? "#FFFFFF" : "#2e3236");
}

TriangleDataBar::~TriangleDataBar()
{
    delete ui;
}

void TriangleDataBar::SetTitle(QString title)
{
    ui->labTriangleTitle->setText(title);
}

void TriangleDataBar::SetTextSize(int size)
{
    m_iTextSize = size;
}

void TriangleDataBar::SetLineData(const TriangleData& line)
{
    // Series left at the default id of 0 share one entry, so each needs its own id to be shown.
    m_mapLine[line.iLineId] = line;
    update();
}

void TriangleDataBar::SetAxisData(const AxisData& axis)
{
    // Replaces the labels as well. Generated labels are stored in this member, so changed counts
    // or steps take effect by passing a fresh object with empty label lists.
    m_axisData = axis;
}

void TriangleDataBar::OnLineSelect(int iLine, bool bSelect)
{
    if (bSelect) {
        if (iLine == m_iSelectLine)
            return;
        m_iSelectLine = iLine;
    } else {
        // Deselecting clears the selection whichever id is passed, and -1 makes all series show
        // their markers again.
        m_iSelectLine = -1;
    }
    update();
}

void TriangleDataBar::paintEvent(QPaintEvent*)
{
    QImage image(width(), height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(m_clrBackground);
    QPainter painter(&image);
    // Moves the origin to the left end of the baseline, two thirds down the widget, so values go
    // up as negative y.
    painter.translate(kLeftMargin, (2 * height()) / 3);
    bool first = true;
    for (TriangleData& line : m_mapLine) {
        DrawSpline(painter, line, first);
        first = false;
    }
    // The painter has to release the image before it is drawn onto the widget.
    painter.end();
    QPainter(this).drawImage(0, 0, image);
}

void TriangleDataBar::DrawSpline(QPainter& painter, TriangleData& line, bool bDrawAxis)
{
    AxisData& axis = m_axisData;
    // Counts or a step that would divide by nothing give no chart rather than a crash.
    if (axis.iXCount < 1 || axis.iYCount < 1 || axis.iYStep == 0)
        return;
    const int plotWidth = width() - kLeftMargin;
    const int plotHeight = (2 * height()) / 3;
    // Whole pixels per position and per label. At 237 by 224 with the default axis, the plot is
    // 187 by 149, so the steps are 26 and 37.
    const int xStep = plotWidth / axis.iXCount;
    const int yStep = plotHeight / axis.iYCount;

    QFont font;
    font.setPointSize(m_iTextSize);
    painter.setFont(font);
    const QFontMetrics metrics(font);

    if (bDrawAxis) {
        const bool light = VeskGUI::GetSkinVersion().contains("White", Qt::CaseInsensitive);
        painter.setPen(QPen(QColor(light ? "#000000" : "#FFFFFF"), 1));
        // Empty lists are filled once and kept in the member, so later paints reuse them.
        if (axis.vecXLabel.isEmpty())
            for (int i = 0; i < axis.iXCount; ++i)
                axis.vecXLabel.append(QString::number(axis.iXStart + i));
        if (axis.vecYLabel.isEmpty())
            for (int j = 0; j < axis.iYCount; ++j)
                axis.vecYLabel.append(QString::number(j * axis.iYStep));
        // A list supplied by the caller may be shorter than the count; the smaller number keeps
        // the index in range.
        for (int i = 0; i < std::min(axis.iXCount, int(axis.vecXLabel.size())); ++i) {
            const int w = metrics.horizontalAdvance(axis.vecXLabel[i]);
            painter.drawText(i * xStep + kFirstX - w / 3, kXLabelDrop, axis.vecXLabel[i]);
        }
        for (int j = 0; j < std::min(axis.iYCount, int(axis.vecYLabel.size())); ++j) {
            const int w = metrics.horizontalAdvance(axis.vecYLabel[j]);
            painter.drawText(-(w + kYLabelGap), -j * yStep, axis.vecYLabel[j]);
        }
    }

    const int n = int(line.vecValue.size());
    if (n == 0)
        return;
    // Pixels per unit of value. The default axis covers 4 * 10 = 40 units, so a plot height of 149
    // gives 3.725. The product is not zero because of the check at the top.
    const float scale = float(plotHeight) / float(axis.iYStep * axis.iYCount);
    QVector<QPointF> points;
    // A value of 20 lands at -(20 * 3.725) - 3 = -77.5, close to its label at -74. Values beyond
    // iXCount are not cut off but continue to the right.
    for (int k = 0; k < n; ++k)
        points.append(QPointF(k * xStep + kFirstX, -line.vecValue[k] * scale - kPointRise));

    QPainterPath curve(points[0]);
    for (int k = 0; k + 1 < n; ++k) {
        const double middle = (points[k].x() + points[k + 1].x()) / 2;
        // Both control points sit halfway between the neighbours at the height of the nearer end,
        // so the curve never rises above or falls below the two values it joins. A single value
        // gives no segment, only its marker.
        curve.cubicTo(QPointF(middle, points[k].y()), QPointF(middle, points[k + 1].y()), points[k + 1]);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The fill is painted after the stroke and covers the half of it that lies inside the area, so
    // a filled curve gets the wider pen.
    painter.setPen(QPen(line.clrLine, line.bFill ? 4 : 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Strokes carry no fill of an earlier curve.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);

    if (line.bFill) {
        QPainterPath area = curve;
        const QPointF firstPoint = points.first();
        const QPointF lastPoint = points.last();
        // Closes the curve into an area: past the last point, down to just below the baseline,
        // back beyond the first point and up to it again.
        area.lineTo(lastPoint.x() + kFillMargin, lastPoint.y());
        area.lineTo(lastPoint.x() + kFillMargin, kFillMargin);
        area.lineTo(firstPoint.x() - kFillMargin, kFillMargin);
        area.lineTo(firstPoint.x() - kFillMargin, firstPoint.y());
        area.lineTo(firstPoint);
        QLinearGradient gradient(0, 0, 0, -(axis.iYCount * axis.iYStep));
        gradient.setColorAt(0, line.clrFillBase);
        gradient.setColorAt(1, line.clrFillTop);
        gradient.setSpread(QGradient::PadSpread);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawPath(area);
        painter.setBrush(Qt::NoBrush);
    }

    // Series that are not selected end here, with their curve but without markers and numbers.
    if (m_iSelectLine != -1 && m_iSelectLine != line.iLineId)
        return;
    QPainterPath markers;
    painter.setPen(QPen(line.clrLine, 1));
    for (int k = 0; k < n; ++k) {
        // The marker's box starts at the point's x, so its centre lies 3 pixels to the right; the
        // number is shifted the same way by kValueShift.
        markers.addEllipse(QRectF(points[k].x(), points[k].y() - kMarkerRise, kMarkerSize, kMarkerSize));
        const QString text = QString::number(line.vecValue[k]);
        const int textWidth = metrics.horizontalAdvance(text);
        painter.drawText(int(points[k].x() - textWidth / 2 + kValueShift), int(points[k].y() - kValueRise), text);
    }
    // The brush is empty at this point, so the circles are outlines in the curve's colour.
    painter.drawPath(markers);
}

} // namespace Ambrel
