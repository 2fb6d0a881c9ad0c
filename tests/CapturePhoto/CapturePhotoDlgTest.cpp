/*
 * Runs the photo dialog without real cameras: static factories, set before a dialog is built, hand
 * it scripted sources, and a saver function stores the pictures that terminals send. Three ways to
 * a photo are covered: cutting the face out of a USB frame, taking a snapshot of a device channel,
 * and asking an ID-card terminal, whose answer arrives as an event. Accepting the dialog is the
 * sign that a photo was taken. The last mode and channel outlive a dialog, so they are reset
 * before each test.
 */
#include "CapturePhoto/CapturePhotoDlg.h"
#include "CapturePhoto/DeviceSelect.h"
#include "CapturePhoto/MovableRect.h"
#include "CapturePhoto/PhotoSource.h"
#include "Common/ChannelId.h"
#include "Common/Paths.h"
#include "RealPlayCtrl/Controls/CapturePhotoLiveSource.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "ULVOLogic/Events.h"
#include "support/HostFixture.h"
#include "support/Prompts.h"
#include "support/Skins.h"
#include "support/Wait.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

using Ambrel::CCapturePhotoDlg;

namespace {

/// Cameras of this computer as a test describes them; each delivers one frame.
struct ScriptedCameras : Ambrel::IUsbPhotoSource
{
    explicit ScriptedCameras(QWidget* parent)
        : view(new QWidget(parent))
    {}
    QWidget* View() override { return view; }
    QStringList CameraDescriptions() override { return descriptions; }
    bool Open(int index) override
    {
        opened = index;
        return true;
    }
    void Close() override { opened = -1; }
    bool IsActive() const override { return opened >= 0; }
    QImage Capture() override { return frame; }

    QWidget* view;
    // Static, because the dialog creates its own camera object through the factory and a test has
    // to set these before that happens.
    static inline QStringList descriptions;
    static inline QImage frame;
    // Holds the index of the open camera, with -1 for none, which is what IsActive goes by.
    int opened = -1;
};

/// Writes a terminal's photo into the person-photo folder, as the record extraction does.
QString SavePhoto(const char* data, int length, const QString& prefix)
{
    const QString folder = QGetPictureDirPath() + "/PersonPic";
    QDir().mkpath(folder);
    // The prefix goes into the name as it was passed, and the fixed 1 means that a second photo
    // with the same prefix overwrites the first.
    const QString name = "Capture_" + prefix + "1.jpg";
    QFile file(folder + "/" + name);
    // A short write counts as a failure too. The caller learns of it by an empty name; on success
    // it gets the bare file name without the folder.
    if (!file.open(QIODevice::WriteOnly) || file.write(data, length) != length)
        return QString();
    return name;
}

class CapturePhoto : public HostFixture
{
protected:
    CapturePhoto()
    {
        // The remembered mode and channel are shared by all dialogs in the process, so without
        // this a test would start where the previous one ended.
        CCapturePhotoDlg::ResetRememberedChoices();
        CCapturePhotoDlg::SetUsbSourceFactory(
            [](QWidget* parent) { return std::make_unique<ScriptedCameras>(parent); });
        CCapturePhotoDlg::SetPictureSaver(&SavePhoto);
    }
    ~CapturePhoto() override
    {
        // Takes the scripted functions out again, so that they do not reach tests outside this
        // fixture. The device source factory is not covered here; a test that replaces it has to
        // restore it.
        CCapturePhotoDlg::SetUsbSourceFactory({});
        CCapturePhotoDlg::SetPictureSaver({});
    }
    static QComboBox* Box(QWidget& dialog, const char* name) { return dialog.findChild<QComboBox*>(name); }
    static QPushButton* Button(QWidget& dialog, const char* name) { return dialog.findChild<QPushButton*>(name); }

    /// An ID-card terminal whose one video channel is a generated picture.
    qint64 AddTerminal()
    {
        host::Device terminal{"Terminal", DeviceType::IdentityTerminal};
        terminal.AddChannels(UnitType::Video, 1, "Camera");
        terminal.channels[0].sources = {{host::Channel::kMainStream, "pattern:640x480"}};
        const qint64 id = m_host.Devices().Add(terminal);
        // Waits until the new terminal has been announced, so that a test can pick it straight
        // away.
        m_host.Devices().Flush();
        return id;
    }
    void OpenChannel(CCapturePhotoDlg& dialog, qint64 deviceId, int channel)
    {
        dialog.SetCapturePhotoMode(Ambrel::CapturePhoto_Device);
        dialog.Picker()->SetDeviceInfo(deviceId, channel);
    }
};

} // namespace

TEST_F(CapturePhoto, CamerasAreNumberedAndACaptureCutsTheFaceFromTheLastFrame)
{
    ScriptedCameras::descriptions = QStringList{"Webcam", "Webcam", ""};
    QImage frame(1280, 960, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    frame.fill(Qt::blue);
    for (int y = 440; y < 520; ++y) // the centre, which the face box holds
        for (int x = 600; x < 680; ++x)
            frame.setPixelColor(x, y, Qt::yellow);
    ScriptedCameras::frame = frame;

    CCapturePhotoDlg dialog;
    EXPECT_EQ(dialog.GetCapturePhotoMode(), Ambrel::CapturePhoto_USB);
    // Until the delayed start has run, no camera is open and there is nothing to capture.
    EXPECT_FALSE(Button(dialog, "m_btnCapture")->isEnabled());
    dialog.OnDelayInit(true);
    QComboBox* cameras = Box(dialog, "comboBoxDevice");
    ASSERT_EQ(cameras->count(), 3);
    // The number is the position in the list, added even to a name that occurs once, so equal
    // cameras can be told apart. An empty description is shown as Camera.
    EXPECT_EQ(cameras->itemText(0), "Webcam 1");
    EXPECT_EQ(cameras->itemText(1), "Webcam 2");
    EXPECT_EQ(cameras->itemText(2), "Camera 3");
    // The box is centred in a view of 640 by 480: 92 plus half of 454 is 319, and 20 plus half of
    // 440 is 240.
    EXPECT_EQ(dialog.FaceRect(), QRect(92, 20, 454, 440));
    EXPECT_TRUE(Button(dialog, "m_btnCapture")->isEnabled());
    EXPECT_TRUE(Button(dialog, "m_btnCaptureFace")->isHidden());

    Button(dialog, "m_btnCapture")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QImage photo = dialog.GetCutPhoto();
    ASSERT_EQ(photo.size(), QSize(454, 440));
    EXPECT_EQ(photo.pixelColor(0, 0), QColor(Qt::blue));
    // The centre of the frame, 640,480, lands on 320,240 in the view and on 228,220 once the
    // corner of the box is subtracted. Blue has no red and yellow has 255, so the limit of 100
    // tolerates smoothing by the scaling.
    EXPECT_GT(photo.pixelColor(320 - 92, 240 - 20).red(), 100);
}

TEST_F(CapturePhoto, NoCameraIsToldAndNothingCanBeCaptured)
{
    ScriptedCameras::descriptions = QStringList();
    NoticeRecorder notices;
    CCapturePhotoDlg dialog;
    dialog.OnDelayInit(true);
    // The notice is shown from the event loop, not within OnDelayInit, hence the wait.
    ASSERT_TRUE(WaitUntil([&] { return notices.texts.contains("USB camera init failed."); }));
    EXPECT_FALSE(Button(dialog, "m_btnCapture")->isEnabled());
    // A disabled button ignores clicks, so the slot is called directly to show that it refuses by
    // itself.
    dialog.OnBtnCaptureClicked();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(CapturePhoto, ADeviceSnapshotIsScaledToTheFaceBoxAndTheChannelIsRemembered)
{
    const qint64 gate = Ambrel::ChannelId::ParseStrict(AddCamera("Gate", "pattern:1920x1080:red"))->deviceId;
    m_host.Devices().Flush();
    {
        CCapturePhotoDlg dialog;
        dialog.OnDelayInit(true);
        OpenChannel(dialog, gate, 0);
        EXPECT_TRUE(Button(dialog, "m_btnCaptureFace")->isHidden());
        // The first frame may take a moment to arrive.
        ASSERT_TRUE(WaitUntil([&] {
            // A capture without a frame leaves the dialog open, so it can simply be tried again
            // until one is accepted.
            dialog.OnBtnCaptureClicked();
            return dialog.result() == QDialog::Accepted;
        }));
        EXPECT_EQ(dialog.GetCutPhoto().width(), 454);
    }
    CCapturePhotoDlg next;
    // The mode is already known when the dialog has been built, while the channel is checked only
    // after the delayed start.
    EXPECT_EQ(next.GetCapturePhotoMode(), Ambrel::CapturePhoto_Device);
    next.OnDelayInit(true);
    EXPECT_EQ(next.Picker()->GetDevID(), gate);
    EXPECT_EQ(next.Picker()->GetChannelID(), 0);
}

TEST_F(CapturePhoto, AnIdCardTerminalTakesThePhotoItself)
{
    const qint64 terminal = AddTerminal();
    CCapturePhotoDlg dialog;
    dialog.OnDelayInit(true);
    OpenChannel(dialog, terminal, 0);
    ASSERT_FALSE(Button(dialog, "m_btnCaptureFace")->isHidden());
    Button(dialog, "m_btnCaptureFace")->click();
    // The click only sends the request; the dialog closes when the terminal's record comes back.
    ASSERT_TRUE(WaitUntil([&] { return dialog.result() == QDialog::Accepted; }));
    // This is not the 454 by 440 of the face box, so a terminal's photo is taken over without
    // being cut.
    EXPECT_EQ(dialog.GetCutPhoto().size(), QSize(480, 600));
    const auto results = m_host.Sdk().DevControl().Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, terminal);
}

TEST_F(CapturePhoto, HostileTerminalRecordsAreRefused)
{
    const qint64 terminal = AddTerminal();
    const qint64 other = AddTerminal();
    CCapturePhotoDlg dialog;
    dialog.OnDelayInit(true);
    OpenChannel(dialog, terminal, 0);

    // Sends a capture record with a buffer of 100 bytes and returns only after the dialog has had
    // its chance to handle it. Without the flush and the event round, the checks for no reaction
    // would pass too early.
    const auto tell = [&](qint64 deviceId, quint32 offset, quint32 length, const std::string& text) {
        auto record = std::make_shared<ULVOLogic::AlarmCitizenCompare>();
        record->captureKind = ULVOLogic::AlarmCitizenCompare::kCaptureOnRequest;
        record->text = text;
        record->buffer.assign(100, 'x');
        record->pictureOffset = offset;
        record->pictureLength = length;
        ULVOLogic::ULVOLogicEvent event;
        event.type = ULVOLogic::ULVOLOGIC_EVENT_NOTIFY_ALARM;
        event.deviceId = deviceId;
        event.alarm = record;
        m_host.Logic().Notify(event);
        m_host.Logic().Flush();
        QCoreApplication::processEvents();
    };
    tell(other, 0, 10, "a");              // not the chosen terminal
    // The picture would end at 90 + 11 = 101, one byte past the buffer.
    tell(terminal, 90, 11, "b");          // beyond the buffer
    // In 32 bits 0xFFFFFFF0 + 32 wraps to 16, which looks as if it lay inside the buffer. The
    // range check must not rely on that sum.
    tell(terminal, 0xFFFFFFF0u, 32, "c"); // an offset that wraps around
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // A refused record must not be reported as a result either, not even as a failed one.
    EXPECT_TRUE(m_host.Sdk().DevControl().Results().empty());

    // A name with path characters stays in the photo folder.
    tell(terminal, 0, 10, "../../evil");
    ASSERT_TRUE(WaitUntil([&] { return dialog.result() == QDialog::Accepted; }));
    // The letters of the name survive, so the search finds the file in the photo folder, and
    // exactly one was written.
    const QStringList saved = QDir(QGetPictureDirPath() + "/PersonPic").entryList({"*evil*"}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_FALSE(QFile::exists(QGetPictureDirPath() + "/../evil1.jpg"));
}

TEST_F(CapturePhoto, TheDialogLooksRightInBothSkins)
{
    ScriptedCameras::descriptions = QStringList{"Webcam"};
    ForEachSkin([&] {
        // A new dialog is built for each skin, so none keeps the look of the one before.
        CCapturePhotoDlg dialog;
        dialog.OnDelayInit(true);
        dialog.show();
        const QImage picture = Snapshot(dialog, "CCapturePhotoDlg");
        EXPECT_EQ(picture.size(), QSize(642, 565));
    });
}

namespace {

/// Device channels as a test scripts them, recording what the dialog asks.
struct ScriptedChannels : Ambrel::IDevicePhotoSource
{
    explicit ScriptedChannels(QWidget* parent)
        : view(new QWidget(parent))
    {
        // The dialog owns its source, so this pointer lets a test reach it, but only while that
        // dialog exists.
        last = this;
    }
    QWidget* View() override { return view; }
    int Open(const QString& cameraId) override
    {
        opened.push_back(cameraId);
        return 0;
    }
    void Close() override {}
    bool IsActive() const override { return true; }
    // An empty picture means that no capture can succeed; this source serves only to record calls.
    QImage Capture() override { return QImage(); }
    void CloseDevice(qint64 deviceId) override { closed.push_back(deviceId); }
    void SetDeviceOnline(qint64 deviceId, bool online) override { states.emplace_back(deviceId, online); }

    QWidget* view;
    QStringList opened;
    std::vector<qint64> closed;
    std::vector<std::pair<qint64, bool>> states;
    static inline ScriptedChannels* last = nullptr;
};

} // namespace

TEST_F(CapturePhoto, TheLiveViewFollowsDeletionsAndConnections)
{
    const qint64 gate = Ambrel::ChannelId::ParseStrict(AddCamera("Gate"))->deviceId;
    // Must come before the dialog is built, because the constructor already creates the source
    // that is used two lines later.
    CCapturePhotoDlg::SetDeviceSourceFactory(
        [](QWidget* parent) { return std::make_unique<ScriptedChannels>(parent); });
    {
        CCapturePhotoDlg dialog;
        ScriptedChannels& channels = *ScriptedChannels::last;
        OpenChannel(dialog, gate, 0);
        EXPECT_EQ(channels.opened, QStringList{CameraId(gate)});

        // A result of -1 means that the deletion failed, so the device still exists and its view
        // stays open. Only the call with 0 closes it, which leaves a single entry in the list.
        dialog.OnDealWithDelDevResponse(-1, gate);
        dialog.OnDealWithDelDevResponse(0, gate);
        EXPECT_EQ(channels.closed, std::vector<qint64>{gate});
        m_host.Devices().SetOnline(gate, false);
        m_host.Devices().Flush();
        ASSERT_TRUE(WaitUntil([&] { return !channels.states.empty(); }));
        EXPECT_EQ(channels.states.front(), std::make_pair(gate, false));
        dialog.OnDeviceStatusChanged(999, true); // a device nobody knows
        EXPECT_EQ(channels.states.size(), 1u);
    }
    // Another dialog starts where this one ended: in device mode, on the same channel.
    {
        CCapturePhotoDlg again;
        // Posted before the dialog's own deferred start, the check waits for it.
        QTimer::singleShot(0, &again, [&] {
            // The outer timer fires before the dialog's deferred start, and the inner one is
            // queued behind that start. The checks therefore see the channel already open.
            QTimer::singleShot(0, &again, [&] {
                EXPECT_EQ(ScriptedChannels::last->opened, QStringList{CameraId(gate)});
                EXPECT_EQ(again.FaceOverlay()->GetAllNum(), 1);
                // Ends the exec call below, which would otherwise not return.
                again.reject();
            });
        });
        EXPECT_EQ(again.exec(), QDialog::Rejected);
    }
    // The factory is static and the fixture does not reset it, so the real live source is put back
    // for later tests.
    CCapturePhotoDlg::SetDeviceSourceFactory(
        [](QWidget* parent) { return std::make_unique<Ambrel::CapturePhotoLiveSource>(parent); });
}

TEST_F(CapturePhoto, ADeletedDeviceLeavesTheLiveViewEmpty)
{
    const qint64 gate = Ambrel::ChannelId::ParseStrict(AddCamera("Gate", "pattern:"))->deviceId;
    m_host.Devices().Flush();
    CCapturePhotoDlg dialog;
    OpenChannel(dialog, gate, 0);
    auto* live = dialog.findChild<QRealPlayCtrl*>("realPlayWidget");
    ASSERT_NE(live, nullptr);
    // The window counts as playing when its record can be read and names a camera. After the
    // deletion either condition may fail.
    const auto playing = [&] {
        Play_Wnd_Info record;
        return live->GetWndInfoByIndex(0, &record) == 0 && !record.strCameraID.empty();
    };
    // The view must be playing first, or the wait after the removal would succeed at once and
    // prove nothing.
    ASSERT_TRUE(playing());
    ASSERT_TRUE(m_host.Devices().Remove(gate));
    ASSERT_TRUE(WaitUntil([&] { return !playing(); }));
}
