/*
 * Paints a one-day time line in each skin and samples single pixels of the result. The scene is
 * 864 wide for 86400 seconds, so one column is 100 seconds and the expected columns follow from
 * that. The same scene is painted twice, first playing at 10000 seconds, column 100, and then with
 * the cut range shown.
 */
#include "Playback/TimeProgressScene.h"
#include "support/Skins.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeLineLook, ShowsSegmentsScalePositionAndCutInEverySkin)
{
    ForEachSkin([] {
        const QDateTime start(QDate(2024, 1, 15), QTime(0, 0));
        const quint32 day = quint32(start.toSecsSinceEpoch());
        TimeProgressScene scene(start, start.addDays(1));
        scene.resize(864, TimeProgressScene::kHeight);
        scene.SetRecordList(
            {{day + 3600, day + 20000, 0}, {day + 30000, day + 36000, 4}, {day + 50000, day + 60000, 1}}, false);
        scene.SetPlayPos(start.addSecs(10000));
        const QImage playing = Snapshot(scene, "timeline-playing");
        EXPECT_EQ(playing.pixelColor(100, 30), QColor(0, 0, 255));
        EXPECT_EQ(playing.pixelColor(72, 20), QColor(125, 126, 127)); // the 02:00 mark
        // Column 150 lies in the first segment, which spans 36 to 200, and column 330 in the
        // second, from 300 to 360.
        EXPECT_EQ(playing.pixelColor(150, 35), QColor(58, 170, 36));
        EXPECT_EQ(playing.pixelColor(330, 35), QColor(0, 255, 255));
        // The hour labels stand out from the widget's ground in every skin.
        const QColor ground = playing.pixelColor(2, 2);
        int darkest = 255;
        int lightest = 0;
        for (int y = 3; y < 16; ++y) {
            for (int x = 60; x < 100; ++x) {
                darkest = std::min(darkest, playing.pixelColor(x, y).lightness());
                lightest = std::max(lightest, playing.pixelColor(x, y).lightness());
            }
        }
        // Light ground needs dark labels and dark ground light ones, so the matching extreme is
        // compared. The scan stops before column 100 to keep out the position line.
        const int contrast = ground.lightness() > 128 ? ground.lightness() - darkest : lightest - ground.lightness();
        EXPECT_GT(contrast, 90) << "ground " << qPrintable(ground.name());

        scene.SetCutState(true);
        const QImage cutting = Snapshot(scene, "timeline-cut");
        // The position line covers the start line; the end line stands an hour later.
        EXPECT_EQ(cutting.pixelColor(100, 30), QColor(0, 0, 255));
        // An hour is 36 columns, so the end line stands at 100 + 36.
        EXPECT_EQ(cutting.pixelColor(136, 30), QColor(255, 0, 0));
        EXPECT_EQ(cutting.pixelColor(98, 38), QColor(255, 0, 0)); // the start handle
    });
}

} // namespace
