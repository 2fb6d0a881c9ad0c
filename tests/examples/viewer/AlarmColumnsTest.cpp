#include "AlarmColumns.h"

#include <gtest/gtest.h>

TEST(AlarmColumns, WhatTheViewCannotGiveComesFromTheNamesAndTheTypeDownToTheirTitlesAndTheRestGoesToTheRemark)
{
    viewer::ColumnPlan plan;
    plan.least.fill(50);
    plan.wanted = plan.least;
    plan.wanted[QAlarmEventModel::ColEventType] = 150;
    plan.wanted[QAlarmEventModel::ColDeviceName] = 250;
    const int wanted = viewer::TotalWidth(plan.wanted);

    struct Case
    {
        int available;
        int type;
        int device;
        int remark;
    };
    for (const Case& c : {
             Case{wanted + 300, 150, 250, 350},                            // room to spare: all of it to the remark
             Case{wanted, 150, 250, 50}, Case{wanted - 150, 100, 150, 50}, // half of the names' and the type's slack
             Case{wanted - 300, 50, 50, 50},                               // down to the titles
             Case{wanted - 500, 50, 50, 50},                               // and no further: the view scrolls
         }) {
        const viewer::ColumnWidths widths = viewer::ShareAlarmColumns(plan, c.available);
        EXPECT_EQ(widths[QAlarmEventModel::ColEventType], c.type) << c.available;
        EXPECT_EQ(widths[QAlarmEventModel::ColDeviceName], c.device) << c.available;
        EXPECT_EQ(widths[QAlarmEventModel::ColHandleRemark], c.remark) << c.available;
        EXPECT_EQ(widths[QAlarmEventModel::ColChannelName], 50) << c.available;
    }
}
