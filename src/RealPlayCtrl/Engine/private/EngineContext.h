#pragma once

#include "KWX/IvsDraw.h"
#include "KWX/Render.h"
#include "RealPlayCtrl/Engine/PlayCodes.h"
#include "RealPlayCtrl/Engine/private/EngineSignals.h"
#include "RealPlayCtrl/Engine/private/PlayRecordTable.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"

#include <QPointer>

class CDisplayZoom;

namespace JorvSdk {
class IJORVSDKEntity;
class IJORVSDKIntelligent;
} // namespace JorvSdk

namespace KWX {
class CQueryComponent;
class IQuerySubsscriber;
class IPlaybackComponent;
class IRealStreamComponent;
class ITalkStreamComponent;
} // namespace KWX

namespace LiveEngine {

class CrowdMaps;
class FisheyeViews;

namespace Split {
class SplitStore;
}

/// The engine's own callbacks, which the components call with `EngineContext::callbackUser`.
struct EngineCallbacks
{
    KWX::FirstIFrameCallback firstIFrame = nullptr;
    KWX::CrowdCallback crowd = nullptr;
    KWX::TrackSplitCallback trackSplit = nullptr;
    KWX::FisheyeStreamCallback fisheyeStream = nullptr;
};

/// What all collaborators of one engine share; it outlives them. Only `records` may be used off the GUI thread.
/// The grid and the components are borrowed, and any of them may be null.
struct EngineContext
{
    /// The engine gives the user value of its callbacks, the object that receives the timers, and the one that hears
    /// the query answers.
    EngineContext(void* user, QObject& timers, KWX::IQuerySubsscriber& subscriber,
                  const EngineCallbacks& engineCallbacks, CDisplayZoom& displayZoom)
        : callbackUser(user)
        , timerReceiver(timers)
        , querySubscriber(subscriber)
        , callbacks(engineCallbacks)
        , zoom(displayZoom)
    {}

    void* const callbackUser;
    QObject& timerReceiver;
    KWX::IQuerySubsscriber& querySubscriber;
    const EngineCallbacks callbacks;
    /// Raised here, passed on by the engine.
    EngineSignals events;
    CDisplayZoom& zoom;
    PlayRecordTable records;

    QPointer<QVideoPlayDlg> grid;
    KWX::IRealStreamComponent* stream = nullptr;
    KWX::ITalkStreamComponent* talk = nullptr;
    KWX::IPlaybackComponent* playback = nullptr;
    KWX::CQueryComponent* query = nullptr;
    KWX::IRenderComponent* render = nullptr;
    KWX::IIvsDrawComponent* draw = nullptr;
    JorvSdk::IJORVSDKEntity* sdk = nullptr;
    JorvSdk::IJORVSDKIntelligent* intelligent = nullptr;
    KWX::StreamSink streamSink = 0;
    /// These three outlive every collaborator but the context.
    const Split::SplitStore* splitStore = nullptr;
    CrowdMaps* crowd = nullptr;
    FisheyeViews* fisheyeViews = nullptr;
};

} // namespace LiveEngine
