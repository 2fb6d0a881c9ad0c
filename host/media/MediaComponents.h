#pragma once

#include "host/media/PaintRecord.h"

#include <memory>

namespace VeskPluginAPI {
struct IMoudleManager;
}

namespace host {

class DeviceManager;

namespace media {
class Context;
class DownloadComponent;
class RecordQueryModule;
class RenderComponent;
class StreamComponent;
} // namespace media

/// Builds and owns the media components, which work on FFmpeg's libraries, and enters them in the module record.
class MediaComponents
{
public:
    /// Both outlive it.
    MediaComponents(const DeviceManager& devices, VeskPluginAPI::IMoudleManager& modules);
    ~MediaComponents();

    media::Context& Context();
    media::DownloadComponent& Downloads();
    media::RenderComponent& Render();
    media::StreamComponent& Streams();
    /// The platform SDK's record module, which the SDK entity hands out.
    media::RecordQueryModule& RecordQuery();

    /// All zero for an unknown or freed port.
    media::PaintRecord Painted(int port) const;

private:
    struct Parts;
    const std::unique_ptr<Parts> m_parts;
};

} // namespace host
