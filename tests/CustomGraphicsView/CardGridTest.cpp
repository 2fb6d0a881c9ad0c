/*
 * Checks the card grid from its layout up to the finished widget. The layout tests place plain
 * rectangles and compare exact positions; the item tests load pictures into a single card; the
 * grid tests use the whole widget with painting, scrolling and mouse clicks. Pictures are loaded
 * within the call unless a card is given a ready one, and the drawing is done by a slot that asks
 * the grid for the card's data. Removed cards go by deferred deletion, so a test that looks for
 * the effects of their destruction calls Flush first.
 */
#include "CustomGraphicsView/CustomDataView.h"
#include "CustomGraphicsView/CustomGraphicsLayout.h"
#include "CustomGraphicsView/CustomItemViewWidget.h"
#include "CustomGraphicsView/private/CustomDataItem.h"
#include "support/Files.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>

using Ambrel::CustomItemViewWidget;

namespace {

/// A view with a scene and a layout of the grid's margins and spacings.
struct Grid
{
    explicit Grid(int type, int limit, bool insertOrder = false)
        : layout(type, &view, insertOrder)
    {
        view.InitScene();
        // With cards of 120 by 80, these margins and spacings put the first card at (10, 10), the
        // next column 125 further right and the next row 85 further down.
        layout.SetScenceMargins(10, 10, 10, 10);
        layout.SetHorizontalSpacing(5);
        layout.SetVerticalSpacing(5);
        layout.SetLimitNum(limit);
    }

    QGraphicsRectItem* Add()
    {
        auto* card = new QGraphicsRectItem(0, 0, 120, 80);
        // Without a pen its bounding rectangle is the card's size.
        card->setPen(Qt::NoPen);
        layout.AddItem(card);
        return card;
    }

    CustomDataView view{nullptr};
    // Needs the view's address and so stands after it; it is also destroyed before it.
    CustomGraphicsLayout layout;
};

void Flush()
{
    // Deferred deletion normally waits for the event loop, which these tests do not keep running.
    // Sending just this kind of event destroys the waiting objects at once and leaves other posted
    // events alone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// In the viewport's coordinates, which is where the mouse events are sent. A card scrolled out of
// sight gives a point outside, so scroll to it first.
QPoint CentreOf(CustomItemViewWidget& grid, QGraphicsItem* card)
{
    auto* view = grid.findChild<CustomDataView*>("wgtDataView");
    return view->mapFromScene(card->sceneBoundingRect().center());
}

QWidget* Viewport(CustomItemViewWidget& grid)
{
    return grid.findChild<CustomDataView*>("wgtDataView")->viewport();
}

} // namespace

TEST(CardLayout, RowsAndColumnsPlaceTheirCardsInTheirOrder)
{
    Grid rows(0, 3);
    QGraphicsRectItem* a = rows.Add();
    QGraphicsRectItem* b = rows.Add();
    QGraphicsRectItem* c = rows.Add();
    // Without the insert order flag the newest card leads: c at 10, b at 10 + 125 = 135 and a at
    // 135 + 125 = 260.
    EXPECT_EQ(c->pos(), QPointF(10, 10));
    EXPECT_EQ(b->pos(), QPointF(135, 10));
    EXPECT_EQ(a->pos(), QPointF(260, 10));
    // A card that is already there is not placed a second time; the answer is 1, where b stands.
    EXPECT_EQ(rows.layout.AddItem(b), 1);

    Grid ordered(0, 3, true);
    QGraphicsRectItem* first = ordered.Add();
    ordered.Add();
    EXPECT_EQ(first->pos(), QPointF(10, 10));

    // Type 2 fills downwards, here two cards to a column: the second lies at 10 + 85 = 95 and the
    // third opens a new column at x = 135.
    Grid columns(2, 2);
    QGraphicsRectItem* oldest = columns.Add();
    QGraphicsRectItem* middle = columns.Add();
    QGraphicsRectItem* newest = columns.Add();
    EXPECT_EQ(newest->pos(), QPointF(10, 10));
    EXPECT_EQ(middle->pos(), QPointF(10, 95));
    EXPECT_EQ(oldest->pos(), QPointF(135, 10));
}

TEST(CardLayout, AViewPositionLaysOutAgainWhatChangedSinceTheLastPass)
{
    Grid rows(0, 3);
    QGraphicsRectItem* a = rows.Add();
    QGraphicsRectItem* b = rows.Add();
    QGraphicsRectItem* c = rows.Add();
    const QRectF laidOut = rows.view.scene()->sceneRect();
    QPoint pos;
    rows.layout.GetViewPos(&pos, a->scenePos());
    // Nothing changed since the last pass, so asking for a position leaves the scene as it was.
    EXPECT_EQ(rows.view.scene()->sceneRect(), laidOut);
    EXPECT_EQ(pos, rows.view.mapFromScene(a->scenePos()));

    // A new limit acts from the next pass, which the position asks for; it maps the point it was given.
    rows.layout.SetLimitNum(1);
    // Kept apart because the next call moves the card; the result must belong to this old point.
    const QPointF before = a->scenePos();
    rows.layout.GetViewPos(&pos, before);
    EXPECT_EQ(c->pos(), QPointF(10, 10));
    EXPECT_EQ(b->pos(), QPointF(10, 95));
    // With one card to a row the oldest is third, at 10 + 2 * 85 = 180.
    EXPECT_EQ(a->pos(), QPointF(10, 180));
    EXPECT_EQ(rows.view.scene()->sceneRect(), QRectF(0, 0, 144, 272));
    EXPECT_EQ(pos, rows.view.mapFromScene(before));

    // Without cards only the one-row rectangle is set.
    rows.layout.Clear();
    Flush();
    rows.layout.GetViewPos(&pos, QPointF());
    EXPECT_EQ(rows.view.scene()->sceneRect(), QRectF(0, 0, 24, 24));
}

TEST(CardLayout, TheSceneHoldsTheLastRowWholeAndTheLimitDropsTheOldest)
{
    Grid rows(0, 3, true);
    QList<QGraphicsRectItem*> cards;
    for (int i = 0; i < 10; ++i)
        cards.append(rows.Add());
    EXPECT_EQ(rows.view.scene()->sceneRect(), QRectF(0, 0, 392, 355));
    // Ten cards in rows of three need four rows. The last starts at 10 + 3 * 85 = 265 and ends at
    // 345, which leaves the margin of 10 within the height of 355.
    EXPECT_EQ(cards.last()->pos().y(), 265);
    EXPECT_TRUE(rows.view.scene()->sceneRect().contains(cards.last()->sceneBoundingRect()));

    Grid small(0, 1);
    small.layout.ResetScene();
    EXPECT_EQ(small.view.scene()->sceneRect(), QRectF(0, 0, 24, 24));
    small.layout.SetMaxItemNum(2);
    small.Add();
    small.Add();
    small.Add();
    // Three were added under a limit of two, so the oldest is gone.
    EXPECT_EQ(small.layout.Count(), 2);
    small.layout.SetMaxItemNum(1);
    small.Add();
    // The new limit of one does not shrink the list at once: adding a card removes one, so the
    // count stays at two.
    EXPECT_EQ(small.layout.Count(), 2);
    // Zero cards to a row is no usable width, yet the refresh has to get through it.
    small.layout.SetLimitNum(0);
    small.layout.Refresh();
    // An index past the end gives null and an unknown card gives -1, so callers can test for both.
    EXPECT_EQ(small.layout.ItemAt(5), nullptr);
    EXPECT_EQ(small.layout.IndexOf(nullptr), -1);
}

TEST(CardItem, PicturesFallBackToTheDefaultAndTheirLoadStatusTellsWhichCame)
{
    // The two files differ in size from the boxes they go into below, so the resulting sizes
    // follow from the boxes and not from the files.
    QImage(40, 40, QImage::Format_RGB32).save(TempPath("present.png"));
    QImage(20, 20, QImage::Format_RGB32).save(TempPath("default.png"));
    CustomDataItem card(QVariant("record"), 120, 80, 1, 7);
    // The first file is missing and its place takes the default. That picture of 20 by 20 is
    // enlarged to 40, the box of 42 less one pixel on each side; the second shrinks from 40 to 20
    // in its box of 22.
    card.LoadPicPath({{TempPath("missing.png"), 42, 42, false, {}}, {TempPath("present.png"), 22, 22, false, {}}},
                     TempPath("default.png"), false);
    // Loaded within the call: the pictures and the status of the last one are there when it returns.
    std::vector<QPixmap> pictures;
    card.GetPicPixmap(pictures);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].size(), QSize(40, 40));
    EXPECT_EQ(pictures[1].size(), QSize(20, 20));
    EXPECT_FALSE(card.GetPictureLoadStatus());

    // An empty path with a default that loads counts as a success, unlike a path that names a
    // missing file.
    card.LoadPicPath({{QString(), 42, 42, false, {}}}, TempPath("default.png"), false);
    EXPECT_TRUE(card.GetPictureLoadStatus());
    card.LoadPicPath({{TempPath("missing.png"), 42, 42, false, {}}}, TempPath("absent-default.png"), false);
    card.GetPicPixmap(pictures);
    // The vector still held two pictures from before, so a size of one shows that it is refilled
    // and not added to.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0].isNull());
    EXPECT_FALSE(card.GetPictureLoadStatus());
    // Nothing to load leaves the status of the last load.
    card.LoadPicPath({{QString(), 42, 42, false, {}}}, TempPath("default.png"), false);
    card.LoadPicPath({}, QString(), false);
    EXPECT_TRUE(card.GetPictureLoadStatus());

    // A button whose state has no picture shows none rather than reading past its pictures.
    CustomItemBtn odd;
    // The button has no pictures, so an index of 5 lies outside its list.
    odd.iState = 5;
    card.SetOperateBtn({odd});
    std::map<QGraphicsPixmapItem*, CustomItemBtn> buttons;
    card.GetOperateBtnItem(buttons);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(buttons.begin()->first->pixmap().isNull());
}

TEST(CardItem, ALargePhotoComesScaledIntoItsBox)
{
    // Much larger than the boxes and of shape 4:3, so in both of them the height sets the scale.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(TempPath("photo.jpg")));
    CustomDataItem card(QVariant(), 120, 80, 0, 0);
    card.LoadPicPath({{TempPath("photo.jpg"), 120, 80, false, {}}, {TempPath("photo.jpg"), 300, 100, false, {}}},
                     QString(), false);
    std::vector<QPixmap> pictures;
    card.GetPicPixmap(pictures);
    ASSERT_EQ(pictures.size(), 2u);
    // The box less its frame, keeping the shape.
    EXPECT_EQ(pictures[0].size(), QSize(104, 78));
    // The box of 300 by 100 leaves 98 in height; 98 * 4 / 3 is 130.67, cut to 130. In the first
    // box 78 * 4 / 3 gives exactly 104.
    EXPECT_EQ(pictures[1].size(), QSize(130, 98));
    const QColor middle = pictures[0].toImage().pixelColor(52, 39);
    // Some tolerance is needed because JPEG does not keep colours exactly.
    EXPECT_LT(std::abs(middle.green() - QColor(Qt::darkGreen).green()), 8);
    EXPECT_TRUE(card.GetPictureLoadStatus());
}

TEST(CardItem, AFileIsScaledFastIntoItsBoxWhateverItsShape)
{
    // One-pixel stripes: a fast scale keeps whole black and white columns, a smooth one would blend them grey.
    QImage stripes(200, 100, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    ASSERT_TRUE(stripes.save(TempPath("stripes.png")));
    // Scaled to a width of 100, its height would be a quarter of a pixel; the table expects it to
    // be held at one.
    QImage thin(400, 1, QImage::Format_RGB32);
    thin.fill(Qt::red);
    ASSERT_TRUE(thin.save(TempPath("thin.png")));
    const struct
    {
        const char* file;
        int width, height;
        QSize expected; ///< Empty: no picture.
    } cases[] = {
        {"stripes.png", 102, 102, QSize(100, 50)},
        {"thin.png", 102, 102, QSize(100, 1)},
        // A box no larger than its frame leaves nothing to show, though the file itself loaded.
        {"stripes.png", 2, 40, QSize()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + QString(" in %1 x %2").arg(c.width).arg(c.height).toStdString());
        CustomDataItem card(QVariant(), 120, 80, 0, 0);
        card.LoadPicPath({{TempPath(c.file), c.width, c.height, false, {}}}, QString(), false);
        std::vector<QPixmap> pictures;
        card.GetPicPixmap(pictures);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_TRUE(card.GetPictureLoadStatus());
        if (c.expected.isEmpty())
            EXPECT_TRUE(pictures[0].isNull());
        else
            EXPECT_EQ(pictures[0].size(), c.expected);
        // A null picture becomes an image of width 0, so the loop below makes no pass for it.
        const QImage shown = pictures[0].toImage();
        int blended = 0;
        for (int x = 0; x < shown.width(); ++x) {
            // One row is enough, since the stripes run from top to bottom and a row crosses each
            // of them.
            const int grey = qGray(shown.pixel(x, 0));
            // Black, white and the grey value of pure red are the colours that went in; another
            // value means that neighbouring pixels were mixed.
            blended += grey != 0 && grey != 255 && grey != qGray(qRgb(255, 0, 0));
        }
        EXPECT_EQ(blended, 0);
    }
}

TEST(CardGrid, APictureIsThereWhenTheCallReturnsAndANewOneRepaintsTheCard)
{
    QImage red(300, 150, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(TempPath("red.png")));
    QImage blue(300, 150, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(TempPath("blue.png")));
    CustomItemViewWidget grid;
    grid.resize(420, 300);
    grid.InitLayout(0, 120, 80, true, true);
    grid.SetLimitNum(3);
    int paints = 0;
    // The grid leaves the drawing of a card to this slot, so counting its calls counts the paints.
    // The black ground makes a missing picture differ from both test colours.
    QObject::connect(&grid, &CustomItemViewWidget::SignalDrawDataItem, [&](QPainter* painter, QGraphicsItem* item) {
        ++paints;
        std::vector<QPixmap> pictures;
        grid.GetPicPixmap(item, pictures);
        painter->fillRect(QRect(0, 0, 120, 80), Qt::black);
        if (!pictures.empty() && !pictures.front().isNull())
            painter->drawPixmap(1, 1, pictures.front());
    });
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The picture is twice as wide as high. The box of 120 by 62 leaves 118 by 60, the width
    // decides, and the result is 118 by 59.
    grid.AddVariantItem(QVariant(1), {{TempPath("red.png"), 120, 62, false, {}}}, {}, QString(), 0, 1, false);
    QGraphicsItem* card = grid.GetGraphicsItem();
    std::vector<QPixmap> pictures;
    grid.GetPicPixmap(card, pictures);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(grid.GetPictureLoadStatus(card));
    // Scaled into the box less its frame, keeping the shape: only the small copy is kept.
    EXPECT_EQ(pictures.front().size(), QSize(118, 59));
    // The point (60, 30) of the card lies well inside the picture, which is drawn from (1, 1).
    const QPoint inside =
        grid.findChild<CustomDataView*>("wgtDataView")->mapFromScene(card->scenePos() + QPointF(60, 30));
    // Tries again for a while, as the first paint comes through the event loop.
    QTRY_COMPARE(Viewport(grid)->grab().toImage().pixelColor(inside), QColor(Qt::red));

    // The paints the first picture asked for are over.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    const int paintsBefore = paints;
    grid.LoadPicPath(card, {{TempPath("blue.png"), 120, 62, false, {}}}, QString());
    // Read straight after the call, with no events run in between, so the new picture must already
    // be in place.
    grid.GetPicPixmap(card, pictures);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.front().toImage().pixelColor(0, 0), QColor(Qt::blue));
    // Nothing else in the grid changes: the card repaints by itself.
    EXPECT_TRUE(WaitUntil([&] { return paints > paintsBefore; }, 2000));
    EXPECT_EQ(Viewport(grid)->grab().toImage().pixelColor(inside), QColor(Qt::blue));
}

TEST(CardGrid, ClearingTheGridDeletesTheTemporaryPictureFilesOfItsCards)
{
    QImage small(30, 20, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(TempPath("small.png")));
    CustomItemViewWidget grid;
    grid.InitLayout(0, 120, 80, true, true);
    grid.SetMaxItemNum(4);
    for (int i = 0; i < 8; ++i) {
        // Each card gets a copy of its own, since the file is expected to vanish with the card.
        const QString copy = TempPath(QString("small%1.png").arg(i));
        QFile::copy(TempPath("small.png"), copy);
        // The limit drops the first four as the last four come, the list is cleared below.
        grid.AddVariantItem(QVariant(i), {{copy, 120, 80, false, {}}}, {}, QString(), 0, i, true);
    }
    // Empties the grid; the cards themselves are destroyed in Flush, after which their files can
    // be looked for.
    grid.ReLayout();
    Flush();
    EXPECT_TRUE(grid.GetGraphicsItems().isEmpty());
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(QFile::exists(TempPath(QString("small%1.png").arg(i)))) << i;
    // Reloading a card never deletes its pictures: they are the user's.
    grid.AddVariantItem(QVariant(9), {}, {}, QString(), 0, 9, false);
    // The card was added as not temporary, so its picture must outlive both the reload and the
    // clearing.
    grid.LoadPicPath(grid.GetGraphicsItem(), {{TempPath("small.png"), 120, 80, false, {}}}, QString());
    grid.ReLayout();
    Flush();
    EXPECT_TRUE(QFile::exists(TempPath("small.png")));
}

TEST(CardGrid, OldCardsGoWithTheirTemporaryFilesAndClicksReachTheUser)
{
    CustomItemViewWidget grid;
    grid.resize(420, 300);
    grid.InitLayout(0, 120, 80, true, true);
    grid.SetLimitNum(3);
    // No limit is set here, and the grid keeps 100 cards by itself. Of 105 the first five drop
    // out, so the first one left carries the value 5.
    for (int i = 0; i < 105; ++i) {
        const QString picture = TempPath(QString("card%1.png").arg(i));
        QImage(64, 48, QImage::Format_RGB32).save(picture);
        CustomItemBtn check;
        check.iBtnIndex = 1;
        // One picture for each of the two states of a checkable button.
        check.vecPixmap = {QPixmap(16, 16), QPixmap(16, 16)};
        check.bShow = true;
        check.bCheckable = true;
        grid.AddVariantItem(QVariant(i), {{picture, 120, 60, false, {}}}, {check}, QString(), 0, i, true);
    }
    Flush();
    const QList<QGraphicsItem*> cards = grid.GetGraphicsItems();
    ASSERT_EQ(cards.size(), 100);
    QVariant first;
    grid.GetVariantItem(cards.first(), first);
    EXPECT_EQ(first.toInt(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(QFile::exists(TempPath(QString("card%1.png").arg(i)))) << i;
    // The file of the oldest card still in the grid, right next to the ones that were deleted.
    EXPECT_TRUE(QFile::exists(TempPath("card5.png")));
    auto* view = grid.findChild<CustomDataView*>("wgtDataView");
    EXPECT_TRUE(view->scene()->sceneRect().contains(cards.last()->sceneBoundingRect()));

    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy clicks(&grid, &CustomItemViewWidget::SignalBtnClick);
    QSignalSpy doubles(&grid, &CustomItemViewWidget::SignalDoubleClick);
    // The click below needs the card in sight, and after 105 additions the view may stand
    // elsewhere.
    view->centerOn(cards.first());
    // Selected beforehand to show that a click on another card takes the selection away.
    grid.SetIsSelect(cards[1], true);
    // Outside the check button (which lies at the card's top left).
    QTest::mouseClick(Viewport(grid), Qt::LeftButton, {}, CentreOf(grid, cards.first()));
    ASSERT_EQ(clicks.size(), 1);
    // A click on the card itself reports button -1. The last value is the number given when the
    // card was added, which is 5 for this one.
    EXPECT_EQ(clicks[0][0].toInt(), -1);
    EXPECT_EQ(clicks[0][2].toInt(), 5);
    EXPECT_TRUE(grid.GetIsSelect(cards.first()));
    EXPECT_FALSE(grid.GetIsSelect(cards[1]));

    // Four pixels in from the card's corner falls on the check picture of 16 by 16.
    const QPoint check = view->mapFromScene(cards.first()->scenePos() + QPointF(4, 4));
    QTest::mouseClick(Viewport(grid), Qt::LeftButton, {}, check);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[1][0].toInt(), 1);
    // The state of the check button is asked for separately from the card's own selection, which
    // GetIsSelect gives.
    EXPECT_TRUE(grid.GetItemIsSelected(cards.first()));
    QTest::mouseDClick(Viewport(grid), Qt::LeftButton, {}, CentreOf(grid, cards.first()));
    EXPECT_EQ(doubles.size(), 1);
}

TEST(CardGrid, ASlotMayClearTheGridOrAddCardsFromInsideItsSignals)
{
    CustomItemViewWidget grid;
    grid.resize(420, 200);
    // Set up twice on purpose: if the second call connected the scroll bar again, a scroll would
    // be reported twice.
    grid.InitLayout(0, 120, 80, true, true);
    grid.InitLayout(0, 120, 80, true, true);
    grid.SetLimitNum(3);
    int scrolls = 0;
    QList<int> values;
    // Adds a card while the grid is still reporting the scroll, so the layout changes in the
    // middle of its own signal. The bound of 40 keeps additions that cause further scrolling from
    // going on without end.
    QObject::connect(&grid, &CustomItemViewWidget::SignalVScrollBarValueChanged, [&](int, int, int value) {
        ++scrolls;
        values.append(value);
        // Loading more while scrolling, as a result page does.
        if (grid.GetGraphicsItems().size() < 40)
            grid.AddVariantItem(QVariant(-1), {}, {}, QString(), 0, 99, false);
    });
    // Clears the grid from inside the click, so the clicked card must outlive the call that
    // reports it.
    QObject::connect(&grid, &CustomItemViewWidget::SignalBtnClick, [&](int, QVariant&, int) { grid.ReLayout(); });
    for (int i = 0; i < 30; ++i)
        grid.AddVariantItem(QVariant(i), {}, {{0, {QPixmap(8, 8)}, true, false, false, 0}}, QString(), 0, i, false);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto* bar = grid.findChild<CustomDataView*>("wgtDataView")->verticalScrollBar();
    // Thirty cards in rows of three make ten rows, about 850 pixels in a widget 200 high. The wait
    // is for the range to be set after the window is shown.
    ASSERT_TRUE(WaitUntil([&] { return bar->maximum() > 200; }));
    grid.SetVScrollBarValue(200);
    EXPECT_GE(scrolls, 1);
    EXPECT_GT(grid.GetGraphicsItems().size(), 30);

    // Drops the reports of the first scroll, so the count concerns the next one alone.
    values.clear();
    // Must differ from the current value, since a scroll bar reports nothing when its value stays
    // the same.
    grid.SetVScrollBarValue(150);
    EXPECT_EQ(values.count(150), 1) << "one report for each scroll, however often the layout was set up";

    QGraphicsItem* card = grid.GetGraphicsItem();
    QTest::mouseClick(Viewport(grid), Qt::LeftButton, {}, CentreOf(grid, card));
    // Destroys the card that was clicked, now that its handler has returned.
    Flush();
    EXPECT_TRUE(grid.GetGraphicsItems().isEmpty());
}

TEST(CardGrid, CardsInBothSkins)
{
    // A new grid for each skin, so nothing is carried over from the one before.
    ForEachSkin([] {
        CustomItemViewWidget grid;
        grid.resize(420, 260);
        grid.InitLayout(0, 120, 90, true, true);
        grid.SetLimitNum(3);
        // Draws the card from what the grid knows about it: the colour shows the selection, the
        // picture lies inside a frame of one pixel and the record's text fills the strip below.
        QObject::connect(&grid, &CustomItemViewWidget::SignalDrawDataItem, [&](QPainter* painter, QGraphicsItem* item) {
            QVariant record;
            grid.GetVariantItem(item, record);
            std::vector<QPixmap> pictures;
            grid.GetPicPixmap(item, pictures);
            painter->fillRect(QRect(0, 0, 120, 90), QColor(grid.GetIsSelect(item) ? "#4285F4" : "#3a3e43"));
            if (!pictures.empty())
                painter->drawPixmap(1, 1, pictures.front());
            painter->setPen(Qt::white);
            painter->drawText(QRect(0, 64, 120, 24), Qt::AlignCenter, record.toString());
        });
        for (int i = 0; i < 6; ++i) {
            // Already the size of its box of 120 by 62 less the frame. It is handed over ready,
            // with an empty path, so no file is read.
            QPixmap picture(118, 60);
            picture.fill(QColor::fromHsv(i * 50, 120, 200));
            grid.AddVariantItem(QString("Camera %1").arg(i + 1), {{QString(), 120, 62, true, picture}}, {}, QString(),
                                0, i, false);
        }
        // Selects the second card, so that the picture shows both colours side by side.
        grid.SetIsSelect(grid.GetGraphicsItems()[1], true);
        grid.show();
        Snapshot(grid, "card-grid");
    });
}
