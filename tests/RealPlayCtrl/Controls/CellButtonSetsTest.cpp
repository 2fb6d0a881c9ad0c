/*
 * Checks the two steps that decide which buttons a video cell offers. ChooseCellButtons turns a
 * set of facts about the cell and the control's modes into a named set and an uncontrollable flag,
 * and ButtonsOf turns that set into an ordered list of button numbers. Both tests are tables, so a
 * new rule or set is covered by adding a row.
 */
#include "RealPlayCtrl/Controls/private/CellButtonSets.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace LiveControls;

struct Case
{
    const char* name;
    CellButtonFacts facts;
    CellButtonChoice expected;
};

// The starting point for the adjusting rows: a readable id and a stream type, which alone give the
// Live set. Each row then changes only what its name says.
CellButtonFacts Adjusting()
{
    CellButtonFacts facts;
    facts.autoAdjustButtons = true;
    facts.idReadable = true;
    facts.streamTypeSet = true;
    return facts;
}

// Takes the facts by value, so the change works on a copy and rows cannot affect one another. The
// template parameter accepts the generic lambdas directly.
template <typename Change>
CellButtonFacts With(CellButtonFacts facts, Change change)
{
    change(facts);
    return facts;
}

TEST(CellButtonSets, EachCombinationOfFlagsAndRecordGetsItsSet)
{
    using Set = CellButtonSet;
    const Case cases[] = {
        {"no flag", {}, {Set::None, false}},
        {"adjusting", Adjusting(), {Set::Live, false}},
        {"adjusting, replay in the default set",
         With(Adjusting(), [](auto& f) { f.replayInDefaultSet = true; }),
         {Set::Default, false}},
        {"adjusting, fish link, first cell",
         With(Adjusting(),
              [](auto& f) {
                  // Fish link mode is stronger than close only: with both set, the first cell
                  // still gets FishLinkFirst.
                  f.fishLinkMode = true;
                  f.firstCell = true;
                  f.onlyCloseButton = true;
              }),
         {Set::FishLinkFirst, false}},
        {"adjusting, fish link, other cell",
         With(Adjusting(), [](auto& f) { f.fishLinkMode = true; }),
         {Set::FishLinkOther, false}},
        {"adjusting, close only",
         With(Adjusting(), [](auto& f) { f.onlyCloseButton = true; }),
         {Set::CloseOnly, false}},
        {"adjusting, stream type 0", With(Adjusting(), [](auto& f) { f.streamTypeSet = false; }), {Set::Zoom, false}},
        {"adjusting, e-map with stream type 0",
         With(Adjusting(),
              [](auto& f) {
                  // The e-map flag counts in adjusting mode only together with stream type 0.
                  // Without the flag that type gives Zoom, and with a stream type set the flag is
                  // ignored and Live results.
                  f.streamTypeSet = false;
                  f.emap = true;
              }),
         {Set::Emap, false}},
        {"adjusting, e-map with a stream type", With(Adjusting(), [](auto& f) { f.emap = true; }), {Set::Live, false}},
        {"adjusting, unreadable id", With(Adjusting(), [](auto& f) { f.idReadable = false; }), {Set::Live, true}},
        {"adjusting, unreadable id, close only",
         With(Adjusting(),
              [](auto& f) {
                  // An unreadable id does not change the set that is chosen; it only raises the
                  // uncontrollable flag beside it.
                  f.idReadable = false;
                  f.onlyCloseButton = true;
              }),
         {Set::CloseOnly, true}},
        {"adjusting, unreadable id of an e-map",
         With(Adjusting(),
              [](auto& f) {
                  // The exception: an e-map cell is not marked uncontrollable although its id
                  // cannot be read.
                  f.idReadable = false;
                  f.emap = true;
                  f.streamTypeSet = false;
              }),
         {Set::Emap, false}},
        {"video talk", With({}, [](auto& f) { f.autoVideoTalkButtons = true; }), {Set::Live, false}},
        {"video talk, door device",
         With({},
              [](auto& f) {
                  // A door device in video talk mode gets Door even with the access flag set, so
                  // video talk is decided before access control.
                  f.autoVideoTalkButtons = true;
                  f.doorDevice = true;
                  f.autoAccessButtons = true;
              }),
         {Set::Door, false}},
        {"access control", With({}, [](auto& f) { f.autoAccessButtons = true; }), {Set::Live, false}},
        {"access control, e-map",
         With({},
              [](auto& f) {
                  f.autoAccessButtons = true;
                  f.emap = true;
              }),
         {Set::Emap, false}},
        {"adjusting wins over the others",
         With(Adjusting(),
              [](auto& f) {
                  // These two flags alone would give Door, as above; the adjusting flag is looked
                  // at first and gives Live.
                  f.autoVideoTalkButtons = true;
                  f.doorDevice = true;
              }),
         {Set::Live, false}},
    };
    for (const Case& c : cases) {
        const CellButtonChoice choice = ChooseCellButtons(c.facts);
        EXPECT_EQ(choice.set, c.expected.set) << c.name;
        EXPECT_EQ(choice.uncontrollable, c.expected.uncontrollable) << c.name;
    }
}

TEST(CellButtonSets, EachSetListsItsButtonsInTheBarsOrder)
{
    using namespace CellButton;
    // Vectors compare element by element, so the order is checked too. Default is Live with
    // InstantReplay put between Talk and ZoomIn.
    const std::pair<CellButtonSet, std::vector<int>> cases[] = {
        {CellButtonSet::None, {}},
        {CellButtonSet::Default, {LocalRecord, Capture, Audio, Talk, InstantReplay, ZoomIn, CloseVideo}},
        {CellButtonSet::Live, {LocalRecord, Capture, Audio, Talk, ZoomIn, CloseVideo}},
        {CellButtonSet::FishLinkFirst, {LocalRecord, Capture, Audio, Talk}},
        {CellButtonSet::FishLinkOther, {LocalRecord, Capture, Audio, Talk, ZoomIn}},
        {CellButtonSet::CloseOnly, {CloseVideo}},
        {CellButtonSet::Emap, {ReturnToParentMap, CloseVideo}},
        {CellButtonSet::Zoom, {ZoomIn, CloseVideo}},
        {CellButtonSet::Door, {Shout, Unlock, Capture, LocalRecord, CloseVideo}},
    };
    for (const auto& [set, expected] : cases) {
        // The result is a pointer with a count, and None has the count 0, which makes an empty
        // vector.
        const auto [buttons, count] = ButtonsOf(set);
        EXPECT_EQ(std::vector<int>(buttons, buttons + count), expected) << static_cast<int>(set);
    }
}

} // namespace
