#include "RealPlayCtrl/Controls/private/CellButtonSets.h"

#include "RealPlayCtrl/VideoWindow/GridTypes.h"

#include <iterator>

namespace LiveControls {
namespace {

using namespace CellButton;

constexpr int kDefaultSet[] = {LocalRecord, Capture, Audio, Talk, InstantReplay, ZoomIn, CloseVideo};
constexpr int kLiveSet[] = {LocalRecord, Capture, Audio, Talk, ZoomIn, CloseVideo};
constexpr int kFishLinkFirstSet[] = {LocalRecord, Capture, Audio, Talk};
constexpr int kFishLinkOtherSet[] = {LocalRecord, Capture, Audio, Talk, ZoomIn};
constexpr int kCloseOnlySet[] = {CloseVideo};
constexpr int kEmapSet[] = {ReturnToParentMap, CloseVideo};
constexpr int kZoomSet[] = {ZoomIn, CloseVideo};
constexpr int kDoorSet[] = {Shout, Unlock, Capture, LocalRecord, CloseVideo};

template <std::size_t Size>
std::pair<const int*, int> Buttons(const int (&set)[Size])
{
    return {set, static_cast<int>(Size)};
}

/// The set of a cell whose video the control drives.
CellButtonSet ControlSet(const CellButtonFacts& facts)
{
    if (facts.fishLinkMode)
        return facts.firstCell ? CellButtonSet::FishLinkFirst : CellButtonSet::FishLinkOther;
    if (facts.onlyCloseButton)
        return CellButtonSet::CloseOnly;
    return facts.replayInDefaultSet ? CellButtonSet::Default : CellButtonSet::Live;
}

} // namespace

CellButtonChoice ChooseCellButtons(const CellButtonFacts& facts)
{
    if (facts.autoAdjustButtons) {
        if (!facts.idReadable && !facts.emap)
            return {ControlSet(facts), true};
        if (facts.streamTypeSet)
            return {ControlSet(facts), false};
        return {facts.emap ? CellButtonSet::Emap : CellButtonSet::Zoom, false};
    }
    if (facts.autoVideoTalkButtons)
        return {facts.doorDevice ? CellButtonSet::Door : CellButtonSet::Live, false};
    if (facts.autoAccessButtons)
        return {facts.emap ? CellButtonSet::Emap : CellButtonSet::Live, false};
    return {};
}

std::pair<const int*, int> ButtonsOf(CellButtonSet set)
{
    switch (set) {
    case CellButtonSet::None:
        break;
    case CellButtonSet::Default:
        return Buttons(kDefaultSet);
    case CellButtonSet::Live:
        return Buttons(kLiveSet);
    case CellButtonSet::FishLinkFirst:
        return Buttons(kFishLinkFirstSet);
    case CellButtonSet::FishLinkOther:
        return Buttons(kFishLinkOtherSet);
    case CellButtonSet::CloseOnly:
        return Buttons(kCloseOnlySet);
    case CellButtonSet::Emap:
        return Buttons(kEmapSet);
    case CellButtonSet::Zoom:
        return Buttons(kZoomSet);
    case CellButtonSet::Door:
        return Buttons(kDoorSet);
    }
    return {nullptr, 0};
}

} // namespace LiveControls
