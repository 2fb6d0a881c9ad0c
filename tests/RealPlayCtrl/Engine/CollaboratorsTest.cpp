/*
 * Calls the engine's free functions and its fisheye overlay on a hand-built context, so that they
 * are tested apart from the engine object. With no component set, requests that need one return
 * Failed or false, while the scale mode of a cell can still be changed because it lives in the
 * context's own records.
 */
#include "Common/ResultCodes.h"
#include "KWX/Query.h"
#include "RealPlayCtrl/Engine/DisplayZoom.h"
#include "RealPlayCtrl/Engine/private/CellPorts.h"
#include "RealPlayCtrl/Engine/private/EngineContext.h"
#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeOverlay.h"

#include <gtest/gtest.h>

namespace {

using namespace LiveEngine;

struct Subscriber : KWX::IQuerySubsscriber
{
};

/// A context of its own, with no engine, grid or component.
struct Bare
{
    QObject timers;
    Subscriber subscriber;
    CDisplayZoom zoom;
    // Declared last because it is built from the members above; it is also destroyed before them.
    EngineContext context{&timers, timers, subscriber, {}, zoom};
};

TEST(EngineCollaborators, WorkOnAContextWithoutTheEngineAndRefuseWhatNeedsAComponent)
{
    Bare bare;
    EngineContext& context = bare.context;
    EXPECT_EQ(context.callbackUser, &bare.timers);
    EXPECT_FALSE(TalkIsOpen(context));
    EXPECT_EQ(InputRules(context, 3, "rules", 5), ResultCode::Failed);
    EXPECT_EQ(StopRecordingPort(context, 0), ResultCode::Failed);
    EXPECT_EQ(ZoomToRegion(context, 0, 1, 1, 1, 1, false, 1, true), ResultCode::Failed);
    EXPECT_FALSE(UsablePort(context, 0));
    EXPECT_FALSE(ZoomableWindow(context, 0));
    // Returns nothing to compare; the call only has to come back without a component.
    EnablePictureDraw(context, 0, true);

    const FisheyeOverlay overlay(context);
    EXPECT_TRUE(overlay.SwitchScale(2, 5));
    EXPECT_EQ(context.records.Find(2)->nScaleMode, 5);
    // Cells are numbered from 0, so the count itself is the first index to be refused.
    EXPECT_FALSE(overlay.SwitchScale(kGridCellCount, 5));
}

} // namespace
