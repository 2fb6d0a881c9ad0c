#pragma once

#include "KWX/Types.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

namespace KWX {
class IPlaybackComponent;
class IPlaybackListener;
class IRenderComponent;
} // namespace KWX

namespace ULVOLogic {
class IDeviceManager;
}

/// How the players play a device's recording between two times: the channel is checked, the playback component
/// asked, and its session bound to a render port on the player's window. Shared by the record player and the alarm
/// player's mini player. GUI thread.
namespace Ambrel::DeviceRecord {

/// The device is asked for this many seconds beyond the end, so that the last picture arrives.
constexpr quint64 kEndMargin = 10;
/// For a player that must show nothing past its end, as a day's playback shows nothing of the next day.
constexpr quint64 kExactEnd = 0;

/// The device id and channel of a camera id of exactly four fields whose device and video channel exist.
std::optional<std::pair<qint64, int>> FindChannel(ULVOLogic::IDeviceManager* devices, const QString& cameraId);

struct Session
{
    int session = -1;
    int port = -1;
};

enum class Refusal
{
    NotFound,      ///< the playback component has no recording there
    PortRefused,   ///< the render component gave no port; the session is closed
    SessionRefused ///< the port would not take the session; both are given back
};

/// Opens the playback of `channel` (the component form) and binds it; the component is asked up to `margin` seconds
/// past the end. `beforeBinding` runs on the new port before the session is bound to it.
std::variant<Session, Refusal> Open(KWX::IPlaybackComponent& playback, KWX::IRenderComponent& render,
                                    KWX::IPlaybackListener* listener, const QByteArray& channel, quint64 start,
                                    quint64 end, KWX::WindowHandle window,
                                    const std::function<void(int port)>& beforeBinding = {},
                                    quint64 margin = kEndMargin);

} // namespace Ambrel::DeviceRecord
