/*
 * Checks that a camera's channel exists and opens a device recording on a render port. FindChannel
 * turns a camera id into a device id and channel number. Open works in stages, first the playback
 * session, then the port, then the binding, and undoes the earlier stages when a later one fails.
 * After success the caller holds both the session and the port.
 */
#include "Playback/DeviceRecordSession.h"

#include "Common/ChannelId.h"
#include "KWX/Playback.h"
#include "KWX/Render.h"
#include "ULVOLogic/DeviceTypes.h"
#include "ULVOLogic/IDeviceManager.h"

namespace Ambrel::DeviceRecord {
namespace {

constexpr int kProvider = 1;
constexpr int kRecordKind = 1;

} // namespace

std::optional<std::pair<qint64, int>> FindChannel(ULVOLogic::IDeviceManager* devices, const QString& cameraId)
{
    const auto id = Ambrel::ChannelId::ParseFourFields(cameraId);
    const auto number = id ? id->ChannelNumber() : std::nullopt;
    if (!number || !devices)
        return std::nullopt;
    const qint64 deviceId = id->deviceId;
    const int channel = *number;
    const ULVOLogic::Held<ULVOLogic::IDevice> device(devices->GetDevice(deviceId));
    // The channel object is fetched only to see that it exists; the caller gets just its number.
    if (!device || !ULVOLogic::Held<ULVOLogic::IUnit>(device->GetChannel(UnitType::Video, channel)))
        return std::nullopt;
    return std::make_pair(deviceId, channel);
}

std::variant<Session, Refusal> Open(KWX::IPlaybackComponent& playback, KWX::IRenderComponent& render,
                                    KWX::IPlaybackListener* listener, const QByteArray& channel, quint64 start,
                                    quint64 end, KWX::WindowHandle window,
                                    const std::function<void(int port)>& beforeBinding, quint64 margin)
{
    // Only the request is widened: with an end of 1000 and the usual margin of 10 the component is
    // asked up to 1010.
    const int session = playback.PlaybackByTime(channel.constData(), start, end + margin, render.GetPlaybackSink(),
                                                &render, listener, kRecordKind, 0, 0, 0);
    if (session < 0)
        return Refusal::NotFound;
    int port = 0;
    if (render.SetPlayParam(kProvider, window, &port) != KWX::kOk) {
        playback.ClosePlayback(session);
        return Refusal::PortRefused;
    }
    // Runs before the binding can fail, so the callback may have set up a port that is freed a
    // moment later on SessionRefused.
    if (beforeBinding)
        beforeBinding(port);
    if (render.SetPlaySession(port, session) != KWX::kOk) {
        playback.ClosePlayback(session);
        render.FreePort(port);
        return Refusal::SessionRefused;
    }
    return Session{session, port};
}

} // namespace Ambrel::DeviceRecord
