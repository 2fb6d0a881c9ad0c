/*
 * Checks the alarm and face albums as whole dialogs: which thumbnails they show, which live alarms
 * they take and how a query for recent alarms ends. One test goes the full way from an injected
 * device report, through the stored row and picture files, to a query and a painted thumbnail; the
 * others feed the dialogs directly. Expectations on pictures are single pixels of grabbed widgets,
 * so they depend on thumbnail sizes and on the box scale. A strip holds its newest alarm at index
 * 0, which the index arithmetic relies on. The scripted module is installed through the global
 * g_ModuleManager, which has to be restored afterwards.
 */
#include "AlarmCtrl/AlarmViews/IvsAlbumStrip.h"
#include "AlarmCtrl/AlarmViews/QIvsFaceAtlasDlg.h"
#include "AlarmCtrl/AlarmViews/QIvsPicWidget.h"
#include "AlarmCtrl/Intake/IntakeFixture.h"
#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "Common/ModuleManager.h"
#include "JorvSdk/IJORVSDKAlarm.h"
#include "support/Clips.h"
#include "support/Files.h"
#include "support/Skins.h"

#include <QBuffer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cstring>
#include <thread>

namespace {

constexpr int kLineCrossing = 302;
constexpr int kTargetRecognition = 579;

QByteArray Jpeg(const QColor& colour, QSize size = {320, 240})
{
    return JpegOf(size, colour, 95);
}

/// An alarm module that answers as told, for what the host's cannot do on demand.
class ScriptedAlarmModule : public JorvSdk::IJORVSDKAlarm, public JorvSdk::IJORVSDKEntity
{
public:
    // Refuse makes the query call itself return -1. Fail accepts the call and reports the result
    // -1 later from another thread. Never accepts it and sends nothing, which leaves the caller
    // waiting.
    enum class Answer
    {
        Refuse,
        Fail,
        Never
    };
    Answer answer = Answer::Fail;

    // One object is both entity and module, so a lookup of kModuleId lands on the scripted queries
    // below.
    JorvSdk::IJORVSDKModule* GetModule(int id) override { return id == kModuleId ? this : nullptr; }
    int AddMessageCallback(JorvSdk::MessageCallback callback, void* user) override
    {
        m_callback = callback;
        m_user = user;
        return 0;
    }
    // The join comes before the callback is cleared, so the thread of a Fail answer has finished
    // with m_callback and m_user when the caller goes on to destroy what they point to.
    int RemoveMessageCallback(JorvSdk::MessageCallback, void*) override
    {
        if (m_thread.joinable())
            m_thread.join();
        m_callback = nullptr;
        return 0;
    }
    void SetAlarmFilter(JorvSdk::AlarmFilter, JorvSdk::AiAlarmHandler) override {}
    bool SaveAlarmReport(const JorvSdk::ADSReportAlarmMsg*) override { return false; }
    int GetNewUniqueId() override { return 1; }
    int QueryRecentIvsAlarm(const char (*ids)[kCameraIdSize], int count, int) override { return Query(ids, count); }
    int QueryRecentIvsFace(const char (*ids)[kCameraIdSize], int count, int) override { return Query(ids, count); }

    QStringList asked; ///< the camera ids of the last query

private:
    // The ids are noted before the answer is looked at, so even a refused query can be checked for
    // what it asked.
    int Query(const char (*ids)[kCameraIdSize], int count)
    {
        asked.clear();
        // Each row is a fixed array of kCameraIdSize characters and is read up to its terminating
        // NUL.
        for (int i = 0; i < count; ++i)
            asked << QString::fromUtf8(ids[i]);
        if (answer == Answer::Refuse)
            return -1;
        // The message lives on the new thread's stack, so it is valid only during the callback. A
        // script may give one Fail answer per registration: assigning to m_thread while it is
        // still joinable would terminate the process, and the join is in RemoveMessageCallback.
        if (answer == Answer::Fail)
            m_thread = std::thread([this] {
                JorvSdk::QueryRecentIvsAlarmMsg message;
                message.result = -1;
                m_callback(kModuleId, &message, m_user);
            });
        return 0;
    }

    JorvSdk::MessageCallback m_callback = nullptr;
    void* m_user = nullptr;
    std::thread m_thread;
};

class IvsAlbum : public IntakeFixture
{
protected:
    // Writes the value in the machine's own byte order; memcpy puts no demand on the alignment of
    // the offset. The array must already reach to offset + sizeof value.
    template <typename T>
    static void Put(QByteArray& bytes, int offset, T value)
    {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    }

    /// A line crossing of the camera with one object boxed, as a device reports it.
    int SendLineCrossing(int second, const QByteArray& picture)
    {
        host::AlarmModule::Report report = CameraReport(kLineCrossing);
        // Alarms sent in a loop get different times this way, which settles their order in the
        // album.
        report.head.nAlarmTime += second;
        report.picture = picture;
        // Zeroed first, so that fields not set below read as 0. The last write ends at 184 + 152 +
        // 4 = 340, inside the 1400 bytes.
        report.detail = QByteArray(1400, '\0');
        constexpr int object = 184;
        Put(report.detail, object, qint32(1));
        // Left, top, right and bottom on a scale where 8192 is the full picture, so 2048 to 6144
        // is the middle half both ways. On a thumbnail 220 wide the left edge falls on 2048 * 220
        // / 8192 = 55.
        Put(report.detail, object + 140, qint32(2048));
        Put(report.detail, object + 144, qint32(2048));
        Put(report.detail, object + 148, qint32(6144));
        Put(report.detail, object + 152, qint32(6144));
        return Inject(report);
    }

    static QImage Shown(QIvsPicWidget* thumbnail) { return thumbnail->grab().toImage(); }
};

TEST_F(IvsAlbum, AlarmsWrittenByTheIntakeShowBoxedAndLoadAsTheyScrollIntoView)
{
    // The scheme has to be there before the reports, since an alarm without one is not stored.
    SetScheme(CameraSource(), kLineCrossing);
    // Alarm 1 gets bytes that cannot be decoded as a picture. With the newest first, alarm i ends
    // up at strip index 11 - i, so the damaged one is at 10 and the oldest at 11.
    for (int i = 0; i < 12; ++i)
        SendLineCrossing(i, i == 1 ? QByteArray("\xFF\xD8 damaged") : Jpeg(Qt::blue));
    // Rows and files appear some time after the reports. Both must be complete before the album
    // asks: 12 rows with a rule path, then 24 files, two for each alarm.
    ASSERT_TRUE(WaitUntil([&] {
        return Select("SELECT COUNT(*) FROM adm_log_alarm WHERE RULE_PATH <> '' AND ALARM_TYPE = 302") ==
               QStringList("12");
    }));
    ASSERT_TRUE(WaitUntil([&] { return FilesBelow(CaptureFolder() + "/IvsPic").size() == 24; }));

    QIvsAlarmAtlasDlg album(0);
    album.AddCamera(1, qPrintable(CameraSource()));
    album.show();
    album.QueryRecentIvsAlarm();
    ASSERT_TRUE(WaitUntil([&] { return album.Strip()->Count() == 12 && !album.IsQuerying(); }));

    IvsAlbumStrip& strip = *album.Strip();
    QIvsPicWidget* newest = strip.At(0);
    ASSERT_TRUE(WaitUntil([&] { return LooksLike(Shown(newest).pixelColor(50, 50), Qt::blue); }));
    const QImage boxed = Shown(newest);
    // Column 55 is the left edge by the box scale. Column 110 lies midway between the edges at 55
    // and 165, where the picture must still show through.
    EXPECT_EQ(boxed.pixelColor(55, 88), QColor(Qt::red)) << "the left edge of the object's box";
    EXPECT_TRUE(LooksLike(boxed.pixelColor(110, 88), Qt::blue));
    EXPECT_TRUE(newest->toolTip().contains(AlarmSchemeCommon::GetAlarmNameByType(kLineCrossing)));
    EXPECT_LE(newest->Image().width(), 220) << "a scaled copy, not the picture";

    // Gives the loader time to fetch a picture that it should leave alone; without the wait the
    // placeholder below would prove nothing.
    QTest::qWait(300);
    QIvsPicWidget* oldest = strip.At(11);
    QIvsPicWidget* damaged = strip.At(10);
    const QColor placeholder = Shown(oldest).pixelColor(5, 5);
    EXPECT_EQ(placeholder, QColor(123, 136, 160)) << "not loaded while out of view";
    // Far out of range on purpose: the scroll bar clamps the value to its maximum, the bottom of
    // the strip.
    album.findChild<QScrollArea*>()->verticalScrollBar()->setValue(10000);
    ASSERT_TRUE(WaitUntil([&] { return LooksLike(Shown(oldest).pixelColor(50, 50), Qt::blue); }));
    // Lets the answer for the damaged picture arrive too before its colour is read.
    QTest::qWait(200);
    EXPECT_EQ(Shown(damaged).pixelColor(5, 5), QColor(123, 136, 160)) << "a damaged picture keeps its placeholder";
}

TEST_F(IvsAlbum, LiveAlarmsFollowTheCamerasAndTheStopBox)
{
    QIvsAlarmAtlasDlg album(0);
    album.AddCamera(1, "7$1$0$0");
    // Of the four alarms one may stay. This one is of a camera that the album does not hold, the
    // third comes while updates are stopped, and the fourth comes after its camera was removed.
    album.AddAlarm("8$1$0$0", kLineCrossing, 1714550000, "Gate", "one", "", "");
    album.AddAlarm("7$1$0$0", kLineCrossing, 1714550000, "Gate", "one", "", "");
    album.OnStopUpdate(true);
    album.AddAlarm("7$1$0$0", kLineCrossing, 1714550001, "Gate", "one", "", "");
    // Turns the event loop, so that an alarm accepted by mistake has the time to become a
    // thumbnail before the count.
    QTest::qWait(50);
    EXPECT_EQ(album.Strip()->Count(), 1);
    EXPECT_TRUE(album.Strip()->At(0)->toolTip().endsWith("Source: Gate one"));
    album.DelCamera(1);
    album.OnStopUpdate(false);
    album.AddAlarm("7$1$0$0", kLineCrossing, 1714550002, "Gate", "one", "", "");
    QTest::qWait(50);
    EXPECT_EQ(album.Strip()->Count(), 1);
}

TEST_F(IvsAlbum, AThousandThumbnailsAtMostAndTheSelectionNeverOutlivesItsThumbnail)
{
    QIvsAlarmAtlasDlg grid(1);
    // One alarm more than the strip keeps. Indexes run from 0 to 999 and then start again, so the
    // 1001st alarm, now at the front, has index 0.
    for (int i = 0; i < 1001; ++i)
        grid.OnIvsAlarmNotify(kLineCrossing, 1714550000 + i, "src", "", QString("p%1").arg(i), false);
    EXPECT_EQ(grid.Strip()->Count(), 1000);
    // At three a row 1000 thumbnails need 334 rows, the last holding a single one. With 190 pixels
    // for a row and 15 over, the strip is 63475 high.
    EXPECT_EQ(grid.Strip()->height(), 15 + 190 * 334);
    EXPECT_EQ(grid.Strip()->At(0)->GetIndex(), 0) << "the index after 999";

    QIvsAlarmAtlasDlg single(2);
    single.show();
    // From the second round on, the new alarm replaces a thumbnail that the click of the round
    // before had selected, so the strip must let go of the old selection first.
    for (int i = 0; i < 3; ++i) {
        single.OnIvsAlarmNotify(kLineCrossing, 1714550000 + i, "src", "", QString("p%1").arg(i), true);
        QIvsPicWidget* shown = single.Strip()->At(0);
        ASSERT_EQ(single.Strip()->Count(), 1);
        EXPECT_EQ(shown->pos(), QPoint(0, 0));
        // The click that replaced the selected thumbnail's successor would reach a deleted one.
        QTest::mouseClick(shown, Qt::LeftButton);
        EXPECT_EQ(single.Strip()->Selected(), shown);
    }
}

TEST_F(IvsAlbum, AFailedOrRefusedQueryHoldsBackNoLiveAlarm)
{
    // Declared outside the blocks below so that it outlives the albums, which are destroyed while
    // it is still installed.
    ScriptedAlarmModule sdk;
    JorvSdk::IJORVSDKEntity* const real = g_ModuleManager.pJorvSdk;
    g_ModuleManager.pJorvSdk = &sdk;
    {
        QIvsAlarmAtlasDlg album(0);
        album.AddCamera(1, "7$1$0$0");
        album.QueryRecentIvsAlarm();
        // The failure is reported from the module's own thread, so the album leaves its querying
        // state some time after the call.
        ASSERT_TRUE(WaitUntil([&] { return !album.IsQuerying(); }));
        sdk.answer = ScriptedAlarmModule::Answer::Refuse;
        album.QueryRecentIvsAlarm();
        // No wait here: a refusal is known when the call returns, so the state must be settled at
        // once.
        EXPECT_FALSE(album.IsQuerying());
        album.AddAlarm("7$1$0$0", kLineCrossing, 1714550000, "Gate", "one", "", "");
        EXPECT_TRUE(WaitUntil([&] { return album.Strip()->Count() == 1; }));
        sdk.answer = ScriptedAlarmModule::Answer::Never;
        album.QueryRecentIvsAlarm();
        EXPECT_TRUE(album.IsQuerying());
        // An answer that never comes stops holding back live alarms when its time is up.
        QTimer* deadline = nullptr;
        // The timer is recognised by its interval, as the search goes by type and not by name. If
        // several matched, the last would be taken.
        for (QTimer* timer : album.findChildren<QTimer*>())
            deadline = timer->interval() == IvsAlbumDialog::kQueryTimeoutMs ? timer : deadline;
        ASSERT_NE(deadline, nullptr);
        ASSERT_TRUE(deadline->isActive());
        // Raises the timer's signal directly, which runs the timeout handling without waiting out
        // the interval.
        QMetaObject::invokeMethod(deadline, "timeout");
        EXPECT_FALSE(album.IsQuerying());
    }
    {
        QIvsFaceAtlasDlg faces(0);
        // Added from the highest key down, so ids that arrive in rising order show that the album
        // sorts them by key. Key 65, the first one added, is the one left out.
        for (int key = 65; key >= 1; --key)
            faces.AddCamera(key, qPrintable(QString("%1$1$0$0").arg(key)));
        sdk.answer = ScriptedAlarmModule::Answer::Refuse;
        faces.QueryRecentIvsFace();
        ASSERT_EQ(sdk.asked.size(), 64) << "the first 64 in key order";
        EXPECT_EQ(sdk.asked.first(), "1$1$0$0");
        EXPECT_EQ(sdk.asked.last(), "64$1$0$0");
    }
    g_ModuleManager.pJorvSdk = real;
}

class FaceAlbum : public IvsAlbum
{
protected:
    /// A picture file of the detected face and its candidates, with a rule file that finds them.
    QString FaceAlarm(const QString& name, const QList<std::pair<QString, int>>& candidates, const QColor& colour)
    {
        // The detected face comes first, so its offset is 0. Each candidate's offset is the size
        // of the array just before the candidate is appended, which is where the album has to
        // start reading it.
        QByteArray pictures = Jpeg(Qt::gray, {60, 60});
        QString list;
        for (const auto& [person, similarity] : candidates) {
            const QByteArray face = Jpeg(colour, {40, 40});
            list += QString("<Candidate offset=\"%1\" length=\"%2\" similarity=\"%3\" id=\"ID-%4\" name=\"%4\"/>")
                        .arg(pictures.size())
                        .arg(face.size())
                        .arg(similarity)
                        .arg(person);
            pictures += face;
        }
        const QString picture = TempPath(name + ".jpg");
        WriteFile(picture, pictures);
        const QString rule = TempPath(name + ".xml");
        // The length comes from encoding the same gray picture once more, which must give the same
        // bytes as the one at the front of the file.
        WriteFile(rule, QString("<IvsRule version=\"1.1\"><AlarmType>579</AlarmType><FaceRecognition>"
                                "<Detect offset=\"0\" length=\"%1\"/><Recognition count=\"%2\">%3</Recognition>"
                                "</FaceRecognition></IvsRule>")
                            .arg(Jpeg(Qt::gray, {60, 60}).size())
                            .arg(candidates.size())
                            .arg(list)
                            .toUtf8());
        // Goes straight to the dialog, with no stored row behind it. The path is returned so that
        // a test can delete the file before the alarm is clicked.
        m_album.OnIvsAlarmNotify(kTargetRecognition, 1714550000, "Gate one", rule, picture, true);
        return picture;
    }

    QString LabelText(const char* name) { return m_album.Label(name)->text(); }

    // A new album for each test, since googletest constructs a fixture object per test.
    QIvsFaceAtlasDlg m_album{0};
};

TEST_F(FaceAlbum, OpensContractedAndShowsOnlyThePersonOfTheClickedAlarm)
{
    EXPECT_EQ(m_album.size(), QSize(500, 345));
    EXPECT_TRUE(m_album.IsResizable()) << "the panel below is reached by resizing";

    FaceAlarm("three", {{"Ann", 92}, {"Bo", 75}, {"Cy", 60}}, Qt::red);
    FaceAlarm("one", {{"Dee", 88}}, Qt::green);
    m_album.resize(500, 600);
    m_album.show();
    ASSERT_EQ(m_album.Strip()->Count(), 2);

    // The newest alarm is at 0, so the earlier one with three candidates is at 1.
    QTest::mouseClick(m_album.Strip()->At(1), Qt::LeftButton);
    EXPECT_EQ(LabelText("lblName"), "Ann");
    EXPECT_EQ(LabelText("lblID"), "ID-Ann");
    EXPECT_EQ(LabelText("lblSource"), "Gate one");
    EXPECT_TRUE(m_album.Caption(2)->text().endsWith("(60%)"));
    EXPECT_TRUE(LooksLike(m_album.Candidate(2)->grab().toImage().pixelColor(60, 50), Qt::red));
    EXPECT_FALSE(m_album.Label("lblRecognitionInfo")->isVisibleTo(&m_album));

    QTest::mouseClick(m_album.Strip()->At(0), Qt::LeftButton);
    EXPECT_EQ(LabelText("lblName"), "Dee");
    EXPECT_TRUE(m_album.Caption(0)->text().endsWith("(88%)"));
    EXPECT_TRUE(LooksLike(m_album.Candidate(0)->grab().toImage().pixelColor(60, 50), Qt::green));
    // Dee is the single candidate of this alarm, so places 1 and 2 must have been cleared of Bo
    // and Cy from the click before.
    for (int k : {1, 2}) {
        EXPECT_EQ(m_album.Caption(k)->text(), "") << k;
        EXPECT_FALSE(LooksLike(m_album.Candidate(k)->grab().toImage().pixelColor(60, 50), Qt::red)) << k;
    }

    // A picture file that is gone: no earlier person stays under this alarm.
    QFile::remove(FaceAlarm("gone", {{"Eve", 99}}, Qt::blue));
    QTest::mouseClick(m_album.Strip()->At(0), Qt::LeftButton);
    EXPECT_EQ(LabelText("lblName"), "");
    EXPECT_EQ(m_album.Caption(0)->text(), "");

    // An alarm of another type, with a rule file that does not exist: lblRecognitionInfo has to
    // appear and the person's labels have to go.
    m_album.OnIvsAlarmNotify(kLineCrossing, 1714550000, "Gate one", TempPath("none.xml"), "", true);
    QTest::mouseClick(m_album.Strip()->At(0), Qt::LeftButton);
    EXPECT_TRUE(m_album.Label("lblRecognitionInfo")->isVisibleTo(&m_album));
    EXPECT_FALSE(m_album.Label("lblName")->isVisibleTo(&m_album));
}

TEST_F(IvsAlbum, LargeFaceModeShowsOneThumbnail)
{
    QIvsFaceAtlasDlg album(2);
    EXPECT_EQ(album.size(), QSize(500, 335));
    album.OnIvsAlarmNotify(kTargetRecognition, 1714550000, "src", "", "p", true);
    ASSERT_EQ(album.Strip()->Count(), 1);
    EXPECT_EQ(album.Strip()->At(0)->geometry(), QRect(110, 20, 240, 220));
}

TEST_F(IvsAlbum, AlbumsLookRightInBothSkins)
{
    // The albums are built inside the callback, so each skin gets dialogs that were created under
    // it.
    ForEachSkin([&] {
        QIvsAlarmAtlasDlg alarms(0);
        for (int i = 0; i < 4; ++i)
            alarms.OnIvsAlarmNotify(kLineCrossing, 1714550000 + i, "Gate one", "", "", true);
        alarms.show();
        QTest::qWait(50);
        EXPECT_FALSE(Snapshot(alarms, "ivs-alarm-album").isNull());
        QIvsFaceAtlasDlg faces(0);
        faces.resize(500, 600);
        for (int i = 0; i < 4; ++i)
            faces.OnIvsAlarmNotify(kTargetRecognition, 1714550000 + i, "Gate one", "", "", true);
        faces.show();
        QTest::qWait(50);
        EXPECT_FALSE(Snapshot(faces, "ivs-face-album").isNull());
    });
}

} // namespace
