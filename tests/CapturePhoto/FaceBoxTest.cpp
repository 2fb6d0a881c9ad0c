#include "CapturePhoto/MovableRect.h"
#include "CapturePhoto/private/RegionGeometry.h"
#include "CapturePhoto/private/RegionWidget.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Ambrel;
using RegionGeometry::Zone;

TEST(FaceBoxGeometry, ZonesReachSixPixelsAroundEdgesAndCorners)
{
    const QRect box(100, 100, 200, 100);
    struct Case
    {
        QPoint point;
        Zone zone;
    };
    const Case cases[] = {
        {{95, 95}, Zone::TopLeft},       {{94, 94}, Zone::Inside},      {{305, 95}, Zone::TopRight},
        {{305, 205}, Zone::BottomRight}, {{95, 205}, Zone::BottomLeft}, {{200, 103}, Zone::Top},
        {{200, 198}, Zone::Bottom},      {{298, 150}, Zone::Right},     {{102, 150}, Zone::Left},
        {{200, 150}, Zone::Inside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegionGeometry::HitZone(box, c.point), c.zone) << c.point.x() << "," << c.point.y();
}

TEST(FaceBoxGeometry, DragsStopAtBoundsAndRefusedResizesKeepTheEdges)
{
    RegionGeometry::Drag drag;
    drag.edges = {100, 100, 300, 200};
    drag.bounds = {0, 0, 640, 480};
    drag.limits = {640, 480, 100, 50};
    drag.boxSize = QSize(200, 100);
    drag.zone = Zone::Right;
    EXPECT_EQ(RegionGeometry::Apply(drag, {900, 150}).edges, (RegionGeometry::Edges{100, 100, 640, 200}));
    // Past the left edge the width would be 0, below the minimum: refused, and the edges stay where the box is.
    auto refused = RegionGeometry::Apply(drag, {50, 150});
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.edges, drag.edges);
    drag.zone = Zone::Left;
    refused = RegionGeometry::Apply(drag, {201, 150});
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.edges, drag.edges);
    EXPECT_FALSE(RegionGeometry::Apply(drag, {200, 150}).refused);

    // An inside drag beyond the bounds keeps the box inside them, and its size.
    drag.zone = Zone::Inside;
    drag.press = {150, 150};
    drag.pressTopLeft = {100, 100};
    const auto moved = RegionGeometry::Apply(drag, {900, 900});
    EXPECT_EQ(moved.edges, (RegionGeometry::Edges{440, 380, 640, 480}));
}

TEST(FaceBoxes, ReportDeleteAndLimitTheirBoxes)
{
    QWidget picture;
    picture.resize(640, 480);
    MovableRect boxes(&picture);
    boxes.setMargins(0, 0, 640, 480);
    boxes.addRect(&picture, 92.7, 20, 454.5, 440, true, MovableRect::BigRect);
    boxes.addRect(&picture, 10, 10, 50, 50, true, MovableRect::SmallRect);
    auto* big = picture.findChildren<RegionWidget*>().at(0);
    EXPECT_EQ(big->geometry(), QRect(92, 20, 454, 440));
    EXPECT_FALSE(big->isVisible());
    MovableRect::RectInfo info;
    boxes.GetPosAt(0, &info);
    EXPECT_EQ(info.rect, QRectF(92, 20, 454, 440));
    EXPECT_EQ(info.kind, MovableRect::BigRect);
    // An index out of range, or no output, leaves everything alone.
    MovableRect::RectInfo untouched{{1, 2, 3, 4}, 7};
    boxes.GetPosAt(2, &untouched);
    boxes.GetPosAt(-1, &untouched);
    boxes.GetPosAt(0, nullptr);
    EXPECT_EQ(untouched.rect, QRectF(1, 2, 3, 4));
    EXPECT_EQ(untouched.kind, 7);

    // After a delete no box is current, so a second delete removes nothing.
    emit boxes.sgnDeleteArea();
    EXPECT_EQ(boxes.GetAllNum(), 1);
    emit boxes.sgnDeleteArea();
    EXPECT_EQ(boxes.GetAllNum(), 1);
    boxes.Clear();
    EXPECT_EQ(boxes.GetAllNum(), 0);
}

TEST(FaceBoxes, MouseDragsReportOnlyAcceptedChanges)
{
    QWidget picture;
    picture.resize(640, 480);
    MovableRect boxes(&picture);
    boxes.setMargins(0, 0, 640, 480);
    boxes.addRect(&picture, 100, 100, 200, 100, true, MovableRect::BigRect);
    boxes.SetBigRectMinSize(150, 50);
    boxes.addRect(&picture, 400, 300, 60, 60, true, MovableRect::SmallRect);
    emit boxes.sgnUpdate();
    picture.show();
    auto* box = picture.findChildren<RegionWidget*>().at(0);
    QSignalSpy clicked(box, &RegionWidget::singleClicked);
    QSignalSpy changed(&boxes, &MovableRect::changedFram);

    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(changed.count(), 0);

    // Narrowing the left edge to 149 is refused; the box and its report stay.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(2, 50));
    QMouseEvent move(QEvent::MouseMove, QPoint(53, 50), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(box, &move);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(53, 50));
    EXPECT_EQ(box->geometry(), QRect(100, 100, 200, 100));
    MovableRect::RectInfo info;
    boxes.GetPosAt(0, &info);
    EXPECT_EQ(info.rect, QRectF(100, 100, 200, 100));
    EXPECT_EQ(changed.count(), 0);

    // Moving the box is reported.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(100, 50));
    QMouseEvent drag(QEvent::MouseMove, QPoint(120, 60), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(box, &drag);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(120, 60));
    EXPECT_EQ(box->geometry(), QRect(120, 110, 200, 100));
    EXPECT_EQ(changed.count(), 1);
}
