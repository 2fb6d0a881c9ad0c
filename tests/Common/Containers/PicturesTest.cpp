/*
 * Exercises picture shrinking, by JPEG quality and by resolution, and the saving and loading of
 * Base64 files, where a lowered file size limit provokes the write errors.
 */
#include "Common/FileUtil.h"
#include "Common/qcommon.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

TEST(PictureCompression, FindsTheBestQualityWithinTheLimit)
{
    QImage noise(64, 64, QImage::Format_RGB32);
    QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(noise.bits()), 64 * 64);
    QBuffer at81;
    noise.save(&at81, "JPG", 81);

    int quality = -1;
    // The limit is exactly the size at quality 81, so a result as large as the limit still fits. A
    // limit of 1 byte cannot be met: the quality ends at 0 and the returned size lies above the
    // limit.
    EXPECT_EQ(QCommon::CompressImageSize(noise, int(at81.size()), quality), at81.size());
    EXPECT_EQ(quality, 81);
    EXPECT_GT(QCommon::CompressImageSize(noise, 1, quality), 1);
    EXPECT_EQ(quality, 0);
    EXPECT_EQ(QCommon::CompressImageSize(QImage(), 0, quality), 0);
    EXPECT_EQ(quality, 100);
}

TEST(PictureCompression, ShrinksByTenthsAndAlwaysEnds)
{
    // A side of 100 ends just below a round tenth: 49 for a limit of 50, and 9 for a limit of 1,
    // where shrinking stops. A width limit of 0 leaves the picture alone. 65536 times 65536 is
    // 2^32, which wraps to 0 in 32 bits, yet the picture must keep its size.
    const struct
    {
        QSize picture;
        QSize limit;
        bool keepAspectRatio;
        QSize result;
    } cases[] = {
        {{100, 100}, {50, 50}, false, {49, 49}},  {{200, 50}, {90, 90}, true, {180, 45}},
        {{100, 100}, {0, 50}, false, {100, 100}}, {{100, 100}, {1, 1}, false, {9, 9}},
        {{100, 100}, {-5, 5}, true, {9, 9}},      {{100, 100}, {65536, 65536}, false, {100, 100}},
    };
    for (const auto& [picture, limit, keep, result] : cases) {
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_EQ(QCommon::CompressImageResolutionRatio(image, limit.width(), limit.height(), keep).size(), result);
    }
}

TEST(Base64Files, FailuresAreLoggedWithoutTheContentAndLoseNothing)
{
    const LogCapture log;
    QCommon::SaveBase64ToFile(TempPath("photo"), "AP9hYg==");
    EXPECT_EQ(ReadFile(TempPath("photo")), QByteArray::fromHex("00ff6162"));

    QCommon::SaveBase64ToFile(TempPath("missing/photo"), "c2VjcmV0");
    EXPECT_EQ(log.Count("SaveBase64ToFile, open file fail"), 1);
    EXPECT_EQ(log.Count("c2VjcmV0"), 0);

    rlimit usual = {};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit small = {10000, usual.rlim_max};
    // Exceeding the limit raises SIGXFSZ, which by default ends the process; when it is ignored,
    // the write fails with an error instead. Only the soft limit is lowered, so it can be raised
    // again afterwards.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    // One that fails as it is written, and one that fails only when the file's buffer is flushed.
    for (const int size : {100000, 12000}) {
        QCommon::SaveBase64ToFile(TempPath("photo"), QByteArray(size, 'x').toBase64());
        EXPECT_FALSE(Common::SaveAtomically(TempPath("photo"), QByteArray(size, 'x'))) << size;
    }
    setrlimit(RLIMIT_FSIZE, &usual);
    EXPECT_EQ(log.Count("write file fail"), 2);

    QByteArray text;
    QCommon::ReadBase64FromFile(TempPath("photo"), text);
    QCommon::ReadBase64FromFile(TempPath("missing"), text);
    // The failed saves left the first four bytes in place, and the failed read left the text
    // untouched.
    EXPECT_TRUE(text == "AP9hYg==");
    EXPECT_EQ(log.Count("ReadBase64FromFile, open file fail"), 1);
}
