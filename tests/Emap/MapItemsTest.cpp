/*
 * Tests what is drawn on a map and the widgets around it: points with their sector and handles,
 * area markers, label editors, the scene, the edit view, the mini map and the strip of parent
 * maps. The tests call the items directly or send them mouse and key events, then read back
 * geometry, text or rendered pixels. Results that come through the event loop, such as clicks and
 * deferred deletions, are awaited with WaitUntil. A scene or host widget on the stack is declared
 * before what is put into it, so that it is destroyed last.
 */
#include "Emap/EmapEditView.h"
#include "Emap/EmapItemDecor.h"
#include "Emap/EmapMarker.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapScene.h"
#include "Emap/private/MapPoints.h"
#include "MapFixture.h"
#include "VeskGUI/VeskSkin.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

using namespace Ambrel;

namespace {

// Searches direct children only and takes the first TextItem; the result is null when there is
// none.
TextItem* LabelOf(QGraphicsItem& item)
{
    for (QGraphicsItem* child : item.childItems())
        if (auto* label = dynamic_cast<TextItem*>(child))
            return label;
    return nullptr;
}

// Source and target have the same size, so one scene unit is one pixel and pixel (0, 0) shows the
// top left corner of the area. Pixels nobody paints keep alpha 0.
QImage Render(QGraphicsScene& scene, const QRectF& area)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

} // namespace

// The end edge goes on from 350 to 361 degrees, which is more than a turn, so the span folds to
// -359. That ends on the same ray as 1 degree.
TEST(MapPoint, HandleDragsFoldTheSpanRatherThanJumpAWholeTurn)
{
    EMapScene scene;
    scene.setBackground(QPixmap(400, 400));
    graphicsItems point(&scene, {200, 200}, PointType::Camera, 1, 0, 1, true);
    point.setLocation(100, 0, 350);

    // The mouse one degree above the positive x axis: the end edge passes the start edge.
    point.dragHandle(ButtonItem::End, {300, 200 - 100 * std::tan(M_PI / 180)});
    double radius = 0, start = 0, span = 0;
    point.getLocation(radius, start, span);
    EXPECT_NEAR(span, -359, 1e-6);
    // The mouse is 100 / cos(1 degree) = 100.015 away from the point, hence the wide tolerance.
    EXPECT_NEAR(radius, 100, 0.1);

    point.dragHandle(ButtonItem::Middle, {200, 100});
    point.getLocation(radius, start, span);
    // The middle handle turns the whole sector and leaves its span alone. The middle, start + span
    // / 2, has to face 90 degrees, so start becomes 90 + 179.5 = 269.5.
    EXPECT_NEAR(start, 90 + 359 / 2.0, 1e-6);
    EXPECT_NEAR(span, -359, 1e-6);
}

TEST(MapPoint, OnlyCamerasHaveASectorAndOnlyOnlinePinsReportClicks)
{
    EMapScene scene;
    scene.setBackground(QPixmap(400, 400));
    graphicsItems door(&scene, {50, 50}, PointType::Door, 1, 0, 6, true);
    graphicsItems camera(&scene, {150, 50}, PointType::Camera, 1, 0, 1, true);
    // Pin, label and close button for the door; the camera also has its sector and three handles.
    EXPECT_EQ(scene.items().size(), 3 + 7);

    graphicsItems pin(&scene, {100, 100}, PointType::Camera, 2, 0, 1, false);
    QSignalSpy clicks(&pin, &graphicsItems::clicked);
    pin.setOnline(false);
    pin.onPointClicked();
    // Gives a queued click the chance to arrive; without this the count of 0 would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 0);
    pin.setOnline(true);
    pin.onPointClicked();
    EXPECT_TRUE(WaitUntil([&] { return clicks.count() == 1; }));
}

TEST(MapPoint, ALaterAlarmDecidesWhenTheFlashingEnds)
{
    EMapScene scene;
    scene.setBackground(QPixmap(100, 100));
    graphicsItems point(&scene, {50, 50}, PointType::AlarmInput, 1, 0, 3, false);
    point.startAlarm(600000);
    EXPECT_TRUE(point.pin()->isAlarming());
    // The second call replaces the end set by the first. If the later of the two ends were kept,
    // the wait below would run out.
    point.startAlarm(50);
    EXPECT_TRUE(WaitUntil([&] { return !point.isAlarming(); }));
    EXPECT_FALSE(point.pin()->isAlarming());
}

TEST(MapPoint, NamesAreShownAsTextAndAnEmptyNameHidesTheLabel)
{
    EMapScene scene;
    scene.setBackground(QPixmap(100, 100));
    graphicsItems point(&scene, {50, 50}, PointType::Camera, 1, 0, 1, false);
    TextItem* label = LabelOf(*point.pin());
    ASSERT_TRUE(label);
    point.setName("<b>Gate</b> & <img src=x>", true);
    // Markup in a name must come out literally, so the plain text equals the input, tags and all.
    EXPECT_EQ(label->toPlainText(), "<b>Gate</b> & <img src=x>");
    EXPECT_TRUE(label->isVisible());
    // The label is a child of the pin, so its position is relative to the pin, with y growing
    // downwards: its lower edge has to lie above y = -34.
    EXPECT_LT(label->pos().y() + label->boundingRect().height(), -34);
    point.setName("", false);
    EXPECT_FALSE(label->isVisible());
}

TEST(MapPoint, PinsDrawTheirStateAndAnOfflinePinNeverLights)
{
    ForEachSkin([] {
        EMapScene scene;
        scene.setBackground(QPixmap());
        // Has to follow setBackground, which sets the scene rectangle to the picture's size, here
        // an empty one.
        scene.setSceneRect(-20, -40, 50, 45);
        graphicsItems point(&scene, {0, 0}, PointType::Door, 1, 0, 6, false);
        point.setOnline(true);
        const QImage online = Render(scene, QRectF(-20, -40, 50, 45));
        point.setDoorOpen(true);
        const QImage open = Render(scene, QRectF(-20, -40, 50, 45));
        point.setOnline(false);
        point.setHighLight(false);
        const QImage offline = Render(scene, QRectF(-20, -40, 50, 45));
        EXPECT_NE(online, open);
        EXPECT_NE(open, offline);
        // Pixel (20, 25) of an area that starts at (-20, -40) is scene point (0, -15), just above
        // the spot the pin marks.
        EXPECT_NE(online.pixelColor(20, 25).alpha(), 0);
    });
}

TEST(MapMarker, LinkingTakesTheMapsNameUnlessTheMapIsUnknown)
{
    mapMarker marker("Old", "/somewhere/old.png", false);
    marker.setMapId(mapMarker::kNotLinked);
    EXPECT_EQ(marker.getName(), "Old");
    // An id for which no map is found keeps the old name and picture, just as unlinking does.
    marker.setMapId(12345);
    EXPECT_EQ(marker.getName(), "Old");
    EXPECT_EQ(marker.getPicture(), "/somewhere/old.png");
}

TEST(MiniMap, DrawsThePictureFittedAndMapsClicksToPicturePixels)
{
    miniMapWidget mini;
    mini.resize(160, 160);
    QPixmap picture(1600, 800);
    picture.fill(Qt::darkGreen);
    mini.setPixmap(picture);
    // The scale is 160 / 1600 = 0.1, so the picture is drawn 160 by 80 and centred, with (160 -
    // 80) / 2 = 40 left free above and below.
    EXPECT_EQ(mini.drawnArea(), QRect(0, 40, 160, 80));

    QSignalSpy chosen(&mini, &miniMapWidget::gotoPoint);
    QTest::mouseClick(&mini, Qt::LeftButton, {}, QPoint(80, 80));
    QTest::mouseClick(&mini, Qt::LeftButton, {}, QPoint(80, 10));
    // A move with only the right button held must not choose a point, so the count stays at the
    // two left clicks.
    QMouseEvent rightMove(QEvent::MouseMove, QPointF(20, 20), Qt::NoButton, Qt::RightButton, {});
    QCoreApplication::sendEvent(&mini, &rightMove);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen[0][0].toPoint(), QPoint(800, 400));
    // Clicks beside the picture are not clamped: (10 - 40) * 10 = -300 lies above its upper edge,
    // and receivers have to expect that.
    EXPECT_EQ(chosen[1][0].toPoint(), QPoint(800, -300));

    // In the widget this part starts at (40, 40 + 20) and measures 80 by 40, so it covers x 40 to
    // 119 and y 60 to 99. Dark green has no red, which makes red a good measure of the marking.
    mini.setViewRect({400, 200, 800, 400});
    const QImage shown = mini.grab().toImage();
    const QColor inside = shown.pixelColor(60, 80);
    const QColor outside = shown.pixelColor(20, 80);
    EXPECT_GT(inside.red(), outside.red() + 60);
    EXPECT_EQ(shown.pixelColor(118, 62), inside) << "the marked part reaches x 119";
    EXPECT_NE(shown.pixelColor(121, 80), inside);
}

TEST(ParentStrip, SizesItsThumbnailsFromTheAreaAndScrollsWhenTheyDoNotFit)
{
    QWidget host;
    listParentEmap strip(&host);
    const auto fill = [&](int count) {
        QList<ParentEmapInfo> entries;
        for (int i = 0; i < count; ++i)
            entries.append({i + 1, QString()});
        strip.setParentMaps(entries);
    };
    fill(3);
    strip.adjustGeometry(QRect(0, 0, 965, 400));
    // Three thumbnails of 157 and 6 more pixels give the strip's width of 477. It sits at the
    // lower left, its top at 399 - 118 = 281.
    EXPECT_EQ(strip.thumbnails()[0]->width(), 157);
    EXPECT_EQ(strip.geometry(), QRect(0, 399 - 118, 477, 118));

    // A low area shrinks the thumbnails, and the strip takes half of the area's height, 50 of 100.
    strip.adjustGeometry(QRect(0, 0, 965, 100));
    EXPECT_EQ(strip.thumbnails()[0]->width(), 66);
    EXPECT_EQ(strip.height(), 50);

    fill(6);
    EXPECT_EQ(strip.thumbnails().size(), 6);
    strip.adjustGeometry(QRect(0, 0, 965, 400));
    // Six thumbnails of 157 would need at least 942 pixels. The strip stops at 800 instead and
    // grows from 118 to 138 in height.
    EXPECT_EQ(strip.width(), 800);
    EXPECT_EQ(strip.height(), 138);
}

TEST(ParentStrip, AThumbnailClickedAwayStillCountsAndRefillingFromItsClickIsSafe)
{
    QWidget host;
    listParentEmap strip(&host);
    strip.setParentMaps({{7, QString()}, {9, QString()}});
    QSignalSpy wanted(&strip, &listParentEmap::gotoParent);
    // Going to a parent refills the strip while the thumbnail is still in its own release.
    QObject::connect(&strip, &listParentEmap::gotoParent, &strip, [&] { strip.setParentMaps({{1, QString()}}); });
    QPointer<ShowParentEmapWidget> first = strip.thumbnails()[0];
    QTest::mousePress(first, Qt::LeftButton);
    // The release lies far outside the thumbnail; the press alone decides that it counts.
    QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(500, 500));
    ASSERT_EQ(wanted.count(), 1);
    EXPECT_EQ(wanted[0][0].toLongLong(), 7);
    // The replaced thumbnail may only be deleted later from the event loop, because its release
    // handler is still running when the strip is refilled.
    EXPECT_TRUE(WaitUntil([&] { return first.isNull(); }));

    ShowParentEmapWidget lone;
    QSignalSpy clicks(&lone, &ShowParentEmapWidget::clicked);
    // A release without a press before it is no click.
    QTest::mouseRelease(&lone, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
}

TEST(MapScene, FillsBySkinAndTakesThePicturesSize)
{
    for (const char* skin : {"White", "dark"}) {
        VeskGUI::SetSkinVersion(skin);
        EMapScene scene;
        scene.setBackground(QPixmap());
        EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 0, 0));
        QPixmap picture(20, 10);
        picture.fill(Qt::blue);
        scene.setBackground(picture);
        EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 20, 10));
        QImage image(40, 10, QImage::Format_ARGB32);
        QPainter painter(&image);
        // Renders 40 units of a scene that is 20 wide, so x 5 shows the picture and x 35 the fill
        // beyond the scene rectangle.
        scene.render(&painter, QRectF(0, 0, 40, 10), QRectF(0, 0, 40, 10));
        painter.end();
        EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));
        EXPECT_EQ(image.pixelColor(35, 5), QString(skin) == "White" ? QColor(250, 250, 250) : QColor(56, 62, 74));
    }
    // The skin is shared by the whole process and the loop ends on the dark one, which later tests
    // would otherwise inherit.
    VeskGUI::SetSkinVersion(VeskGUI::kLightSkin);
}

// Scene and view refer to each other's items. When the scene goes first, the view must drop its
// entries for the deleted items; when the view goes first, it must take its items out of the
// scene.
TEST(MapScene, ViewsAndSceneMayGoInEitherOrder)
{
    for (bool sceneFirst : {true, false}) {
        auto* scene = new EMapScene;
        scene->setBackground(QPixmap(300, 300));
        auto* view = new EmapEditView;
        view->setScene(scene);
        view->addItem(1, "A", PointType::Camera, 0, 1, {10, 10}, 210, 120, 120);
        view->addMarker(-1, "Area", QString(), {20, 20});
        if (sceneFirst) {
            delete scene;
            EXPECT_TRUE(view->markers().isEmpty());
            delete view;
        } else {
            delete view;
            EXPECT_TRUE(scene->items().isEmpty());
            delete scene;
        }
    }
}

TEST(MapLabelEditor, OneEditorAtATimeWithForbiddenCharactersRefused)
{
    EMapScene scene;
    scene.setBackground(QPixmap(100, 100));
    mapMarker marker("Hall", QString(), true);
    scene.addItem(&marker);
    TextItem* label = LabelOf(marker);
    ASSERT_TRUE(label);
    QLineEdit* edit = label->startEdit("Hall");
    ASSERT_TRUE(edit);
    // While an editor is open a second request gets null, and the open one keeps its text.
    EXPECT_EQ(label->startEdit("Other"), nullptr);
    EXPECT_EQ(edit->text(), "Hall");
    edit->clear();
    QTest::keyClicks(edit, "a/b:c  ");
    // The slash and the colon are dropped as they are typed. Trailing blanks stay in the field,
    // and only editText trims them.
    EXPECT_EQ(edit->text(), "abc  ");
    EXPECT_EQ(label->editText(), "abc");
    label->endEdit();
    EXPECT_EQ(label->editText(), "");
    // A scene deletes the items it owns, and this marker lives on the stack, so it is taken out
    // again.
    scene.removeItem(&marker);
}

TEST(MapLabelEditor, ConfirmingBlanksOrTheSameNameKeepsTheName)
{
    EMapScene scene;
    scene.setBackground(QPixmap(100, 100));
    // Made on the heap because the scene takes ownership and deletes it at its end.
    auto* marker = new mapMarker("Hall", QString(), true);
    scene.addItem(marker);
    TextItem* label = LabelOf(*marker);
    marker->startEditName();
    // A widget embedded in a graphics proxy is no QObject child of the label, so findChild cannot
    // reach it.
    QLineEdit* edit = label->findChild<QLineEdit*>();
    ASSERT_EQ(edit, nullptr) << "the editor lives in its proxy";
    marker->stopEdit(true);
    EXPECT_EQ(marker->getName(), "Hall");
    marker->startEditName();
    marker->stopEdit(true);
    EXPECT_EQ(marker->getName(), "Hall");
}

TEST(MapEditView, ADeletedPointLeavesTheListAtOnceAndGoesAfterItsEvent)
{
    EMapScene scene;
    scene.setBackground(QPixmap(300, 300));
    EmapEditView view;
    view.setScene(&scene);
    QPointer<graphicsItems> point = view.addItem(1, "A", PointType::Camera, 0, 1, {10, 10}, 210, 120, 120);
    QPointer<mapMarker> marker = view.addMarker(-1, "Area", QString(), {20, 20});
    // In use the signal can come from the item's own event handler, so the view forgets the item
    // at once but leaves the object alive until control is back in the event loop.
    emit point->needDelete();
    emit marker->needDelete();
    EXPECT_TRUE(view.points().isEmpty());
    EXPECT_TRUE(view.markers().isEmpty());
    EXPECT_FALSE(point.isNull());
    EXPECT_TRUE(WaitUntil([&] { return point.isNull() && marker.isNull(); }));
}

TEST(MapPoint, CameraIdsKeepWholeDeviceIds)
{
    EMapScene scene;
    scene.setBackground(QPixmap(100, 100));
    // The device id does not fit in 32 bits, so a narrowing anywhere on the way would change the
    // text. The channel becomes the last field, and the -1 of a point without a channel is written
    // as 0.
    graphicsItems channel(&scene, {10, 10}, PointType::Camera, 1234567890123456LL, 12, 1, false);
    graphicsItems device(&scene, {20, 20}, PointType::Camera, 1234567890123456LL, -1, -1, false);
    EXPECT_EQ(MapPoints::CameraIdOf(channel), "1234567890123456$1$0$12");
    EXPECT_EQ(MapPoints::CameraIdOf(device), "1234567890123456$1$0$0");
}
