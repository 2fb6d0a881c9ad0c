#include "Charts/GraphDataBar.h"
#include "Charts/QBarGraph.h"
#include "Charts/QLineChart.h"
#include "Charts/QRoundProgressBar.h"
#include "Charts/RingDataBar.h"
#include "Charts/TriangleDataBar.h"
#include "Charts/private/ChartFrame.h"
#include "Charts/private/Percent.h"
#include "VeskGUI/VeskSkin.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <cmath>

using namespace Ambrel;

namespace {

// The dark skin's chart ground, and an axis grey that shows on it.
constexpr QColor kChartGround(0x2e, 0x32, 0x36);
constexpr QColor kChartAxes(0x69, 0x71, 0x7d);
// The least contrast of normal text.
constexpr double kReadable = 4.5;

lineChartData Line(const QColor& color, const QString& name, std::initializer_list<double> values)
{
    lineChartData line{color, name, {}};
    int slot = 0;
    for (const double value : values) {
        // NAN marks a gap.
        line.points.append({!std::isnan(value), std::isnan(value) ? 0 : value, QString("slot %1").arg(++slot)});
    }
    return line;
}

/// The chart's own frame on a device of that size, as painting and the hover tests see it.
Charts::FrameGeometry Frame(int width, int height, int right, int slotCount)
{
    Charts::FrameInput input;
    input.width = width;
    input.height = height;
    input.right = right;
    input.slotCount = slotCount;
    return Charts::MakeFrame(input);
}

/// The tooltip that a move to `pos` shows; empty when it shows none.
QString ToolTipAfterMove(QWidget& chart, QPoint pos)
{
    // A mark in place of the last tooltip, so that a move that shows nothing is told from one that shows the same.
    const QString mark = QStringLiteral("(none)");
    QToolTip::showText(chart.mapToGlobal(QPoint(1, 1)), mark, &chart);
    QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    // The hover test runs from the event loop.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QString shown = QToolTip::text();
    return shown == mark ? QString() : shown;
}

/// The colour of the area's most opaque pixel, the first such from the top left.
QColor MostOpaque(const QImage& picture, const QRect& area)
{
    QColor most(0, 0, 0, 0);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixelColor(x, y).alpha() > most.alpha())
                most = picture.pixelColor(x, y);
    return most;
}

/// The colour of the area that differs most from `ground`, channel by channel.
QColor FarthestFrom(const QImage& picture, const QRect& area, const QColor& ground)
{
    QColor farthest = ground;
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            const int distance = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                                 std::abs(c.blue() - ground.blue());
            if (distance > most) {
                most = distance;
                farthest = c;
            }
        }
    return farthest;
}

class RoundBar : public QRoundProgressBar
{
public:
    using QRoundProgressBar::valueToText;
};

} // namespace

TEST(ChartFrame, TheDefaultFrameOfAFourHundredByThreeHundredChart)
{
    const Charts::FrameGeometry g = Frame(400, 300, 50, 7);
    EXPECT_EQ(g.plot, QRect(48, 40, 302, 237));
    EXPECT_EQ(g.xTitleStrip, QRect(45, 282, 305, 18));
    EXPECT_EQ(g.y0, 277);
    EXPECT_EQ(g.yZero, 279);
    EXPECT_EQ(g.yStepPx, 79);
    EXPECT_EQ(int(g.SlotX(0)), 71);
    EXPECT_DOUBLE_EQ(g.xStep, 267.0 / 7);
    EXPECT_EQ(g.labelEvery, 2);
    EXPECT_EQ(g.labelWidth, 76);
    std::vector<int> ys;
    for (const auto& label : g.YLabels())
        ys.push_back(label.first);
    EXPECT_EQ(ys, (std::vector<int>{279, 200, 121, 42}));

    // A device smaller than its margins gives an empty frame, not one that wraps round.
    const Charts::FrameGeometry tiny = Frame(20, 10, 50, 3);
    EXPECT_LT(tiny.plot.width(), 0);
    EXPECT_LE(tiny.YLabels().size(), 1000u);
}

TEST(ChartFrame, PercentagesAreTruncatedInWholeNumbersAndNothingIsRaisedToOne)
{
    struct Case
    {
        qint64 value;
        qint64 total;
        int percent;
    };
    for (const Case c : {Case{29, 100, 29}, Case{53, 100, 53}, Case{1, 1000, 1}, Case{999, 1000, 99}, Case{3, 0, 0},
                         Case{15, 10, 150}, Case{0, 10, 0}, Case{3, -4, 0}})
        EXPECT_EQ(Charts::Percent(c.value, c.total), c.percent) << c.value << "/" << c.total;
}

TEST(BaseGraph, BadRangesAndStepsChangeNothingAndSlotsFollowTheLongestLine)
{
    QBarGraph chart;
    EXPECT_FALSE(chart.setYRange(5, 5));
    EXPECT_FALSE(chart.setYRange(10, 0));
    EXPECT_FALSE(chart.setYRange(std::nan(""), 5));
    EXPECT_FALSE(chart.setYStepSize(0));
    EXPECT_FALSE(chart.setYStepSize(-1));
    EXPECT_FALSE(chart.setYStepSize(std::nan("")));
    EXPECT_EQ(chart.getYMinimun(), 0);
    EXPECT_EQ(chart.getYMaximum(), 30);
    EXPECT_EQ(chart.getYStepSize(), 10);

    EXPECT_EQ(chart.addLineData(Line(Qt::red, "a", {1, 2})), 0);
    EXPECT_EQ(chart.addLineData(Line(Qt::blue, "b", {1})), 1);
    EXPECT_EQ(chart.addLineData(Line(Qt::green, "c", {})), 2);
    chart.removeLine(-1);
    chart.removeLine(3);
    EXPECT_EQ(chart.getChartData().size(), 3);
    chart.updatePoint(0, 2, 1, 9);
    chart.updatePoint(0, 1, 0, 9);
    EXPECT_FALSE(chart.getChartData()[0].points[1].valid);
    EXPECT_EQ(chart.getChartData()[0].points.size(), 2);
}

TEST(BarGraph, HoveringABarShowsItsTipAndValueAndTheGapsShowNothing)
{
    QBarGraph chart;
    chart.resize(400, 300);
    chart.setYLabel("%");
    chart.setChartData({Line(Qt::red, "first", {5, NAN, 20}), Line(Qt::green, "second", {12, 8, NAN}),
                        Line(Qt::blue, "third", {3, 4, 5})});
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));

    const Charts::FrameGeometry g = Frame(400, 300, 50, 3);
    const double barWidth = g.xStep / 4.3;
    const double shift = std::trunc(barWidth);
    const double origin = std::trunc(g.SlotX(0) - barWidth + shift);
    // The middle of the second series' bar in the first slot, low enough to be inside it.
    const QPoint second(int(origin + barWidth * 1.5), g.y0 - 2);
    EXPECT_EQ(ToolTipAfterMove(chart, second), "slot 1\n12.0%");
    // The gap after the last bar of the slot, and the missing bar of the second slot's first series.
    EXPECT_TRUE(ToolTipAfterMove(chart, QPoint(int(origin + barWidth * 3.5), g.y0 - 2)).isEmpty());
    EXPECT_TRUE(ToolTipAfterMove(chart, QPoint(int(origin + g.xStep * 2 + barWidth * 1.5), g.y0 - 2)).isEmpty());
}

TEST(BarGraph, AnExportIsLaidOutForThePixmapNotTheWidget)
{
    QBarGraph chart;
    chart.resize(200, 150);
    chart.setXYColor(QColor(200, 0, 0));
    chart.setChartData({Line(Qt::blue, "only", {10, 20})});
    QPixmap pixmap(400, 300);
    chart.saveImage(pixmap);
    const QImage image = pixmap.toImage();
    const Charts::FrameGeometry g = Frame(400, 300, 50, 2);
    EXPECT_EQ(image.pixelColor(g.yAxisBar.center()), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(g.xAxisBar.center()), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    const int barX = int(g.SlotX(1)) + 2;
    EXPECT_EQ(image.pixelColor(barX, g.ValueY(20) + 3), QColor(Qt::blue));
}

TEST(LineChart, ADotShowsItsValueTheLegendItsNameAndTheExportNoHighlight)
{
    QLineChart chart;
    chart.resize(400, 300);
    chart.setYLabel("kB");
    chart.SetXRightValue(120);
    chart.setChartData({Line(Qt::red, "inbound", {5, NAN, 25}), Line(Qt::green, "out", {5, 10, 15})});
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));

    Charts::FrameGeometry g = Frame(400, 300, 120, 3);
    // Both lines pass through the first point: the later line wins.
    EXPECT_EQ(ToolTipAfterMove(chart, QPoint(int(g.SlotX(0)) + 3, g.ValueY(5))), "slot 1\n[5.0kB]");
    EXPECT_EQ(ToolTipAfterMove(chart, QPoint(int(g.SlotX(2)) - 10, g.ValueY(25))), "slot 3\n[25.0kB]");
    const int rowHeight = chart.fontMetrics().height() + 8;
    EXPECT_EQ(ToolTipAfterMove(chart, QPoint(399, rowHeight + rowHeight / 2)), "out");

    QPixmap pixmap(400, 300);
    chart.saveImage(pixmap);
    const QImage image = pixmap.toImage();
    EXPECT_EQ(image.pixelColor(1, 299), QColor(58, 62, 67));
}

TEST(BarList, RowsFillTwoColumnsAndKeepTheirShareInTheText)
{
    GraphDataBar list;
    auto* empty = list.findChild<QLabel*>("labNoData");
    auto* area = list.findChild<QScrollArea*>("scrollAreaBar");
    EXPECT_EQ(empty->text(), "Temporarily no data");
    EXPECT_TRUE(area->isHidden());

    std::vector<SingleBarParam> items;
    for (int key = 13; key >= 1; --key) {
        SingleBarParam item;
        item.iKey = key;
        item.strName = QString("Camera number %1 at the gate").arg(key);
        item.iValue = key == 1 ? 29 : key == 2 ? 15 : key;
        item.iTotal = key == 1 ? 100 : 10;
        items.push_back(item);
    }
    list.AddItems(items, LayoutType_TwoColumns);
    EXPECT_FALSE(area->isHidden());
    EXPECT_TRUE(empty->isHidden());
    auto* left = list.findChild<QVBoxLayout*>("leftLayout");
    auto* right = list.findChild<QVBoxLayout*>("rightLayout");
    EXPECT_EQ(left->count() - 1, 7);
    EXPECT_EQ(right->count() - 1, 6);

    const auto row = [&](int index) { return static_cast<QHBoxLayout*>(left->itemAt(index)->layout()); };
    const auto value = [&](int index) { return qobject_cast<QLabel*>(row(index)->itemAt(2)->widget())->text(); };
    EXPECT_EQ(value(0), "29/100(29%)");
    EXPECT_EQ(value(1), "15/10(150%)");
    EXPECT_EQ(qobject_cast<QProgressBar*>(row(1)->itemAt(1)->widget())->value(), 100);
    auto* name = qobject_cast<QLabel*>(row(0)->itemAt(0)->widget());
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(name->toolTip(), "Camera number 1 at the gate");

    SingleBarParam changed = items.back();
    changed.iValue = 50;
    list.SetItemData(changed);
    EXPECT_EQ(value(0), "50/100(50%)");
    list.AddItems({}, LayoutType_OneColumn);
    EXPECT_TRUE(area->isHidden());
    EXPECT_EQ(left->count(), 1);
}

TEST(RingChart, APressReportsThePartUnderThePointersDirection)
{
    RingDataBar ring;
    ring.resize(237, 257);
    ring.SetData(53, 100, true);
    EXPECT_EQ(ring.findChild<QLabel*>("labData")->text(), "53/100");
    ring.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ring));
    ring.repaint();
    QSignalSpy clicks(&ring, &RingDataBar::SignalMouseClicked);
    const QPoint centre(237 / 2, 2 * 257 / 5);
    // Right of the centre and a little down lies at about 100 degrees, inside the 190-degree value arc.
    QTest::mouseMove(&ring, centre + QPoint(30, 5));
    QTest::mousePress(&ring, Qt::LeftButton, {}, centre + QPoint(30, 5));
    QTest::mousePress(&ring, Qt::LeftButton, {}, centre + QPoint(-30, -5));
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0][0].value<RingAreaType>(), RingArea_Value);
    EXPECT_EQ(clicks[1][0].value<RingAreaType>(), RingArea_Remainder);
}

TEST(RoundProgress, TheTextFollowsTheFormatAndTheRangeKeepsItsOrder)
{
    RoundBar bar;
    EXPECT_EQ(bar.valueToText(25), "25.0%");
    bar.setRange(0, 10);
    bar.setDecimals(0);
    bar.setFormat("%v / %m");
    EXPECT_EQ(bar.valueToText(3), "3 / 11");
    bar.setFormat("%P %V");
    EXPECT_EQ(bar.valueToText(3), "%P %V");
    bar.setDecimals(-2);
    EXPECT_EQ(bar.decimals(), 0);
    bar.setRange(10, 5);
    EXPECT_EQ(bar.minimum(), 5);
    EXPECT_EQ(bar.maximum(), 10);
    EXPECT_EQ(bar.value(), 10);
    bar.setValue(3);
    EXPECT_EQ(bar.value(), 5);
    bar.setFormat("%p%");
    bar.setRange(50, 100);
    bar.setValue(75);
    EXPECT_EQ(bar.valueToText(75), "50%");
}

TEST(Charts, EveryChartInBothSkins)
{
    ForEachSkin([] {
        const bool light = VeskGUI::GetSkinVersion() == QLatin1String("White");
        // The bar chart draws near-white texts and no ground of its own: as on the viewer's statistics page, it
        // stands on a panel in the dark skin's chart colours, whatever the skin.
        QWidget panel;
        panel.setAutoFillBackground(true);
        QPalette ground = panel.palette();
        ground.setColor(QPalette::Window, kChartGround);
        panel.setPalette(ground);
        panel.resize(480, 300);
        auto* bars = new QBarGraph(&panel);
        bars->resize(480, 300);
        bars->setXTitles({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}, 7);
        bars->setYRange(0, 40);
        bars->setXLabel("day");
        bars->setYLabel("alarms");
        // The axis bars and the bands are the user's colours, chosen for the ground.
        bars->setXYColor(kChartAxes);
        bars->setBackground({{true, true, 5, 6, QColor(70, 80, 90)}});
        bars->setChartData({Line(QColor("#4285F4"), "motion", {12, 18, 25, 9, 30, 14, 6}),
                            Line(QColor("#F55827"), "door", {5, NAN, 8, 11, 3, 7, 2})});
        panel.show();
        const QImage barsShot = Snapshot(panel, "chart-bars");
        EXPECT_EQ(barsShot.pixelColor(1, 1), kChartGround);
        const int yStrip = int(bars->getYTitleWidth());
        const int xStrip = int(bars->getXTitleHeight());
        EXPECT_GE(TextContrast(barsShot, QRect(0, 40, yStrip, 300 - 40 - xStrip)), kReadable) << "the Y labels";
        EXPECT_GE(TextContrast(barsShot, QRect(yStrip, 300 - xStrip, 480 - yStrip - 50, xStrip)), kReadable)
            << "the X labels";
        const int row = bars->fontMetrics().height() + 5;
        const int names = bars->fontMetrics().horizontalAdvance("motion") + 6;
        EXPECT_GE(TextContrast(barsShot, QRect(480 - names, 0, names, 2 * row)), kReadable) << "the legend's names";

        const QColor axes = light ? QColor(40, 40, 40) : QColor("#505864");
        QLineChart line;
        line.resize(480, 300);
        line.setXYColor(axes);
        line.setAxisTextColor(QColor("#909399"));
        line.setTopTextColor(light ? Qt::black : Qt::white);
        line.setBackgroundColor(light ? QColor("#FFFFFF") : QColor(58, 62, 67));
        line.setChartData({Line(QColor("#4285F4"), "inbound", {4, 9, 15, 12, 20, 26, 18}),
                           Line(QColor("#34A853"), "outbound", {2, 5, NAN, 9, 7, 11, 16})});
        line.show();
        line.lightLine(0);
        Snapshot(line, "chart-line");

        GraphDataBar list;
        list.resize(860, 300);
        std::vector<SingleBarParam> rows;
        for (int key = 1; key <= 9; ++key)
            rows.push_back({QString("Gate %1").arg(key), {}, key, 50, key * 5, key <= 3, key, 60, 190, 120});
        list.AddItems(rows, LayoutType_TwoColumns);
        list.SetTitle("Alarms per camera");
        list.show();
        Snapshot(list, "chart-barlist");

        RingDataBar ring;
        ring.resize(237, 257);
        ring.SetData(37, 120, true);
        ring.SetTitle("Handled");
        ring.SetExpand(true);
        ring.SetExpandTitle("handled", "open");
        ring.show();
        Snapshot(ring, "chart-ring");

        TriangleDataBar spline;
        spline.resize(360, 240);
        TriangleData first;
        first.vecValue = {5, 12, 8, 20, 15, 28, 22};
        first.bFill = true;
        first.iLineId = 1;
        spline.SetLineData(first);
        TriangleData second;
        second.vecValue = {2, 6, 10, 7, 12, 9, 14};
        second.clrLine = QColor("#4285F4");
        second.iLineId = 2;
        spline.SetLineData(second);
        spline.OnLineSelect(1, true);
        spline.SetTitle("Faces per hour");
        spline.show();
        Snapshot(spline, "chart-spline");

        QRoundProgressBar round;
        round.resize(120, 120);
        round.setValue(64);
        round.show();
        Snapshot(round, "chart-round");
    });
}

TEST(Charts, TheScreenTextsKeepTheirOwnColoursInBothSkins)
{
    ForEachSkin([] {
        const bool light = VeskGUI::GetSkinVersion() == QLatin1String("White");
        // On a transparent ground a fully covered text pixel has the pen's own colour.
        QBarGraph bars;
        bars.resize(480, 300);
        bars.setYRange(0, 40);
        bars.setXTitles({"01", "02", "03"}, 3);
        bars.setYLabel("alarms");
        bars.setChartData({Line(QColor("#4285F4"), "alarms", {3, 8, 5})});
        QImage picture(bars.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        bars.render(&picture, {}, {}, QWidget::DrawChildren);
        const int yStrip = int(bars.getYTitleWidth());
        const int xStrip = int(bars.getXTitleHeight());
        EXPECT_EQ(MostOpaque(picture, QRect(0, 40, yStrip - 2, 300 - 40 - xStrip)), QColor(238, 238, 238, 255))
            << "the Y labels";
        EXPECT_EQ(MostOpaque(picture, QRect(yStrip, 300 - xStrip + 2, 480 - yStrip - 50, xStrip - 2)),
                  QColor(238, 238, 238, 255))
            << "the X labels";
        const int row = bars.fontMetrics().height() + 5;
        const int legendWidth = bars.fontMetrics().horizontalAdvance("alarms") + row + 18;
        EXPECT_EQ(MostOpaque(picture, QRect(480 - legendWidth + row + 12, 0, legendWidth - row - 12, row)),
                  QColor(255, 255, 255, 150))
            << "the legend's names";

        // An empty ring's percentage is in the track's colour, on the disc's.
        RingDataBar ring;
        ring.resize(237, 257);
        ring.SetData(5, 0, true);
        const QImage shown = ring.grab().toImage();
        const QPoint centre(237 / 2, 2 * 257 / 5);
        const QColor disc = light ? QColor("#FFFFFF") : QColor("#2e3236");
        const QColor track = light ? QColor("#E4E7EC") : QColor("#454548");
        EXPECT_EQ(shown.pixelColor(centre + QPoint(0, 30)), disc);
        EXPECT_EQ(FarthestFrom(shown, QRect(centre - QPoint(22, 14), QSize(44, 28)), disc), track);

        // A row's count is the same grey in either skin.
        GraphDataBar list;
        list.AddItems({{"Gate", {}, 1, 7, 3, false, 0, 60, 190, 120}}, LayoutType_OneColumn);
        QLabel* count = nullptr;
        for (QLabel* label : list.findChildren<QLabel*>())
            if (label->text() == "3/7(42%)")
                count = label;
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->styleSheet().toStdString(), "color: #b1b6bc;");
    });
}
