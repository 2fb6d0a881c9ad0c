/*
 * Runs the map editor dialog against a host device store, a device-to-map table in a database file
 * and real files in a sandbox folder. The fixture registers the table, the devices and one map
 * before a test opens an editor; the tests then act through the view, the tree or the dialog's
 * slots. Results are read back from the written document, the store's records and the table as
 * well as from the editor itself. Some effects show only after events have run, so those checks
 * wait or process events first. The global module manager is shared by all of this, and a test
 * that swaps in another store must put the fixture's back.
 */
#include "Common/ModuleManager.h"
#include "Emap/AddNewMapDLG.h"
#include "Emap/EmapEditView.h"
#include "Emap/EmapMarker.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapScene.h"
#include "Emap/QDeviceToEmapInfoManager.h"
#include "Emap/QtEmapEditDLG.h"
#include "Emap/private/MapDocument.h"
#include "MapFixture.h"
#include "UICommonMdl/Widgets.h"
#include "ULVOComponent/GroupTreeCtrl.h"
#include "ULVOModel/ACSGroupTreeModel.h"
#include "VeskGUI/VeskMessageBox.h"
#include "VeskGUI/VeskMessageNotify.h"
#include "VeskGUI/VeskWidgets.h"
#include "Widgets/QLineEditWithDirButton.h"
#include "support/Sandbox.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace Ambrel;

namespace {

/// A map store that refuses new maps, or takes them and never answers.
class SilentStore : public host::DeviceManager
{
public:
    // Refuse takes the request and then reports a failure in an event, Reject fails the call
    // itself with -1, and Never hands out a request id that no event ever follows.
    enum class Answer
    {
        Refuse,
        Reject,
        Never
    };
    explicit SilentStore(Answer answer)
        : m_answer(answer)
    {}
    // Only the overload that builds a map from separate values is replaced. Declaring it here
    // would hide the base overload that takes a whole record, hence the using-declaration below:
    // the test needs that one to put a map into this store.
    qint64 AddEmap(qint64, int, int, const std::string&, const std::string&, const std::string&, int) override
    {
        if (m_answer == Answer::Reject)
            return -1;
        if (m_answer == Answer::Never)
            return 1;
        // The event carries request id 1, the same value that is returned below, which ties the
        // refusal to this request.
        ULVOLogic::ULVOLogicEvent refusal;
        refusal.type = ULVOLogic::ULVOLOGIC_EVENT_EMAP_ADD;
        refusal.result = -1;
        refusal.requestId = 1;
        Respond(refusal);
        return 1;
    }
    using host::DeviceManager::AddEmap;

private:
    Answer m_answer;
};

// Parses the file on disk rather than asking the editor, so the checks see what a save really
// wrote. ASSERT macros cannot be used in a function that returns a value, so a file that fails to
// open is recorded as a failure and the read still goes on.
EmapFiles::MapDocument DocumentOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return EmapFiles::ReadMapDocument(file);
}

} // namespace

// The fixture's map already holds one camera point. An editor opened on it therefore starts with
// one point, and the counts in the tests build on that one.
class MapEditor : public MapFixture
{
protected:
    MapEditor()
        : m_table(Sandbox::Folder() + "/emap.db")
    {
        // Qt needs the type registered before a signal argument of this type can be queued or
        // recorded by QSignalSpy.
        qRegisterMetaType<VeskGUI::VeskMessageNotify::Kind>();
        EXPECT_TRUE(m_table.init());
        g_ModuleManager.pDeviceToEmapInfoManager = &m_table;
        // AddCamera returns parts joined by '$', and the first of them is the device id: a result
        // that starts with "12$" gives 12.
        m_camera = AddCamera("Gate camera").section('$', 0, 0).toLongLong();
        host::Device recorder;
        recorder.name = "Recorder";
        recorder.type = DeviceType::Camera;
        // The channels are numbered from 0 but named from 1, so channel 2 is "Camera 3", as the
        // drop test expects.
        recorder.AddChannels(UnitType::Video, 4, "Camera");
        m_recorder = m_host.Devices().Add(recorder);
        m_doors = AddDoors("Controller", 2);
        // The point has no name attribute on purpose: the save test checks that the name shown
        // from the device does not find its way into the document.
        m_map = MakeMap("Ground floor", QString("<Channel type=\"0\" dev=\"%1\" channel=\"0\" chtype=\"1\" x=\"100\" "
                                                "y=\"100\" start=\"210\" span=\"120\" len=\"120\"/>")
                                            .arg(m_camera));
        m_frame.resize(1000, 700);
        m_frame.show();
    }
    // The members are destroyed after this body has run, so the global pointer is cleared while
    // the table still exists and cannot be left dangling.
    ~MapEditor() override { g_ModuleManager.pDeviceToEmapInfoManager = nullptr; }

    /// A picture for the map, outside the map folder, as a user picks one; empty if it could not be written.
    static QString NewPicture()
    {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = Sandbox::Folder() + "/new plan.png";
        return picture.save(path) ? path : QString();
    }

    // The file name comes from the store's record, because the editor picks the names of the
    // sub-maps it creates and a test cannot know them beforehand.
    QString DocumentPath(qint64 mapId)
    {
        ULVOLogic::EmapInfo map;
        EXPECT_EQ(m_host.Devices().GetEmapInfo(mapId, map), 0);
        return Folder() + QString::fromStdString(map.mapFile);
    }

    /// Drags a node of the editor's own tree onto its view at a scene point; true if the view took it.
    static bool Drop(QtEmapEditDLG& editor, QStandardItem* node, QPointF scenePos)
    {
        EXPECT_TRUE(node);
        EmapEditView& view = *editor.form().graphicsView;
        auto* tree = static_cast<ULVOModel::GroupTreeModel*>(editor.form().treeCtrl->model());
        // The drag events keep only a plain pointer to the mime data, so it has to live until both
        // have been handled.
        std::unique_ptr<QMimeData> mime(tree->mimeData({node->index()}));
        // Drag events sent to the viewport carry widget coordinates, so the scene point is
        // converted with the view's current scroll and scale. As in a real drag, no drop follows
        // an enter that was not accepted.
        const QPoint at = view.mapFromScene(scenePos);
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(view.viewport(), &drop);
        return drop.isAccepted();
    }
    static QStandardItem* DeviceNode(QtEmapEditDLG& editor, qint64 id)
    {
        return static_cast<ULVOModel::GroupTreeModel*>(editor.form().treeCtrl->model())->DeviceItem(id);
    }
    static QStandardItem* ChannelNode(QtEmapEditDLG& editor, qint64 id)
    {
        return static_cast<ULVOModel::GroupTreeModel*>(editor.form().treeCtrl->model())->ChannelItem(id);
    }

    /// Answers the two questions of Edit map as a user would, while the result lives: `name` and the picture that
    /// `offered` holds at the time, then OK.
    static std::unique_ptr<QTimer> AnswerEditMap(const QString& name, const QString& offered)
    {
        auto answer = std::make_unique<QTimer>();
        // The modal dialogs run their own event loops, and the timer fires inside them, so a call
        // that blocks on a dialog still gets its answer. With no modal widget both casts give null
        // and the tick does nothing. `offered` is captured by reference so that a test can change
        // the picture between tries; the string must outlive the timer.
        answer->callOnTimeout([name, &offered] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<AddNewMapDLG*>(modal)) {
                dialog->form().lineEdit->setText(name);
                dialog->form().lineEdit_2->setText(offered);
                emit dialog->SignalOkButtonClicked();
            } else if (auto* box = qobject_cast<VeskGUI::VeskMessageBox*>(modal)) {
                box->GetButton(VeskGUI::VeskCustomDialog::Ok)->click();
            }
        });
        // The timer repeats every 10 ms, so a dialog that does not accept the answer is given it
        // again until it closes.
        answer->start(10);
        return answer;
    }

    // Turns a channel number of a device into the store's own channel id, by which ChannelNode()
    // looks nodes up; -1 if the device has no such channel.
    qint64 ChannelIdOf(qint64 device, int unitType, int number)
    {
        const auto found = m_host.Devices().Find(device)->FindChannel(unitType, number);
        return found ? found->id : -1;
    }

    QDeviceToEmapInfoManager m_table;
    qint64 m_camera = 0;
    qint64 m_recorder = 0;
    qint64 m_doors = 0;
    qint64 m_map = 0;
    QWidget m_frame;
};

// Four points remain from five accepted drops and the fixture's one: recorder channel 2, the door
// once and the whole camera are added, while the second door and the drop left of the map add
// nothing. A true result from Drop() thus means accepted, not added. The camera dropped as a
// device gets channel -1 and so does not count as the fixture's point, which has channel 0.
TEST_F(MapEditor, DroppedDevicesBecomePointsOnceAndOnlyOnTheMap)
{
    QtEmapEditDLG editor(m_map, &m_frame);
    editor.show();
    EmapEditView& view = *editor.form().graphicsView;
    ASSERT_EQ(view.points().size(), 1);

    EXPECT_FALSE(Drop(editor, DeviceNode(editor, m_recorder), {200, 200}))
        << "a camera device with four channels is refused whole";
    EXPECT_TRUE(Drop(editor, ChannelNode(editor, ChannelIdOf(m_recorder, UnitType::Video, 2)), {200, 200}));
    EXPECT_TRUE(Drop(editor, ChannelNode(editor, ChannelIdOf(m_doors, UnitType::Door, 1)), {300, 200}));
    EXPECT_TRUE(Drop(editor, ChannelNode(editor, ChannelIdOf(m_doors, UnitType::Door, 1)), {320, 220}));
    EXPECT_TRUE(Drop(editor, DeviceNode(editor, m_camera), {400, 300}));
    EXPECT_TRUE(Drop(editor, DeviceNode(editor, m_camera), {-50, 300})) << "accepted, not added";
    EXPECT_EQ(view.dragPreview(), nullptr);

    ASSERT_EQ(view.points().size(), 4);
    EXPECT_EQ(view.points()[1]->getChannel(), 2);
    EXPECT_EQ(view.points()[1]->name(), "Camera 3");
    EXPECT_EQ(view.points()[2]->getPointType(), PointType::Door);
    EXPECT_EQ(view.points()[2]->getChannelType(), UnitType::Door);
    EXPECT_EQ(view.points()[3]->getChannel(), -1);
    EXPECT_EQ(view.points()[3]->name(), "Gate camera");

    ForEachSkin([&] {
        QWidget frame;
        frame.resize(1000, 640);
        frame.show();
        QtEmapEditDLG shown(m_map, &frame);
        shown.show();
        // Runs the event loop for 50 ms so that the new window is laid out and painted before its
        // picture is taken.
        QTest::qWait(50);
        Snapshot(frame, "emap-editor");
    });
}

TEST_F(MapEditor, SaveWritesTheDocumentAndTheTableAndSaysSo)
{
    QtEmapEditDLG editor(m_map, &m_frame);
    EmapEditView& view = *editor.form().graphicsView;
    view.addItem(m_doors, "Main door", PointType::Door, 0, UnitType::Door, {300, 300}, 0, 0, 0);
    // The slider runs against the stored value: position 0 must come out as opacity 100 in the
    // document.
    editor.form().horizontalSlider->setValue(0);
    QSignalSpy notices(VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance(),
                       &VeskGUI::VeskMessageNotify::SignalNotified);

    ASSERT_TRUE(editor.save());
    const EmapFiles::MapDocument saved = DocumentOf(DocumentPath(m_map));
    EXPECT_EQ(saved.opacity, 100);
    ASSERT_EQ(saved.points.size(), 2);
    EXPECT_FALSE(saved.points[0].name.has_value()) << "a name from the device is not kept";
    EXPECT_EQ(saved.points[1].name.value_or(""), "Main door");
    EXPECT_EQ(m_table.getEmapFormDevice(m_camera, 0, 1), m_map);
    EXPECT_EQ(m_table.getEmapFormDevice(m_doors, 0, UnitType::Door), m_map);
    // The notice may come only after save() has returned, so it is waited for. Argument 2 of the
    // signal is the message text.
    EXPECT_TRUE(WaitUntil([&] { return !notices.isEmpty(); }));
    EXPECT_EQ(notices.last()[2].toString(), "save is succeed");
}

TEST_F(MapEditor, OpacityRoundsWhenSaved)
{
    QtEmapEditDLG editor(m_map, &m_frame);
    // In floating point 0.29 * 100 is 28.999999999999996, so cutting off the fraction would store
    // 28; only rounding gives 29.
    editor.form().graphicsView->setItemOpacity(0.29);
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(DocumentOf(DocumentPath(m_map)).opacity, 29);
}

TEST_F(MapEditor, ANewAreaGetsItsSubMapBeforeTheMapIsWritten)
{
    QtEmapEditDLG editor(m_map, &m_frame);
    EmapEditView& view = *editor.form().graphicsView;
    // Neither area has a map yet, so save() has to create two sub-maps and learn both ids before
    // it can write markers that refer to them. The checks below also fix the order: the children
    // of the record follow the order in which the areas were added.
    mapMarker* first = view.addMarker(mapMarker::kNotLinked, "Hall", Folder() + "Image_100.png", {100, 200});
    mapMarker* second = view.addMarker(mapMarker::kNotLinked, "Yard", Folder() + "Image_100.png", {300, 200});

    ASSERT_TRUE(editor.save());
    EXPECT_NE(first->getMapId(), mapMarker::kNotLinked);
    EXPECT_NE(second->getMapId(), first->getMapId());
    ULVOLogic::EmapInfo parent;
    ASSERT_EQ(m_host.Devices().GetEmapInfo(m_map, parent), 0);
    EXPECT_EQ(parent.children, (std::vector<qint64>{first->getMapId(), second->getMapId()}));
    const EmapFiles::MapDocument saved = DocumentOf(DocumentPath(m_map));
    ASSERT_EQ(saved.markers.size(), 2);
    EXPECT_EQ(saved.markers[0].mapId, first->getMapId());
    EXPECT_TRUE(QFile::exists(DocumentPath(second->getMapId())));

    // Entering an area shows its map, whose parent is this one.
    emit first->needEnter();
    // The id goes into a local so that the wait does not read through `first`, a marker of the map
    // being left.
    const qint64 hall = first->getMapId();
    EXPECT_TRUE(WaitUntil([&] { return editor.mapId() == hall; }));
    EXPECT_EQ(view.parentList()->thumbnails().size(), 1);
}

TEST_F(MapEditor, AnAreaOfAMapWithALargeIdKeepsItsWholeParentId)
{
    // Moves the map ids beyond 32 bits: 2^32 + 7 is 4294967303, and cut to 32 bits it would be 7.
    // A parent id narrowed anywhere on the way would no longer equal `campus`.
    m_nextMap = (qint64(1) << 32) + 7;
    const qint64 campus = MakeMap("Campus");
    QtEmapEditDLG editor(campus, &m_frame);
    mapMarker* wing =
        editor.form().graphicsView->addMarker(mapMarker::kNotLinked, "Wing", Folder() + "Image_100.png", {10, 10});
    ASSERT_TRUE(editor.save());
    ULVOLogic::EmapInfo record;
    ASSERT_EQ(m_host.Devices().GetEmapInfo(wing->getMapId(), record), 0);
    EXPECT_EQ(record.parentId, campus);
    ASSERT_EQ(m_host.Devices().GetEmapInfo(campus, record), 0);
    EXPECT_EQ(record.children, std::vector<qint64>{wing->getMapId()});
}

TEST_F(MapEditor, RemovingAnAreaDeletesItsDescendantsAndNothingElse)
{
    // The store holds the hall with a room below it, and beside the hall a second sub-map.
    // Removing the hall must take the room along but leave its neighbour.
    const qint64 hall = MakeMap("Hall", {}, m_map);
    const qint64 room = MakeMap("Room", {}, hall);
    const qint64 unseen = MakeMap("Unseen", {}, m_map);
    QFile document(DocumentPath(m_map));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    // The document is rewritten by hand with a marker for the hall alone. The other sub-map is a
    // child in the store that the editor never shows, so its missing marker must not be taken for
    // a removal.
    document.write(QString("<EMAP background=\"Image_%1.png\"><Marker uid=\"%2\" x=\"5\" y=\"5\"/></EMAP>")
                       .arg(m_map)
                       .arg(hall)
                       .toUtf8());
    document.close();
    // Ties the camera to the room, two levels down, so the deletion must clear table rows of
    // descendants too. The rewritten document has no channel, so saving it does not tie the camera
    // to the top map either, and the lookup ends at -1.
    m_table.insertInfo(m_camera, 0, 1, room);

    QtEmapEditDLG editor(m_map, &m_frame);
    EmapEditView& view = *editor.form().graphicsView;
    ASSERT_EQ(view.markers().size(), 1);
    emit view.markers()[0]->needDelete();
    ASSERT_TRUE(editor.save());

    ULVOLogic::EmapInfo gone;
    EXPECT_NE(m_host.Devices().GetEmapInfo(hall, gone), 0);
    EXPECT_NE(m_host.Devices().GetEmapInfo(room, gone), 0);
    EXPECT_FALSE(QFile::exists(Folder() + QString("Image_%1.png").arg(room)));
    EXPECT_EQ(m_host.Devices().GetEmapInfo(unseen, gone), 0) << "a sub-map the document never showed stays";
    EXPECT_TRUE(WaitUntil([&] { return m_table.getEmapFormDevice(m_camera, 0, 1) == -1; }));
}

TEST_F(MapEditor, ARefusedOrUnansweredSubMapEndsTheWaitWithoutSuccess)
{
    for (auto answer : {SilentStore::Answer::Refuse, SilentStore::Answer::Reject, SilentStore::Answer::Never}) {
        SilentStore store(answer);
        ULVOLogic::EmapInfo map;
        ASSERT_EQ(m_host.Devices().GetEmapInfo(m_map, map), 0);
        // The substitute store starts without this map, so its record is copied in before the
        // editor opens it.
        store.AddEmap(map);
        g_ModuleManager.pDeviceManager = &store;
        {
            // The inner block ends the editor's life while the substitute store is still
            // registered and alive.
            QtEmapEditDLG editor(m_map, &m_frame);
            editor.form().graphicsView->addMarker(mapMarker::kNotLinked, "Hall", Folder() + "Image_100.png", {1, 1});
            QSignalSpy notices(VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance(),
                               &VeskGUI::VeskMessageNotify::SignalNotified);
            QElapsedTimer waited;
            waited.start();
            // The call blocks until the creation has been answered or given up. For Never it must
            // last at least kCreationTimeoutMs; in all three cases it must return false and leave
            // the editor enabled and no longer waiting.
            EXPECT_FALSE(editor.save());
            if (answer == SilentStore::Answer::Never) {
                EXPECT_GE(waited.elapsed(), QtEmapEditDLG::kCreationTimeoutMs)
                    << "a store that never answers times out";
            }
            EXPECT_TRUE(editor.isEnabled());
            EXPECT_FALSE(editor.isWaiting());
            // Lets pending notices arrive first; otherwise a wrong success message could be
            // missed.
            QCoreApplication::processEvents();
            for (const auto& notice : notices)
                EXPECT_NE(notice[2].toString(), "save is succeed");
        }
        // Put back before `store` is destroyed at the end of this round, so the global never
        // points to a dead store.
        g_ModuleManager.pDeviceManager = &m_host.Devices();
    }
}

TEST_F(MapEditor, AFailedSaveKeepsTheMapOpen)
{
    const qint64 other = MakeMap("Other");
    QtEmapEditDLG editor(m_map, &m_frame);
    ULVOLogic::EmapInfo map;
    ASSERT_EQ(m_host.Devices().GetEmapInfo(m_map, map), 0);
    // Read before the record is changed, because afterwards it no longer names this file. The last
    // check builds the name from the map id for the same reason.
    const QByteArray before = Read(Folder() + QString::fromStdString(map.mapFile));
    // The record gets a file name outside the map folder after the editor has opened the map, so
    // the next save has no place to write to. Adding a record whose id exists replaces it.
    map.mapFile = "../Emap_elsewhere.xml";
    m_host.Devices().AddEmap(map);

    editor.form().graphicsView->addItem(m_doors, "Door", PointType::Door, 0, UnitType::Door, {5, 5}, 0, 0, 0);
    QSignalSpy notices(VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance(),
                       &VeskGUI::VeskMessageNotify::SignalNotified);
    EXPECT_FALSE(editor.save());
    EXPECT_FALSE(QFile::exists(Folder() + "../Emap_elsewhere.xml"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(notices.isEmpty()) << "a save that wrote nothing says nothing";
    // Asks to leave for another map while saving still fails. The editor must stay where it is,
    // with the fixture's point and the unsaved door, or the edit would be lost.
    emit editor.form().graphicsView->parentList()->gotoParent(other);
    EXPECT_EQ(editor.mapId(), m_map);
    EXPECT_EQ(editor.form().graphicsView->points().size(), 2);
    EXPECT_EQ(Read(Folder() + QString("Emap_%1.xml").arg(m_map)), before);
}

TEST_F(MapEditor, CancelDropsUnsavedEditsAndAlarmHostsStayOutOfTheTree)
{
    host::Device alarmHost;
    alarmHost.name = "Alarm host";
    alarmHost.type = DeviceType::AlarmHost;
    alarmHost.model = "AH-16";
    const qint64 hidden = m_host.Devices().Add(alarmHost);
    QtEmapEditDLG editor(m_map, &m_frame);
    editor.form().graphicsView->addItem(m_doors, "Door", PointType::Door, 0, UnitType::Door, {5, 5}, 0, 0, 0);
    // The slot is called by name through Qt's meta-object system, which works whatever its C++
    // access. The map falls back to its saved state, the fixture's single point.
    QMetaObject::invokeMethod(&editor, "onCancelEmap");
    EXPECT_EQ(editor.form().graphicsView->points().size(), 1);

    ULVOComponent::GroupTreeCtrl& tree = *editor.form().treeCtrl;
    // The alarm host does have a node in the model and is only hidden in the tree, so presence and
    // visibility are checked apart.
    ASSERT_TRUE(DeviceNode(editor, hidden));
    EXPECT_FALSE(tree.IsNodeShown(DeviceNode(editor, hidden)));
    EXPECT_TRUE(tree.IsNodeShown(DeviceNode(editor, m_doors)));
}

TEST_F(MapEditor, ANewPictureEmptiesTheMapOnlyOnceItIsStored)
{
    const qint64 hall = MakeMap("Hall", {}, m_map);
    const QString newPicture = NewPicture();
    ASSERT_FALSE(newPicture.isEmpty());
    QtEmapEditDLG editor(m_map, &m_frame);
    const QString oldPicture = Folder() + editor.background();

    QString offered = newPicture;
    const auto answer = AnswerEditMap("Renamed", offered);

    // A picture that cannot be read is refused by the dialog, which the user then leaves: nothing changes.
    offered = Sandbox::Folder() + "/missing.png";
    // Ends the first round: the answering timer keeps offering the missing picture, and after 300
    // ms the dialog is dismissed as a user would do it.
    QTimer::singleShot(300, [&] {
        if (auto* dialog = qobject_cast<AddNewMapDLG*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QMetaObject::invokeMethod(&editor, "onResetEmap");
    EXPECT_EQ(editor.mapName(), "Ground floor");
    EXPECT_EQ(editor.form().graphicsView->points().size(), 1);

    offered = newPicture;
    // Listed after the refused try and before the accepted one. The new picture reuses the old
    // name, so the only expected difference is the hall's picture, which is taken out of the list
    // here.
    QStringList pictures = QDir(Folder()).entryList({"Image_*"}, QDir::Files);
    pictures.removeOne(QString("Image_%1.png").arg(hall));
    QMetaObject::invokeMethod(&editor, "onResetEmap");
    EXPECT_EQ(editor.mapName(), "Renamed");
    EXPECT_TRUE(editor.form().graphicsView->points().isEmpty());
    // The new picture takes the old one's place and name; nothing is left aside.
    EXPECT_EQ(Folder() + editor.background(), oldPicture);
    // NewPicture() writes 64 by 48 pixels, so the size shows that the contents changed under the
    // unchanged name.
    EXPECT_EQ(QImage(oldPicture).size(), QSize(64, 48));
    EXPECT_EQ(QDir(Folder()).entryList({"Image_*"}, QDir::Files), pictures) << "the hall's went with it";
    ULVOLogic::EmapInfo record;
    ASSERT_EQ(m_host.Devices().GetEmapInfo(m_map, record), 0);
    EXPECT_EQ(record.name, "Renamed");
    EXPECT_EQ(QString::fromStdString(record.imageFile), editor.background());
    EXPECT_NE(m_host.Devices().GetEmapInfo(hall, record), 0) << "its areas went with the old picture";
    EXPECT_EQ(DocumentOf(DocumentPath(m_map)).background, editor.background());
}

TEST_F(MapEditor, ANewPictureWhoseDocumentCannotBeWrittenLeavesTheOldPicture)
{
    const qint64 hall = MakeMap("Hall", {}, m_map);
    const QString newPicture = NewPicture();
    ASSERT_FALSE(newPicture.isEmpty());
    QtEmapEditDLG editor(m_map, &m_frame);
    const QString oldPicture = Folder() + editor.background();
    const QByteArray oldBytes = Read(oldPicture);
    ASSERT_FALSE(oldBytes.isEmpty());
    ULVOLogic::EmapInfo before;
    ASSERT_EQ(m_host.Devices().GetEmapInfo(m_map, before), 0);
    const QString document = DocumentPath(m_map);
    // A folder under the document's name makes the write fail even for a user whom file
    // permissions do not stop. The editor was opened earlier because it had to read the document
    // first.
    ASSERT_TRUE(QFile::remove(document) && QDir().mkdir(document)) << "a folder where the document would be";
    // QDir::Files leaves out the folder just made, so the later comparison covers ordinary files
    // only and would show a leftover copy of either picture.
    const QStringList files = QDir(Folder()).entryList(QDir::Files);

    QSignalSpy notices(VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance(),
                       &VeskGUI::VeskMessageNotify::SignalNotified);
    const auto answer = AnswerEditMap("Renamed", newPicture);
    QMetaObject::invokeMethod(&editor, "onResetEmap");

    EXPECT_EQ(Read(oldPicture), oldBytes);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), files) << "nothing is left aside";
    EXPECT_TRUE(QFileInfo(document).isDir());
    ULVOLogic::EmapInfo after;
    ASSERT_EQ(m_host.Devices().GetEmapInfo(m_map, after), 0);
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.imageFile, before.imageFile);
    EXPECT_EQ(m_host.Devices().GetEmapInfo(hall, after), 0) << "its areas stay";
    EXPECT_EQ(editor.mapName(), "Ground floor");
    EXPECT_EQ(Folder() + editor.background(), oldPicture);
    EXPECT_EQ(editor.form().graphicsView->points().size(), 1);
    QCoreApplication::processEvents();
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_EQ(notices.last()[2].toString(), "Failed to save the map");
}

TEST_F(MapEditor, ADragPreviewGoesWithItsViewOrItsSceneInEitherOrder)
{
    QtEmapEditDLG editor(m_map, &m_frame);
    auto* tree = static_cast<ULVOModel::GroupTreeModel*>(editor.form().treeCtrl->model());
    std::unique_ptr<QMimeData> mime(tree->mimeData({DeviceNode(editor, m_camera)->index()}));
    // Both orders matter because two objects know the preview: the scene owns its items and
    // deletes them, while the view holds a pointer to the same item. Setting a scene on a view
    // does not transfer ownership, so the test deletes both itself.
    for (bool sceneFirst : {true, false}) {
        SCOPED_TRACE(sceneFirst ? "scene first" : "view first");
        auto* scene = new EMapScene;
        scene->setBackground(QPixmap(300, 300));
        auto* view = new EmapEditView;
        view->setScene(scene);
        view->resize(300, 300);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        // QPointer turns null when its object is destroyed, so the checks can see the deletion
        // without touching freed memory.
        const QPointer<PointItem> preview = view->dragPreview();
        ASSERT_TRUE(preview);
        if (sceneFirst) {
            delete scene;
            EXPECT_TRUE(preview.isNull());
            // The view must have forgotten the item as well, or its own destruction just below
            // would work on an object that is gone.
            EXPECT_EQ(view->dragPreview(), nullptr);
            delete view;
        } else {
            delete view;
            EXPECT_TRUE(preview.isNull());
            // When the view goes first, it has to take the preview out of a scene that lives on.
            EXPECT_TRUE(scene->items().isEmpty());
            delete scene;
        }
    }
}
