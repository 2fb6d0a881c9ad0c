/*
 * Tests the table that edits a list of channels, each row with its stream, preset and dwell time.
 * The model works on the caller's list through a pointer, so edits appear in m_rows and changes to
 * m_rows appear in the model. Names and choices depend on the devices of the fixture's host, so
 * tests that need devices add them before they give the model its rows. The view takes an editor's
 * choices from the model and hands the chosen value back when the editor closes; its row buttons
 * only send signals.
 */
#include "Common/ModuleManager.h"
#include "RealPlayCtrl/TaskPlans/QChnlModel.h"
#include "RealPlayCtrl/TaskPlans/QChnlView.h"
#include "UICommonMdl/Skin.h"
#include "support/HostFixture.h"
#include "support/Skins.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

// A preset of -1 means none and is shown as "None"; the rows for maps use stream -2.
ChnlInfo Row(const QString& id, int stream, int preset = -1, int span = 10)
{
    ChnlInfo entry;
    entry.strChnlId = id.toStdString();
    entry.nStreamType = stream;
    entry.nPrePosition = preset;
    entry.nTimeSpan = span;
    return entry;
}

// Holds the list and the model under test. m_rows is declared before m_model, so it is destroyed
// after it, and the model's pointer to the list stays valid for the model's whole life.
class ChannelEditor : public HostFixture
{
protected:
    // Adds a device with two video channels and returns its id. Channel names count from 1 but
    // CameraId counts from 0, so index 0 of "Gate" is "Gate channel 1".
    qint64 AddDevice(const std::string& name, int type, int deviceClass = 0, int assistStreams = 1)
    {
        host::Device device;
        device.name = name;
        device.type = type;
        device.deviceClass = deviceClass;
        device.assistStreamCount = assistStreams;
        device.AddChannels(UnitType::Video, 2, name + " channel");
        return m_host.Devices().Add(device);
    }
    QVariant Cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return m_model.data(m_model.index(row, column), role);
    }
    bool Editable(int row, int column) const { return m_model.flags(m_model.index(row, column)) & Qt::ItemIsEditable; }

    QList<ChnlInfo> m_rows;
    QChnlModel m_model;
};

} // namespace

TEST_F(ChannelEditor, RowsAreNamedAndOfferTheirDevicesChoices)
{
    const qint64 camera = AddDevice("Gate", DeviceType::Camera, 1, 2);
    const qint64 sensors = AddDevice("Quad", DeviceType::Camera, 3);
    const qint64 recorder = AddDevice("NVR", DeviceType::NetworkRecorder);
    const qint64 display = AddDevice("Wall", DeviceType::Display);
    m_host.Devices().AddEmap({77, "Ground floor"});
    // Row 2 has stream 0 and is named after the recorder alone. The last three rows cannot be
    // resolved: an id with three parts instead of four, an unknown device 999 and an unknown map
    // 78.
    m_rows = {Row(CameraId(camera, 0), 1, 3),
              Row(CameraId(sensors, 1), 2),
              Row(CameraId(recorder, 1), 0),
              Row(CameraId(recorder, 0), 1),
              Row(CameraId(display, 0), 1),
              Row("77$1$0$0", -2),
              Row("5$1$0", 1),
              Row(CameraId(999, 0), 1),
              Row("78$1$0$0", -2)};
    m_model.InitData(&m_rows);

    const QStringList names = {"Gate: Gate channel 1",  "Quad: Quad channel 2", "NVR",
                               "NVR: NVR channel 1",    "Wall: Wall channel 1", "Ground floor",
                               "CameraId is not valid", "Device is not valid",  "Emap is not valid"};
    for (int row = 0; row < names.size(); ++row)
        EXPECT_EQ(Cell(row, QChnlModel::NameColumn).toString(), names[row]) << row;

    // The edit value is the list of choices followed by the current one. Two assist streams give
    // three choices, and the fourth entry, "Main Stream", is the row's stream 1.
    EXPECT_EQ(Cell(0, QChnlModel::StreamColumn, Qt::EditRole).toStringList(),
              (QStringList{"Main Stream", "Assist Stream1", "Assist Stream2", "Main Stream"}));
    EXPECT_EQ(Cell(1, QChnlModel::StreamColumn, Qt::EditRole).toStringList(),
              (QStringList{"Main Stream", "Assist Stream1", "Assist Stream1"}));
    // Rows 2 and 3 belong to the same recorder, but row 2 with stream 0 offers no stream or
    // preset, while row 3 with stream 1 can change its stream.
    EXPECT_FALSE(Editable(2, QChnlModel::StreamColumn));
    EXPECT_FALSE(Editable(2, QChnlModel::PresetColumn));
    EXPECT_TRUE(Editable(3, QChnlModel::StreamColumn));
    EXPECT_FALSE(Editable(4, QChnlModel::StreamColumn));
    EXPECT_TRUE(Editable(4, QChnlModel::PresetColumn));
    EXPECT_FALSE(Editable(5, QChnlModel::PresetColumn));
    EXPECT_TRUE(Editable(5, QChnlModel::TimeColumn));

    const QStringList presets = Cell(0, QChnlModel::PresetColumn, Qt::EditRole).toStringList();
    // These are 129 choices starting with "None", plus the current preset 3 at the end.
    ASSERT_EQ(presets.size(), 130);
    EXPECT_EQ(presets.first(), "None");
    EXPECT_EQ(presets.last(), "3");
    EXPECT_EQ(Cell(0, QChnlModel::TimeColumn).toString(), "10s");
    EXPECT_EQ(Cell(0, QChnlModel::TimeColumn, Qt::ToolTipRole).toString(), "5 - 43200S");
    // The raw value of the time column is not the dwell time: this row shows 10s and answers 1.
    EXPECT_EQ(Cell(0, QChnlModel::TimeColumn, QChnlModel::RawValueRole).toInt(), 1);
    EXPECT_EQ(Cell(0, QChnlModel::NameColumn, QChnlModel::RawValueRole).toString(), CameraId(camera, 0));
    // 132 is Qt::AlignCenter, the sum of AlignVCenter (128) and AlignHCenter (4).
    EXPECT_EQ(Cell(0, QChnlModel::NumberColumn, Qt::TextAlignmentRole).toInt(), 132);

    // A row that changes its channel is named afresh; a device that goes away without it keeps the row's name.
    ASSERT_TRUE(m_host.Devices().Remove(sensors));
    EXPECT_EQ(Cell(1, QChnlModel::NameColumn).toString(), "Quad: Quad channel 2");
    // The list is changed directly, without a signal, so the model has to notice the new id by
    // itself when it is next asked for the name.
    m_rows[1].strChnlId = CameraId(camera, 1).toStdString();
    EXPECT_EQ(Cell(1, QChnlModel::NameColumn).toString(), "Gate: Gate channel 1");

    // The global pointer is put back at the end of the test. The checks in between are EXPECT,
    // because a failing ASSERT would return early and leave it null.
    ULVOLogic::IDeviceManager* const devices = g_ModuleManager.pDeviceManager;
    g_ModuleManager.pDeviceManager = nullptr;
    QList<ChnlInfo> others{Row(CameraId(camera, 0), 1), Row("77$1$0$0", -2)};
    // A new model is needed, since m_model keeps names it has already found, as row 1 showed after
    // its device was removed.
    QChnlModel unconnected;
    unconnected.InitData(&others);
    EXPECT_EQ(unconnected.data(unconnected.index(0, QChnlModel::NameColumn)).toString(), "Device is not valid");
    EXPECT_EQ(unconnected.data(unconnected.index(1, QChnlModel::NameColumn)).toString(), "Emap is not valid");
    EXPECT_FALSE(unconnected.data(unconnected.index(0, QChnlModel::StreamColumn), Qt::EditRole).isValid());
    g_ModuleManager.pDeviceManager = devices;
}

TEST_F(ChannelEditor, EditsChangeTheCallersList)
{
    const qint64 camera = AddDevice("Gate", DeviceType::Camera);
    m_rows = {Row(CameraId(camera, 0), 1, 4), Row(CameraId(camera, 1), 2), Row("77$1$0$0", -2)};
    m_model.InitData(&m_rows);
    // Created after InitData, so that loading the rows is not counted.
    QSignalSpy rowCounts(&m_model, &QChnlModel::SignalRowCountChanged);

    EXPECT_TRUE(m_model.setData(m_model.index(0, QChnlModel::PresetColumn), "None"));
    EXPECT_EQ(m_rows[0].nPrePosition, -1);
    EXPECT_TRUE(m_model.setData(m_model.index(0, QChnlModel::PresetColumn), "17"));
    EXPECT_EQ(m_rows[0].nPrePosition, 17);
    EXPECT_TRUE(m_model.setData(m_model.index(1, QChnlModel::StreamColumn), "Main Stream"));
    EXPECT_EQ(m_rows[1].nStreamType, 1);
    EXPECT_FALSE(m_model.setData(m_model.index(1, QChnlModel::NameColumn), "x"));

    // The model takes 3 as it is, although the spin box for this column starts at 5.
    m_model.UpdateAllTimeSpans(3);
    EXPECT_EQ(m_rows[2].nTimeSpan, 3);
    m_model.UpdateAllStreamType(2);
    EXPECT_EQ(m_rows[0].nStreamType, 2);
    // The map row keeps its -2 when the stream of the others is set to 2.
    EXPECT_EQ(m_rows[2].nStreamType, -2);

    // The first row cannot move up, so this call changes nothing. The next one brings the map row
    // from index 2 to 1.
    m_model.MoveRowUp(0);
    m_model.MoveRowUp(2);
    EXPECT_EQ(m_rows[1].strChnlId, "77$1$0$0");
    EXPECT_FALSE(m_model.removeRows(3, 1));
    m_model.AppendData(Row(CameraId(camera, 0), 1));
    // Only the append has changed the number of rows. The edits, the moves and the refused removal
    // sent no signal.
    EXPECT_EQ(rowCounts.size(), 1);
    // The count is cut to what exists: of four rows, 1 to 3 go and one stays.
    EXPECT_TRUE(m_model.removeRows(1, 100));
    EXPECT_EQ(m_rows.size(), 1);

    // A null list is ignored and the model keeps its rows; Detach is what lets go of the list.
    m_model.InitData(nullptr);
    EXPECT_EQ(m_model.rowCount(), 1);
    m_model.Detach();
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_FALSE(m_model.setData(m_model.index(0, QChnlModel::TimeColumn), 20));
}

TEST_F(ChannelEditor, TheViewEditsWithOneClickAndReportsItsRowButtons)
{
    const qint64 camera = AddDevice("Gate", DeviceType::Camera);
    m_rows = {Row(CameraId(camera, 0), 1, 4), Row(CameraId(camera, 1), 2), Row(CameraId(camera, 0), 1)};
    m_model.InitData(&m_rows);
    QChnlView view;
    view.setModel(&m_model);
    view.resize(900, 300);
    view.show();
    // The clicks below need a shown view whose cells have their positions.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QSignalSpy down(&view, &QChnlView::SignalDownBtnClicked);
    QWidget* cell = view.indexWidget(m_model.index(2, QChnlModel::OperationColumn));
    ASSERT_TRUE(cell);
    auto* button = cell->findChild<QPushButton*>("btnDown");
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(down.size(), 1);
    // The signal carries the row, even for the last one, which has no row below it. Moving is left
    // to the receiver.
    EXPECT_EQ(down[0][0].toInt(), 2);
    EXPECT_EQ(m_rows[2].nPrePosition, -1);

    // One click opens the combo box of the preset, with the current choice selected.
    const QRect preset = view.visualRect(m_model.index(0, QChnlModel::PresetColumn));
    // Item views take mouse input through their viewport, which is also the parent of the open
    // editor.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, preset.center());
    auto* combo = view.viewport()->findChild<QComboBox*>();
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->currentText(), "4");
    // One less than the 130 entries of the edit value, since the trailing current choice only
    // selects an item.
    EXPECT_EQ(combo->count(), 129);

    // A combo box left without a choice keeps the value.
    combo->setCurrentIndex(-1);
    // Moving the current cell makes the view commit and close the editor, which is when an empty
    // choice could overwrite the preset.
    view.setCurrentIndex(m_model.index(1, QChnlModel::NumberColumn));
    QApplication::processEvents();
    EXPECT_EQ(m_rows[0].nPrePosition, 4);

    const QRect stream = view.visualRect(m_model.index(1, QChnlModel::StreamColumn));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, stream.center());
    combo = view.viewport()->findChild<QComboBox*>();
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(-1);
    view.setCurrentIndex(m_model.index(2, QChnlModel::NumberColumn));
    QApplication::processEvents();
    EXPECT_EQ(m_rows[1].nStreamType, 2);

    m_model.AppendData(Row(CameraId(camera, 1), 1));
    // A row added after setModel gets its buttons too.
    EXPECT_TRUE(view.indexWidget(m_model.index(3, QChnlModel::OperationColumn)));
}

TEST_F(ChannelEditor, ADwellTimeOutsideItsRangeNamesTheRange)
{
    m_rows = {Row("1$1$0$0", 1)};
    m_model.InitData(&m_rows);
    QChnlViewDelegate delegate;
    // Owns the editors created below and deletes them at the end of the test.
    QWidget parent;
    auto* editor = delegate.createEditor(&parent, {}, m_model.index(0, QChnlModel::TimeColumn));
    auto* spin = qobject_cast<QSpinBoxWithTip*>(editor);
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->minimum(), 5);
    EXPECT_EQ(spin->maximum(), 43200);
    EXPECT_EQ(spin->toolTip(), "5 - 43200S");
    // The device of this row does not exist, yet the stream column still gets a combo box.
    EXPECT_TRUE(
        qobject_cast<QComboBox*>(delegate.createEditor(&parent, {}, m_model.index(0, QChnlModel::StreamColumn))));
}

TEST_F(ChannelEditor, TheRowButtonsShowTheirPicturesInEverySkin)
{
    const qint64 camera = AddDevice("Gate", DeviceType::Camera);
    m_rows = {Row(CameraId(camera, 0), 1, 4, 30), Row(CameraId(camera, 1), 2)};
    m_model.InitData(&m_rows);
    ForEachSkin([&] {
        // Built anew for each skin, so that its buttons take their icons under the skin in use;
        // the model is shared.
        QChnlView view;
        view.setModel(&m_model);
        view.resize(700, 160);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        for (const char* name : {"btnPlay", "btnUp", "btnDown", "btnDel"}) {
            auto* button =
                view.indexWidget(m_model.index(1, QChnlModel::OperationColumn))->findChild<QPushButton*>(name);
            ASSERT_TRUE(button);
            EXPECT_FALSE(button->icon().isNull()) << name;
        }
        Snapshot(view, "channel-table");
    });
    // Needed beside the icon check, because a QIcon made from a file that does not exist is still
    // not null.
    EXPECT_TRUE(UICommonMdl::Skin::TakeMissingPictures().isEmpty());
}
