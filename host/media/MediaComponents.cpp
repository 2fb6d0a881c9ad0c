/*
 * Creates the media components around one shared context and enters pointers to them in the
 * caller's module record. The accessors hand out references to the same objects. All of them live
 * in a single Parts object, so the context, the pointers and the references end together with
 * MediaComponents.
 */
#include "host/media/MediaComponents.h"

#include "VeskPluginAPI/IMoudleManager.h"
#include "host/media/CaptureComponent.h"
#include "host/media/DownloadComponent.h"
#include "host/media/DrawComponent.h"
#include "host/media/PlaybackComponent.h"
#include "host/media/Port.h"
#include "host/media/QueryComponent.h"
#include "host/media/RecordComponent.h"
#include "host/media/RecordQueryModule.h"
#include "host/media/RenderComponent.h"
#include "host/media/StreamComponent.h"
#include "host/media/TalkComponent.h"

namespace host {

struct MediaComponents::Parts
{
    explicit Parts(const DeviceManager& devices)
        : context(devices)
    {}

    // Comes first because the components below are built from it; members are destroyed in reverse
    // order, so it also outlives them.
    media::Context context;
    // Ports call these two, so they outlive the render component.
    media::DrawComponent draw{context};
    media::TalkComponent talk{context};
    media::RenderComponent render{context};
    media::StreamComponent streams{context};
    media::PlaybackComponent playback{context};
    media::QueryComponent query{context};
    media::RecordComponent record{context};
    media::CaptureComponent capture{context};
    // Not entered in the module record; RecordQuery() hands it out.
    media::RecordQueryModule recordQuery{context};
    media::DownloadComponent downloads;
};

MediaComponents::MediaComponents(const DeviceManager& devices, VeskPluginAPI::IMoudleManager& modules)
    : m_parts(std::make_unique<Parts>(devices))
{
    // The record gets plain pointers and no ownership: they hold only while this object lives.
    modules.pIvsDrawModule = &m_parts->draw;
    modules.pTalkStreamModule = &m_parts->talk;
    modules.pRenderModule = &m_parts->render;
    modules.pRealStreamModule = &m_parts->streams;
    modules.pPlaybackModule = &m_parts->playback;
    modules.pQueryModule = &m_parts->query;
    modules.pRecordAccessModule = &m_parts->record;
    // One component fills two entries, so both lead to the same state.
    modules.pKIVService29 = &m_parts->record;
    modules.pPicAccessModule = &m_parts->capture;
    modules.pDownloadModule = &m_parts->downloads;
}

// Defined here because unique_ptr needs the complete Parts to delete it, and the header merely
// declares it.
MediaComponents::~MediaComponents() = default;

media::DownloadComponent& MediaComponents::Downloads()
{
    return m_parts->downloads;
}

media::Context& MediaComponents::Context()
{
    return m_parts->context;
}

media::RenderComponent& MediaComponents::Render()
{
    return m_parts->render;
}

media::StreamComponent& MediaComponents::Streams()
{
    return m_parts->streams;
}

media::RecordQueryModule& MediaComponents::RecordQuery()
{
    return m_parts->recordQuery;
}

media::PaintRecord MediaComponents::Painted(int port) const
{
    const auto found = m_parts->context.ports.Find(port);
    return found ? found->GetCanvas().Painted() : media::PaintRecord();
}

} // namespace host
