#include "KWX/NetTime.h"
#include "KWX/RecordFile.h"
#include "RealPlayCtrl/ThumbnailGrid/QVideoPlayDlgEx.h"
#include "RealPlayCtrl/ThumbnailGrid/ThumbnailWidget.h"
#include "RealPlayCtrl/VideoWindow/MonitorPageComponent.h"
#include "UICommonMdl/Skin.h"
#include "support/Clips.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <vector>

namespace {

/// Query results of two cameras: `count` recordings of a minute each, from 08:00 on.
class Results
{
public:
    Results(const QString& first, int firstCount, const QString& second, int secondCount)
    {
        Add(first, firstCount);
        Add(second, secondCount);
        for (std::size_t i = 0; i < m_lists.size(); ++i)
            m_lists[i].files = m_files[i].data();
        m_set.listCount = int(m_lists.size());
        m_set.lists = m_lists.data();
    }

    KWX::QueryRecFileSet* Set() { return &m_set; }
    static QDateTime At(int minute) { return QDateTime(QDate(2024, 5, 1), QTime(8, 0)).addSecs(60 * minute); }

private:
    void Add(const QString& cameraId, int count)
    {
        std::vector<KWX::RecordFileInfo> files(count);
        for (int i = 0; i < count; ++i) {
            files[i].startTime = KWX::ToNetTime(At(i));
            files[i].endTime = KWX::ToNetTime(At(i + 1));
            files[i].recordType = i % 7 == 6 ? 4 : 0;
        }
        m_files.push_back(std::move(files));
        KWX::QueryRecFileList list;
        list.fileCount = count;
        qstrncpy(list.cameraId, qPrintable(cameraId), sizeof list.cameraId);
        m_lists.push_back(list);
    }

    std::vector<std::vector<KWX::RecordFileInfo>> m_files;
    std::vector<KWX::QueryRecFileList> m_lists;
    KWX::QueryRecFileSet m_set;
};

class ThumbnailGrid : public HostFixture
{
protected:
    ThumbnailGrid()
    {
        m_grid.resize(800, 600);
        m_grid.show();
        m_grid.SetQueryRecordType(1);
        m_grid.SetUserQueryTime(Results::At(0), Results::At(24 * 60));
    }

    /// The results are the test's, and die before the grid.
    ~ThumbnailGrid() override
    {
        m_grid.SetRecordsInfo(nullptr);
        m_grid.OnQueryRecordNotify();
    }

    ThumbnailWidget* Panel() { return m_grid.findChild<ThumbnailWidget*>(); }
    QPushButton* Handle() { return m_grid.findChild<QPushButton*>("showThumbnailWidgetBtn"); }
    MonitorPageComponent* Pages() { return m_grid.findChild<MonitorPageComponent*>(); }

    QVideoPlayDlgEx m_grid;
};

TEST_F(ThumbnailGrid, TwoCamerasArePagedByTheLargerAndTheHandleStaysUsable)
{
    EXPECT_TRUE(Handle()->isChecked());
    EXPECT_TRUE(WaitUntil([&] { return !Handle()->isEnabled(); }));

    const QString gate = AddCamera("Gate");
    const QString yard = AddCamera("Yard");
    Results results(gate, 120, yard, 10);
    m_grid.SetRecordsInfo(results.Set());
    m_grid.OnQueryRecordNotify();
    EXPECT_EQ(Pages()->PageCount(), 3);
    // Type 4 is never listed: 50 of the first camera less 7, and the second camera's 10 less 1.
    EXPECT_EQ(Panel()->GetItemCount(), 43 + 9);
    ASSERT_TRUE(WaitUntil([&] { return Handle()->isEnabled(); }));

    Handle()->click();
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_EQ(Panel()->geometry(), QRect(800 - 204, 0, 204, 600));
    EXPECT_EQ(Handle()->geometry(), QRect(800 - 212, 280, 10, 40));
    EXPECT_FALSE(Handle()->isChecked());

    // Page 3 lists only the first camera's last twenty; the second has none there, and the panel stays open.
    QSignalSpy cleared(&m_grid, &QVideoPlayDlgEx::SignalClearCheckedRecordItem);
    Pages()->OnPageEnd();
    EXPECT_EQ(Panel()->GetItemCount(), 20 - 3);
    EXPECT_EQ(cleared.size(), 1);
    QTest::qWait(250);
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(Handle()->isEnabled());

    emit m_grid.SignalShowCameraRecords(gate);
    QSignalSpy saved(&m_grid, &QVideoPlayDlgEx::SignalSaveRecord);
    Panel()->findChild<QToolButton*>("btnSaveRecord")->click();
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(cleared.size(), 2);

    // A result without recordings in the window closes the panel and disables the handle.
    m_grid.SetUserQueryTime(Results::At(-60), Results::At(-1));
    m_grid.OnQueryRecordNotify();
    EXPECT_EQ(Panel()->GetItemCount(), 0);
    ASSERT_TRUE(WaitUntil([&] { return !Handle()->isEnabled(); }));
    EXPECT_FALSE(Panel()->isVisible());
}

TEST_F(ThumbnailGrid, CheckingAllOfACameraIsRelayedToTheOwner)
{
    const QString gate = AddCamera("Gate");
    const QString yard = AddCamera("Yard");
    Results results(gate, 3, yard, 2);
    m_grid.SetRecordsInfo(results.Set());
    m_grid.OnQueryRecordNotify();
    emit m_grid.SignalShowCameraRecords(yard);
    QSignalSpy checks(&m_grid, &QVideoPlayDlgEx::SignalCheckedDeviceRecordItem);
    auto* selectAll = Panel()->findChild<QToolButton*>("btnSelectAllSwitch");
    selectAll->click();
    ASSERT_EQ(checks.size(), 2);
    EXPECT_EQ(checks[0][0].toString(), yard);
    EXPECT_TRUE(checks[0][2].toBool());
    EXPECT_TRUE(selectAll->isChecked());
}

TEST_F(ThumbnailGrid, PanelShowsItsCardsWithTypeIconsInEverySkin)
{
    const QString gate = AddCamera("Gate");
    const QString yard = AddCamera("Yard");
    ForEachSkin([&] {
        // Built inside, so that it takes the skin.
        QVideoPlayDlgEx grid;
        grid.resize(800, 600);
        grid.show();
        grid.SetQueryRecordType(1);
        grid.SetUserQueryTime(Results::At(0), Results::At(24 * 60));
        Results results(gate, 3, yard, 2);
        grid.SetRecordsInfo(results.Set());
        grid.OnQueryRecordNotify();
        emit grid.SignalShowCameraRecords(gate);
        auto* handle = grid.findChild<QPushButton*>("showThumbnailWidgetBtn");
        ASSERT_TRUE(WaitUntil([&] { return handle->isEnabled(); }));
        handle->click();
        auto* panel = grid.findChild<ThumbnailWidget*>();
        const QImage shown = Snapshot(*panel, "thumbnail-panel");
        // Each card carries the icon of a normal recording, drawn in the skin's colour for success.
        QWidget* list = panel->findChild<QWidget*>("widget");
        const QRect firstCard(list->mapTo(panel, QPoint(0, 0)), QSize(list->width(), 100));
        int iconPixels = 0;
        for (int y = firstCard.top(); y < firstCard.bottom(); ++y) {
            for (int x = firstCard.left(); x < firstCard.right(); ++x)
                iconPixels += LooksLike(shown.pixelColor(x, y), UICommonMdl::Skin::Color("success"));
        }
        EXPECT_GT(iconPixels, 20);
        grid.SetRecordsInfo(nullptr);
        grid.OnQueryRecordNotify();
    });
}

} // namespace
