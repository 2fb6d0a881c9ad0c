#include "KWX/RecordAccess.h"
#include "MediaFixture.h"
#include "host/media/CaptureComponent.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <future>

namespace {

class MediaCapture : public MediaFixture, public KWX::IPicAccessListener, public KWX::IRecordAccessListen
{
protected:
    MediaCapture() { m_record.AddListener(this, nullptr); }
    ~MediaCapture() override
    {
        m_record.RemoveListener(this);
        m_pictures.CancelCaptures();
    }

    int OnCaptureResult(int port, KWX::PicCapRetInfo* picture) override
    {
        const int saved = m_pictures.SavePicture(picture->data, picture->length, picture->format,
                                                 qPrintable(TempPath("pictures")), "../single", 0);
        return m_reports.Add("single", port, saved);
    }
    int OnMultiCaptureResult(int port, KWX::PicAccess_Ret_e result, const std::vector<KWX::PicCaptureInfo>&) override
    {
        return m_reports.Add("series", port, result);
    }
    long OnRecordResult(unsigned int session, KWX::Record_Result*) override { return m_reports.Add("broke", session); }

    KWX::IPicAccessComponent& m_pictures = *m_modules.pPicAccessModule;
    KWX::IRecordAccessComponent& m_record = *m_modules.pRecordAccessModule;
};

TEST_F(MediaCapture, EveryFormatDecodesAndASmallBufferIsLeftAlone)
{
    Play("pattern:322x242:blue");
    ASSERT_TRUE(PaintsMore(1));

    int length = 0;
    for (const auto format : {KWX::PicFormatBmp, KWX::PicFormatJpeg, KWX::PicFormatTiff}) {
        QByteArray buffer(format == KWX::PicFormatBmp ? 322 * 242 * 4 + 54 : 322 * 242 * 3 + 1024, 0);
        ASSERT_EQ(m_render.CapturePicture(m_port, buffer.data(), buffer.size(), &length, format), KWX::kOk) << format;
        const QImage image = QImage::fromData(buffer.left(length));
        ASSERT_EQ(image.size(), QSize(322, 242));
        EXPECT_TRUE(LooksLike(image.pixelColor(321, 9), Qt::blue));
        EXPECT_TRUE(m_reports.Await("captured", m_port, length));
    }

    QByteArray small(100, 'x');
    EXPECT_EQ(m_render.CapturePicture(m_port, small.data(), 50, &length, KWX::PicFormatJpeg), KWX::kFailed);
    EXPECT_EQ(small, QByteArray(100, 'x'));
    EXPECT_TRUE(m_reports.Await("captured", m_port, 0));
}

TEST_F(MediaCapture, VisibleFrameCanBeSavedUntilItIsReleased)
{
    Play("pattern:320x240:blue");
    ASSERT_TRUE(PaintsMore(1));
    std::promise<KWX::RenderMsg> sent;
    const KWX::RenderMsgCallback keep = [](int, KWX::RenderMsg* message, void* user) {
        if (message->type == KWX::RenderMsg::VisibleFrame)
            static_cast<std::promise<KWX::RenderMsg>*>(user)->set_value(*message);
        return 0;
    };
    m_render.SetRenderMsgCallback(keep, &sent);
    ASSERT_EQ(m_render.CaptureVisibleFrame(m_port, 1), KWX::kOk);
    const KWX::RenderMsg frame = sent.get_future().get();
    m_render.RemoveRenderMsgCallback(keep, &sent);

    const QString path = TempPath("new/visible.jpg");
    const auto save = [&] {
        return m_render.SaveFrameToFile(m_port, frame.frame, frame.length, frame.width, frame.height, frame.value, 50,
                                        qPrintable(path), KWX::PicFormatJpeg);
    };
    ASSERT_EQ(save(), KWX::kOk);
    EXPECT_TRUE(LooksLike(QImage(path).pixelColor(9, 9), Qt::blue));
    m_render.ReleaseFrame(frame.frame);
    m_render.ReleaseFrame(frame.frame);
    EXPECT_EQ(save(), KWX::kFailed);
}

TEST_F(MediaCapture, PicturesAreSavedInTheirFolderAndListed)
{
    EXPECT_EQ(m_pictures.StartCapture(this, 7, KWX::PicFormatJpeg), KWX::kFailed);
    Play("pattern:");
    ASSERT_TRUE(PaintsMore(1));
    m_pictures.StartCapture(this, m_port, KWX::PicFormatTiff);
    ASSERT_TRUE(m_reports.Await("single", m_port));
    EXPECT_FALSE(QImage(TempPath("pictures/.._single.tiff")).isNull());

    m_pictures.SetCapturePath(qPrintable(TempPath("series")));
    m_pictures.ContinueCapture(this, m_port, KWX::PicFormatJpeg, nullptr, "1", "1$1$0$0", "O'Hare/", "Door", 1);
    ASSERT_TRUE(m_reports.Await("series", m_port, KWX::PicAccessOk));
    const auto database = Common::OpenSqlite(host::media::CaptureComponent::DatabasePath());
    Common::SqliteStatement rows(database.get(), "SELECT DISTINCT folder || '/' || file_name FROM picture");
    int decoded = 0;
    while (rows.Next())
        decoded += !QImage(rows.Text(0)).isNull();
    EXPECT_EQ(decoded, host::media::CaptureComponent::kSeriesLength);
}

TEST_F(MediaCapture, AlarmRecordingPlaysEvenBeforeItIsFinished)
{
    Request(AddCamera("Gate", MakeClip()), m_record.GetRecordSink());
    const int id = m_record.CreateAlarmRecord(m_session, "", 1, 5, 1700000000, "door", qPrintable(TempPath("rec")),
                                              "Gate", "Cam", nullptr, 1);
    ASSERT_EQ(m_record.StartLocalRecord(id, true), KWX::kOk);
    const QString path = QString::fromStdString(m_record.GetLocalRecordFile(id));

    // What is on the disk now is what a killed process would leave.
    const QString leftOver = TempPath("killed.mkv");
    EXPECT_TRUE(WaitUntil([&] {
        WriteFile(leftOver, ReadFile(path));
        return Probe(leftOver, "nb_read_frames").toInt() >= 25;
    }));
    Bind(m_session);
    EXPECT_EQ(m_render.OpenFile(m_port, qPrintable(leftOver)), KWX::kOk);
    EXPECT_TRUE(m_reports.Await("over", m_port, 1));

    EXPECT_EQ(m_record.StopLocalRecord(id), KWX::kOk);
    EXPECT_EQ(Probe(path), "h264,320,240");
    EXPECT_TRUE(ReadFile(path + ".marks").contains("1700000000"));
}

TEST_F(MediaCapture, ABurstOfAlarmMarksIsSavedWholeByTheStopRatherThanOnceForEachMark)
{
    Request(AddCamera("Gate", MakeClip()), m_record.GetRecordSink());
    const int id = m_record.CreateAlarmRecord(m_session, "", 1, 5, 1700000000, "door", qPrintable(TempPath("burst")),
                                              "Gate", "Cam", nullptr, 1);
    ASSERT_EQ(m_record.StartLocalRecord(id, true), KWX::kOk);
    const QString marks = QString::fromStdString(m_record.GetLocalRecordFile(id)) + ".marks";
    constexpr int kBurst = 500;
    for (int i = 1; i <= kBurst; ++i)
        EXPECT_EQ(m_record.AddAlarmMark(id, 3, "7$1$0$0", 1700000000 + i), KWX::kOk);
    EXPECT_LT(QJsonDocument::fromJson(ReadFile(marks)).array().size(), kBurst + 1);

    // A recording without a picture is removed with its marks.
    const QString video = QString::fromStdString(m_record.GetLocalRecordFile(id));
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(video).size() > 0; }));
    EXPECT_EQ(m_record.StopLocalRecord(id), KWX::kOk);
    const QJsonArray saved = QJsonDocument::fromJson(ReadFile(marks)).array();
    ASSERT_EQ(saved.size(), kBurst + 1);
    EXPECT_EQ(saved.first().toObject().value("source").toString(), "door");
    for (int i = 1; i <= kBurst; ++i)
        ASSERT_EQ(saved[i].toObject().value("time").toInt(), 1700000000 + i) << i;
    EXPECT_EQ(saved.last().toObject().value("type").toInt(), 3);
}

TEST_F(MediaCapture, RecordingsThatFailSaySo)
{
    Play("pattern:");
    ASSERT_TRUE(PaintsMore(1));
    WriteFile(TempPath("file"), "");
    EXPECT_FALSE(m_render.StartRecord(m_port, qPrintable(TempPath("file/a.mkv")), 0));
    EXPECT_FALSE(m_render.StopRecord(m_port));
    ASSERT_TRUE(m_render.StartRecord(m_port, "/dev/full", 0));
    EXPECT_FALSE(m_render.StopRecord(m_port));

    Request(AddCamera("No source"));
    const int id = m_record.CreateLocalRecord(m_session, "", 1, qPrintable(TempPath()), "A", "B", nullptr, 1);
    ASSERT_EQ(m_record.StartLocalRecord(id), KWX::kOk);
    const QString path = QString::fromStdString(m_record.GetLocalRecordFile(id));
    EXPECT_EQ(m_record.StopLocalRecord(id), KWX::kFailed);
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
