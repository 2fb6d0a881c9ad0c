/*
 * Checks three parts of the alarm views on their own: the rule file parser, the picture loading
 * thread and the thumbnail widget. One parser object reads several files in turn, so the test also
 * shows that nothing is carried from one file to the next. The loader answers through a listener
 * on its own thread, so the results are gathered under a mutex and waited for. The widget test
 * reads single pixels whose places follow from a size of 220 by 175.
 */
#include "AlarmCtrl/AlarmViews/QIvsPicWidget.h"
#include "AlarmCtrl/AlarmViews/QIvsRuleParser.h"
#include "AlarmCtrl/AlarmViews/QPicLoaderThread.h"
#include "support/Files.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Writes to one fixed name, so each call replaces the file of the call before. A returned path has
// to be parsed before the next call.
QString RuleFile(const QString& body, const QString& root = "IvsRule")
{
    const QString path = TempPath("rule.xml");
    // The two-argument arg fills both places in one pass, so a percent sign with a digit inside
    // the body is left as it stands.
    WriteFile(
        path,
        QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1 version=\"1.1\">%2</%1>").arg(root, body).toUtf8());
    return path;
}

QString Children(const char* element, int count, const QString& inner)
{
    QString children;
    // arg replaces each %1 in the attributes with the running number, so a candidate can use it
    // for its offset and its id alike. Attributes without a %1 come back unchanged.
    for (int i = 0; i < count; ++i)
        children += QString("<%1 %2/>").arg(element, inner.arg(i));
    return children;
}

QByteArray Jpeg(const QColor& colour, QSize size = {64, 48})
{
    return JpegOf(size, colour);
}

TEST(IvsRuleParser, ReadsWhatTheFileHoldsWithinTheRecordsLimits)
{
    QIvsRuleParser parser;
    // A missing file and one whose root is not IvsRule. Both must fail and leave the defaults,
    // which are 300 for the type, -1 for the channel and empty lists.
    for (const QString& broken : {TempPath("missing.xml"), RuleFile("", "Other")}) {
        EXPECT_FALSE(parser.Parse(broken.toStdString().c_str()));
        EXPECT_EQ(parser.GetAlarmType(), 300);
        EXPECT_EQ(parser.GetChannelNo(), -1);
        EXPECT_EQ(parser.GetObjectCount() + parser.GetPointCount() + parser.GetRecognitionCount(), 0);
    }
    WriteFile(TempPath("empty.xml"), {});
    EXPECT_FALSE(parser.Parse(TempPath("empty.xml").toStdString().c_str()));

    ASSERT_TRUE(parser.Parse(RuleFile("<AlarmType>579</AlarmType>").toStdString().c_str()));
    EXPECT_EQ(parser.GetAlarmType(), 579);
    EXPECT_EQ(parser.GetDetectOffset(), 0);

    // More than the record takes: 25 points, 20 objects, names of 70 characters, and three
    // candidates where the count says two.
    const QString full = RuleFile(
        "<ChannelNo>3</ChannelNo><AlarmType>302</AlarmType><RuleCount name=\"gate\" count=\"1\"/>"
        "<NetTime year=\"2024\" month=\"5\" day=\"1\" hour=\"8\" minute=\"30\" second=\"15\" pts=\"1.5\"/>"
        "<DetectLines direction=\"1\" count=\"25\">" +
        Children("Point", 25, "x=\"%1\" y=\"7\"") + "</DetectLines><Objects count=\"20\">" +
        Children("Object", 20, "") +
        "</Objects><FaceRecognition><Detect offset=\"10\" length=\"20\"/>"
        "<Recognition count=\"2\">" +
        Children("Candidate", 3,
                 "offset=\"%1\" length=\"5\" similarity=\"90\" id=\"id%1\" name=\"" + QString(70, 'n') + "\"") +
        "</Recognition></FaceRecognition>");
    ASSERT_TRUE(parser.Parse(full.toStdString().c_str()));
    EXPECT_EQ(parser.GetChannelNo(), 3);
    EXPECT_EQ(parser.GetRuleName(), "gate");
    EXPECT_EQ(parser.GetNetTime(), QDateTime(QDate(2024, 5, 1), QTime(8, 30, 15)));
    EXPECT_EQ(parser.GetPts(), 1.5);
    EXPECT_EQ(parser.GetPointCount(), 25);
    EXPECT_EQ(parser.GetPoint(19), QPoint(19, 7));
    // The count is reported as the file declares it, while the entries behind it are limited: of
    // the 20 objects, index 15 is the last that can be read.
    EXPECT_EQ(parser.GetObjectCount(), 20);
    IvsObjectInfo object;
    EXPECT_EQ(parser.GetObject(15, object), 0);
    EXPECT_EQ(parser.GetObject(16, object), -1);
    EXPECT_EQ(parser.GetDetectLength(), 20);
    IvsCandidateInfo candidate;
    ASSERT_EQ(parser.GetCandidate(1, candidate), 0);
    EXPECT_EQ(QByteArray(candidate.id), "id1");
    // Of 70 characters 63 remain, followed by the terminating NUL.
    EXPECT_EQ(QByteArray(candidate.name), QByteArray(63, 'n'));
    EXPECT_EQ(parser.GetCandidate(2, candidate), -1);

    // Three objects are declared and one is present, so the entry at index 1 has nothing in the
    // file behind it.
    const QString fewer = RuleFile(
        "<Objects count=\"3\"><Object><SubType type=\"human\"/><Rect left=\"1\" top=\"2\" right=\"30\" bottom=\"40\"/>"
        "</Object></Objects>");
    ASSERT_TRUE(parser.Parse(fewer.toStdString().c_str()));
    EXPECT_EQ(parser.GetObjectCount(), 3);
    ASSERT_EQ(parser.GetObject(0, object), 0);
    EXPECT_EQ(QByteArray(object.type), "human");
    // A QRect made from two corner points counts the right and bottom pixels in, so 1 to 30 is 30
    // wide.
    EXPECT_EQ(object.rect, QRect(QPoint(1, 2), QPoint(30, 40)));
    ASSERT_EQ(parser.GetObject(1, object), 0);
    EXPECT_EQ(object.rect.size(), QSize(0, 0)) << "reset, not left from the first file";
    EXPECT_EQ(parser.GetRecognitionCount(), 0);
}

// NotifyPicLoaded runs on the loader's thread while the test polls Count(), so both take the lock.
// Of the image just the size is kept, which is enough to tell the pictures apart.
struct Collected : IPicLoaderListener
{
    void NotifyPicLoaded(const QString& path, const QImage& image, bool ok) override
    {
        const std::lock_guard lock(mutex);
        results.push_back({path, image.size(), ok});
    }
    size_t Count()
    {
        const std::lock_guard lock(mutex);
        return results.size();
    }
    struct Result
    {
        QString path;
        QSize size;
        bool ok;
    };
    std::mutex mutex;
    std::vector<Result> results;
};

TEST(PicLoaderThread, ServesRequestsInOrderAndReadsOnlyWhatTheFileHolds)
{
    const QString pictures = TempPath("pictures.bin");
    const QByteArray first = Jpeg(Qt::blue, {40, 30});
    const QByteArray second = Jpeg(Qt::green, {20, 10});
    WriteFile(pictures, first + second);
    WriteFile(TempPath("whole.jpg"), first);

    // Declared before the loader and therefore destroyed after it, so the loader's thread has a
    // listener for as long as it can run.
    Collected listener;
    QPicLoaderThread loader(&listener);
    // Clearing with nothing queued and no thread started has to be harmless.
    loader.ClearRequests();
    loader.Start();
    // The same path twice gets two answers, so requests are not merged. Seven requests are made
    // and five are answered, two of those with a failure.
    loader.AddRequest(TempPath("whole.jpg"));
    loader.AddRequest(TempPath("whole.jpg"));
    loader.AddRequest(TempPath("missing.jpg"));
    loader.AddPartRequest(TempPath("missing.bin"), 0, 10);
    loader.AddPartRequest(pictures, first.size() + second.size() + 5, 10); // past the end: no answer
    loader.AddPartRequest(pictures, 0, 0);                                 // nothing to read: no answer
    // A length from a damaged rule file: only the bytes that are there are read.
    loader.AddPartRequest(pictures, first.size(), 2000000000);
    ASSERT_TRUE(WaitUntil([&] { return listener.Count() == 5; }));
    // Time for an answer too many to arrive, which the second count would show.
    QTest::qWait(50);
    loader.Stop();
    ASSERT_EQ(listener.Count(), 5u);
    EXPECT_EQ(listener.results[0].size, QSize(40, 30));
    EXPECT_TRUE(listener.results[1].ok);
    EXPECT_FALSE(listener.results[2].ok);
    EXPECT_TRUE(listener.results[2].size.isEmpty());
    EXPECT_FALSE(listener.results[3].ok);
    EXPECT_EQ(listener.results[4].size, QSize(20, 10));

    QPicLoaderThread silent(nullptr);
    silent.Start();
    // Without a listener the queue running empty is the one sign that the request was taken.
    silent.AddRequest(TempPath("whole.jpg"));
    EXPECT_TRUE(WaitUntil([&] { return silent.QueuedCount() == 0; }));
}

TEST(IvsPicWidget, DrawsPlaceholderBoxesAndSelectionWhereTheyBelong)
{
    QIvsPicWidget widget;
    widget.resize(220, 175);
    QSignalSpy clicked(&widget, &QIvsPicWidget::sgnClicked);
    QTest::mouseClick(&widget, Qt::LeftButton);
    ASSERT_EQ(clicked.size(), 1);
    // A widget that was given no index reports -1.
    EXPECT_EQ(clicked[0][0].toInt(), -1);

    QImage placeholder(100, 80, QImage::Format_RGB32);
    placeholder.fill(Qt::white);
    // Centred means unscaled: (220 - 100) / 2 = 60 and (175 - 80) / 2 = 47, rounded down, give the
    // top left corner. Column 59 is therefore background and column 60 is picture.
    widget.SetImage(placeholder, QIvsPicWidget::Centred, false);
    QImage shown = widget.grab().toImage();
    EXPECT_EQ(shown.pixelColor(59, 47), QColor(123, 136, 160));
    EXPECT_EQ(shown.pixelColor(60, 47), QColor(Qt::white));
    widget.SetSelected(true);
    shown = widget.grab().toImage();
    // The frame covers the outermost pixels, from the left column to the bottom right corner.
    EXPECT_EQ(shown.pixelColor(0, 100), QColor(70, 255, 40));
    EXPECT_EQ(shown.pixelColor(219, 174), QColor(70, 255, 40));
    EXPECT_EQ(shown.pixelColor(60, 47), QColor(Qt::white)) << "the placeholder shows inside the frame";

    widget.SetSelected(false);
    // The first box reaches from 4096 * 220 / 8192 = 110 to the right border and from the top to
    // 4096 * 175 / 8192 = 87.5, drawn on row 88. The second begins and ends at 100, which would
    // fall near pixel 3, 2.
    widget.SetPath(RuleFile("<Objects count=\"2\"><Object><Rect left=\"4096\" top=\"0\" right=\"8192\" "
                            "bottom=\"4096\"/></Object><Object><Rect left=\"100\" top=\"100\" right=\"100\" "
                            "bottom=\"100\"/></Object></Objects>"),
                   {});
    QImage blue(22, 17, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Stretched from 22 by 17 over the whole widget, so a pixel that is not blue comes from a box.
    widget.SetImage(blue, QIvsPicWidget::Stretched, true);
    shown = widget.grab().toImage();
    EXPECT_EQ(shown.pixelColor(160, 88), QColor(Qt::red)) << "the bottom edge of the box";
    EXPECT_EQ(shown.pixelColor(110, 40), QColor(Qt::red)) << "its left edge";
    EXPECT_EQ(shown.pixelColor(160, 40), QColor(Qt::blue)) << "inside";
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::blue)) << "an object one rule unit wide is not drawn";
}

} // namespace
