#include "SearchPage.h"

#include "Common/GlobalDataCenter.h"
#include "Common/Sqlite.h"
#include "ULVOModel/DataSearchDBManager.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

class SearchPageTest : public HostFixture
{
protected:
    SearchPageTest()
    {
        const auto database =
            Common::OpenSqlite(QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + "DataSearch.db"));
        int total = 0;
        ULVOModel::DataSearchDBManager::GetInstance()->QueryVehicleNum({}, total);
        Common::SqliteExecute(database.get(), "DELETE FROM vehicle");

        host::Device recorder{"Recorder"};
        recorder.id = 77;
        recorder.AddChannels(UnitType::Video, 2, "Lane");
        m_host.Devices().Add(recorder);
    }

    static void Store(int count, const std::string& channel = "1")
    {
        std::vector<ULVOModel::tagVehicleData> rows;
        for (int number = 0; number < count; ++number) {
            ULVOModel::tagVehicleData row;
            row.strDeviceId = "77";
            row.strChannelNo = channel;
            row.strTime = QString("2026-12-01 10:00:%1").arg(number, 2, 10, QChar('0')).toStdString();
            row.strPlateNumber = "CAR-" + std::to_string(number);
            const QString picture = TempPath(QString("search-pictures/car-%1.jpg").arg(number));
            WriteFile(picture, "picture");
            row.strScenePicPath = picture.toStdString();
            rows.push_back(row);
        }
        ASSERT_EQ(ULVOModel::DataSearchDBManager::GetInstance()->WriteDataSearchData({}, rows, {}, {}), 0);
    }

    static inline int s_shots = 0;
};

TEST_F(SearchPageTest, TheListedRecordsAreExportedWithProgressAndThePageSaysWhereTheArchiveWent)
{
    Store(30);
    viewer::SearchPage page;
    page.resize(800, 500);
    page.show();
    EXPECT_EQ(page.ListedCount(), 30);
    EXPECT_EQ(page.Status(), "30 stored vehicle records.");

    QDir().mkpath(TempPath("search-out"));
    const QString target = TempPath("search-out/vehicles.zip");
    QSignalSpy ended(&page, &viewer::SearchPage::sgnExportEnded);
    auto* progress = page.findChild<QProgressBar*>();
    ASSERT_TRUE(progress);
    QList<int> shown;
    QObject::connect(progress, &QProgressBar::valueChanged, [&](int value) { shown << value; });
    ASSERT_TRUE(page.StartExport(target));
    EXPECT_FALSE(page.StartExport(target)) << "one export at a time";
    ASSERT_TRUE(WaitUntil([&] { return ended.count() == 1; }));
    EXPECT_TRUE(ended.first().at(0).toBool());
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_TRUE(page.Status().contains(target)) << qPrintable(page.Status());
    EXPECT_GE(shown.size(), 3) << "steps on the way, then full";
    EXPECT_EQ(shown.last(), 100);

    ASSERT_TRUE(page.StartExport(target));
    ASSERT_TRUE(WaitUntil([&] { return ended.count() == 2; }));
    EXPECT_FALSE(ended.last().at(0).toBool()) << "the archive is already there";
    EXPECT_TRUE(page.Status().contains("failed")) << qPrintable(page.Status());
}

TEST_F(SearchPageTest, APageOfSomeChannelsListsAndExportsOnlyTheirRecords)
{
    Store(3, "0");
    Store(5, "1");
    viewer::SearchPage page;
    page.resize(800, 500);
    page.show();
    EXPECT_EQ(page.ListedCount(), 8);

    page.SetChannels({{"77", "0"}});
    EXPECT_EQ(page.ListedCount(), 3);
    EXPECT_EQ(page.Status(), "3 stored vehicle records.");
    auto* table = page.findChild<QTableWidget*>();
    for (int row = 0; row < table->rowCount(); ++row)
        EXPECT_EQ(table->item(row, 1)->text(), "Lane 1");
    QDir().mkpath(TempPath("search-some"));
    QSignalSpy ended(&page, &viewer::SearchPage::sgnExportEnded);
    ASSERT_TRUE(page.StartExport(TempPath("search-some/lane1.zip")));
    ASSERT_TRUE(WaitUntil([&] { return ended.count() == 1; }));
    EXPECT_TRUE(ended.first().at(0).toBool());

    // No channel at all is none, not every one.
    page.SetChannels({});
    EXPECT_EQ(page.ListedCount(), 0);
    EXPECT_EQ(page.findChild<QLabel*>("SearchSummary")->text(),
              "No vehicle records of the cameras that you may watch are stored.");
    EXPECT_FALSE(page.StartExport(TempPath("search-some/none.zip")));
    EXPECT_FALSE(QFileInfo::exists(TempPath("search-some/none.zip")));
}

TEST_F(SearchPageTest, TheExportIsProposedInTheDocumentsFolderOrElseAtHomeNeverInTheProgramsFolder)
{
    const QDateTime at(QDate(2026, 12, 29), QTime(6, 8, 52));
    const QString documents = QDir::home().filePath("Documents");
    QDir(documents).removeRecursively();
    EXPECT_EQ(viewer::SearchPage::SuggestedTarget(at), QDir::home().filePath("vehicles-20261229-060852.zip"));
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(viewer::SearchPage::SuggestedTarget(at), documents + "/vehicles-20261229-060852.zip");
}

TEST_F(SearchPageTest, ThePageLooksRightInBothSkins)
{
    Store(12);
    ForEachSkin([&] {
        viewer::SearchPage page;
        page.resize(800, 400);
        page.show();
        QDir().mkpath(TempPath("search-skins"));
        QSignalSpy ended(&page, &viewer::SearchPage::sgnExportEnded);
        ASSERT_TRUE(page.StartExport(TempPath(QString("search-skins/%1.zip").arg(++s_shots))));
        ASSERT_TRUE(WaitUntil([&] { return ended.count() == 1; }));
        Snapshot(page, "search-page");
        const auto* table = page.findChild<QTableWidget*>();
        ASSERT_TRUE(table);
        EXPECT_EQ(table->horizontalHeader()->length(), table->viewport()->width())
            << "the header runs across the whole table";
    });

    viewer::SearchPage empty;
    Common::SqliteExecute(
        Common::OpenSqlite(QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + "DataSearch.db")).get(),
        "DELETE FROM vehicle");
    empty.Refresh();
    EXPECT_EQ(empty.ListedCount(), 0);
    EXPECT_EQ(empty.Status(), "No vehicle records are stored yet.");
}

} // namespace
