/*
 * Exercises the device tree at the side of the viewer's live page, and the user option that limits
 * which cameras it offers. The page tests put their devices into the host and flush them first,
 * then build a page, and ShowTree gives it a size, four cells and a model to look items up in.
 * From there a test either works on model items and emits the tree's double-click signal, or finds
 * a laid-out row with ShownChannel and sends real tooltip and mouse events to it. The result is
 * read back from the record of grid cell 0, from widget sizes or from a grabbed picture.
 */
#include "Cameras.h"
#include "LivePage.h"
#include "Options.h"
#include "PatternCameras.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "SiteCameraNames.h"
#include "ULVOModel/GroupTreeModel.h"
#include "UserMgrCtrl/GroupTreeWithChannelRight.h"
#include "support/HostFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QSplitter>
#include <QStandardItem>
#include <QTextDocument>
#include <QToolTip>

using ViewerDeviceTree = HostFixture;

/// Shows the page with four cells; its tree's model, null if the tree has none or the grid cannot split.
const ULVOModel::GroupTreeModel* ShowTree(viewer::LivePage& page)
{
    page.resize(900, 600);
    page.show();
    if (!page.Split(4))
        return nullptr;
    // The cast gives null for a missing model and for a model of another type alike, so a caller
    // has to check the pointer before it looks up a device.
    return qobject_cast<const ULVOModel::GroupTreeModel*>(page.DeviceTree()->model());
}

/// The channel item of the name, once the tree shows it; invalid if it does not come.
QModelIndex ShownChannel(const QTreeView& tree, const ULVOModel::GroupTreeModel& model, const QString& name)
{
    // Stays invalid when the wait runs out. The wait's own result is dropped, so callers must test
    // the index.
    QModelIndex channel;
    (void)WaitUntil([&] {
        // The search starts at the first top-level row, goes down into children and has no limit
        // on hits. A hit without a parent is passed over, so a top-level item of the same name is
        // not taken for the channel. An empty rectangle means that the row is not laid out, for
        // instance under a collapsed parent. If the name occurs twice, the last hit wins.
        for (const QModelIndex& index :
             model.match(model.index(0, 0), Qt::DisplayRole, name, -1, Qt::MatchExactly | Qt::MatchRecursive))
            if (index.parent().isValid() && !tree.visualRect(index).isEmpty())
                channel = index;
        return channel.isValid();
    });
    return channel;
}

/// What the tree's tooltip shows when the mouse rests at the point: its text read as markup where it looks like
/// markup, as its label reads it; empty if none shows.
QString ToolTipAt(const QTreeView& tree, const QPoint& at)
{
    // Item views answer tooltip events on their viewport, so the point is in viewport coordinates,
    // the same that visualRect gives. The event is sent, not posted, so the tree has handled it
    // when the next line runs.
    QHelpEvent rest(QEvent::ToolTip, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &rest);
    if (!QToolTip::isVisible())
        return {};
    QTextDocument shown;
    // A tooltip set to the bare name "<b>Gate</b>" would be read as markup here and come back as
    // "Gate". Comparing the result with the name therefore finds a name that was not escaped.
    if (Qt::mightBeRichText(QToolTip::text()))
        shown.setHtml(QToolTip::text());
    else
        shown.setPlainText(QToolTip::text());
    return shown.toPlainText();
}

TEST(ViewerOptions, UserNamesTheCamerasThatTheAccountMayWatch)
{
    // std::get throws if the parser returned its error text instead of options, which fails the
    // test. The blank after the comma must not spoil the second number.
    const auto limited = std::get<viewer::Options>(viewer::ParseOptions({"--user", "guard:2, 4"}));
    EXPECT_EQ(limited.user, "guard");
    EXPECT_EQ(limited.userCameras, (QList<int>{2, 4}));
    // Without a list after the name, the user gets camera 1 alone.
    EXPECT_EQ(std::get<viewer::Options>(viewer::ParseOptions({"--user=guard"})).userCameras, QList<int>{1});
    // Camera numbers start at 1, so 0 is refused just as an empty user name is. In both cases the
    // variant holds a message, not options.
    EXPECT_TRUE(std::holds_alternative<QString>(viewer::ParseOptions({"--user", ":2"})));
    EXPECT_TRUE(std::holds_alternative<QString>(viewer::ParseOptions({"--user", "guard:0"})));
}

TEST_F(ViewerDeviceTree, ALimitedUserSeesAndOpensOnlyPermittedCameras)
{
    const QStringList cameras = viewer::AddCameras(m_host.Devices(), {});
    m_host.Devices().Flush();
    // The 2 counts cameras from 1, so it means cameras.at(1), the one expected below. The login
    // comes before the page is built.
    ASSERT_TRUE(viewer::LogInWatcher(m_host, "guard", cameras, {2}));
    viewer::LivePage page(m_host.Modules());
    const ULVOModel::GroupTreeModel* model = ShowTree(page);
    ASSERT_NE(model, nullptr);
    std::vector<qint64> shown;
    for (const QString& camera : cameras) {
        // The part of a camera's id before the first '$' is the number of its device, which is the
        // key the model looks items up by.
        const qint64 device = camera.section('$', 0, 0).toLongLong();
        if (page.DeviceTree()->IsNodeShown(model->DeviceItem(device)))
            shown.push_back(device);
    }
    // Comparing the whole list checks both that the permitted camera is there and that no other
    // is. It has to stop the test on failure, since shown.front() below needs an element.
    ASSERT_EQ(shown, std::vector<qint64>{cameras.at(1).section('$', 0, 0).toLongLong()});

    // A double click on the channel plays it in the selected cell.
    const QStandardItem* channel = model->DeviceItem(shown.front())->child(0);
    emit page.DeviceTree()->SignalDblClicked(channel->index());
    Play_Wnd_Info record;
    ASSERT_EQ(page.Control()->GetWndInfoByIndex(0, &record), 0);
    EXPECT_EQ(QString::fromStdString(record.strCameraID), cameras.at(1));
}

TEST_F(ViewerDeviceTree, ADoorInTheTreeOpensNoVideo)
{
    viewer::AddCameras(m_host.Devices(), {});
    const qint64 doors = viewer::AddDoorController(m_host.Devices(), "Door controller", 2);
    m_host.Devices().Flush();
    viewer::LivePage page(m_host.Modules());
    const ULVOModel::GroupTreeModel* model = ShowTree(page);
    ASSERT_NE(model, nullptr);
    const QStandardItem* controller = model->DeviceItem(doors);
    ASSERT_NE(controller, nullptr);
    // Without a child row, child(0) would be null and the call on it below would crash instead of
    // failing the test.
    ASSERT_GT(controller->rowCount(), 0);

    emit page.DeviceTree()->SignalDblClicked(controller->child(0)->index());
    Play_Wnd_Info record;
    // Two answers count as no video: the cell gives no record, or its record names no camera. The
    // record is looked at only if the call returned 0.
    EXPECT_TRUE(page.Control()->GetWndInfoByIndex(0, &record) != 0 || record.strCameraID.empty());
}

TEST_F(ViewerDeviceTree, ALongNameShowsWholeAsATooltipAndTheTreeWidensAsTheGridTakesTheRest)
{
    const QStringList names = SiteCameraNames();
    AddPatternCameras(m_host.Devices(), names);
    m_host.Devices().Flush();
    viewer::LivePage page(m_host.Modules());
    const ULVOModel::GroupTreeModel* model = ShowTree(page);
    ASSERT_NE(model, nullptr);
    Ambrel::GroupTreeWithChannelRight& tree = *page.DeviceTree();
    const QString longest = "Warehouse Aisle 14 South";
    ASSERT_TRUE(names.contains(longest));
    const QModelIndex channel = ShownChannel(tree, *model, longest);
    ASSERT_TRUE(channel.isValid());
    const int nameWidth = tree.fontMetrics().horizontalAdvance(longest);
    // The rest depends on this: only a name that does not fit needs a tooltip, and only then can
    // widening the tree make a difference.
    ASSERT_LT(tree.visualRect(channel).width(), nameWidth) << "the name is cut at first";

    // The mouse rests on the cut name.
    EXPECT_EQ(ToolTipAt(tree, tree.visualRect(channel).center()).toStdString(), longest.toStdString());

    // The user drags the tree's edge to the right: the tree widens, the grid narrows, together filling the page.
    auto* splitter = page.findChild<QSplitter*>("LiveSplitter");
    ASSERT_TRUE(splitter);
    // Handle 0 of a QSplitter is hidden. Handle 1 is the one between the first widget and the
    // second.
    QSplitterHandle* edge = splitter->handle(1);
    const int treeBefore = tree.width();
    const QPoint from = edge->rect().center();
    const QPoint to = from + QPoint(nameWidth, 0);
    // The global points are worked out for all three events before the first is sent, because the
    // handle moves along with the drag and would map later points elsewhere. The move names no
    // changed button but has the left one held, without which the handle ignores it.
    QMouseEvent press(QEvent::MouseButtonPress, from, edge->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent move(QEvent::MouseMove, to, edge->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, to, edge->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
    for (QMouseEvent* event : {&press, &move, &release})
        QApplication::sendEvent(edge, event);
    // The tree must follow the mouse exactly: with a name 150 pixels wide, a tree of 250 becomes
    // 400.
    EXPECT_EQ(tree.width(), treeBefore + nameWidth);
    EXPECT_EQ(tree.width() + edge->width() + page.Control()->width(), splitter->width());
    EXPECT_TRUE(WaitUntil([&] { return tree.visualRect(channel).width() > nameWidth; })) << "the name has room";
}

TEST_F(ViewerDeviceTree, ANameThatLooksLikeMarkupShowsInItsTooltipAsWritten)
{
    // A complete tag, a lone ampersand, and a name that already contains an entity, which would
    // shrink to "&" if it were read as markup.
    const QStringList names = {"<b>Gate</b>", "Dock & Yard", "Lift <2> &amp; stairs"};
    AddPatternCameras(m_host.Devices(), names);
    m_host.Devices().Flush();
    viewer::LivePage page(m_host.Modules());
    const ULVOModel::GroupTreeModel* model = ShowTree(page);
    ASSERT_NE(model, nullptr);
    Ambrel::GroupTreeWithChannelRight& tree = *page.DeviceTree();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QModelIndex channel = ShownChannel(tree, *model, name);
        ASSERT_TRUE(channel.isValid());
        EXPECT_EQ(ToolTipAt(tree, tree.visualRect(channel).center()).toStdString(), name.toStdString());
        // ToolTipAt reads whatever tooltip is visible, so one left standing could be taken for the
        // next name's.
        QToolTip::hideText();
    }
}

TEST_F(ViewerDeviceTree, TheTreesEdgeShowsWhereToDragItInBothSkins)
{
    AddPatternCameras(m_host.Devices(), SiteCameraNames());
    m_host.Devices().Flush();
    ForEachSkin([&] {
        // The page is built inside the callback, so each skin gets a new one and nothing carries
        // over from the skin before.
        viewer::LivePage page(m_host.Modules());
        ASSERT_NE(ShowTree(page), nullptr);
        auto* splitter = page.findChild<QSplitter*>("LiveSplitter");
        ASSERT_TRUE(splitter);
        QSplitterHandle* edge = splitter->handle(1);
        ASSERT_TRUE(edge && edge->isVisible());
        // A strip of one colour is no edge that a guard finds; a grip on it stands out as controls must.
        const QImage picture = edge->grab().toImage();
        EXPECT_GE(TextContrast(picture, picture.rect()), 3.0);
        Snapshot(page, "live-page-tree-edge");
    });
}
