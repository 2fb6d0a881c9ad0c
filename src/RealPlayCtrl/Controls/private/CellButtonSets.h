#pragma once

#include <utility>

// Which buttons the bar of a live cell offers when the mouse enters it. Plain values; any thread.
namespace LiveControls {

enum class CellButtonSet
{
    None, ///< The bar keeps the types it has.
    Default,
    Live,
    FishLinkFirst,
    FishLinkOther,
    CloseOnly,
    Emap,
    Zoom,
    Door,
};

/// What the choice depends on: the control's flags and the cell's play record.
struct CellButtonFacts
{
    bool fishLinkMode = false;
    bool onlyCloseButton = false;
    bool autoAdjustButtons = false;
    bool autoVideoTalkButtons = false;
    bool autoAccessButtons = false;
    /// The control's variant puts instant replay into its default set.
    bool replayInDefaultSet = false;
    bool firstCell = false;
    /// The camera id names a device and a channel, both 0 or more.
    bool idReadable = false;
    bool emap = false;
    /// The record's stream type is not 0.
    bool streamTypeSet = false;
    bool doorDevice = false;
};

struct CellButtonChoice
{
    CellButtonSet set = CellButtonSet::None;
    /// The cell cannot be controlled: every button is shown disabled but cancel.
    bool uncontrollable = false;

    friend bool operator==(const CellButtonChoice& a, const CellButtonChoice& b)
    {
        return a.set == b.set && a.uncontrollable == b.uncontrollable;
    }
};

CellButtonChoice ChooseCellButtons(const CellButtonFacts& facts);

/// The button types of a set, in the bar's order, and their count; none for `None`.
std::pair<const int*, int> ButtonsOf(CellButtonSet set);

} // namespace LiveControls
