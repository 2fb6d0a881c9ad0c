/*
 * Tests captures made for records, which are asked for by port and answered later through a
 * signal. CapturePicForRecord returns a code at once: 0 means that the request is taken and an
 * answer will follow, other codes refuse it. The fixture collects the answers in m_results, and
 * the tests poll ResultOf and CountOf until the port has been answered. They cover the path built
 * from the camera's names, refusals, the time limit and a full disk.
 */
#include "CaptureFixture.h"
#include "Common/ModuleManager.h"
#include "PicAccessCtrl/PicAccessForRecord.h"
#include "PicAccessCtrl/QPicAccessCtrl.h"

#include <QElapsedTimer>
#include <QSignalSpy>

namespace {

class RecordPicture : public CaptureFixture
{
protected:
    RecordPicture()
    {
        // Connected before any request is made, so no answer can be missed. The handler only
        // stores the answer; the checks run in the test body.
        QObject::connect(m_pictures, &PicAccessForRecord::SignalCaptureResult,
                         [this](int port, bool success, QString path) {
                             m_results << Result{port, success, path};
                         });
    }

    struct Result
    {
        int port;
        bool success;
        QString path;
    };

    // Gives the first answer of the port, or null while there is none. The pointer leads into the
    // list and may not survive another answer, so tests that go on using it take a copy.
    const Result* ResultOf(int port) const
    {
        for (const Result& result : m_results) {
            if (result.port == port)
                return &result;
        }
        return nullptr;
    }

    // Shows whether a port was answered more than once, which ResultOf cannot tell.
    int CountOf(int port) const
    {
        return static_cast<int>(std::count_if(m_results.begin(), m_results.end(),
                                              [port](const Result& result) { return result.port == port; }));
    }

    QPicAccessCtrl m_control;
    // Taken from the control above it, so the order of these two members must stay.
    PicAccessForRecord* m_pictures = m_control.GetRecPicAccessCtrl();
    QList<Result> m_results;
};

TEST(RecordPictureBuffers, SizesFollowTheFormatAndNeverOverflow)
{
    EXPECT_EQ(PicAccessForRecord::GetPicBuffSize(KWX::PicFormatBmp, 10, 10), 1424);
    EXPECT_EQ(PicAccessForRecord::GetPicBuffSize(KWX::PicFormatJpeg, 10, 11), 166);
    EXPECT_EQ(PicAccessForRecord::GetPicBuffSize(KWX::PicFormatTiff, 10, 10), 1324);
    // A number that is no known format needs no buffer, so the size is 0.
    EXPECT_EQ(PicAccessForRecord::GetPicBuffSize(static_cast<KWX::pic_format_e>(9), 10, 10), 0);
    // The largest sides multiply to about 4.6e18 pixels, far beyond a 32-bit int. The result must
    // come out above the limit and not wrap round to a small or negative size that would pass as
    // valid.
    EXPECT_GT(PicAccessForRecord::GetPicBuffSize(KWX::PicFormatBmp, std::numeric_limits<int>::max(),
                                                 std::numeric_limits<int>::max()),
              PicAccessForRecord::kMaxBufferSize);
}

TEST_F(RecordPicture, PictureLandsInTheFolderOfItsRecordWithCleanNames)
{
    // The name tries to climb out of the folder; cleaned, it is Gate_.._x_1, a single harmless
    // step. Here the channel has the device's name, so it appears twice.
    const Shown gate = Show("Gate/../x:1");
    ASSERT_EQ(m_control.CapturePicForRecord(gate.port, gate.cameraId, 1, KWX::PicFormatJpeg, {}, false), 0);
    // The port has not answered the first request yet, and one port holds one request at a time.
    EXPECT_EQ(m_control.CapturePicForRecord(gate.port, gate.cameraId, 1, KWX::PicFormatJpeg, {}, false),
              PicAccessForRecord::Pending);
    ASSERT_TRUE(WaitUntil([&] { return ResultOf(gate.port); }));
    const Result result = *ResultOf(gate.port);
    ASSERT_TRUE(result.success) << qPrintable(result.path);

    const QFileInfo file(result.path);
    // The id after the @ is the first part of the camera id: 12$1$0$0 would give 12.
    EXPECT_EQ(file.dir().path(), m_recordFolder + "/Gate_.._x_1_Gate_.._x_1_" +
                                     QDate::currentDate().toString("yyyyMMdd") + "@" +
                                     gate.cameraId.section('$', 0, 0));
    EXPECT_TRUE(file.fileName().startsWith("Gate_.._x_1_Gate_.._x_1_main_")) << qPrintable(result.path);
    EXPECT_EQ(QImage(result.path).size(), QSize(320, 240));

    // Answered, the port takes a new request; one folder per device drops the channel from the folder's name.
    ASSERT_EQ(m_control.CapturePicForRecord(gate.port, gate.cameraId, 2, KWX::PicFormatBmp, {}, true), 0);
    // The first answer is still in the list, so the wait is for the count and the new answer is
    // read from the end.
    ASSERT_TRUE(WaitUntil([&] { return CountOf(gate.port) == 2; }));
    const Result second = m_results.last();
    EXPECT_TRUE(second.success);
    EXPECT_EQ(QFileInfo(second.path).dir().dirName(),
              "Gate_.._x_1_" + QDate::currentDate().toString("yyyyMMdd") + "@" + gate.cameraId.section('$', 0, 0));
    EXPECT_TRUE(second.path.endsWith(".bmp"));
    // Stream 2 is called sub1 in these names, while PictureNames::CaptureBaseName calls it sub.
    EXPECT_TRUE(QFileInfo(second.path).fileName().contains("_sub1_"));
}

TEST_F(RecordPicture, ControlCharactersAndOverlongNamesDoNotReachThePath)
{
    // The name is 11 bytes and 100 euro signs of 3 bytes, 311 in all, and so too long even before
    // the channel is added.
    const std::string name = "Gate\nNorth\r" + QString(100, QChar(0x20AC)).toStdString();
    const Shown gate = Show(name);
    ASSERT_EQ(m_control.CapturePicForRecord(gate.port, gate.cameraId, 1, KWX::PicFormatJpeg, {}, false), 0);
    ASSERT_TRUE(WaitUntil([&] { return ResultOf(gate.port); }));
    const Result result = *ResultOf(gate.port);
    ASSERT_TRUE(result.success) << qPrintable(result.path);

    const QFileInfo file(result.path);
    // The folder and the file name are cut separately, and each has to keep within 255 bytes.
    for (const QString& step : {file.dir().dirName(), file.fileName()}) {
        EXPECT_TRUE(step.startsWith("Gate_North_")) << qPrintable(step);
        EXPECT_LE(step.toUtf8().size(), 255) << qPrintable(step);
        EXPECT_FALSE(step.contains(QChar::ReplacementCharacter));
    }
    EXPECT_TRUE(
        file.dir().dirName().endsWith(QDate::currentDate().toString("_yyyyMMdd@") + gate.cameraId.section('$', 0, 0)))
        << qPrintable(file.dir().dirName());
    EXPECT_TRUE(file.fileName().contains("_main_" + QDate::currentDate().toString("yyyyMMdd")));
    EXPECT_TRUE(file.fileName().endsWith(".jpg"));
    // Without its last step the path must be the record folder itself, so no part of the name has
    // added a level.
    EXPECT_EQ(file.dir().absolutePath().section('/', 0, -2), m_recordFolder);
    EXPECT_EQ(QImage(result.path).size(), QSize(320, 240));
}

TEST_F(RecordPicture, RequestsThatCannotBeMetAreRefused)
{
    // This camera id has three parts where four are needed, so no path can be made from it.
    EXPECT_EQ(m_control.CapturePicForRecord(1, "12$1$0", 1, KWX::PicFormatJpeg, {}, false), PicAccessForRecord::NoPath);
    // A path given by the caller must have a folder; a bare file name is refused.
    EXPECT_EQ(m_control.CapturePicForRecord(1, "12$1$0$0", 1, KWX::PicFormatJpeg, "name-only", false),
              PicAccessForRecord::NoPath);
    // This comes last because the global pointer stays null for the rest of the test.
    g_ModuleManager.pPicAccessModule = nullptr;
    EXPECT_EQ(m_control.CapturePicForRecord(1, "12$1$0$0", 1, KWX::PicFormatJpeg, {}, false),
              PicAccessForRecord::NoComponent);
}

TEST_F(RecordPicture, SilentPortFailsAfterTenSecondsWithoutHoldingBackOthers)
{
    const int silent = SilentPort();
    const Shown gate = Show("Gate");
    // The silent port has to have the lower number: a loop over the ports in order meets it first,
    // and waiting there would hold the other one back.
    ASSERT_LT(silent, gate.port);
    QElapsedTimer clock;
    clock.start();
    // A silent port has no camera of its own, so it borrows Gate's id, without which no path could
    // be made.
    ASSERT_EQ(m_control.CapturePicForRecord(silent, gate.cameraId, 1, KWX::PicFormatJpeg, {}, false), 0);
    ASSERT_EQ(m_control.CapturePicForRecord(gate.port, gate.cameraId, 1, KWX::PicFormatJpeg, {}, false), 0);

    ASSERT_TRUE(WaitUntil([&] { return ResultOf(gate.port); }));
    EXPECT_TRUE(ResultOf(gate.port)->success);
    EXPECT_FALSE(ResultOf(silent));

    // The wait needs a limit well above the ten seconds after which the request gives up.
    ASSERT_TRUE(WaitUntil([&] { return ResultOf(silent); }, 60000));
    EXPECT_GE(clock.elapsed(), PicAccessForRecord::kMaxWaitMs);
    EXPECT_FALSE(ResultOf(silent)->success);
    // A failed answer still names the path that was meant.
    EXPECT_FALSE(ResultOf(silent)->path.isEmpty());
    // A request that was not removed after failing would be answered again in this time.
    QTest::qWait(300);
    EXPECT_EQ(CountOf(silent), 1);
}

TEST_F(RecordPicture, FullDiskEndsWithOneFailureAndNoFile)
{
    const Shown gate = Show("Gate");
    // The reserve is raised only once the picture is there, so the failure comes from the save and
    // not from a missing picture. The fixture's destructor puts it back.
    ResourceManager::CResourceManager::SetFreeSpaceReserve(std::numeric_limits<qint64>::max());
    ASSERT_EQ(m_control.CapturePicForRecord(gate.port, gate.cameraId, 1, KWX::PicFormatJpeg, {}, false), 0);
    ASSERT_TRUE(WaitUntil([&] { return ResultOf(gate.port); }));
    EXPECT_FALSE(ResultOf(gate.port)->success);
    EXPECT_FALSE(QFileInfo::exists(ResultOf(gate.port)->path));
    QTest::qWait(300);
    EXPECT_EQ(CountOf(gate.port), 1);
}

} // namespace
