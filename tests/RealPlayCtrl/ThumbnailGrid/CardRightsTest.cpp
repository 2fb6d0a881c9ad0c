#include "Playback/QGraphicsDelayLoadPicItem.h"
#include "Playback/QueryResultsShowView.h"
#include "Playback/ResultCards.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Prompts.h"
#include "support/Wait.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

namespace {

class CardRights : public HostFixture
{
protected:
    /// Clicks the check box as a user would.
    void Click(CheckBoxItem& box)
    {
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        m_scene.sendEvent(&box, &press);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(Qt::LeftButton);
        m_scene.sendEvent(&box, &release);
    }

    QGraphicsScene m_scene;
};

TEST_F(CardRights, CheckBoxNeedsTheExportRightOfItsChannel)
{
    const QString gate = AddCamera("Gate");
    const QString yard = AddCamera("Yard");
    host::Rights rights;
    rights.menus = MenuRight::All;
    rights.channels[gate.toStdString()] = ChannelRight::All;
    rights.otherChannels = ChannelRight::All & ~ChannelRight::Export;
    LogInAs("guard", rights);
    NoticeRecorder notices;

    QPixmap off(16, 16);
    off.fill(Qt::white);
    QPixmap on(16, 16);
    on.fill(Qt::black);
    auto* allowed = new CheckBoxItem(off, on);
    auto* refused = new CheckBoxItem(off, on);
    auto* free = new CheckBoxItem(off, on);
    for (CheckBoxItem* box : {allowed, refused, free})
        m_scene.addItem(box);
    allowed->SetCameraId(gate);
    refused->SetCameraId(yard);

    Click(*allowed);
    Click(*refused);
    Click(*free);
    EXPECT_TRUE(allowed->IsChecked());
    EXPECT_FALSE(refused->IsChecked());
    EXPECT_TRUE(free->IsChecked());
    ASSERT_TRUE(WaitUntil([&] { return !notices.texts.isEmpty(); }));
    EXPECT_EQ(notices.texts, QStringList{"ChannelYard has no export right!"});
}

TEST_F(CardRights, ClearingTheListWhileThumbnailsLoadLeavesNothingWaiting)
{
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QStringList paths;
    for (int i = 0; i < 40; ++i) {
        paths << TempPath(QString("picture%1.png").arg(i));
        ASSERT_TRUE(picture.save(paths.last()));
    }
    QueryResultsShowView view;
    auto* layout = new GraphicsVerticalLayout(GraphicsVerticalLayout::kListMode, &view);
    view.SetGraphicsLayout(layout);
    for (const QString& path : paths) {
        auto* card = new LocalPictureItem(0, 0, 180, 100);
        layout->AddItem(card);
        card->SetPictureFile(path);
    }
    PicLoadThread* loader = PicLoadThread::GetLoadThread(1);
    EXPECT_FALSE(loader->WaitingPaths().isEmpty());
    view.ClearItems();
    EXPECT_TRUE(loader->WaitingPaths().isEmpty());

    // The restarted loader serves the next page.
    auto* card = new LocalPictureItem(0, 0, 180, 100);
    layout->AddItem(card);
    card->SetPictureFile(paths.first());
    EXPECT_TRUE(WaitUntil([&] { return loader->WaitingPaths().isEmpty(); }));
    PicLoadThread::ReleaseLoadThreads();
}

} // namespace
