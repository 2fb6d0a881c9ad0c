/*
 * Checks the playback search results from a single card up to a filled view. Plain tests build
 * cards directly and read back their texts, type and size, while the fixture tests share one view,
 * layout and set of cards and watch them through signal spies. Filtering, checking and clearing go
 * through the view, and the layout's latest signal tells which item indices are shown. The
 * thumbnail test follows a picture from a card's request through the loader to its pixmap.
 */
#include "Playback/ResultCards.h"
#include "KWX/NetTime.h"
#include "Playback/QGraphicsDelayLoadPicItem.h"
#include "Playback/QueryResultsShowView.h"
#include "VeskGUI/VeskSkin.h"
#include "support/Files.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QGraphicsScene>
#include <QImage>
#include <QSignalSpy>

namespace {

KWX::RecordFileInfo Record(const QDateTime& start, int seconds, quint32 sizeKB, quint8 type)
{
    KWX::RecordFileInfo record;
    record.sizeKB = sizeKB;
    record.startTime = KWX::ToNetTime(start);
    record.endTime = KWX::ToNetTime(start.addSecs(seconds));
    record.recordType = type;
    return record;
}

TEST(ResultCards, DeviceRecordShowsItsTimesSizeAndTypeInBothSizes)
{
    KWX::RecordFileInfo record = Record(QDateTime(QDate(2024, 5, 1), QTime(10, 0)), 65, 1536, 3);
    DeviceRecordItem card(0, 0, 180, 100, nullptr, nullptr);
    card.SetChannelName("Gate 1");
    card.SetRecordInfo(&record);
    // The last two texts are derived: 65 seconds between start and end become 00:01:05, and 1536
    // KB divided by 1024 become 1.50MB.
    EXPECT_EQ(card.Texts(), QStringList({"Gate 1", "2024/05/01 10:00:00", "00:01:05", "1.50MB"}));
    EXPECT_EQ(card.GetRecordType(), DeviceRecordItem::CarId);
    EXPECT_EQ(card.GetStartTime(), uint(QDateTime(QDate(2024, 5, 1), QTime(10, 0)).toSecsSinceEpoch()));
    card.SetLayoutMode(1);
    // Mode 1 doubles the height of 100 and mode 0 restores it; the width is 172 in both, though
    // the card was built 180 wide.
    EXPECT_EQ(card.rect().size(), QSizeF(172, 200));
    card.SetLayoutMode(0);
    EXPECT_EQ(card.rect().size(), QSizeF(172, 100));

    // Expected type for each record code: 1, 2 and 5 share the value 14, and codes without a type,
    // such as 4 or 255, give 0.
    const struct
    {
        quint8 code;
        int value;
    } types[] = {{0, 1}, {1, 14}, {2, 14}, {5, 14}, {3, 128}, {4, 0}, {6, 0}, {255, 0}};
    for (const auto& check : types) {
        KWX::RecordFileInfo typed = Record(QDateTime::currentDateTime(), 1, 1, check.code);
        DeviceRecordItem typedCard(0, 0, 180, 100, nullptr, nullptr);
        typedCard.SetRecordInfo(&typed);
        // The cast makes a failure print the code as a number, since a quint8 would be streamed as
        // a character.
        EXPECT_EQ(typedCard.GetRecordType(), check.value) << int(check.code);
    }

    LocalPictureItem picture(0, 0, 180, 100);
    picture.SetChecked(true);
    // A local picture takes no check mark, so asking for one leaves it unchecked.
    EXPECT_FALSE(picture.IsChecked());
    EXPECT_EQ(DevicePictureItem(0, 0, 1, 1, nullptr, nullptr).boundingRect().size(), QSizeF(165, 92));
}

TEST(ResultCards, EveryKindShowsInEverySkin)
{
    ForEachSkin([] {
        QueryResultsShowView view;
        view.resize(200, 560);
        auto* layout = new GraphicsVerticalLayout(GraphicsVerticalLayout::kListMode, &view);
        layout->SetVerticalSpacing(4);
        view.SetGraphicsLayout(layout);
        KWX::RecordFileInfo record = Record(QDateTime(QDate(2024, 5, 1), QTime(10, 0)), 65, 1536, 0);
        auto* device = new DeviceRecordItem(0, 0, 172, 100, nullptr, nullptr);
        device->SetChannelName("Gate 1");
        device->SetRecordInfo(&record);
        auto* picture = new DevicePictureItem(0, 0, 165, 92, nullptr, nullptr);
        picture->SetTexts("Gate 1", "2024/05/01 10:00:00", "Motion", "");
        auto* local = new LocalRecordItem(0, 0, 180, 80, nullptr, nullptr);
        local->SetTexts("Gate 1", "2024/05/01 10:00:00", "00:01:05", "1.50MB");
        auto* still = new LocalPictureItem(0, 0, 180, 80);
        still->SetTexts("gate.jpg", "2024/05/01 10:00:00", "", "");
        for (BackgroundItem* card : std::initializer_list<BackgroundItem*>{device, picture, local, still})
            layout->AddItem(card);
        view.SetItemLayoutMode(0);
        view.SetChannelFilter("");
        view.grab(); // the first paint lays the list out again, which hides and so deselects every card
        picture->setSelected(true);
        const QImage shot = Snapshot(view, "result-cards");
        const bool white = VeskGUI::GetSkinVersion() == QLatin1String("White");
        // With heights of 100, 92, 80 and 80 and gaps of 4, the stack ends near 364, so row 550
        // shows bare background.
        EXPECT_EQ(shot.pixelColor(190, 550), white ? QColor("#F6F6F6") : QColor(58, 62, 67));
        // The selected card is filled with the selection colour of the skin.
        const QPointF inside = view.mapFromScene(picture->scenePos() + QPointF(150, 80));
        EXPECT_EQ(shot.pixelColor(inside.toPoint()), white ? QColor("#E4E7EC") : QColor("#1d1f23"));
    });
}

/// A list of three records of camera A, one of camera B, and a local picture.
class ResultsView : public testing::Test
{
protected:
    // The member initialisers have already run here, so both spies exist before the first card is
    // added and also record what this setup emits. Tests therefore read the last entry of m_shown,
    // not the first.
    ResultsView()
    {
        m_view.resize(220, 400);
        m_view.show();
        m_layout->SetVerticalSpacing(5);
        m_view.SetGraphicsLayout(m_layout);
        for (int i = 0; i < 4; ++i) {
            m_records[i] = Record(QDateTime(QDate(2024, 5, 1), QTime(10, i)), 60, 1024, 0);
            auto* card = new DeviceRecordItem(0, 0, 180, 100, nullptr, nullptr);
            card->SetChannelId(i < 3 ? "A" : "B");
            card->SetRecordInfo(&m_records[i]);
            m_cards.push_back(card);
            m_layout->AddItem(card);
        }
        auto* picture = new LocalPictureItem(0, 0, 180, 100);
        picture->SetTexts("gate.jpg", "", "", "");
        m_layout->AddItem(picture);
    }

    // Declared before the view so that the records outlive the cards, which were handed pointers
    // to them.
    KWX::RecordFileInfo m_records[4];
    std::vector<DeviceRecordItem*> m_cards;
    QueryResultsShowView m_view;
    // Needs m_view constructed first, and the spies below need both, so the order of these members
    // matters.
    GraphicsVerticalLayout* m_layout = new GraphicsVerticalLayout(GraphicsVerticalLayout::kListMode, &m_view);
    QSignalSpy m_shown{m_layout, &GraphicsVerticalLayout::SignalVisibleItemChange};
    QSignalSpy m_checked{&m_view, &QueryResultsShowView::SignalCheckedDeviceRecordItem};
};

TEST_F(ResultsView, ChannelFilterStacksTheShownCardsAndChecksFollowIt)
{
    m_view.SetChannelFilter("A");
    ASSERT_FALSE(m_shown.isEmpty());
    // Index 3, the camera B card, is left out, while the picture at 4 stays because the channel
    // filter does not hide it.
    EXPECT_EQ(m_shown.last()[0].value<std::vector<int>>(), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(m_cards[0]->pos().y(), 0);
    // Each card starts one height plus the spacing below the previous one: 100 + 5 = 105, then
    // 210.
    EXPECT_EQ(m_cards[1]->pos().y(), 105);
    EXPECT_EQ(m_cards[2]->pos().y(), 210);
    EXPECT_FALSE(m_cards[3]->isVisible());
    EXPECT_FALSE(m_view.IsAllItemsChecked());

    m_cards[1]->SetChecked(true);
    m_view.OnSelectAllDeviceRecords(true);
    // Three signals in total for the three camera A cards: the one checked beforehand is not
    // counted twice, and the hidden camera B card adds none.
    EXPECT_EQ(m_checked.size(), 3);
    // The hidden camera B card and the local picture are both unchecked, yet neither keeps this
    // from being true.
    EXPECT_TRUE(m_view.IsAllItemsChecked());
    EXPECT_FALSE(m_cards[3]->IsChecked());

    // Emitting the view's own signal is enough to make it uncheck the cards of that channel.
    emit m_view.SignalCancleChannelItemCheck("A");
    EXPECT_FALSE(m_cards[0]->IsChecked());
    EXPECT_FALSE(m_view.IsAllItemsChecked());

    // An empty filter shows no device record of a named channel; the type mask hides the rest.
    m_view.SetChannelFilter("");
    EXPECT_EQ(m_shown.last()[0].value<std::vector<int>>(), std::vector<int>{4});
    m_view.SetChannelFilter("A");
    // The records carry code 0, which maps to type 1 and does not match Motion, so the camera A
    // cards go although their channel still matches.
    m_view.ApplyRecordTypeFilter(DeviceRecordItem::Motion);
    EXPECT_EQ(m_shown.last()[0].value<std::vector<int>>(), std::vector<int>{4});
}

/// Counts the paints of the view's viewport.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(ResultsView, ShownCardsRepaintOnlyWhenSomethingChanges)
{
    m_view.SetChannelFilter("A");
    PaintCounter counter;
    m_view.viewport()->installEventFilter(&counter);
    ASSERT_TRUE(WaitUntil([&] { return counter.paints > 0; }));
    // Lets the paints caused by showing and filtering finish, so that the count taken next is a
    // steady baseline.
    QTest::qWait(200);
    // Painting a card must not move its children, or each paint schedules the next one.
    const int settled = counter.paints;
    QTest::qWait(300);
    EXPECT_EQ(counter.paints, settled);
    EXPECT_EQ(m_cards[1]->childItems().size(), 6);
}

TEST_F(ResultsView, ClearingDeletesTheCardsWithoutReportingTheSelectionAndKeepsReporting)
{
    m_view.SetChannelFilter("A");
    QSignalSpy current(&m_view, &QueryResultsShowView::SignalCurrentChanged);
    m_layout->SelectItem(0);
    ASSERT_EQ(current.size(), 1);
    m_view.ClearItems();
    // Still one: the selected card is gone, but its deselection is held back while clearing.
    EXPECT_EQ(current.size(), 1);
    EXPECT_EQ(m_view.GetItemCount(), 0);
    EXPECT_TRUE(m_shown.last()[0].value<std::vector<int>>().empty());
    EXPECT_TRUE(m_view.scene()->items().isEmpty());

    // A view without a layout reports its selection too.
    QueryResultsShowView bare;
    auto* item = bare.scene()->addRect(0, 0, 10, 10);
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    QSignalSpy bareCurrent(&bare, &QueryResultsShowView::SignalCurrentChanged);
    // Clearing without a layout must also leave the reporting switched on, which the single signal
    // at the end proves.
    bare.ClearItems();
    item->setSelected(true);
    EXPECT_EQ(bareCurrent.size(), 0); // selected, but not a card of a layout
    item->setSelected(false);
    EXPECT_EQ(bareCurrent.size(), 1);
}

TEST(DelayLoadedThumbnails, OneReadServesEveryCardAndClearingDropsQueuedReads)
{
    const QString path = TempPath("thumb.png");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));
    QGraphicsScene scene;
    auto* first = new LocalPictureItem(0, 0, 180, 100);
    auto* second = new LocalPictureItem(0, 0, 180, 100);
    scene.addItem(first);
    scene.addItem(second);
    first->SetPictureFile(path);
    second->SetPictureFile(path);
    PicLoadThread* loader = PicLoadThread::GetLoadThread(1);
    // Both cards asked for the same file, yet it is queued once.
    EXPECT_EQ(loader->WaitingPaths(), QStringList{path});
    const auto thumbnailOf = [](QGraphicsItem* card) {
        for (QGraphicsItem* child : card->childItems()) {
            if (auto* thumbnail = dynamic_cast<QGraphicsDelayLoadPicItem*>(child))
                return thumbnail;
        }
        return static_cast<QGraphicsDelayLoadPicItem*>(nullptr);
    };
    // Runs the event loop until the second card has its pixmap; the checks on the first card then
    // show that the one read served both.
    ASSERT_TRUE(WaitUntil([&] { return !thumbnailOf(second)->pixmap().isNull(); }));
    // The 40 by 30 picture is stretched to 176 by 110 without keeping its proportions.
    EXPECT_EQ(thumbnailOf(first)->pixmap().size(), QSize(176, 110));
    EXPECT_EQ(thumbnailOf(first)->pixmap().toImage().pixelColor(80, 50), QColor(Qt::red));
    EXPECT_TRUE(loader->WaitingPaths().isEmpty());

    // A missing file changes nothing and is forgotten; a card that dies while waiting is forgotten too.
    auto* waiting = new LocalPictureItem(0, 0, 180, 100);
    scene.addItem(waiting);
    waiting->SetPictureFile(TempPath("absent.png"));
    EXPECT_EQ(thumbnailOf(waiting)->SetPicFile(TempPath("absent.png")), 0);
    // Deleting the card also takes it out of the scene, so the scene will not delete it again.
    delete waiting;
    EXPECT_TRUE(loader->WaitingPaths().isEmpty());
    EXPECT_EQ(QGraphicsDelayLoadPicItem(2).SetPicFile(path), -1);
    PicLoadThread::ReleaseLoadThreads();

    // The loader hands back the thumbnail already scaled, off the GUI thread.
    PicLoadWorker worker;
    QSize delivered;
    QObject::connect(&worker, &PicLoadWorker::SignalPicLoaded,
                     [&](const QString&, QSharedPointer<QImage> image, bool) { delivered = image->size(); });
    // Called directly, so the lambda above runs on this thread and delivered is set by the time
    // the call returns.
    worker.OnLoad(path);
    EXPECT_EQ(delivered, QSize(176, 110));
}

} // namespace
