/*
 * Tests the capture control from the picture's arrival to the file, the database record, the
 * notice and the form. Most tests skip the camera: Take sets the texts and then hands over JPEG
 * bytes at a fixed time, so that whole file names can be compared. Others show real cameras and
 * call CaptureSingle, whose picture arrives later, so they poll the folder and the records. The
 * PictureNames tests check the naming rules alone, and the skin tests build a new control for each
 * skin and look at what it draws.
 */
#include "CaptureFixture.h"
#include "PicAccessCtrl/QPicAccessCtrl.h"
#include "PicAccessCtrl/private/PictureNames.h"
#include "UICommonMdl/CutPhotoDlgWithZoom.h"
#include "Widgets/QSkinCombox.h"

#include "Common/Paths.h"
#include "support/Clips.h"
#include "support/Skins.h"

#include <QApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QLabel>
#include <QRawFont>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

QByteArray Jpeg(const QSize& size, const QColor& colour = Qt::green)
{
    return JpegOf(size, colour);
}

// The channel name is derived from the device name, so Gate gives the channel Gate cam. The
// arguments are all strings and stand in another order than the struct's fields, so a swapped pair
// still compiles.
CapPicDevInfo Texts(const std::string& device, const std::string& cameraId, const std::string& deviceId = "7")
{
    return {"", deviceId, device, cameraId, device + " cam"};
}

class PictureCapture : public CaptureFixture
{
protected:
    PictureCapture()
    {
        // The control gets its components by hand here; a test may replace the picture component
        // later, as the one with refusing saves does.
        m_control.SetPicAccess(m_modules.pPicAccessModule);
        m_control.SetClientInitComponent(m_modules.pLoginModule);
    }

    /// Hands the control a picture as if the component had taken it, with the texts given.
    int Take(const QByteArray& picture, const CapPicDevInfo& texts)
    {
        // The texts must be set before the picture is handed over, because they name the file and
        // fill the record. The 1 is the stream, which shows up as main in the name.
        m_control.SetDepInfo(texts.strExtra.c_str(), texts.strDevId.c_str(), texts.strDevName.c_str(),
                             texts.strCameraId.c_str(), texts.strChnName.c_str(), 1, true, kTime);
        KWX::PicCapRetInfo result;
        result.format = KWX::PicFormatJpeg;
        result.length = picture.size();
        // The result only borrows the bytes, so the caller's array has to live until CapPicture
        // returns. The cast is there because the field is not const.
        result.data = const_cast<char*>(picture.constData());
        // In the control's default mode a failed save still gives 0 and is told through a notice;
        // after SetCapMode(false) it gives -1. Tests of failures must therefore look at the
        // notices or at the code, depending on the mode.
        return m_control.CapPicture(&result);
    }

    const QDateTime kTime{QDate(2024, 3, 17), QTime(9, 30, 5)};
    QPicAccessCtrl m_control;
};

TEST(PictureNames, EveryPieceIsCleanedBeforeItIsJoined)
{
    const QDateTime time(QDate(2024, 3, 17), QTime(9, 30, 5));
    EXPECT_EQ(PictureNames::CaptureBaseName("Gate/1", "Lane:2", 1, time, "17", 255),
              "Gate_1_Lane_2_main_20240317093005_@17");
    // A device named %2 must come out as it is: a name built with chained QString::arg calls would
    // put the channel in its place. Stream 2 gives sub, and an empty device id becomes 0.
    EXPECT_EQ(PictureNames::CaptureBaseName("%2", "x", 2, time, "", 255), "%2_x_sub_20240317093005_@0");
    // The slash in the id is replaced as well, so ../17 becomes .._17 and stays one folder name,
    // not a step up to the parent.
    EXPECT_EQ(PictureNames::AutoCaptureFolder("Gate/1", "Lane:2", time.date(), "../17"),
              "Gate_1_Lane_2_20240317@.._17");
    // Line breaks and tabs are replaced like the forbidden signs, one underscore for each.
    EXPECT_EQ(PictureNames::AutoCaptureFolder("Gate\n1", "Lane\t2", time.date(), "17\r"), "Gate_1_Lane_2_20240317@17_");
    EXPECT_EQ(PictureNames::CaptureBaseName("Gate\n1", "Lane\t2", 1, time, "17", 255),
              "Gate_1_Lane_2_main_20240317093005_@17");
    // A format number such as 7 still gets an extension, .bmp, so the file name does not end bare.
    EXPECT_EQ(PictureNames::Extension(7), ".bmp");
    EXPECT_EQ(PictureNames::Extension(2), ".tiff");

    // Nine forbidden characters give nine underscores: the replacement keeps the length.
    QByteArray all = "/:*?\"\\<>|";
    QPicAccessCtrl::ReplaceNoApplyChar(all);
    EXPECT_EQ(all, "_________");
    // This works on UTF-8 bytes, so the two bytes of an accented letter have to pass unchanged;
    // only the slash is replaced here.
    QByteArray channel = "Lane 1/2 \xc3\xa9";
    QPicAccessCtrl::ReplaceNoApplyChar(channel);
    EXPECT_EQ(channel, "Lane 1_2 \xc3\xa9");
}

TEST(PictureNames, LongNamesAreCutAtCharactersAndKeepTheirEnding)
{
    const QDateTime time(QDate(2024, 3, 17), QTime(9, 30, 5));
    const QString euros(100, QChar(0x20AC)); // 300 bytes of UTF-8
    const struct
    {
        QString device, channel;
        // A value of -1 means that this part is cut and its size is not checked.
        int deviceBytes, channelBytes; // of what is kept
    } cases[] = {
        {euros, "Lane", -1, 4}, // the short one stays whole
        {"Gate", euros, 4, -1},
        {euros, euros, -1, -1}, // both are cut, by about half
    };
    for (const auto& [device, channel, deviceBytes, channelBytes] : cases) {
        // The limit is 251 bytes, which with an extension of four such as .jpg makes 255. The
        // ending takes 24 bytes and the joining underscore 1, leaving 226 for both names; beside
        // Lane the euro signs get 222 bytes, or 74 characters.
        const QString name = PictureNames::CaptureBaseName(device, channel, 1, time, "17", 251);
        const QByteArray bytes = name.toUtf8();
        EXPECT_LE(bytes.size(), 251) << qPrintable(name);
        EXPECT_GE(bytes.size(), 251 - 2) << qPrintable(name); // at most one character short
        EXPECT_TRUE(name.endsWith("_main_20240317093005_@17")) << qPrintable(name);
        // A cut inside a three-byte euro sign would decode to the replacement character.
        EXPECT_FALSE(name.contains(QChar::ReplacementCharacter));
        // Neither name holds an underscore, so the first piece is the whole device name and the
        // second the whole channel name.
        const QStringList parts = name.split('_');
        if (deviceBytes >= 0) {
            EXPECT_EQ(parts[0].toUtf8().size(), deviceBytes);
        }
        if (channelBytes >= 0) {
            EXPECT_EQ(parts[1].toUtf8().size(), channelBytes);
        }
    }
    // A folder has no extension, so its name may use the full 255 bytes, and it takes no limit as
    // argument.
    const QString folder = PictureNames::AutoCaptureFolder(euros, euros, time.date(), "17");
    EXPECT_LE(folder.toUtf8().size(), 255);
    EXPECT_TRUE(folder.endsWith("_20240317@17")) << qPrintable(folder);
}

TEST_F(PictureCapture, ADeviceNameOfThreeHundredBytesIsCutAndThePictureSaved)
{
    const std::string device = QString(100, QChar(0x20AC)).toStdString();
    EXPECT_EQ(Take(Jpeg({64, 48}), Texts(device, "1$1$0$0")), 0);
    const QStringList saved = FilesIn(m_captureFolder);
    // The checks below read the first entry, so the test has to stop here if nothing was saved;
    // the notices then tell why.
    ASSERT_EQ(saved.size(), 1) << Text(m_notices.texts);
    EXPECT_LE(saved[0].toUtf8().size(), 255);
    EXPECT_TRUE(saved[0].endsWith("_main_20240317093005_@7.jpg")) << qPrintable(saved[0]);
    EXPECT_EQ(QImage(m_captureFolder + '/' + saved[0]).size(), QSize(64, 48));
    const QStringList records = PictureRecords();
    ASSERT_EQ(records.size(), 1);
    // The record must hold the name as it was cut, or the row would point to a file that does not
    // exist.
    EXPECT_TRUE(records[0].endsWith('|' + saved[0])) << Text(records);
    EXPECT_EQ(m_notices.titles.count("Capture picture succeed"), 1);
}

TEST_F(PictureCapture, TwoCapturesInOneSecondGetTwoFilesAndARecordEach)
{
    // The different sizes tell afterwards which picture went into which file.
    const QByteArray first = Jpeg({64, 48}, Qt::red);
    const QByteArray second = Jpeg({32, 24}, Qt::blue);
    ASSERT_EQ(Take(first, Texts("Gate", "1$1$0$0", "17")), 0);
    ASSERT_EQ(Take(second, Texts("Gate", "1$1$0$0", "17")), 0);
    const QString name = "Gate_Gate cam_main_20240317093005_@17.jpg";
    const QString next = "Gate_Gate cam_main_20240317093005_1_@17.jpg";
    // The listing is sorted by name, and the digit 1 sorts before @, so the second capture comes
    // first. The records below keep the order in which the captures were made.
    EXPECT_EQ(FilesIn(m_captureFolder), QStringList({next, name}));
    EXPECT_EQ(QImage(m_captureFolder + '/' + name).size(), QSize(64, 48));
    EXPECT_EQ(QImage(m_captureFolder + '/' + next).size(), QSize(32, 24));
    EXPECT_EQ(PictureRecords(), QStringList({"Gate|Gate cam|" + name, "Gate|Gate cam|" + next}));
}

TEST_F(PictureCapture, TwoCamerasCapturedBackToBackKeepTheirOwnNamesAndRecords)
{
    // Each camera differs in name, id, picture size and stream, so texts or pictures mixed up
    // between the two requests show in at least one check.
    const Shown gate = Show("Gate", "pattern:320x240:blue");
    const Shown yard = Show("Yard", "pattern:640x480:red");
    CapPicDevInfo gateTexts = Texts("Gate", gate.cameraId.toStdString(), "1");
    CapPicDevInfo yardTexts = Texts("Yard", yard.cameraId.toStdString(), "2");
    ASSERT_EQ(m_control.CaptureSingle(gateTexts, gate.port, KWX::PicFormatJpeg, 1, false, {}, false), 0);
    // The second request is made without waiting for the first one's file. Each request has to
    // carry its own texts; texts kept once for the control would already be Yard's when Gate's
    // picture is saved.
    ASSERT_EQ(m_control.CaptureSingle(yardTexts, yard.port, KWX::PicFormatJpeg, 2, false, {}, false), 0);

    ASSERT_TRUE(WaitUntil([&] { return FilesIn(m_captureFolder).size() == 2; })) << Text(FilesIn(m_captureFolder));
    for (const QString& name : FilesIn(m_captureFolder)) {
        const QImage picture(m_captureFolder + '/' + name);
        const bool isGate = name.startsWith("Gate_Gate cam_main_");
        EXPECT_TRUE(isGate || name.startsWith("Yard_Yard cam_sub_")) << qPrintable(name);
        EXPECT_TRUE(name.endsWith(isGate ? "_@1.jpg" : "_@2.jpg")) << qPrintable(name);
        // Both windows are 320 by 240, yet Yard's file is 640 by 480: the saved picture has the
        // size of the video and not of the window.
        EXPECT_EQ(picture.size(), isGate ? QSize(320, 240) : QSize(640, 480)) << qPrintable(name);
    }
    // The records need a wait of their own, since two files on disk do not yet mean two rows in
    // the database.
    ASSERT_TRUE(WaitUntil([&] { return PictureRecords().size() == 2; }));
    const QStringList records = PictureRecords();
    EXPECT_TRUE(records[0].startsWith("Gate|Gate cam|Gate_Gate cam_main_")) << Text(records);
    EXPECT_TRUE(records[1].startsWith("Yard|Yard cam|Yard_Yard cam_sub_")) << Text(records);
    EXPECT_EQ(m_notices.titles.count("Capture picture succeed"), 2) << Text(m_notices.titles);
}

TEST_F(PictureCapture, SnapshotIsTakenOnlyByTheControlThatAskedAndLeavesNoTemporaryFile)
{
    const Shown gate = Show("Gate");
    // This control shares the component but asks for nothing. If it took the answer as its own,
    // there would be a second file or record.
    QPicAccessCtrl bystander;
    bystander.SetPicAccess(m_modules.pPicAccessModule);
    const QString temporary = QGetUserConfDirPath() + "/Capture/temp.jpg";
    // A leftover from an earlier snapshot lies where the new one goes. It is no image, so saving
    // it by mistake would fail the size check below.
    WriteFile(temporary, "stale");

    CapPicDevInfo texts = Texts("Gate", gate.cameraId.toStdString());
    // With the last argument true, a snapshot is asked for and the call gives 1, where an ordinary
    // capture gives 0.
    ASSERT_EQ(m_control.CaptureSingle(texts, gate.port, KWX::PicFormatJpeg, 1, false, {}, true), 1);
    ASSERT_TRUE(WaitUntil([&] { return FilesIn(m_captureFolder).size() == 1; }));
    // The wait above ends at the first file. This pause gives a wrong second one time to appear
    // before the folder is read again.
    QTest::qWait(200);
    const QStringList saved = FilesIn(m_captureFolder);
    ASSERT_EQ(saved.size(), 1) << Text(saved);
    EXPECT_TRUE(saved[0].startsWith("Gate_Gate cam_main_")) << Text(saved);
    EXPECT_EQ(QImage(m_captureFolder + '/' + saved[0]).size(), QSize(320, 240));
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_EQ(PictureRecords().size(), 1);
}

TEST_F(PictureCapture, FailedSavesAreReportedAndLeaveNoFile)
{
    const QByteArray picture = Jpeg({64, 48});
    const CapPicDevInfo texts = Texts("Gate", "1$1$0$0");

    // The disk is full.
    ResourceManager::CResourceManager::SetFreeSpaceReserve(std::numeric_limits<qint64>::max());
    EXPECT_EQ(Take(picture, texts), 0);
    EXPECT_TRUE(m_notices.texts.contains("Capture picture failed!")) << Text(m_notices.texts);
    // The reserve has to go back before the next cases, or they would fail for lack of space and
    // not for their own reason.
    ResourceManager::CResourceManager::SetFreeSpaceReserve(kDefaultReserve);

    // The path is too long: it is refused before anything is written.
    QSystem::GetInstance()->m_SystemSetting.m_strCapturePath = m_captureFolder + '/' + QString(200, 'f');
    EXPECT_EQ(Take(picture, texts), 0);
    EXPECT_TRUE(m_notices.texts.contains("Capture failed, the file path is too long! ")) << Text(m_notices.texts);

    // The folder cannot be made.
    WriteFile(m_captureFolder + "/file", "x");
    QSystem::GetInstance()->m_SystemSetting.m_strCapturePath = m_captureFolder + "/file/below";
    EXPECT_EQ(Take(picture, texts), 0);
    EXPECT_TRUE(
        m_notices.texts.contains("Capture picture failed,there isn't the directory.Please set a directory again!"));

    // Only the blocking file is left, so none of the three failures left a partial picture behind.
    EXPECT_EQ(FilesIn(m_captureFolder), QStringList{"file"});
    EXPECT_TRUE(FilesIn(m_captureFolder + '/' + QString(200, 'f')).isEmpty());
    EXPECT_TRUE(PictureRecords().isEmpty());
    EXPECT_FALSE(m_notices.titles.contains("Capture picture succeed"));
}

/// The host's component, whose saves fail with a code of its own.
class RefusingSaves : public host::media::CaptureComponent
{
public:
    using CaptureComponent::CaptureComponent;
    // Success is any result from 0 up, so -3 must count as a failure just like -1; a check for one
    // known code would report this save as done.
    int SavePicture(const char*, int, KWX::Pic_Format_e, const char*, const char*, int) override { return -3; }
};

TEST_F(PictureCapture, EveryNegativeResultOfTheComponentIsAFailedSave)
{
    RefusingSaves component(m_host.Media().Context());
    m_control.SetPicAccess(&component);
    EXPECT_EQ(Take(Jpeg({64, 48}), Texts("Gate", "1$1$0$0")), 0);
    EXPECT_TRUE(m_notices.texts.contains("Capture picture failed!")) << Text(m_notices.texts);
    EXPECT_FALSE(m_notices.titles.contains("Capture picture succeed"));
    EXPECT_TRUE(PictureRecords().isEmpty());
}

TEST_F(PictureCapture, SilentSaveRecordsOnlyWhatItSavedAndForgetsTheAutoFlag)
{
    // In this mode the result of a save comes back as the return value, so the failure below is -1
    // and not 0.
    m_control.SetCapMode(false);
    const QByteArray picture = Jpeg({64, 48});

    WriteFile(m_captureFolder + "/file", "x");
    QSystem::GetInstance()->m_SystemSetting.m_strRecordPath = m_captureFolder + "/file/below";
    // The flag holds for one capture and makes it use the record path, which is blocked here, and
    // not the capture path, which would work.
    m_control.SetAutoCapture();
    EXPECT_EQ(Take(picture, Texts("Gate", "1$1$0$0")), -1);
    EXPECT_TRUE(PictureRecords().isEmpty());

    // The failed auto capture does not make the next capture one.
    EXPECT_EQ(Take(picture, Texts("Gate", "1$1$0$0", "17")), 0);
    // The filter leaves out the blocking file. A flag still set from the failed capture would have
    // sent this picture to the blocked record path.
    EXPECT_EQ(FilesIn(m_captureFolder).filter(".jpg"), QStringList{"Gate_Gate cam_main_20240317093005_@17.jpg"});
    EXPECT_EQ(PictureRecords().size(), 1);

    // An auto capture goes to a folder of its own below the record folder, without a record.
    QSystem::GetInstance()->m_SystemSetting.m_strRecordPath = m_recordFolder;
    m_control.SetAutoCapture();
    EXPECT_EQ(Take(picture, Texts("Gate/1", "1$1$0$0", "17")), 0);
    // Both names are cleaned one by one: Gate/1 becomes Gate_1, and its channel Gate/1 cam becomes
    // Gate_1 cam.
    EXPECT_EQ(FilesIn(m_recordFolder + "/Gate_1_Gate_1 cam_20240317@17"),
              QStringList{"Gate_1_Gate_1 cam_main_20240317093005_@17.jpg"});
    EXPECT_EQ(PictureRecords().size(), 1);
}

TEST_F(PictureCapture, PreviewKeepsTheAspectRatioInTheGreyArea)
{
    const auto* preview = m_control.findChild<QLabel*>("m_stcPicDisplay");
    const auto* area = m_control.findChild<QLabel*>("m_lblBk");
    const auto* size = m_control.findChild<QLabel*>("m_editPictureSize");
    ASSERT_TRUE(preview && area && size);
    const struct
    {
        QSize picture;
        QSize shown;
    } cases[] = {{{1920, 1080}, {470, 264}}, {{1080, 1920}, {226, 403}}};
    // The wide picture is bound by the width: 470 * 1080 / 1920 is 264.4, cut to 264. The tall one
    // is bound by the height: 403 * 1080 / 1920 is 226.7, cut to 226.
    for (const auto& check : cases) {
        ASSERT_EQ(Take(Jpeg(check.picture), Texts("Gate", "1$1$0$0")), 0);
        EXPECT_EQ(preview->size(), check.shown);
        const QRect grey = area->geometry();
        // The preview is centred in the grey area, with whole-number halves as in the control, so
        // an odd remainder does not matter.
        EXPECT_EQ(preview->pos(), QPoint(grey.x() + (grey.width() - check.shown.width()) / 2,
                                         grey.y() + (grey.height() - check.shown.height()) / 2));
        EXPECT_EQ(size->text(), QString("%1 * %2").arg(check.picture.width()).arg(check.picture.height()));
    }
}

TEST_F(PictureCapture, FormShowsTheCaptureInEverySkin)
{
    ForEachSkin([&] {
        // The control is built inside the loop so that it is made under the skin being tested.
        QPicAccessCtrl control;
        control.SetPicAccess(m_modules.pPicAccessModule);
        control.SetDepInfo("", "7", "Gate", "1$1$0$0", "Gate cam", 1, true, kTime);
        const QByteArray picture = Jpeg({640, 360}, Qt::green);
        KWX::PicCapRetInfo result{1, KWX::PicFormatJpeg, int(picture.size()), const_cast<char*>(picture.data())};
        // A failed ASSERT here returns from the lambda only, not from the test.
        ASSERT_EQ(control.CapPicture(&result), 0);
        const QImage shown = Snapshot(control, "capture-form");
        // The point lies inside the preview. JPEG and scaling may shift the colour a little, so it
        // is compared loosely.
        EXPECT_TRUE(LooksLike(shown.pixelColor(255, 240), Qt::green));
        EXPECT_EQ(control.findChild<QLabel*>("m_editCaptureDate")->text(), "2024-03-17");
        EXPECT_EQ(control.findChild<QLabel*>("m_editDevName")->text(), "Gate");
    });
}

TEST_F(PictureCapture, TheReasonStandsOutFromItsFieldInEverySkin)
{
    ForEachSkin([&] {
        QPicAccessCtrl control;
        auto* reason = control.findChild<QSkinCombox*>("m_comboReason");
        ASSERT_TRUE(reason);
        const QImage shown = Snapshot(*reason, "capture-reason");
        // The field's colour is the one at its left edge, before the text starts.
        const int field = qGray(shown.pixel(2, shown.height() / 2));
        // Counts pixels in the left half whose grey differs from the field's by more than 100 of
        // 255 levels: on a field of 40, only those above 140. Comparing with the field and not
        // with a fixed colour makes it work for dark and light skins.
        int contrasting = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width() / 2; ++x)
                contrasting += std::abs(qGray(shown.pixel(x, y)) - field) > 100;
        EXPECT_GT(contrasting, 20) << "the text cannot be told from the field";
    });
}

TEST_F(PictureCapture, CaptionsShowWholeWithTheirFullWidthColons)
{
    ForEachSkin([] {
        QPicAccessCtrl control;
        control.show();
        // Two captions end in a plain colon and the others in the full-width one, U+FF1A, so the
        // texts have to be compared exactly.
        const std::pair<const char*, QString> captions[] = {
            {"label", QString("Device Name") + QChar(0xFF1A)},
            {"label_2", QString("Channel Name") + QChar(0xFF1A)},
            {"label_3", "Capture Date:"},
            {"label_7", "Capture Time:"},
            {"label_4", QString("Size") + QChar(0xFF1A)},
            {"label_6", QString("Reason") + QChar(0xFF1A)},
            {"label_5", QString("Operator") + QChar(0xFF1A)},
            {"label_8", QString("Remark") + QChar(0xFF1A)},
        };
        for (const auto& [name, text] : captions) {
            const auto* caption = control.findChild<QLabel*>(name);
            ASSERT_TRUE(caption) << name;
            EXPECT_EQ(caption->text(), text);
            EXPECT_EQ(caption->width(), 109) << name;
            // The label keeps its width of 109 whatever its text, so a caption that is too wide
            // would be cut off without any other sign.
            EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(text), caption->width()) << name;
        }
        // Some installed face draws the colon, and the skin names it as the fallback of the text font.
        const QString family = control.findChild<QLabel*>("label")->font().family();
        // The text checks above pass even if the colon is drawn as an empty box. This asks the
        // family and its substitutes whether one of them has the glyph.
        QStringList faces = QFont::substitutes(family);
        faces.append(family);
        bool drawn = false;
        for (const QString& face : faces)
            drawn = drawn || QRawFont::fromFont(QFont(face)).supportsCharacter(0xFF1A);
        EXPECT_TRUE(drawn) << "no installed font has U+FF1A";
    });
}

TEST_F(PictureCapture, RemarkRefusesPunctuationAndKeepsSixtyCharacters)
{
    auto* remark = m_control.findChild<QTextEdit*>("m_editCaptureRemark");
    ASSERT_TRUE(remark);
    // The number sign and the slash are dropped, while the hyphen and the underscore may stay.
    QTest::keyClicks(remark, "a#b/c-_1");
    EXPECT_EQ(remark->toPlainText(), "abc-_1");
    remark->clear();
    // Inserting in one go takes another way in than typing, and the limit must hold there too: 60
    // of the 80 characters stay.
    remark->insertPlainText(QString(80, 'x'));
    EXPECT_EQ(remark->toPlainText(), QString(60, 'x'));
}

TEST_F(PictureCapture, CutOfASavedPictureIsReallyCroppedAndOffered)
{
    const Shown gate = Show("Gate", "pattern:320x240:blue");
    QRect cut(10, 20, 100, 50);
    QTimer answer;
    // A modal dialog holds up the code that opens it, so the answer comes from a timer that the
    // dialog's own event loop runs. It repeats because the moment of opening is not known, and the
    // cast passes over other dialogs.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* cutter = qobject_cast<UICommonMdl::CCutPhotoDlgWithZoom*>(QApplication::activeModalWidget())) {
            cutter->SetCutRect(cut);
            cutter->accept();
        }
    });
    answer.start(20);

    CapPicDevInfo texts = Texts("Gate", gate.cameraId.toStdString());
    ASSERT_EQ(m_control.CaptureSingleWithTip(texts, gate.port, KWX::PicFormatJpeg, 1, false, {}, false, true, false),
              0);
    const QString cutFolder = QGetPictureDirPath() + "/CutPicture";
    ASSERT_TRUE(WaitUntil([&] { return FilesIn(cutFolder).size() == 1; }));
    // The camera's picture is 320 by 240, so a file of 100 by 50 proves that the cut was applied
    // and not just the original copied.
    EXPECT_EQ(QImage(cutFolder + '/' + FilesIn(cutFolder)[0]).size(), cut.size());

    int type = 0;
    QString path;
    // Both values are filled in by reference, and they describe the cut picture, not the full
    // capture.
    m_control.GetSearchTypeAndCatPicPath(type, path);
    EXPECT_EQ(type, UICommonMdl::CCutPhotoDlgWithZoom::Face);
    EXPECT_EQ(QFileInfo(path).dir().dirName(), "CutPicture");
    // This host has no main window to open the data search in.
    EXPECT_TRUE(m_notices.texts.contains("Get main widget failed!")) << Text(m_notices.texts);
}

} // namespace
