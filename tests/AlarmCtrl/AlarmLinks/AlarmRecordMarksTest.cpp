/*
 * Checks the list of alarm marks kept for a recording: order, values, the sharing of source texts
 * and the upper limit. Sharing is tested by comparing the addresses of the text data, since equal
 * texts alone would not show it.
 */
#include "AlarmCtrl/AlarmLinks/AlarmLinkRecord/AlarmRecordMarks.h"

#include <gtest/gtest.h>

namespace {

TEST(AlarmRecordMarks, MarksKeepTheirOrderAndValuesAndEachSourceIsKeptOnceInACopyOfItsOwn)
{
    AlarmRecordMarks marks;
    const QString gate = QStringLiteral("1$1$0$0");
    const QString yard = QStringLiteral("2$1$0$0");
    // The last time, 4102444800, is beyond 2147483647, so it would be damaged in a signed 32-bit
    // field.
    const QList<AlarmRecordMark> added = {
        {3, gate, 1700000000}, {5, yard, 1700000001}, {3, gate, 1700000002}, {7, gate, 4102444800}};
    for (const AlarmRecordMark& mark : added)
        ASSERT_TRUE(
            marks.Add(mark.alarmType, QString(mark.strSource.constData(), mark.strSource.size()), mark.nAlarmTime));

    ASSERT_EQ(marks.size(), added.size());
    for (int i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks.at(i).alarmType, added[i].alarmType) << i;
        EXPECT_EQ(marks.at(i).strSource, added[i].strSource) << i;
        EXPECT_EQ(marks.at(i).nAlarmTime, added[i].nAlarmTime) << i;
    }
    // One text for all marks of a source, and none of the caller's blocks kept alive.
    EXPECT_EQ(marks.at(0).strSource.constData(), marks.at(2).strSource.constData());
    EXPECT_EQ(marks.at(0).strSource.constData(), marks.at(3).strSource.constData());
    EXPECT_NE(marks.at(0).strSource.constData(), marks.at(1).strSource.constData());
    QString shared = gate;
    AlarmRecordMarks own;
    own.Add(3, shared, 1);
    EXPECT_NE(own.at(0).strSource.constData(), shared.constData());
}

TEST(AlarmRecordMarks, AFullRecordingKeepsItsFirstMarksOnly)
{
    AlarmRecordMarks marks;
    for (int i = 0; i < AlarmRecordMarks::kMaxMarks; ++i)
        ASSERT_TRUE(marks.Add(3, QString("%1$1$0$0").arg(i % 3 + 1), i)) << i;
    // A full list refuses a source it already knows just as it refuses a new one, and the last
    // mark stays as it was.
    EXPECT_FALSE(marks.Add(3, QStringLiteral("1$1$0$0"), AlarmRecordMarks::kMaxMarks));
    EXPECT_FALSE(marks.Add(9, QStringLiteral("9$1$0$0"), AlarmRecordMarks::kMaxMarks));
    ASSERT_EQ(marks.size(), AlarmRecordMarks::kMaxMarks);
    EXPECT_EQ(marks.at(AlarmRecordMarks::kMaxMarks - 1).nAlarmTime, AlarmRecordMarks::kMaxMarks - 1);
    EXPECT_EQ(marks.at(AlarmRecordMarks::kMaxMarks - 1).strSource,
              QString("%1$1$0$0").arg((AlarmRecordMarks::kMaxMarks - 1) % 3 + 1));
}

} // namespace
