/*
 * Drives CaptureSaver directly, without the capture control or a camera, against the capture
 * component of the fixture's host. A save is two steps that share one CapturedPicInfo: SavePicture
 * or SaveSnapshot writes the file and fills in filePath, and SaveRecord then adds the database row
 * for that file. The tests follow both steps through success, refusal and a name that is already
 * taken.
 */
#include "PicAccessCtrl/private/CaptureSaver.h"
#include "CaptureFixture.h"

#include <QApplication>
#include <QBuffer>

namespace {

using PicAccess::CaptureOwner;
using PicAccess::CaptureSaver;

class CaptureSaving : public CaptureFixture
{
protected:
    static CapturedPicInfo Picture()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::green);
        CapturedPicInfo capture;
        // The buffer writes straight into capture.picture. JPEG may change colours slightly, so
        // the decoded size, 64 by 48, is compared and not the pixels.
        QBuffer buffer(&capture.picture);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        capture.captureTime = QDateTime(QDate(2024, 3, 17), QTime(9, 30, 5));
        return capture;
    }

    const CaptureOwner m_owner{"", "7", "Gate", "Gate cam", "7$1$0$0", 1};
    const CaptureSaver m_saver{m_modules.pPicAccessModule};
};

TEST_F(CaptureSaving, APictureIsSavedUnderItsOwnersNameAndRecordedWithoutAnyWindow)
{
    CapturedPicInfo capture = Picture();
    EXPECT_GE(m_saver.SavePicture(m_captureFolder, false, m_owner, capture), 0);
    // The name is device, channel, stream, time and device id: stream 1 gives main, 09:30:05 on 17
    // March 2024 gives 20240317093005, and id 7 follows the @.
    EXPECT_EQ(capture.filePath, m_captureFolder + "/Gate_Gate cam_main_20240317093005_@7.jpg");
    EXPECT_EQ(QImage(capture.filePath).size(), QSize(64, 48));
    EXPECT_GE(m_saver.SaveRecord(capture, m_owner, "Manual", "remark", std::nullopt), 0);
    EXPECT_EQ(PictureRecords(), QStringList{"Gate|Gate cam|Gate_Gate cam_main_20240317093005_@7.jpg"});

    // An automatic capture goes to a folder of the day below the folder given.
    CapturedPicInfo automatic = Picture();
    EXPECT_GE(m_saver.SavePicture(m_recordFolder, true, m_owner, automatic), 0);
    EXPECT_EQ(FilesIn(m_recordFolder + "/Gate_Gate cam_20240317@7"),
              QStringList{"Gate_Gate cam_main_20240317093005_@7.jpg"});
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(CaptureSaving, RefusedSavesWriteNothing)
{
    struct Case
    {
        const char* name;
        QString folder;
        CaptureOwner owner;
        bool withPicture;
        int expected;
    };
    CaptureOwner longName = m_owner;
    // With 240 letters in the device name alone, the folder, channel, time and ending no longer
    // fit within the path limit.
    longName.deviceName = QString(240, 'x');
    WriteFile(TempPath("a-file"), "not a folder");
    const Case cases[] = {
        {"no picture", m_captureFolder, m_owner, false, CaptureSaver::kFailed},
        {"no folder", QString(), m_owner, true, CaptureSaver::kNoFolder},
        {"a file where the folder should be", TempPath("a-file"), m_owner, true, CaptureSaver::kNoFolder},
        {"a path over the limit", m_captureFolder, longName, true, CaptureSaver::kPathTooLong},
    };
    for (const Case& c : cases) {
        CapturedPicInfo capture = c.withPicture ? Picture() : CapturedPicInfo();
        EXPECT_EQ(m_saver.SavePicture(c.folder, false, c.owner, capture), c.expected) << c.name;
    }
    EXPECT_TRUE(FilesIn(m_captureFolder).isEmpty()) << Text(FilesIn(m_captureFolder));

    CapturedPicInfo capture = Picture();
    // A saver without a component refuses both steps, even with a good picture and folder.
    EXPECT_EQ(CaptureSaver(nullptr).SavePicture(m_captureFolder, false, m_owner, capture), CaptureSaver::kFailed);
    EXPECT_EQ(CaptureSaver(nullptr).SaveRecord(capture, m_owner, {}, {}, std::nullopt), CaptureSaver::kFailed);
    // An info that no save has filled in cannot be recorded, even by a saver that has its
    // component.
    EXPECT_EQ(m_saver.SaveRecord(CapturedPicInfo(), m_owner, {}, {}, std::nullopt), CaptureSaver::kFailed);
    EXPECT_TRUE(PictureRecords().isEmpty());
}

TEST_F(CaptureSaving, ASnapshotIsMovedIntoPlaceAndASecondOfTheSameSecondGetsANameOfItsOwn)
{
    const QString snapshot = TempPath("snapshot/temp.jpg");
    const QDateTime taken(QDate(2024, 3, 17), QTime(9, 30, 6));
    // The file holds plain text and not a JPEG, so the test also shows that a snapshot is moved as
    // bytes, without being decoded.
    WriteFile(snapshot, "first");
    CapturedPicInfo capture;
    EXPECT_EQ(m_saver.SaveSnapshot(snapshot, m_captureFolder, m_owner, taken, capture), CaptureSaver::kSnapshotCopied);
    EXPECT_FALSE(QFileInfo::exists(snapshot));
    EXPECT_EQ(ReadFile(capture.filePath), "first");

    WriteFile(snapshot, "second");
    CapturedPicInfo again;
    // The same time would give the same name, so a counter goes in after the time:
    // 20240317093006_1_@7 beside 20240317093006_@7. The first file must keep its content.
    EXPECT_EQ(m_saver.SaveSnapshot(snapshot, m_captureFolder, m_owner, taken, again), CaptureSaver::kSnapshotCopied);
    EXPECT_FALSE(QFileInfo::exists(snapshot));
    EXPECT_EQ(again.filePath, m_captureFolder + "/Gate_Gate cam_main_20240317093006_1_@7.jpg");
    EXPECT_EQ(ReadFile(again.filePath), "second");
    EXPECT_EQ(ReadFile(capture.filePath), "first");

    WriteFile(snapshot, "third");
    CapturedPicInfo nowhere;
    EXPECT_EQ(m_saver.SaveSnapshot(snapshot, QString(), m_owner, taken, nowhere), CaptureSaver::kNoFolder);

    // Two files were saved but one record is asked for, and one row appears: SaveSnapshot writes
    // none itself.
    EXPECT_GE(m_saver.SaveRecord(capture, m_owner, "Manual", {}, taken), 0);
    EXPECT_EQ(PictureRecords(), QStringList{"Gate|Gate cam|Gate_Gate cam_main_20240317093006_@7.jpg"});
}

} // namespace
