#pragma once

#include "KWX/IvsDraw.h"
#include "KWX/Render.h"
#include "RealPlayCtrl/Engine/PlayCodes.h"
#include "RealPlayCtrl/Engine/private/PlayRecordTable.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"

#include <QPointer>

class CDisplayZoom;
class QRealPlayFunction;

namespace JorvSdk {
class IJORVSDKEntity;
class IJORVSDKIntelligent;
} // namespace JorvSdk

namespace KWX {
class CQueryComponent;
class IPlaybackComponent;
class IRealStreamComponent;
class ITalkStreamComponent;
} // namespace KWX

namespace LiveEngine {

class CrowdMaps;

namespace Split {
class SplitStore;
}

/// What all collaborators of one engine share; it outlives them. Only `records` may be used off the GUI thread.
/// The grid and the components are borrowed, and any of them may be null.
struct EngineContext
{
    EngineContext(QRealPlayFunction& front, CDisplayZoom& displayZoom)
        : engine(front)
        , zoom(displayZoom)
    {}

    /// Emits the signals, is the user value of callbacks, and leads to the operations of other collaborators.
    QRealPlayFunction& engine;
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
    /// These two outlive every collaborator but the context.
    const Split::SplitStore* splitStore = nullptr;
    CrowdMaps* crowd = nullptr;
};

} // namespace LiveEngine
