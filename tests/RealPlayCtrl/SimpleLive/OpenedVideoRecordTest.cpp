/*
 * Checks VideoOpenManager, which remembers the camera or map open in each window and can set
 * records aside to reopen them later, and the folder names given to recordings. The manager keeps
 * open records and saved records apart: saving fills the second, replaying uses it up, and
 * removing clears it. No stream or window is involved, so results are compared directly.
 */
#include "PicAccessCtrl/RecordFolder.h"
#include "RealPlayCtrl/SimpleLive/VideoOpenManager.h"

#include <gtest/gtest.h>

TEST(OpenedVideoRecord, CountsWindowsAndRefusesWhatItCannotHold)
{
    VideoOpenManager manager;
    // The count is the highest used window plus one, and at least 1. Windows 0, 1 and 5 therefore
    // give 6, not 3.
    EXPECT_EQ(manager.GetToOpenWndCount(), 1);
    EXPECT_FALSE(manager.IsAllWndOpenedVideo(0));

    for (const int window : {0, 1, 5})
        ASSERT_EQ(manager.AddOpenVideoInfo(window, "1$1$0$" + std::to_string(window), 1), 0);
    EXPECT_EQ(manager.GetToOpenWndCount(), 6);
    // The argument is the last window checked, itself included: 1 asks for windows 0 and 1, and 2
    // fails because window 2 is empty.
    EXPECT_TRUE(manager.IsAllWndOpenedVideo(1));
    EXPECT_FALSE(manager.IsAllWndOpenedVideo(2));
    EXPECT_FALSE(manager.IsAllWndOpenedVideo(64));

    // Streams from -2 to 4 are accepted, and -3 and 5 lie just outside. The same id may be open in
    // windows 0 and 7 at once.
    const struct
    {
        int window;
        std::string id;
        int stream;
        int result;
    } adds[] = {{7, "1$1$0$0", -2, 0}, {7, "1$1$0$0", 4, 0},   {7, "1$1$0$0", -3, -1}, {7, "1$1$0$0", 5, -1},
                {7, "", 1, -1},        {64, "1$1$0$0", 1, -1}, {-1, "1$1$0$0", 1, -1}};
    for (const auto& add : adds)
        EXPECT_EQ(manager.AddOpenVideoInfo(add.window, add.id, add.stream), add.result) << add.window << add.stream;
    EXPECT_EQ(manager.SwapOpenVideoInfo(2, 2), -1);
    EXPECT_EQ(manager.SwapOpenVideoInfo(0, 64), -1);
}

TEST(OpenedVideoRecord, SavedRecordsComeBackUntilTheirWindowIsEmptied)
{
    VideoOpenManager manager;
    ASSERT_EQ(manager.AddOpenVideoInfo(3, "9$1$0$2", 2), 0);
    ASSERT_EQ(manager.SaveRemoveOpenVideoInfo(3), 0);
    // Window 4 holds nothing, yet saving it succeeds and leaves an empty saved record.
    ASSERT_EQ(manager.SaveRemoveOpenVideoInfo(4), 0);
    QMap<int, RealChnlInfo> saved;
    manager.GetSupportReOpenVideoInfo(saved);
    EXPECT_EQ(saved.keys(), (QList<int>{3, 4}));
    EXPECT_EQ(saved[3].cameraId, "9$1$0$2");

    // An empty record cannot come back, so it stays saved.
    EXPECT_EQ(manager.ReplayVideo(4), 0);
    // Replaying a window without a saved record also returns 0, so the result does not tell
    // whether anything came back.
    EXPECT_EQ(manager.ReplayVideo(5), 0);
    manager.GetSupportReOpenVideoInfo(saved);
    EXPECT_EQ(saved.keys(), (QList<int>{3, 4}));

    ASSERT_EQ(manager.RemoveOpenVideoInfo(3), 0);
    // The map passed in is replaced, not added to: window 3 disappears from it.
    manager.GetSupportReOpenVideoInfo(saved);
    EXPECT_EQ(saved.keys(), QList<int>{4});

    ASSERT_EQ(manager.AddOpenVideoInfo(3, "9$1$0$2", 2), 0);
    manager.SaveRemoveOpenVideoInfo(3);
    manager.RemoveOpenVideoInfo(4);
    // The swap does not carry the saved record along, so window 3 can still be replayed from it
    // afterwards.
    ASSERT_EQ(manager.SwapOpenVideoInfo(3, 6), 0);
    EXPECT_EQ(manager.ReplayVideo(3), 0);
    RealChnlInfo record;
    manager.GetOpenVideoInfo(3, record);
    EXPECT_EQ(record.cameraId, "9$1$0$2");
    EXPECT_TRUE(record.opened);
    manager.GetSupportReOpenVideoInfo(saved);
    EXPECT_TRUE(saved.isEmpty());
}

TEST(OpenedVideoRecord, FindsMapsByTheirId)
{
    VideoOpenManager manager;
    manager.AddOpenVideoInfo(1, "100$1$0$1", -2);
    manager.AddOpenVideoInfo(2, "100$1$0$1", 1);
    manager.AddOpenVideoInfo(4, "100", -2);
    QList<int> windows{9};
    // Matches are appended after the 9 already in the list. Window 2 has the same id but stream 1,
    // so it counts as a camera and is left out.
    manager.findMapInfo(100, windows);
    EXPECT_EQ(windows, (QList<int>{9, 1, 4}));
}

TEST(RecordFolderName, CleansTheDeviceNameAndKeepsOneStep)
{
    const QDate day(2024, 3, 1);
    EXPECT_EQ(RecordFolder::DeviceDayStep("Gate", day, 12), "Gate_20240301@12");
    // Slashes, backslashes and colons become underscores, so a device name cannot add folder
    // levels.
    EXPECT_EQ(RecordFolder::DeviceDayStep("../up/..\\x:y", day, 12), ".._up_.._x_y_20240301@12");
    // Only the name is cut, to 50 characters. The day and device number are always kept whole.
    EXPECT_EQ(RecordFolder::DeviceDayStep(std::string(60, 'n'), day, 3), QString(50, 'n') + "_20240301@3");
    EXPECT_EQ(RecordFolder::Root("C:\\Rec\\"), "C:/Rec");
    EXPECT_EQ(RecordFolder::Root("C:\\Rec"), "C:/Rec");
}
