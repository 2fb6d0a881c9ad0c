#include "CapturePhoto/CutPhoto.h"
#include "CapturePhoto/private/FaceFit.h"
#include "support/Prompts.h"
#include "support/Wait.h"

#include <QTest>

#include <gtest/gtest.h>

using Ambrel::CCutPhoto;

namespace {

QImage Photo(QSize size, QColor colour)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(colour);
    return photo;
}

void DragOn(QWidget& widget, QPoint from, QPoint to)
{
    QTest::mousePress(&widget, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &move);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, to);
}

} // namespace

TEST(PhotoCropper, MarksStayInsideThePhotoAndANewPhotoStartsUnmarked)
{
    CCutPhoto cropper;
    cropper.resize(400, 300);
    cropper.SetSrcPhoto(Photo({200, 100}, Qt::red));
    EXPECT_EQ(cropper.PhotoRect(), QRect(100, 100, 200, 100));

    NoticeRecorder notices;
    EXPECT_FALSE(cropper.CheckCutArea());
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("Please select a vaild screenshot area."); }));

    // A press outside the photo marks nothing.
    DragOn(cropper, {10, 10}, {150, 150});
    EXPECT_TRUE(cropper.Selection().isEmpty());

    DragOn(cropper, {150, 150}, {160, 160});
    const QRect forwards = cropper.Selection();
    EXPECT_EQ(forwards, QRect(150, 150, 11, 11));
    DragOn(cropper, {160, 160}, {150, 150});
    EXPECT_EQ(cropper.Selection(), forwards);

    // Past the edge the mark stops at the photo, and so does the cut.
    DragOn(cropper, {250, 150}, {390, 290});
    EXPECT_EQ(cropper.Selection(), QRect(250, 150, 50, 50));
    const QImage cut = cropper.GetCutPhoto();
    EXPECT_EQ(cut.size(), QSize(50, 50));
    EXPECT_EQ(cut.pixelColor(49, 49), QColor(Qt::red));
    EXPECT_TRUE(cropper.CheckCutArea());

    // A larger photo starts at the corner, and the old mark is gone.
    cropper.SetSrcPhoto(Photo({500, 400}, Qt::blue));
    EXPECT_EQ(cropper.PhotoRect(), QRect(0, 0, 500, 400));
    EXPECT_TRUE(cropper.Selection().isEmpty());
}

TEST(PhotoCropper, RefusesCutsOfMoreThan150KAsJpeg)
{
    CCutPhoto cropper;
    cropper.resize(1200, 1200);
    QImage noise(1200, 1200, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x ^ y) % 256));
    cropper.SetSrcPhoto(noise);
    NoticeRecorder notices;
    DragOn(cropper, {0, 0}, {1199, 1199});
    ASSERT_GT(CCutPhoto::GetPhotoDataSize(cropper.GetCutPhoto()), CCutPhoto::kMaxCutBytes);
    EXPECT_FALSE(cropper.CheckCutArea());
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("The size of the image cannot exceed 150K."); }));
    DragOn(cropper, {5, 5}, {40, 40});
    EXPECT_TRUE(cropper.CheckCutArea());
}

TEST(FaceFitting, TheBoxAndSnapshotsFitTheVideoArea)
{
    EXPECT_EQ(Ambrel::FaceFit::FaceRect({640, 480}), QRect(92, 20, 454, 440));
    const QRect face(92, 20, 454, 440);
    EXPECT_EQ(Ambrel::FaceFit::FitSnapshot(Photo({1920, 1080}, Qt::red), face).width(), 454);
    EXPECT_EQ(Ambrel::FaceFit::FitSnapshot(Photo({640, 480}, Qt::red), face).height(), 440);
}
