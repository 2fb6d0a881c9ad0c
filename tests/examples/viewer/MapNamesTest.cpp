#include "MapNames.h"

#include <gtest/gtest.h>

namespace {

using Place = viewer::MapNames::Place;

/// A pin 40 wide and 40 high standing on (x, y), with a label of the width above it.
Place PinAt(double x, double y, double labelWidth = 60)
{
    return {QRectF(x - 20, y - 40, 40, 40), QRectF(x - labelWidth / 2, y - 70, labelWidth, 25)};
}

} // namespace

TEST(MapNames, ANameIsDrawnOnlyWholeInTheViewAndClearOfOtherNamesAndPins)
{
    const QRectF view(0, 0, 400, 300);
    struct Case
    {
        const char* what;
        std::vector<Place> places;
        std::vector<bool> drawn;
    };
    const Case cases[] = {
        {"apart", {PinAt(100, 150), PinAt(300, 150)}, {true, true}},
        {"the first of two names that meet", {PinAt(100, 150), PinAt(150, 150)}, {true, false}},
        {"a name over the pin of another", {PinAt(100, 150), PinAt(100, 200)}, {true, false}},
        {"a name that leaves the view at the top", {PinAt(100, 60), PinAt(300, 150)}, {false, true}},
        {"a name that leaves the view at the side", {PinAt(390, 150)}, {false}},
        // A name left out is in no one's way, but every pin is, named or not.
        {"next to one left out", {PinAt(100, 60), PinAt(130, 150)}, {false, true}},
        {"under the pin of a point without a name", {{QRectF(80, 50, 40, 40), {}}, PinAt(100, 150)}, {false, false}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(viewer::MapNames::Readable(test.places, view), test.drawn) << test.what;
}
