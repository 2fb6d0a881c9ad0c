/*
 * Feeds altered and shortened bytes to the decoders of view and group files and to the reader of
 * recovery streams, which must refuse them or give data that keeps the stated rules. Both tests
 * start from a valid encoding, walk it with ForEachChange and check the outcome in a lambda. A
 * failed ASSERT leaves just that call of the lambda, and the walk goes on with the next change.
 */
#include "Views/QRecoverMainWnd.h"
#include "Views/QRecoverSubWnd.h"
#include "Views/private/ViewFiles.h"

#include <QDataStream>
#include <gtest/gtest.h>

namespace {

/// Every single-byte change of the data, each to a few values, and a cut after every byte.
template <typename Check>
void ForEachChange(const QByteArray& data, Check check)
{
    // For n bytes the check runs 5n times: 4n changed copies and n prefixes of length 0 to n - 1.
    // A copy equals the original where the byte already had that value.
    for (int at = 0; at < data.size(); ++at) {
        for (const char value : {'\x00', '\x7f', '\x80', '\xff'}) {
            QByteArray changed = data;
            changed[at] = value;
            check(changed);
        }
        check(data.left(at));
    }
}

ViewList SomeViews()
{
    ViewItemData view;
    view.name = "hall";
    view.layout.row = 2;
    view.layout.col = 2;
    view.layout.count = 3;
    view.entries.append({1, 2, 3, "entry"});
    return {{0, view}, {5, view}};
}

TEST(ChangedBytes, ViewFilesReadAsDamagedOrAsLayoutsWithinBounds)
{
    int damaged = 0;
    ForEachChange(ViewFiles::EncodeViews(SomeViews()), [&](const QByteArray& bytes) {
        const std::optional<ViewList> views = ViewFiles::DecodeViews(bytes);
        damaged += !views;
        if (!views)
            return;
        for (const auto& view : *views)
            ASSERT_TRUE(ViewFiles::IsStorable(view.second.layout));
        // The new encoding may differ from the changed bytes; what must hold is that it decodes
        // and encodes to itself.
        const QByteArray again = ViewFiles::EncodeViews(*views);
        ASSERT_EQ(ViewFiles::EncodeViews(ViewFiles::DecodeViews(again).value_or(ViewList())), again);
    });
    // Without a single refusal the checks above would say nothing about damaged input.
    EXPECT_GT(damaged, 0);

    // The -1 is in the list before encoding and must be gone after decoding. Refused bytes become
    // an empty list, so the loop has nothing to check.
    ViewGroupData group{"group", {0, 5, -1, 7}};
    ForEachChange(ViewFiles::EncodeGroups({{0, group}, {3, group}}), [](const QByteArray& bytes) {
        for (const auto& read : ViewFiles::DecodeGroups(bytes).value_or(ViewGroupList()))
            ASSERT_FALSE(read.second.viewIds.contains(-1));
    });
}

TEST(ChangedBytes, RecoveryStreamsNeverReadPastTheirRecords)
{
    QRecoverMainWnd window;
    auto* live = new QRecoverSubWndReal(1, eModuleIndex(0), QRecoverSubWndReal::kClassName, true);
    live->m_layout.row = 3;
    live->m_layout.col = 3;
    live->m_wndData.insert(2, {"data", 3, 4});
    window.Insert(live);
    auto* monitor = new QRecoverSubWndVideoMonitor(2, eModuleIndex(0), QRecoverSubWndVideoMonitor::kClassName, true);
    monitor->m_layout.row = 1;
    monitor->m_layout.col = 2;
    monitor->m_extra.insert(0, {});
    window.Insert(monitor);
    const auto written = [](const QRecoverMainWnd& source) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << source;
        return bytes;
    };

    int refused = 0;
    ForEachChange(written(window), [&](const QByteArray& changed) {
        QRecoverMainWnd read;
        QDataStream in(changed);
        in >> read;
        if (in.status() != QDataStream::Ok) {
            ++refused;
            return;
        }
        // Whatever was accepted is a record set that writes and reads back as itself.
        const QByteArray again = written(read);
        QRecoverMainWnd reread;
        QDataStream second(again);
        second >> reread;
        ASSERT_EQ(written(reread), again);
    });
    EXPECT_GT(refused, 0);
}

} // namespace
