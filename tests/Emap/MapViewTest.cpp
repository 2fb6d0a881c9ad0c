/*
 * Exercises the map view on a fixture whose main map holds camera, alarm input and door points
 * plus a marker leading to a second map. Most tests load that map into a QEmapView, act on it
 * through its slots, its items' signals or the simulated devices, and read the result back through
 * realView(). Effects that may arrive later are awaited with WaitUntil. Alarm tests first call
 * Flash, which stores a scheme and prepares m_event, and then hand that event to the view. The
 * last two tests work without the fixture's map: one drives a popup alone, the other a bare
 * EmapRealView on a substituted device store.
 */
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "Common/AlarmEvent.h"
#include "Common/ModuleManager.h"
#include "Emap/EmapMarker.h"
#include "Emap/EmapPoint.h"
#include "Emap/EmapRealView.h"
#include "Emap/EmapScene.h"
#include "Emap/MapVideoPanels.h"
#include "Emap/QEmapView.h"
#include "Emap/RealPlayFormap.h"
#include "MapFixture.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QSignalSpy>

// QSignalSpy keeps signal arguments in QVariants, so a std::string argument can be read back only
// if the type is declared here and registered before the spy is made.
Q_DECLARE_METATYPE(std::string)

using namespace Ambrel;

namespace {

// The extra text goes into the element unescaped, so the caller must pass finished XML attributes.
// It must hold no % place markers either, because the later arg() calls would fill them with the
// coordinates.
QString Point(int type, qint64 device, int channel, int channelType, const QString& extra, double x, double y)
{
    return QString("<Channel type=\"%1\" dev=\"%2\" channel=\"%3\" chtype=\"%4\" %5 x=\"%6\" y=\"%7\" start=\"210\" "
                   "span=\"120\" len=\"80\"/>")
        .arg(type)
        .arg(device)
        .arg(channel)
        .arg(channelType)
        .arg(extra)
        .arg(x)
        .arg(y);
}

// Gives the first match and ignores the channel. That is enough for one camera or input per
// device; for a controller with two doors it finds just one of them, so the door test uses
// pointsOfDevice instead.
graphicsItems* PointAt(const EmapRealView& view, qint64 device, int type)
{
    for (graphicsItems* point : view.points())
        if (point->getDeviceId() == device && point->getPointType() == type)
            return point;
    return nullptr;
}

} // namespace

class MapView : public MapFixture
{
protected:
    MapView()
    {
        // AddCamera returns a text of fields parted by '$'; the map file and the point lookups
        // need its first field, the device id, as a number.
        m_camera = AddCamera("Gate camera").section('$', 0, 0).toLongLong();
        host::Device inputs = host::Device::Camera("Yard camera");
        // One device carries both a camera channel and three alarm inputs. Its two points share a
        // device id, which lets the alarm tests show that the point type and channel are told
        // apart.
        inputs.AddChannels(UnitType::AlarmInput, 3, "Input");
        m_inputs = m_host.Devices().Add(inputs);
        m_doors = AddDoors("Controller", 2);
        // This map has to exist before the body is built, since its id goes into the first marker.
        m_sub = MakeMap("Hall");
        // The order matters, because the first test reads the points by index. The second marker
        // names uid 999, which belongs to no map made here.
        const QString body =
            Point(0, m_camera, 0, 1, "", 100, 100) + Point(0, m_inputs, 0, 1, "name=\"Kept &lt;name&gt;\"", 200, 100) +
            Point(3, m_inputs, 2, 3, "", 220, 100) + Point(4, m_doors, 0, 6, "", 300, 100) +
            Point(4, m_doors, 1, 6, "", 320, 100) +
            QString("<Marker uid=\"%1\" x=\"400\" y=\"300\"/><Marker uid=\"999\" x=\"1\" y=\"1\"/>").arg(m_sub);
        m_map = MakeMap("Ground floor", body, -1, {800, 600}, "opacity=\"150\"");
        // The submap was made before m_map had an id, so it is entered again with m_map as its
        // parent; the marker test goes back up through that link.
        m_host.Devices().AddEmap({m_sub, "Hall", m_map, "Emap_100.xml", "Image_100.png"});
        m_frame.resize(800, 600);
    }

    // Puts a scheme for this source and type in force and fills m_event with the same pair, so
    // that the two match. The channel text is passed separately, which lets a test vary the
    // alarm's target while the scheme still applies. Nothing flashes until the test gives m_event
    // to the view. A failed ASSERT leaves just this helper, with m_event unchanged.
    void Flash(int alarmType, const QString& source, const QString& channelText, bool blinking)
    {
        AlarmInfo scheme;
        scheme.bOpen = true;
        scheme.tNotify.bEmapTwinkle = blinking;
        AlarmSchemeMap schemes;
        schemes.insert(AlarmTypeInfo(source, alarmType), scheme);
        ASSERT_EQ(AlarmSchemeManager::Instance()->ModifyAlarmScheme(schemes, true), 0);
        m_event = {};
        m_event.typeInfo = AlarmTypeInfo(source, alarmType);
        m_event.strSdkChannelID = channelText;
    }

    qint64 m_camera = 0;
    qint64 m_inputs = 0;
    qint64 m_doors = 0;
    qint64 m_sub = 0;
    qint64 m_map = 0;
    // Parent of the views the tests create on the stack. Those are destroyed at the end of the
    // test body, before this member, so the frame does not try to delete them.
    QWidget m_frame;
    AlarmEvent m_event;
};

TEST_F(MapView, ShowsTheMapsPointsAndMarkersWithTheirNames)
{
    m_frame.show();
    QEmapView view(&m_frame);
    view.loadMap(m_map);
    EXPECT_EQ(view.getMapId(), m_map);
    EXPECT_EQ(view.windowTitle(), "Ground floor");
    // The view takes the whole area of its parent, and the resize below checks that it keeps doing
    // so.
    EXPECT_EQ(view.size(), m_frame.size());
    const EmapRealView& real = *view.realView();
    ASSERT_EQ(real.points().size(), 5);
    EXPECT_EQ(real.points()[0]->name(), "Gate camera");
    EXPECT_TRUE(real.points()[0]->isOnline());
    // A name in the map file wins over the device's own "Yard camera", and its XML entities are
    // decoded.
    EXPECT_EQ(real.points()[1]->name(), "Kept <name>");
    // This point has no name in the file, so it shows the channel's name. Channels count from 0
    // and the labels from 1, hence channel 2 is "Input 3".
    EXPECT_EQ(real.points()[2]->name(), "Input 3");
    EXPECT_DOUBLE_EQ(real.itemOpacity(), 0.7);
    // Two markers are in the file, but the one for the unknown map 999 is dropped.
    ASSERT_EQ(real.markers().size(), 1);
    EXPECT_EQ(real.markers()[0]->getName(), "Hall");
    EXPECT_EQ(view.scene()->sceneRect(), QRectF(0, 0, 800, 600));

    m_frame.resize(400, 300);
    EXPECT_EQ(view.size(), QSize(400, 300));

    ForEachSkin([&] {
        QWidget frame;
        frame.resize(640, 480);
        QEmapView shown(&frame);
        shown.loadMap(m_map);
        Snapshot(frame, "emap-view");
    });
}

TEST_F(MapView, SavedStateRestoresMapScaleAndCentre)
{
    QEmapView view(&m_frame);
    view.show();
    // The state text is map id, scale, centre x and centre y. Saving writes the scale with three
    // decimals and the centre with two, so this text must come back unchanged.
    view.loadMap(QString("%1$2.000$300.00$200.00").arg(m_map));
    EXPECT_EQ(view.saveState(), QString("%1$2.000$300.00$200.00").arg(m_map));
    // An incomplete centre, here an x without a y, does not stop the scale from being applied;
    // neither does a text that ends after the scale.
    view.loadMap(QString("%1$0.5$10").arg(m_map));
    EXPECT_DOUBLE_EQ(view.realView()->transform().m11(), 0.5);
    view.loadMap(QString("%1$2.5").arg(m_map));
    EXPECT_DOUBLE_EQ(view.realView()->transform().m11(), 2.5);
    // A scale set through the view is held to an upper limit of 2.0, whereas the 2.5 from the
    // state text above was taken as it stood.
    view.realView()->setViewScale(9);
    EXPECT_DOUBLE_EQ(view.realView()->transform().m11(), 2.0);

    // The live view restores a cell's map before the cell is first shown.
    QWidget cell;
    cell.resize(400, 300);
    QEmapView restored(&cell);
    restored.loadMap(QString("%1$2.5$300.00$200.00").arg(m_map));
    cell.show();
    QCoreApplication::processEvents();
    // Fitting the 800 x 600 map into this 400 x 300 cell would give 0.5, so 2.5 shows that the
    // first display did not fit over the restored scale.
    EXPECT_DOUBLE_EQ(restored.realView()->transform().m11(), 2.5);
}

TEST_F(MapView, AMapLoadedOnAHiddenPageFitsTheSizeItIsShownAt)
{
    // A tab not yet opened: laid out at some passing size first, shown at another.
    QWidget page;
    // A fit kept from this size would be 30 / 600 = 0.05. The expected scale comes from the later
    // size: the smaller of 1600 / 800 = 2 and 900 / 600 = 1.5.
    page.resize(100, 30);
    QEmapView view(&page);
    view.loadMap(m_map);
    page.resize(1600, 900);
    page.show();
    QCoreApplication::processEvents();
    // The 800 x 600 map fills the height.
    EXPECT_DOUBLE_EQ(view.realView()->transform().m11(), 1.5);

    // Once shown, a resize keeps the user's scale rather than fitting again.
    view.realView()->setViewScale(1.0);
    page.resize(1600, 901);
    QCoreApplication::processEvents();
    // A new fit would give 901 / 600, about 1.5, which is far outside the tolerance.
    EXPECT_NEAR(view.realView()->transform().m11(), 1.0, 0.01);
}

TEST_F(MapView, AMapWithoutItsFileShowsNothingOfThePreviousOne)
{
    QEmapView view(&m_frame);
    view.loadMap(m_map);
    // The device store knows this map, but no files are written for it, so looking it up succeeds
    // and reading it fails.
    ULVOLogic::EmapInfo broken{77, "Broken", -1, "Emap_missing.xml", "Image_missing.png"};
    m_host.Devices().AddEmap(broken);

    view.onGotoMap(77);
    EXPECT_EQ(view.getMapId(), m_map) << "going to a map that cannot be read stays";
    EXPECT_EQ(view.realView()->points().size(), 5);

    // Unlike onGotoMap, loadMap moves to the unreadable map, taking its id and title, and must
    // then drop the points and markers of the map before.
    view.loadMap(qint64(77));
    EXPECT_EQ(view.getMapId(), 77);
    EXPECT_EQ(view.windowTitle(), "Broken");
    EXPECT_TRUE(view.realView()->points().isEmpty());
    EXPECT_TRUE(view.realView()->markers().isEmpty());

    // This id is not in the store at all, and here even loadMap keeps the current map.
    view.loadMap(qint64(12345));
    EXPECT_EQ(view.getMapId(), 77);
}

TEST_F(MapView, EnteringAMarkerShowsItsMapAndGoingUpReturns)
{
    QEmapView view(&m_frame);
    view.loadMap(m_map);
    // Changing the map deletes its markers, including the one that sent the signal. The QPointer
    // turns null at that moment, which is what the test checks below.
    QPointer<mapMarker> marker = view.realView()->markers()[0];
    emit marker->needEnter();
    EXPECT_TRUE(WaitUntil([&] { return view.getMapId() == m_sub; }));
    EXPECT_EQ(view.getParentMap(), m_map);
    EXPECT_TRUE(marker.isNull());
    view.onGotoMap(view.getParentMap());
    EXPECT_EQ(view.getMapId(), m_map);
}

TEST_F(MapView, ABlinkingSchemeFlashesOnlyTheAlarmsPoint)
{
    QEmapView view(&m_frame);
    view.loadMap(m_map);
    const EmapRealView& real = *view.realView();
    graphicsItems* input = PointAt(real, m_inputs, PointType::AlarmInput);
    graphicsItems* yard = PointAt(real, m_inputs, PointType::Camera);

    // The text reads as device, unit type 3, unit 0, channel 2, which is the input point of the
    // fixture. The yard camera has the same device id and must stay still.
    Flash(AlarmTypeInfo::kAlarmInput, QString("%1$3$0$2").arg(m_inputs), QString("%1$3$0$2").arg(m_inputs), true);
    EXPECT_EQ(view.HandleAlarmNotify(m_event), 0);
    EXPECT_TRUE(input->isAlarming());
    EXPECT_FALSE(yard->isAlarming());
    // Without this the flashing from the first alarm would still be on and hide the effect of the
    // scheme below.
    input->stopAlarm();

    Flash(AlarmTypeInfo::kAlarmInput, QString("%1$3$0$2").arg(m_inputs), QString("%1$3$0$2").arg(m_inputs), false);
    // The alarm counts as handled, with result 0, even when its scheme asks for no blinking; the
    // result does not tell whether a point flashes.
    EXPECT_EQ(view.HandleAlarmNotify(m_event), 0);
    EXPECT_FALSE(input->isAlarming());

    // A motion alarm of the camera itself reaches its point through the alarm manager.
    Flash(3, QString("%1$1$0$0").arg(m_inputs), QString("%1$1$0$0").arg(m_inputs), true);
    view.OnEventOccur(m_event);
    // This alarm takes the way through the manager instead of a direct HandleAlarmNotify call, so
    // the flashing is awaited.
    EXPECT_TRUE(WaitUntil([&] { return yard->isAlarming(); }));
    EXPECT_FALSE(input->isAlarming());

    // A device-level alarm of a device that is no camera is refused.
    Flash(3, QString("%1").arg(m_doors), QString("%1").arg(m_doors), true);
    EXPECT_EQ(view.HandleAlarmNotify(m_event), -1);
}

TEST_F(MapView, AnAlarmsSdkTextNamesItsChannelOnlyWithFourFields)
{
    QEmapView view(&m_frame);
    view.loadMap(m_map);
    const EmapRealView& real = *view.realView();
    graphicsItems* input = PointAt(real, m_inputs, PointType::AlarmInput);
    ASSERT_TRUE(input);
    const QString in = QString::number(m_inputs);
    const QString doors = QString::number(m_doors);
    // With exactly four fields the last one is the channel of the alarm input and the two middle
    // ones are not examined, so "$x$y$2" still finds channel 2. A field that is no number counts
    // as 0. With another number of fields the alarm is taken as one of the device's camera, which
    // is why five fields leave the input still and a controller gives -1.
    const struct
    {
        QString sdkText;
        int result;
        bool flashes;
    } cases[] = {
        {in + "$3$0$2", 0, true},
        {in + "$x$y$2", 0, true},
        {in + "$3$0$x", 0, false},       // channel 0
        {in + "$3$0$2$9", 0, false},     // channel 0 of a camera
        {in, 0, false},                  // the same
        {"x$3$0$2", 0, false},           // device 0, which has no points
        {doors + "$3$0$2$9", -1, false}, // not a camera
        {QString(), -1, false},
    };
    for (const auto& c : cases) {
        // The scheme's source is the same in each round, so differences in the outcome come from
        // the SDK text alone.
        Flash(AlarmTypeInfo::kAlarmInput, in + "$3$0$2", c.sdkText, true);
        EXPECT_EQ(view.HandleAlarmNotify(m_event), c.result) << c.sdkText.toStdString();
        EXPECT_EQ(input->isAlarming(), c.flashes) << c.sdkText.toStdString();
        input->stopAlarm();
    }
}

TEST_F(MapView, AnIdHighlightsTheCameraPointOfItsChannel)
{
    QEmapView view(&m_frame);
    view.loadMap(m_map);
    const EmapRealView& real = *view.realView();
    graphicsItems* gate = PointAt(real, m_camera, PointType::Camera);
    ASSERT_TRUE(gate);
    const QString camera = QString::number(m_camera);
    // A text of fewer than four fields leaves the highlight as it was.
    const std::pair<QString, graphicsItems*> cases[] = {
        {camera + "$1$0$0", gate},
        {camera + "$1$0$5", nullptr},
        {camera + "$1$0", nullptr},
        {camera + "$1$0$x", gate},
        {"", gate},
        {camera + "$1$0$0$7", gate},
        {"x$1$0$0", nullptr},
        {camera + "$x$y$0", gate},
        {QString::number(m_doors) + "$1$0$0", nullptr},
    };
    // The rows depend on their order, because a short text keeps the earlier state: the third
    // expects nullptr since the second cleared the highlight, and the empty text expects the gate
    // since the row before it set it.
    for (const auto& [text, expected] : cases) {
        view.onHighLight(text.toUtf8());
        EXPECT_EQ(real.highLighted(), expected) << text.toStdString();
        EXPECT_EQ(gate->isHighLight(), expected == gate) << text.toStdString();
    }
}

TEST_F(MapView, DoorsShowTheirAnswersAndOpenAllAsksOnlyClosedOnes)
{
    QEmapView view(&m_frame);
    view.loadMap(m_map);
    const QList<graphicsItems*> doors = view.realView()->pointsOfDevice(m_doors);
    ASSERT_EQ(doors.size(), 2);
    // Opened at the device rather than through the view, so the point can change only if the view
    // picks up the door's answer.
    m_host.Doors().OpenDoor(m_doors, 1, 0, "");
    m_host.Logic().Flush();
    EXPECT_TRUE(WaitUntil([&] { return doors[1]->isDoorOpen(); }));
    bool openAll = false, closeAll = false;
    // One door is open and one closed, so both actions have something to do. After opening all of
    // them, nothing is left to open.
    view.checkAction(openAll, closeAll);
    EXPECT_TRUE(openAll);
    EXPECT_TRUE(closeAll);

    view.onOpenAllDoor();
    EXPECT_TRUE(WaitUntil([&] { return doors[0]->isDoorOpen(); }));
    // Asks the simulated controller too, so that a point merely drawn as open would not pass.
    EXPECT_TRUE(m_host.Doors().IsDoorOpen(m_doors, 0));
    view.checkAction(openAll, closeAll);
    EXPECT_FALSE(openAll);

    view.onCloseAllDoor();
    EXPECT_TRUE(WaitUntil([&] { return !doors[0]->isDoorOpen() && !doors[1]->isDoorOpen(); }));

    // A failed answer changes nothing.
    ULVOLogic::ULVOLogicEvent refused;
    refused.type = ULVOLogic::ULVOLOGIC_EVENT_DOOR_OPENED;
    refused.result = -1;
    refused.deviceId = m_doors;
    view.ResponseEvent(&refused);
    // Gives queued handling of the event its chance to run; otherwise the check below could pass
    // before anything had happened.
    QCoreApplication::processEvents();
    EXPECT_FALSE(doors[0]->isDoorOpen());
}

TEST_F(MapView, ADeviceComingBackIsRelabelledAndOnline)
{
    QEmapView view(&m_frame);
    view.loadMap(m_map);
    graphicsItems* yard = PointAt(*view.realView(), m_inputs, PointType::Camera);
    ASSERT_TRUE(m_host.Devices().SetOnline(m_inputs, false));
    EXPECT_TRUE(WaitUntil([&] { return !yard->isOnline(); }));
    // Going offline keeps the label from the map file. Coming back replaces it with the device's
    // current name.
    EXPECT_EQ(yard->name(), "Kept <name>");
    ASSERT_TRUE(m_host.Devices().SetOnline(m_inputs, true));
    EXPECT_TRUE(WaitUntil([&] { return yard->isOnline(); }));
    EXPECT_EQ(yard->name(), "Yard camera");
}

TEST_F(MapView, ClicksOpenAndClosePopupsAndTheCurrentCameraFollows)
{
    m_frame.show();
    QEmapView view(&m_frame);
    view.show();
    view.loadMap(m_map);
    EmapRealView& real = *view.realView();
    qRegisterMetaType<std::string>("std::string");
    QSignalSpy current(&view, &QEmapView::SignalSelectVideoChanged);
    graphicsItems* gate = PointAt(real, m_camera, PointType::Camera);
    graphicsItems* yard = PointAt(real, m_inputs, PointType::Camera);
    const std::string gateId = QString("%1$1$0$0").arg(m_camera).toStdString();
    const std::string yardId = QString("%1$1$0$0").arg(m_inputs).toStdString();

    emit gate->clicked();
    // The camera opened last becomes the current one, hence yardId below, until another popup is
    // selected.
    emit yard->clicked();
    ASSERT_EQ(real.popups().size(), 2);
    EXPECT_EQ(real.popups().value(gate)->size(), QSize(300, 225));
    EXPECT_EQ(view.GetEmapRealplayCameraID(), yardId);
    real.OnVideoSelected(gateId);
    EXPECT_EQ(view.GetEmapRealplayCameraID(), gateId);

    // Minimising hides the popups without closing them, so the same ones reappear on restore.
    view.WindowMinimumorRestore(true);
    EXPECT_FALSE(real.popups().value(gate)->isVisible());
    view.WindowMinimumorRestore(false);
    EXPECT_TRUE(real.popups().value(gate)->isVisible());

    // The popup's own close button: no longer tracked, and gone once its click is over.
    QPointer<RealPlayFormap> closing = real.popups().value(gate);
    // The popup is still running its own click handler here, so it is taken out of the list at
    // once but deleted later. The current camera falls back to the one that remains.
    closing->OnBtnClick(0, 6, nullptr);
    EXPECT_EQ(real.popups().size(), 1);
    EXPECT_EQ(view.GetEmapRealplayCameraID(), yardId);
    EXPECT_TRUE(WaitUntil([&] { return closing.isNull(); }));

    // A second click on a point whose popup is open closes that popup, and with the last one gone
    // the current camera becomes empty.
    emit yard->clicked();
    EXPECT_TRUE(real.popups().isEmpty());
    EXPECT_EQ(view.GetEmapRealplayCameraID(), "");

    emit gate->clicked();
    emit PointAt(real, m_doors, PointType::Door)->clicked();
    EXPECT_EQ(real.popups().size(), 1) << "a door opens no video";
    // Drops the signals of the clicks so far, so that what is recorded next comes from clearItems,
    // which still has the gate's popup to close.
    current.clear();
    real.clearItems();
    EXPECT_TRUE(real.cameraIds().empty());
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last()[0].value<std::string>(), "");
    // The signal follows changes of the camera list; clearing an empty one is none.
    current.clear();
    real.clearItems();
    EXPECT_TRUE(current.isEmpty());
}

TEST_F(MapView, APopupFollowsTheCursorOnlyOnceItIsDragged)
{
    RealPlayFormap popup;
    popup.setFixedSize(EmapRealView::kPopupSize);
    popup.move(450, 350);
    popup.show();
    QCursor::setPos(500, 400);
    popup.OnMousePressed(0, 10, 10, nullptr);
    EXPECT_EQ(popup.movedPos(), QPoint(-1, -1)) << "a press alone is no drag";
    // The cursor goes 20 to the right and 10 up from the press, so the popup must go from (450,
    // 350) to (470, 340).
    QCursor::setPos(520, 390);
    popup.OnMouseMove(0, 10, 10, 30, 0, nullptr);
    popup.OnMouseReleased(0, nullptr);
    EXPECT_EQ(popup.movedPos(), QPoint(470, 340));
    EXPECT_EQ(popup.geometry().topLeft(), QPoint(470, 340));
    EXPECT_EQ(popup.OnMouseMove(0, 0, 0, 1, 1, nullptr), -1) << "no move without a press";

    // A deletion that the device manager refused leaves the video alone.
    QSignalSpy removed(&popup, &RealPlayFormap::SignalDeviceRemove);
    ULVOLogic::ULVOLogicEvent refused;
    refused.type = ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE;
    refused.result = -1;
    popup.ResponseEvent(&refused);
    // The same event is sent again as a success. One signal in total means that the refused one
    // sent none.
    refused.result = 0;
    popup.ResponseEvent(&refused);
    EXPECT_EQ(removed.count(), 1);
}

namespace {

/// A store whose channels carry unique ids beyond 32 bits, as large installations have them.
class WideChannelIds : public host::DeviceManager
{
public:
    static constexpr qint64 kOffset = qint64(1) << 32;
    // Shifts the id back before the lookup, so stored id 5 answers only to 4294967301. If a caller
    // cut that to 32 bits, 5 would arrive here, become -4294967291 and find no channel.
    int GetChannelInfo(qint64 channelId, ULVOLogic::ChannelInfo& info) const override
    {
        return host::DeviceManager::GetChannelInfo(channelId - kOffset, info);
    }
};

} // namespace

TEST_F(MapView, ADoorTextSetsOnlyTheDoorPointsOfItsChannel)
{
    WideChannelIds store;
    host::Device controller;
    controller.name = "Wide controller";
    controller.AddChannels(UnitType::Door, 2, "Door");
    const qint64 device = store.Add(controller);
    std::vector<qint64> channels;
    ASSERT_EQ(store.GetChannelIds(device, channels), 0);
    ULVOLogic::ChannelInfo second;
    // The qualified call goes past the override, because GetChannelIds still lists the ids without
    // the offset.
    ASSERT_EQ(store.host::DeviceManager::GetChannelInfo(channels.at(1), second), 0);
    // The global points to a local object from here on and must be set back before the test
    // returns. The checks below are therefore EXPECTs: an ASSERT would leave early and skip the
    // reset. The inner block ends the scene and view while the store is still in place.
    g_ModuleManager.pDeviceManager = &store;
    {
        EMapScene scene;
        EmapRealView view;
        view.setScene(&scene);
        // Two decoys: this one is a door of the other channel, and the camera below has the right
        // channel but the wrong type.
        graphicsItems* other =
            view.addItem(device, "A", PointType::Door, second.number == 0 ? 1 : 0, UnitType::Door, {5, 5}, 0, 0, 0);
        graphicsItems* door =
            view.addItem(device, "B", PointType::Door, second.number, UnitType::Door, {9, 9}, 0, 0, 0);
        graphicsItems* camera =
            view.addItem(device, "C", PointType::Camera, second.number, UnitType::Video, {7, 7}, 0, 0, 0);
        const QString wide = QString::number(second.id + WideChannelIds::kOffset);
        const struct
        {
            QString text;
            bool open;
            bool expected;
        } cases[] = {
            {QString("%1$7$0").arg(device), true, false},                   // three fields
            {QString("%1$7$0$%2").arg(device).arg(second.id), true, false}, // no such channel
            {QString("%1$7$0$%2").arg(device).arg(wide), true, true},       // the whole id is looked up
            {QString("%1$7$0$%2").arg(device + 1).arg(wide), false, true},  // another device's points stay
            {QString("%1$7$0$%2").arg(device).arg(wide), false, false},
            {QString("%1$7$0$%2$9").arg(device).arg(wide), true, true}, // fields after the fourth are not read
            {QString("x$7$0$%1").arg(wide), false, true},               // device 0
            {QString("%1$7$0$x").arg(device), false, true},             // channel 0, which is none
            {QString(), false, true},
        };
        // The door keeps its state between rows. A row that expects true although it asks to close
        // shows that its text was ignored, since an earlier row had opened the door.
        for (const auto& c : cases) {
            view.onSetDoorStatus(c.text, c.open);
            EXPECT_EQ(door->isDoorOpen(), c.expected) << c.text.toStdString();
            EXPECT_FALSE(other->isDoorOpen());
            EXPECT_FALSE(camera->isDoorOpen());
        }
    }
    g_ModuleManager.pDeviceManager = &m_host.Devices();
}
