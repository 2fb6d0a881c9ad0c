/*
 * Maps port numbers to players and passes each call to the object behind the number. Video ports
 * live in the context's table and talk ports in a table of this class; both draw their numbers
 * from the context, so one call can free either kind. A port is first made for a window, then
 * given a session or a file, and finally freed. Picture settings go through ChangeSettings to the
 * port's canvas, and a mutex guards the choice of the port that is heard.
 */
#include "host/media/RenderComponent.h"

#include "Common/FileUtil.h"
#include "KWX/NetTime.h"
#include "host/media/Port.h"
#include "host/media/TalkPort.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace host::media {

namespace {

constexpr long kMaxSampleRate = 192000;

/// Runs the action on the entry, if there is one. An action that returns nothing always succeeds.
template <typename T, typename Action>
int With(const Table<T>& table, int id, Action action)
{
    // The shared pointer keeps the entry alive during the action, even if the port is freed
    // meanwhile.
    const std::shared_ptr<T> entry = table.Find(id);
    if (!entry)
        return KWX::kFailed;
    if constexpr (std::is_void_v<decltype(action(*entry))>) {
        action(*entry);
        return KWX::kOk;
    } else {
        return ToResult(action(*entry));
    }
}

int ChangeSettings(const Table<Port>& ports, int port, const std::function<void(Canvas::Settings&)>& change)
{
    // Callers pass a function that touches only their own fields, so the other settings stay as
    // they were.
    return With(ports, port, [&](Port& target) { target.GetCanvas().Change(change); });
}

// Writes through a caller's pointer if there is one. Null gives false, which in a chain of `&&`
// also leaves the later outputs unwritten.
template <typename T>
bool Give(T* target, T value)
{
    if (target)
        *target = value;
    return target != nullptr;
}

} // namespace

RenderComponent::RenderComponent(Context& context)
    : m_context(context)
{}

RenderComponent::~RenderComponent()
{
    m_reporter.Stop();
    for (const auto& [id, port] : m_talkPorts.All())
        port->StopCapture();
    // The table of video ports is shared through the context, so only those that report to this
    // component are freed. They were given `m_reporter` and `m_workers`, and must be closed while
    // both exist.
    for (const auto& [id, port] : m_context.ports.All()) {
        if (port->BelongsTo(m_reporter))
            RenderComponent::FreePort(static_cast<int>(id));
    }
}

int RenderComponent::SetRenderMode(int mode)
{
    // Hardware decoding is a wish: the same pictures come from software.
    return ToResult(mode == KWX::RenderSoftware || mode == KWX::RenderHardware);
}

int RenderComponent::SetPlayParam(int, KWX::WindowHandle window, int* port)
{
    // Qt allows widgets to be used only on the GUI thread, so a call from another thread is
    // refused, as is a window that is no widget of this process.
    const bool onGuiThread = qApp && QThread::currentThread() == qApp->thread();
    QWidget* widget = onGuiThread ? QWidget::find(window) : nullptr;
    if (!widget || !port)
        return KWX::kFailed;

    *port = m_context.NewPortId();
    m_context.ports.Add(*port, std::make_shared<Port>(*port, *widget, m_reporter, m_workers));
    return KWX::kOk;
}

int RenderComponent::SetPlaySession(int port, long session)
{
    // The RTP talk session is bound even if no feed is found for it; any other session needs one.
    // The kind of session decides which table is searched, so a video port given a talk session
    // fails as unknown.
    const auto feed = m_context.sessions.Find(session);
    if (session == KWX::kRtpTalkSession || (feed && feed->GetKind() == Feed::Kind::Talk))
        return With(m_talkPorts, port, [&](TalkPort& target) { target.Bind(session, feed); });
    return feed ? With(m_context.ports, port, [&](Port& target) { target.PlaySession(session, feed); }) : KWX::kFailed;
}

int RenderComponent::OpenRender(int provider, KWX::WindowHandle window, long session, int* port)
{
    // The number is held here until the session is set, so the caller's port is written only on
    // success.
    int made = 0;
    if (SetPlayParam(provider, window, &made) == KWX::kOk && SetPlaySession(made, session) == KWX::kOk &&
        Give(port, made))
        return KWX::kOk;
    // Whichever step failed, a port made on the way is given up again; `made` is still 0 if there
    // was none.
    FreePort(made);
    return KWX::kFailed;
}

int RenderComponent::ReplaceSession(long oldSession, long newSession)
{
    int result = KWX::kFailed;
    for (const auto& [id, port] : m_context.ports.All()) {
        // Several ports may show one session and all of them are moved. If ports 3 and 5 show
        // session 7, both get the new one, and the result is that of the port visited last.
        // Without a match the call fails.
        if (oldSession > 0 && port->Session() == oldSession)
            result = SetPlaySession(static_cast<int>(id), newSession);
    }
    return result;
}

int RenderComponent::StopPlay(int port)
{
    // The port stays in the table and can be given something else to play; FreePort gives up the
    // number as well.
    return With(m_context.ports, port, [](Port& target) { target.Stop(); });
}

int RenderComponent::FreePort(int port)
{
    // Taken out of the table before it is closed, so that later calls no longer find it and a
    // second free fails.
    if (const auto video = m_context.ports.Take(port))
        video->Close();
    else if (const auto talk = m_talkPorts.Take(port))
        talk->StopCapture();
    else
        return KWX::kFailed;
    return KWX::kOk;
}

int RenderComponent::PausePort(int port)
{
    return With(m_context.ports, port, [](Port& target) { target.SetPaused(true); });
}

int RenderComponent::ResumePort(int port)
{
    return With(m_context.ports, port, [](Port& target) { target.SetPaused(false); });
}

int RenderComponent::SetPlaySpeed(int port, double speed)
{
    // Written as a negated range so that NaN is refused too: every comparison with it is false.
    if (!(speed >= KWX::kSlowestPlaySpeed && speed <= KWX::kFastestPlaySpeed))
        return KWX::kFailed;
    return With(m_context.ports, port, [=](Port& target) { target.SetSpeed(speed); });
}

int RenderComponent::StepFrame(int port)
{
    return With(m_context.ports, port, [](Port& target) { return target.Step(); });
}

int RenderComponent::SetRenderMsgCallback(KWX::RenderMsgCallback callback, void* user)
{
    if (callback)
        m_reporter.Add(callback, user);
    return ToResult(callback != nullptr);
}

int RenderComponent::RemoveRenderMsgCallback(KWX::RenderMsgCallback callback, void* user)
{
    return ToResult(m_reporter.Remove(callback, user));
}

int RenderComponent::SetFirstIFrameCallback(int port, KWX::FirstIFrameCallback callback, void* user)
{
    // This method answers 0 or `kDone`, so the result of the check is translated and not passed
    // on.
    if (Acknowledge(port) != KWX::kOk)
        return 0;
    m_reporter.SetFirstPictureCallback(port, callback, user);
    return KWX::kDone;
}

int RenderComponent::SetFilePlayParam(int provider, KWX::WindowHandle window, int* port)
{
    return SetPlayParam(provider, window, port);
}

int RenderComponent::OpenFile(int port, const char* path)
{
    return With(m_context.ports, port, [=](Port& target) { return target.PlayFile(QString::fromUtf8(path)); });
}

float RenderComponent::GetFilePlayPos(int port)
{
    const auto target = m_context.ports.Find(port);
    // An unknown port gives 0, just like a port whose position is 0.
    return target ? target->FilePosition() : 0;
}

int RenderComponent::SetFilePlayPos(int port, float position)
{
    return With(m_context.ports, port, [=](Port& target) { return target.SeekFile(position); });
}

int RenderComponent::GetPictureSize(int port, int* width, int* height)
{
    return With(m_context.ports, port, [=](Port& target) {
        const QSize size = target.GetCanvas().PictureSize();
        // An empty size fails before either output is touched.
        return !size.isEmpty() && Give(width, size.width()) && Give(height, size.height());
    });
}

int RenderComponent::GetFrameRate(int port, int* framesPerSecond)
{
    // Rounded to the nearest whole number: 29.97 is given as 30.
    return With(m_context.ports, port,
                [=](Port& target) { return Give(framesPerSecond, qRound(target.GetRates().framesPerSecond)); });
}

int RenderComponent::GetBitRate(int port, double* kbitPerSecond)
{
    return With(m_context.ports, port,
                [=](Port& target) { return Give(kbitPerSecond, target.GetRates().kbitPerSecond); });
}

qint64 RenderComponent::GetPlayTime(int port)
{
    const auto target = m_context.ports.Find(port);
    // The fraction of a second is cut off, so a picture at 2.9 seconds gives 2.
    return target ? target->GetCanvas().PictureTime() / kSecond : 0;
}

qint64 RenderComponent::GetFrameTime(int port, KWX::tagKIV_NET_TIME* time)
{
    const qint64 seconds = GetPlayTime(port);
    // Without a picture time the caller's structure stays as it was. A null pointer does no harm
    // to the result, which is the seconds alone.
    if (seconds > 0)
        Give(time, KWX::ToNetTime(QDateTime::fromSecsSinceEpoch(seconds)));
    return seconds;
}

int RenderComponent::GetColor(int port, int* brightness, int* contrast, int* saturation, int* hue)
{
    return With(m_context.ports, port, [=](Port& target) {
        const Colour colour = target.GetCanvas().GetSettings().view.colour;
        // The outputs are filled in order up to the first null pointer, where the call fails: with
        // `contrast` null, only the brightness is written.
        return Give(brightness, colour.brightness) && Give(contrast, colour.contrast) &&
               Give(saturation, colour.saturation) && Give(hue, colour.hue);
    });
}

int RenderComponent::SetColor(int port, int brightness, int contrast, int saturation, int hue)
{
    const Colour colour{brightness, contrast, saturation, hue};
    // All four values are checked together before the port is touched, so one bad value leaves the
    // old colours in place.
    if (!colour.IsValid())
        return KWX::kFailed;
    return ChangeSettings(m_context.ports, port, [&](Canvas::Settings& settings) { settings.view.colour = colour; });
}

int RenderComponent::SetRenderRegion(int port, const tagRECT& region, KWX::WindowHandle, bool enable)
{
    // A region that is disabled, empty or reversed becomes a null rectangle, which replaces the
    // zoom set before.
    const bool zooms = enable && region.left < region.right && region.top < region.bottom;
    // The right and bottom edges of a RECT lie outside it, but both corner points of a QRect lie
    // inside. So 10 to 110 becomes the columns 10 to 109, a width of 100.
    const QRect zoom =
        zooms ? QRect(QPoint(region.left, region.top), QPoint(region.right - 1, region.bottom - 1)) : QRect();
    return ChangeSettings(m_context.ports, port, [&](Canvas::Settings& settings) { settings.view.zoom = zoom; });
}

int RenderComponent::SetSplitMode(int port, int mode)
{
    // Regions are laid out for one split mode: a change of mode drops them, while setting the same
    // mode again keeps them.
    const auto change = [mode](Canvas::Settings& settings) {
        if (std::exchange(settings.view.splitMode, mode) != mode)
            settings.view.regions.clear();
    };
    // A negative region count refuses the mode before any setting is changed.
    return View::RegionCount(mode) >= 0 && ChangeSettings(m_context.ports, port, change) == KWX::kOk ? KWX::kDone : 0;
}

int RenderComponent::SetDisplayRegion(int port, const KWX::DISPLAYRECT_RENDER* regions)
{
    if (!regions)
        return KWX::kFailed;
    return ChangeSettings(m_context.ports, port, [regions](Canvas::Settings& settings) {
        // The array must hold as many entries as the present split mode has regions, so the mode
        // has to be set first. The count is read from the very settings that receive the regions.
        settings.view.regions.assign(regions, regions + View::RegionCount(settings.view.splitMode));
    });
}

quint64 RenderComponent::GetRenderHandle(int port)
{
    // The handle is the port number itself, and 0 stands for no port.
    return Acknowledge(port) == KWX::kOk ? port : 0;
}

int RenderComponent::SetOverlayDrawer(int port, KWX::OverlayPainter drawer, void* user)
{
    return ChangeSettings(m_context.ports, port, [=](Canvas::Settings& settings) { settings.drawer = {drawer, user}; });
}

int RenderComponent::SetOverlayDrawFunc(int port, KWX::OverlayPainter function, void* user)
{
    // Kept apart from the drawer of SetOverlayDrawer, so setting one does not replace the other.
    return ChangeSettings(m_context.ports, port, [=](Canvas::Settings& settings) {
        settings.frameDrawer = {function, user};
    });
}

int RenderComponent::EnableOverlay(int port)
{
    return ChangeSettings(m_context.ports, port, [](Canvas::Settings& settings) { settings.overlaysEnabled = true; });
}

int RenderComponent::CapturePicture(int port, char* buffer, long size, int* length, KWX::pic_format_e format)
{
    // An unknown port goes on with an empty file, so that a message tells of this failure too.
    const auto target = m_context.ports.Find(port);
    const QByteArray file = target ? Encode(target->GetCanvas().Picture(), format) : QByteArray();
    // The picture is copied whole or not at all: a file of 50000 bytes with a `size` of 40000
    // fails and reports a length of 0.
    const bool fits = buffer && !file.isEmpty() && file.size() <= size;
    if (fits)
        std::copy(file.begin(), file.end(), buffer);

    KWX::RenderMsg message{KWX::RenderMsg::Response, KWX::RenderMsg::PictureCaptured, port, ToResult(fits)};
    message.length = fits ? file.size() : 0;
    Give(length, message.length);
    Send(message);
    return message.result;
}

int RenderComponent::CaptureVisibleFrame(int port, int)
{
    return With(m_context.ports, port, [&](Port& target) {
        // The copy has no padding between its rows.
        const QImage image = target.GetCanvas().PictureAsShown().convertToFormat(QImage::Format_RGBX8888);
        if (image.isNull())
            return false;
        KWX::RenderMsg message{KWX::RenderMsg::Notice, KWX::RenderMsg::VisibleFrame, port};
        message.width = image.width();
        message.height = image.height();
        message.value = image.format();
        // SaveFrameToFile later asks the reporter for these pixels, and accepts only the format
        // sent here.
        m_reporter.SendFrame(message, {reinterpret_cast<const char*>(image.bits()), int(image.sizeInBytes())});
        return true;
    });
}

int RenderComponent::SaveFrameToFile(int, const char* frame, long, long width, long height, int pixelFormat,
                                     int quality, const char* path, int format)
{
    // The caller's pointer serves to look the frame up, and its length argument is ignored: the
    // size checked below is that of the bytes found.
    const QByteArray pixels = m_reporter.FindFrame(frame);
    // Dividing avoids the overflow that width times height could cause. A frame of 1228800 bytes
    // holds 307200 pixels, so a height of 480 allows a width up to 640. An empty array allows
    // none.
    if (pixelFormat != QImage::Format_RGBX8888 || width <= 0 || height <= 0 ||
        width > pixels.size() / long{sizeof(QRgb)} / height)
        return KWX::kFailed;

    // This constructor does not copy the pixels, so `pixels` must outlive the image.
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), static_cast<int>(width),
                       static_cast<int>(height), QImage::Format_RGBX8888);
    const QByteArray file = Encode(image, format, quality);
    // An image that cannot be encoded is not written, so a file already at the path is left alone.
    return ToResult(!file.isEmpty() && Common::SaveAtomically(QString::fromUtf8(path), file));
}

bool RenderComponent::StartRecord(int port, const char* path, int)
{
    const auto target = m_context.ports.Find(port);
    return target && target->StartRecording(QString::fromUtf8(path));
}

bool RenderComponent::StopRecord(int port)
{
    const auto target = m_context.ports.Find(port);
    return target && target->StopRecording();
}

int RenderComponent::OpenSound(int port, int audioIndex)
{
    // While the number of tracks is unknown, any index from 0 up is accepted. Once it is known the
    // index must be below it: with two tracks 0 and 1 pass, and with none 0 still does.
    return With(m_context.ports, port, [&](Port& target) {
        // A stream without sound can be listened to, and is silent.
        if (audioIndex < 0 || audioIndex >= std::max(1, target.AudioTrackCount().value_or(audioIndex + 1)))
            return false;
        // Opened before any port is changed, so a failure leaves the present sound as it is.
        const auto speaker = m_context.Audio()->OpenSpeaker(SoundDecoder::kSampleRate);
        if (!speaker)
            return false;

        // One port is heard at a time: the chosen one gets the speaker and the others are
        // silenced. The lock keeps two such calls from mixing and leaving two ports audible.
        const std::lock_guard lock(m_soundMutex);
        for (const auto& [id, other] : m_context.ports.All())
            other->SetSound(id == port ? Sound{speaker, audioIndex} : Sound());
        return true;
    });
}

int RenderComponent::CloseSound(int port, int audioIndex)
{
    const std::lock_guard lock(m_soundMutex);
    return With(m_context.ports, port, [=](Port& target) {
        // Naming a track other than the open one leaves the sound on, and the call still succeeds.
        if (target.GetSound().audioIndex == audioIndex)
            target.SetSound({});
    });
}

int RenderComponent::GetOpenAudioPort(int* port)
{
    // Stays 0 if no port is heard, which is a success as well; only a null pointer fails.
    int heard = 0;
    for (const auto& [id, candidate] : m_context.ports.All()) {
        if (candidate->GetSound().speaker)
            heard = static_cast<int>(id);
    }
    return ToResult(Give(port, heard));
}

int RenderComponent::GetAudioChannelCount(int port, int* count)
{
    return With(m_context.ports, port, [=](Port& target) {
        const int tracks = target.AudioTrackCount().value_or(0);
        // No tracks, or a number not known yet, is a failure and leaves `count` unwritten.
        return tracks > 0 && Give(count, tracks);
    });
}

int RenderComponent::GetFreeAudioPort(int, int* port)
{
    if (!Give(port, m_context.NewPortId()))
        return KWX::kFailed;
    m_talkPorts.Add(*port, std::make_shared<TalkPort>(m_context.Audio()));
    return KWX::kOk;
}

int RenderComponent::SetAudioDataCallback(int port, KWX::AudioDataCallback callback, void* user)
{
    return With(m_talkPorts, port, [=](TalkPort& target) { target.SetCallback(callback, user); });
}

int RenderComponent::StartAudioCapture(int port, long audioType, long bitsPerSample, long samplesPerSecond)
{
    // The rate is checked while it is still a long, so the cast below cannot change its value.
    if (audioType != kPcmAudio || bitsPerSample != kSampleBits || samplesPerSecond <= 0 ||
        samplesPerSecond > kMaxSampleRate)
        return KWX::kFailed;
    return With(m_talkPorts, port,
                [=](TalkPort& target) { return target.StartCapture(static_cast<int>(samplesPerSecond)); });
}

int RenderComponent::StartLocalAudioCapture(int port, long audioType, long bitsPerSample, long samplesPerSecond)
{
    // The qualified call reaches this class's own version even if a derived class overrides it.
    return RenderComponent::StartAudioCapture(port, audioType, bitsPerSample, samplesPerSecond);
}

int RenderComponent::StopAudioCapture(int port)
{
    return With(m_talkPorts, port, [](TalkPort& target) { target.StopCapture(); });
}

int RenderComponent::InputAudioData(int port, const char* data, int length)
{
    // Null or empty data is refused before it reaches the port.
    return With(m_talkPorts, port, [=](TalkPort& target) { return data && length > 0 && target.Play({data, length}); });
}

KWX::AudioDataCallback RenderComponent::GetRtpDataCallback()
{
    // A lambda without captures converts to a plain function pointer, so the component has to come
    // back through `user`. That must have been an IRenderComponent pointer when it was passed,
    // since a void pointer may only be cast back to the type it came from.
    return [](unsigned char* data, unsigned long length, void* user) {
        const auto* self = dynamic_cast<RenderComponent*>(static_cast<IRenderComponent*>(user));
        if (!self)
            return;
        // The data names no port, so it is played on each talk port that SetPlaySession has bound
        // to the RTP talk session.
        for (const auto& [id, port] : self->m_talkPorts.All()) {
            if (port->Session() == KWX::kRtpTalkSession)
                port->Play({reinterpret_cast<const char*>(data), static_cast<int>(length)});
        }
    };
}

int RenderComponent::StartFisheye(int port)
{
    return With(m_context.ports, port, [](Port& target) { target.isFisheyeStarted = true; });
}

int RenderComponent::CloseFisheye(int port)
{
    return With(m_context.ports, port, [](Port& target) { target.isFisheyeStarted = false; });
}

bool RenderComponent::GetFisheyeState(int port)
{
    const auto target = m_context.ports.Find(port);
    // An unknown port reads as not started.
    return target && target->isFisheyeStarted;
}

} // namespace host::media
