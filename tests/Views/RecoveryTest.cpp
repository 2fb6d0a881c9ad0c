/*
 * Pins down the byte form of recovery records and of the window that holds them, and checks what
 * reading does with older, shortened or unknown data. Saved and Written turn a single record or a
 * whole window into bytes, which the tests compare with hand-built streams, measure, cut or read
 * back. LiveView and Monitor supply filled records whose values are distinct enough to show a
 * swapped or narrowed field. The creator map is shared by the tests, since the window's reader
 * depends on class names found in the stream. The last test covers the progress bar alone.
 */
#include "SplitLayout/SplitStream.h"
#include "Views/QRecoverMainWnd.h"
#include "Views/QRecoverProgress.h"
#include "Views/QRecoverSubWnd.h"

#include <QBuffer>
#include <QDataStream>
#include <gtest/gtest.h>

namespace {

QByteArray Saved(QRecoverSubWndBase& record)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    record.save(stream);
    return bytes;
}

QByteArray Written(const QRecoverMainWnd& window)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << window;
    return bytes;
}

// Fills every slot up to kMaxSlots whatever the size, so a 9 x 9 grid with count 81 still has
// defined slots up to the limit. A slot is set in the order enable, combine, x1, y1, x2, y2; slot
// 1 becomes true, 1, 1, 0, 2, 2.
tagSplitInfo Grid(int rows, int columns)
{
    tagSplitInfo layout;
    layout.row = rows;
    layout.col = columns;
    layout.count = rows * columns;
    for (int slot = 0; slot < tagSplitInfo::kMaxSlots; ++slot)
        layout.wnd[slot] = {true, slot, slot % 8, slot / 8, slot % 8 + 1, slot / 8 + 2};
    return layout;
}

QRecoverSubWndReal* LiveView(int key)
{
    auto* record = new QRecoverSubWndReal(key, eModuleIndex(3), QRecoverSubWndReal::kClassName, true);
    record->m_layout = Grid(2, 3);
    record->m_wndValues[5] = 55;
    record->m_gridFlag = true;
    // The middle number does not fit in 32 bits and the last is negative, so a lost upper half or
    // a lost sign would show after reading.
    record->m_wndData.insert(4, {"camera", 1234567890123, -9});
    return record;
}

QRecoverSubWndVideoMonitor* Monitor(int key)
{
    auto* record = new QRecoverSubWndVideoMonitor(key, eModuleIndex(4), QRecoverSubWndVideoMonitor::kClassName, false);
    record->m_layout = Grid(1, 2);
    record->m_monitorValue = 17;
    record->m_wndData.insert(1, {"wall", 2, 3});
    record->m_extra.insert(0, {{-1, -2, -3}, {4, 5, 6}});
    return record;
}

TEST(RecoveryRecords, TheBaseRecordHasItsFixedForm)
{
    QRecoverSubWndBase record(7, eModuleIndex(3), QRecoverSubWndBase::kClassName, true);
    QByteArray expected;
    QDataStream stream(&expected, QIODevice::WriteOnly);
    // A QByteArray is streamed as a 32-bit length followed by its bytes, so the name takes four
    // bytes more than its letters.
    stream << qint32(7) << QByteArray(QRecoverSubWndBase::kClassName) << qint32(3) << quint8(1);
    EXPECT_EQ(Saved(record), expected);
}

TEST(RecoveryRecords, ALayoutIsWrittenColumnsFirstAndAtMost64Slots)
{
    QRecoverSubWndReal record(1, eModuleIndex(0), QRecoverSubWndReal::kClassName, false);
    record.m_layout = Grid(2, 3);
    record.m_wndValues[1] = 42;
    QDataStream stream(Saved(record));
    QRecoverSubWndBase base;
    // Loading the base part moves the stream past key, class name, module and visible flag, which
    // leaves it at the first number of the layout.
    base.load(stream);
    qint32 columns = 0;
    qint32 rows = 0;
    qint32 count = 0;
    stream >> columns >> rows >> count;
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 2);
    // Reads 25 bytes: one for the flag, then combine, x1, x2, y1, y2 and the window value. The
    // stream order puts x2 before y1, unlike the order of the struct's fields.
    const auto readSlot = [&](qint32(&numbers)[6]) {
        bool enable = false;
        stream >> enable;
        for (qint32& number : numbers)
            stream >> number;
    };
    qint32 first[6] = {};
    qint32 second[6] = {};
    readSlot(first);
    readSlot(second);
    EXPECT_EQ(second[0], 1) << "combine";
    EXPECT_EQ(second[1], 1) << "x1";
    EXPECT_EQ(second[2], 2) << "x2 before y1";
    EXPECT_EQ(second[3], 0) << "y1";
    EXPECT_EQ(second[5], 42) << "the window value";

    // Key, name, module and visible; three numbers; slots of 1 + 5 x 4 bytes and a value; the flag; an empty map.
    EXPECT_EQ(Saved(record).size(), 4 + 4 + 18 + 4 + 1 + 12 + 6 * 25 + 1 + 4);
    // The product is 81, but 64 slots are written, so the record takes 31 + 12 + 1600 + 5 = 1648
    // bytes against 198 for the 2 x 3 grid.
    record.m_layout = Grid(9, 9);
    EXPECT_EQ(Saved(record).size(), 4 + 4 + 18 + 4 + 1 + 12 + 64 * 25 + 1 + 4);

    // The slot count is the 32-bit product, which other writers of this form use too.
    const struct
    {
        qint32 rows;
        qint32 columns;
        // Two negative sizes give 6 slots, while -6 and 0 give none. 65536 x 65536 is 2^32 and
        // wraps to 0; 65537 x 65537 wraps to 131073, which is then capped at 64.
        int streamed;
    } sizes[] = {{-2, -3, 6}, {-2, 3, 0}, {0, 5, 0}, {65536, 65536, 0}, {65537, 65537, 64}};
    for (const auto& size : sizes) {
        record.m_layout.row = size.rows;
        record.m_layout.col = size.columns;
        const QByteArray bytes = Saved(record);
        EXPECT_EQ(bytes.size(), 4 + 4 + 18 + 4 + 1 + 12 + size.streamed * 25 + 1 + 4)
            << size.rows << " x " << size.columns;
        QRecoverSubWndReal read;
        read.SetVersion(QRecoverSubWndReal::kCurrentVersion);
        QDataStream in(bytes);
        read.load(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        // Reading must work out the same slot count from the two sizes as writing did; otherwise
        // bytes would be left over or the stream would run short.
        EXPECT_TRUE(in.atEnd()) << size.rows << " x " << size.columns;
    }
}

TEST(RecoveryRecords, ALiveViewRecordReadsTheCurrentFormOnlyWhenToldSo)
{
    std::unique_ptr<QRecoverSubWndReal> written(LiveView(9));
    const QByteArray bytes = Saved(*written);

    QRecoverSubWndReal current;
    current.SetVersion("1.0");
    QDataStream stream(bytes);
    current.load(stream);
    EXPECT_EQ(stream.status(), QDataStream::Ok);
    EXPECT_TRUE(stream.atEnd());
    EXPECT_TRUE(SplitLayout::IsSame(current.m_layout, written->m_layout));
    EXPECT_EQ(current.m_wndValues, written->m_wndValues);
    EXPECT_EQ(current.m_wndData[4].value64, 1234567890123);

    // The older form has the same leading fields, but its map holds plain byte arrays instead of
    // entries with two more numbers. It is built by hand here, with a base record carrying the
    // live view's class name to write the header.
    QByteArray older;
    QDataStream form(&older, QIODevice::WriteOnly);
    QRecoverSubWndBase(9, eModuleIndex(3), QRecoverSubWndReal::kClassName, true).save(form);
    SplitLayout::WriteLayout(form, tagSplitInfo());
    form << false << QMap<qint32, QByteArray>{{2, "bytes"}};
    QRecoverSubWndReal converted;
    QDataStream olderStream(older);
    // No version is set on this record, so the map is read in the older form and the two numbers
    // get the values 1 and 0.
    converted.load(olderStream);
    EXPECT_EQ(converted.m_wndData[2].data, "bytes");
    EXPECT_EQ(converted.m_wndData[2].value64, 1);
    EXPECT_EQ(converted.m_wndData[2].value32, 0);
}

TEST(RecoveryRecords, AMonitorRecordWithoutItsExtraMapIsComplete)
{
    std::unique_ptr<QRecoverSubWndVideoMonitor> written(Monitor(3));
    written->m_extra.clear();
    QByteArray bytes = Saved(*written);
    // The extra map comes last in the record, so the cut makes the stream end right after the
    // window data. Loading must accept that end without a bad status.
    bytes.chop(4); // the empty extra map's count
    QRecoverSubWndVideoMonitor read;
    QDataStream stream(bytes);
    read.load(stream);
    EXPECT_EQ(stream.status(), QDataStream::Ok);
    EXPECT_TRUE(read.m_extra.isEmpty());
    EXPECT_EQ(read.m_monitorValue, 17);
    EXPECT_EQ(read.m_wndData[1].data, "wall");
}

TEST(RecoveryContainer, AllThreeRecordsRoundTripInKeyOrder)
{
    QRecoverMainWnd window;
    window.m_flag = true;
    window.m_value = -4;
    window.m_geometry = {10, 20, 800, 600};
    window.Insert(LiveView(5));
    window.Insert(Monitor(2));
    window.Insert(new QRecoverSubWndBase(8, eModuleIndex(1), QRecoverSubWndBase::kClassName, true));
    const QByteArray bytes = Written(window);

    QDataStream head(bytes);
    bool flag = false;
    qint32 value = 0;
    QRect geometry;
    qint32 count = 0;
    QByteArray firstClass;
    // The class name stands before its record because a reader has to know which type to create
    // first. Key 2 was inserted second but is written first.
    head >> flag >> value >> geometry >> count >> firstClass;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(firstClass, QRecoverSubWndVideoMonitor::kClassName) << "key 2 first";

    QRecoverMainWnd read;
    QDataStream stream(bytes);
    stream >> read;
    EXPECT_EQ(stream.status(), QDataStream::Ok);
    EXPECT_EQ(read.m_geometry, window.m_geometry);
    ASSERT_EQ(read.m_subWnds.keys(), (QList<int>{2, 5, 8}));
    const auto* live = dynamic_cast<QRecoverSubWndReal*>(read.m_subWnds[5]);
    ASSERT_TRUE(live);
    // The older form would have given 0 here, so the window's reader must have set the version
    // itself.
    EXPECT_EQ(live->m_wndData[4].value32, -9) << "read in the form the container wrote";
    const auto* monitor = dynamic_cast<QRecoverSubWndVideoMonitor*>(read.m_subWnds[2]);
    ASSERT_TRUE(monitor);
    EXPECT_EQ(monitor->m_extra[0].unsignedValues[2], 6u);
    EXPECT_EQ(Written(read), bytes);
}

TEST(RecoveryContainer, UnknownClassesAndShortDataStopReadingWithABadStatus)
{
    QRecoverMainWnd window;
    window.Insert(LiveView(1));
    window.Insert(LiveView(2));
    // Changes the name the window writes for the second record, while the object stays a live
    // view. Reading keeps record 1 and stops at the unknown name.
    window.m_subWnds[2]->m_className = "QSomethingElse";
    const QByteArray bytes = Written(window);

    QRecoverMainWnd unknown;
    QDataStream stream(bytes);
    stream >> unknown;
    EXPECT_NE(stream.status(), QDataStream::Ok);
    EXPECT_EQ(unknown.m_subWnds.keys(), QList<int>{1});

    window.m_subWnds[2]->m_className = QRecoverSubWndReal::kClassName;
    const QByteArray whole = Written(window);
    // The window's own fields take 1 + 4 + 16 + 4 = 25 bytes. A cut at 30 thus ends one letter
    // into the first class name, after its 4-byte length, and a cut at 3 ends inside the value.
    // Half the size falls in the first record, and size - 1 loses the last byte of the second.
    for (const int cut : {whole.size() - 1, whole.size() / 2, 30, 3}) {
        QRecoverMainWnd shortened;
        QDataStream part(whole.left(cut));
        part >> shortened;
        EXPECT_NE(part.status(), QDataStream::Ok) << cut;
        EXPECT_LE(shortened.m_subWnds.size(), 1) << cut;
    }
}

TEST(RecoveryContainer, ALaterRecordWithTheSameKeyReplacesTheEarlierOne)
{
    QRecoverMainWnd first;
    first.Insert(LiveView(6));
    QRecoverMainWnd second;
    second.Insert(Monitor(6));
    QByteArray bytes = Written(first);
    QDataStream stream(bytes);
    QRecoverMainWnd read;
    stream >> read;
    QDataStream again(Written(second));
    // Reads into the window that already holds key 6. The key is the same in both streams, so the
    // type of the record tells which one stayed.
    again >> read;
    ASSERT_EQ(read.m_subWnds.size(), 1);
    EXPECT_TRUE(dynamic_cast<QRecoverSubWndVideoMonitor*>(read.m_subWnds[6]));
}

TEST(RecoveryContainer, TheFirstRegistrationOfANameWins)
{
    QCreator* registered = QGetCreatorMap().value(QRecoverSubWndReal::kClassName);
    // Registering a taken name still returns true, so the result does not tell whether the creator
    // was stored; the unchanged map entry does.
    EXPECT_TRUE(QRegisterCreator<QRecoverSubWndBase>(QRecoverSubWndReal::kClassName));
    EXPECT_EQ(QGetCreatorMap().value(QRecoverSubWndReal::kClassName), registered);
    EXPECT_EQ(QGetCreatorMap().size(), 3);
    EXPECT_FALSE(QCreateRecoverRecord("QNothing"));
}

TEST(RecoveryProgress, StepsAndCompletionMoveTheBar)
{
    QRecoverProgress progress(0, 10);
    EXPECT_EQ(progress.Value(), 0);
    progress.AddStep(3);
    progress.AddStep(3);
    EXPECT_EQ(progress.Value(), 6);
    // 6 + 30 lies beyond the maximum of 10. The step is dropped rather than cut to fit, and the
    // bar stays at 6 until SetComplete moves it to the end.
    progress.AddStep(30);
    EXPECT_EQ(progress.Value(), 6);
    progress.SetComplete();
    EXPECT_EQ(progress.Value(), 10);
    EXPECT_EQ(progress.size(), QSize(360, 168));
}

} // namespace
