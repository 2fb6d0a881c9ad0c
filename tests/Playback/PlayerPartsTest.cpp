/*
 * Checks the pieces of record playback one at a time: fitting a picture into an area, the speed
 * table, the download size estimate, the download file, the progress bar and the download dialog.
 * The first four are plain calls with worked numbers, while the last two need live widgets. A
 * download follows a fixed order: Begin opens the file, SetId says whose data to accept,
 * SetEstimate may follow, and Chunk takes data until a chunk of length zero or a Stop ends it.
 */
#include "KWX/NetTime.h"
#include "Playback/PlaySpeed.h"
#include "Playback/QDownloadSetting.h"
#include "Playback/QPlaybackPlayerControl.h"
#include "Playback/private/PictureFit.h"
#include "Playback/private/RecordDownload.h"
#include "System/qsystem.h"
#include "support/Files.h"
#include "support/HostFixture.h"

#include "Common/FileUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using Ambrel::QDownloadSetting;
using Ambrel::QPlaybackPlayerControl;
using Ambrel::RecordDownload;

// Builds one entry of a device's record list. The times are converted to the device's own time
// structure, so the estimate tests go through the conversion back as well.
KWX::RecordFileInfo File(const QDateTime& start, const QDateTime& end, quint32 sizeKB)
{
    KWX::RecordFileInfo file;
    file.sizeKB = sizeKB;
    file.startTime = KWX::ToNetTime(start);
    file.endTime = KWX::ToNetTime(end);
    return file;
}

// The picture is scaled by the largest factor that fits and then centred. 320x120 in 960x240 is
// doubled to 640x240, which leaves (960 - 640) / 2 = 160 pixels on each side. In a height of 241
// the single spare row goes below, as half of 1 rounds down to 0. With no picture size known the
// whole area is filled.
TEST(PictureFit, LetterboxKeepsTheShapeCentredAndFillsWithoutOne)
{
    struct Case
    {
        QSize area, picture;
        QRect expected;
    };
    const Case cases[] = {
        {{320, 240}, {640, 480}, {0, 0, 320, 240}},   {{320, 240}, {320, 120}, {0, 60, 320, 120}},
        {{960, 240}, {320, 120}, {160, 0, 640, 240}}, {{320, 241}, {160, 120}, {0, 0, 320, 240}},
        {{320, 240}, {}, {0, 0, 320, 240}},           {{0, 0}, {160, 120}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureFit::Letterbox(c.area, c.picture), c.expected) << c.area.width() << "x" << c.area.height();
}

// Seven presses visit each speed once: doubling up to 8X, then on from the slowest back to 1X. The
// lookup by number compares doubles for equality, which works because powers of two are exact in
// binary.
TEST(PlaySpeed, TheButtonCyclesFasterThenFromTheSlowest)
{
    QStringList labels;
    double speed = 1;
    for (int press = 0; press < 7; ++press) {
        speed = PlaySpeed::Next(speed).speed;
        // FindSpeed gives null for a speed outside the table. It can be used unchecked here
        // because Next hands out speeds of the table only.
        labels << PlaySpeed::FindSpeed(speed)->label;
    }
    EXPECT_EQ(labels, QStringList({"2X", "4X", "8X", "1/8X", "1/4X", "1/2X", "1X"}));
    // A speed the table does not know starts the cycle over at 1X.
    EXPECT_STREQ(PlaySpeed::Next(3).label, "1X");
    EXPECT_EQ(PlaySpeed::FindSpeed(3), nullptr);
    EXPECT_EQ(PlaySpeed::FindLabel("1/2X")->speed, 0.5);
    EXPECT_EQ(PlaySpeed::FindLabel("3X"), nullptr);
}

TEST(RecordEstimate, ScalesTheFilesToTheQueriedRange)
{
    const QDateTime ten(QDate(2024, 1, 2), QTime(10, 0));
    const auto at = [&](int seconds) { return quint32(ten.addSecs(seconds).toSecsSinceEpoch()); };
    // 6000 KB in 600 seconds is 10 KB a second, and the queried 310 seconds make 3100 KB.
    EXPECT_EQ(RecordDownload::EstimateKB(
                  {File(ten, ten.addSecs(300), 2000), File(ten.addSecs(300), ten.addSecs(600), 4000)}, at(0), at(310)),
              3100u);
    // Files that span no time count as one second.
    EXPECT_EQ(RecordDownload::EstimateKB({File(ten, ten, 10)}, at(0), at(5)), 50u);
    EXPECT_EQ(RecordDownload::EstimateKB({}, at(0), at(5)), 0u);
    // A device's answer can scale past 64 bits.
    EXPECT_EQ(RecordDownload::EstimateKB({File(ten, ten, 0xFFFFFFFF), File(ten, ten, 0xFFFFFFFF)}, 0, 0xFFFFFFFF),
              std::numeric_limits<quint64>::max());
    // The conversion back must give the time it started from, or the ranges above would be off by
    // a time zone.
    EXPECT_EQ(RecordDownload::NetTime2Time(KWX::ToNetTime(ten)), at(0));
}

TEST(RecordDownloadFile, EveryChunkIsWrittenAndOnlyChangesOfPercentAreReported)
{
    const QString path = TempPath("download/one.lav");
    RecordDownload download;
    ASSERT_TRUE(download.Begin(path));
    download.SetId(5);

    // Data before the estimate is kept.
    EXPECT_FALSE(download.Chunk(5, "head", 4).percent);
    download.SetEstimate(1);
    // Data under another id, such as the rest of an earlier download, is dropped. The file check
    // at the end has no "late" in it.
    EXPECT_FALSE(download.Chunk(7, "late", 4).percent);
    // 508 bytes and the 4 of "head" make 512, half of the estimated 1 KB.
    const QByteArray half(508, 'x');
    EXPECT_EQ(download.Chunk(5, half.constData(), half.size()).percent, 50);
    // 514 of 1024 bytes is still 50 percent after rounding down, so nothing is reported.
    EXPECT_FALSE(download.Chunk(5, "yy", 2).percent);
    const QByteArray more(1024, 'z');
    // An estimate can be too low: 1538 of 1024 bytes gives 150. The value is not capped while data
    // arrives, and it is the end of the data that reports 100.
    EXPECT_EQ(download.Chunk(5, more.constData(), more.size()).percent, 150);
    // A chunk of length zero marks the end of the data. It closes the download, and chunks that
    // come later no longer reach the file.
    const RecordDownload::Progress last = download.Chunk(5, nullptr, 0);
    EXPECT_TRUE(last.finished);
    EXPECT_EQ(last.percent, 100);
    EXPECT_EQ(download.GetState(), RecordDownload::Finished);
    EXPECT_EQ(ReadFile(path), "head" + half + "yy" + more);
    EXPECT_FALSE(download.Chunk(5, "after", 5).percent);
    EXPECT_EQ(ReadFile(path).size(), 4 + half.size() + 2 + more.size());
}

TEST(RecordDownloadFile, AnEstimateWhoseBytesPass64BitsGivesNoPercentAndTheDownloadGoesOn)
{
    const QString path = TempPath("download/huge.lav");
    // The estimate is in KB, so 2^54 of them are 2^64 bytes, one more than 64 bits can hold. In
    // 64-bit arithmetic the first two values would wrap to 0 and a percentage would divide by it.
    for (const quint64 estimate : {quint64(1) << 54, quint64(3) << 54, std::numeric_limits<quint64>::max()}) {
        RecordDownload download;
        ASSERT_TRUE(download.Begin(path));
        download.SetId(2);
        download.SetEstimate(estimate);
        const RecordDownload::Progress progress = download.Chunk(2, "data", 4);
        EXPECT_FALSE(progress.percent) << estimate;
        EXPECT_FALSE(progress.failed);
        EXPECT_TRUE(download.Chunk(2, nullptr, 0).finished);
        EXPECT_EQ(ReadFile(path), "data");
    }
    // The largest estimate that still fits counts.
    RecordDownload download;
    ASSERT_TRUE(download.Begin(path));
    download.SetId(3);
    download.SetEstimate((quint64(1) << 54) - 1);
    // 2^54 - 1 KB still fit as bytes. 4 bytes of that are 0 percent, so no percentage is given,
    // yet they are counted.
    EXPECT_FALSE(download.Chunk(3, "data", 4).percent);
    EXPECT_EQ(download.Downloaded(), 4u);
}

TEST(RecordDownloadFile, AFullDiskEndsTheDownloadAsFailed)
{
    const QString path = TempPath("download/full.lav");
    QDir().mkpath(QFileInfo(path).path());
    // Linux lets /dev/full be opened but fails each write with "no space left". The link needs its
    // folder to exist before Begin is called.
    ASSERT_TRUE(QFile::link("/dev/full", path));
    RecordDownload download;
    ASSERT_TRUE(download.Begin(path));
    download.SetId(1);
    const QByteArray chunk(64 * 1024, 'x');
    RecordDownload::Progress progress = download.Chunk(1, chunk.constData(), chunk.size());
    // File writes are buffered, so the error may show with the data or only when the file is
    // closed at the end. Either is accepted.
    if (!progress.failed)
        progress = download.Chunk(1, nullptr, 0);
    EXPECT_TRUE(progress.failed);
    EXPECT_FALSE(progress.finished);
    // The failed download hands back its id, so that the caller can still stop it at the source.
    EXPECT_EQ(progress.failedId, 1);
    EXPECT_EQ(download.GetState(), RecordDownload::None);
    // The link itself is removed, as an incomplete file would be.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
}

// Stop returns the id once, for the caller to end the transfer with, and a second Stop has nothing
// left to return. While a download runs, another Begin is refused.
TEST(RecordDownloadFile, AStoppedDownloadDropsWhatFollowsAndItsIncompleteFile)
{
    const QString path = TempPath("download/stopped.lav");
    RecordDownload download;
    ASSERT_TRUE(download.Begin(path));
    download.SetId(3);
    download.Chunk(3, "abc", 3);
    EXPECT_FALSE(download.Begin(TempPath("download/second.lav")));
    EXPECT_EQ(download.Stop(), 3);
    EXPECT_FALSE(download.Chunk(3, "def", 3).percent);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(download.Stop());
}

// The bar is created by its member initialiser, before the constructor body runs. It therefore
// exists when the parent is resized and has to follow that change. The parent owns it, so the
// fixture does not delete it.
class ProgressBar : public testing::Test
{
protected:
    ProgressBar()
    {
        m_parent.resize(201, 100);
        m_parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }

    QWidget m_parent;
    QPlaybackPlayerControl* m_bar = new QPlaybackPlayerControl(&m_parent);
};

TEST_F(ProgressBar, TakesValuesFromZeroToOneAndSitsOnTheParentsBottomEdge)
{
    // The bar is as wide as its parent and 10 high, so it starts at 100 - 10 = 90.
    EXPECT_EQ(m_bar->geometry(), QRect(0, 90, 201, 10));
    EXPECT_EQ(m_bar->SetValue(1.2f), -1);
    EXPECT_EQ(m_bar->SetValue(-0.1f), -1);
    // Values outside 0 to 1 are refused, not clamped, so the bar still stands at 0. Positions past
    // the right end, by contrast, are clamped to 1.
    EXPECT_EQ(m_bar->GetValue(), 0);
    EXPECT_EQ(m_bar->PosToValue(0), 0);
    EXPECT_EQ(m_bar->PosToValue(201), 1);
    EXPECT_EQ(m_bar->PosToValue(500), 1);

    ASSERT_EQ(m_bar->SetValue(0.5f), 0);
    const QImage shown = m_bar->grab().toImage();
    // Half of a bar 201 pixels wide ends on pixel 100, and pixel 101 is already outside the filled
    // part.
    EXPECT_EQ(shown.pixelColor(100, 5), QColor("#0569FF"));
    EXPECT_NE(shown.pixelColor(101, 5), QColor("#0569FF"));

    // Qt keeps a child hidden that was hidden explicitly, even when its parent is shown again. The
    // bar has to bring itself back.
    m_bar->hide();
    m_parent.hide();
    m_parent.show();
    EXPECT_TRUE(m_bar->isVisible());
}

// Between press and release the bar belongs to the user, and SetValue returns -1 so that the
// running playback cannot move it. The value after the drag is the release position, 150 of 201
// pixels, and from then on SetValue works again.
TEST_F(ProgressBar, DragReportsTheChosenPlaceAndPlaybackCannotPullItAway)
{
    QSignalSpy starts(m_bar, &QPlaybackPlayerControl::SignalStart);
    QSignalSpy ends(m_bar, &QPlaybackPlayerControl::SignalEnd);
    QTest::mousePress(m_bar, Qt::LeftButton, {}, QPoint(50, 5));
    EXPECT_EQ(m_bar->SetValue(0.9f), -1);
    QTest::mouseRelease(m_bar, Qt::LeftButton, {}, QPoint(150, 5));
    ASSERT_EQ(starts.size(), 1);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_FLOAT_EQ(starts[0][0].toFloat(), 50.0f / 201);
    EXPECT_FLOAT_EQ(ends[0][0].toFloat(), 150.0f / 201);
    EXPECT_FLOAT_EQ(m_bar->GetValue(), 150.0f / 201);
    EXPECT_EQ(m_bar->SetValue(0.9f), 0);
}

class DownloadDialog : public HostFixture
{
protected:
    template <typename T>
    T* Find(const char* name)
    {
        return m_dialog->findChild<T*>(name);
    }

    // Must stay above m_dialog: members are initialised in order of declaration, and the dialog
    // reads the record path when it is built.
    const QString m_records = [] {
        QSystem::GetInstance()->m_SystemSetting.m_strRecordPath = TempPath("Record");
        return TempPath("Record");
    }();
    std::unique_ptr<QDownloadSetting> m_dialog = std::make_unique<QDownloadSetting>();
};

TEST_F(DownloadDialog, FolderFollowsTheRecordPathAndChangesOnlyWhenConfirmed)
{
    EXPECT_EQ(QDownloadSetting::DownloadFolder(), m_records + "/DownLoad/");
    EXPECT_EQ(Find<QLineEdit>("lineEditPath")->text(), m_records + "/DownLoad/");

    Find<QLineEdit>("lineEditPath")->setText(TempPath("elsewhere"));
    // Cancel also puts the old folder back into the field, so the edit is gone when the dialog is
    // used again.
    Find<QPushButton>("btnCancel")->click();
    EXPECT_EQ(QDownloadSetting::DownloadFolder(), m_records + "/DownLoad/");
    EXPECT_EQ(Find<QLineEdit>("lineEditPath")->text(), m_records + "/DownLoad/");

    Find<QLineEdit>("lineEditPath")->setText(TempPath("elsewhere"));
    Find<QPushButton>("btnOK")->click();
    // The folder is stored with a slash at its end even if it was typed without one.
    EXPECT_EQ(QDownloadSetting::DownloadFolder(), TempPath("elsewhere") + '/');
    // Building another dialog must not set the shared folder back to its default.
    EXPECT_EQ(QDownloadSetting().DownloadFolder(), TempPath("elsewhere") + '/');
}

TEST_F(DownloadDialog, FormatDecidesThePlayerOptionAndThePlayersDialogIsRawOnly)
{
    auto* format = Find<QComboBox>("cmbFormat");
    auto* player = Find<QCheckBox>("chkInstallPlayer");
    EXPECT_EQ(format->currentText(), "Raw Format");
    // Entries are found by their data and not by position, so the order of the formats may change.
    format->setCurrentIndex(format->findData(QDownloadSetting::Avi));
    EXPECT_FALSE(player->isChecked());
    EXPECT_FALSE(player->isEnabled());
    format->setCurrentIndex(format->findData(QDownloadSetting::Raw));
    EXPECT_TRUE(player->isChecked());
    EXPECT_TRUE(player->isEnabled());

    // In the player's mode the format is fixed to raw and the player option is not offered.
    m_dialog->SetPlayerMode(0);
    m_dialog->show();
    EXPECT_EQ(format->currentText(), "Raw Format");
    EXPECT_FALSE(format->isEnabled());
    EXPECT_FALSE(player->isVisible());
}

TEST_F(DownloadDialog, FreeSpaceIsThatOfTheFolder)
{
    m_dialog->UpdateLeftSpace(m_records);
    const qint64 free = Common::FreeSpace(m_records) / (1024 * 1024);
    const QString shown = Find<QLabel>("labelSpaceLeft")->text();
    ASSERT_TRUE(shown.endsWith("MB"));
    // chopped(2) cuts off the "MB". Other programs may write to the disk between the two readings,
    // hence the tolerance of 2.
    EXPECT_NEAR(shown.chopped(2).toLongLong(), free, 2);
}

} // namespace
