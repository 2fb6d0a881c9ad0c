/*
 * Holds the speed table of the play tool bar and the lookups on it. The lookups return pointers
 * into the static table, which stay valid for the whole run; null means that there is no such
 * rate. Next steps through the table row by row, so the order of the rows is the order in which
 * the speeds cycle.
 */
#include "Playback/PlaySpeed.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace PlaySpeed {
namespace {

// The half-speed tip keeps its trailing blank: translations are looked up by it.
constexpr Rate kRates[] = {
    {1.0 / 8, "1/8X", QT_TRANSLATE_NOOP("PlayCtrlToolBar", "1/8 times normal playback speed")},
    {1.0 / 4, "1/4X", QT_TRANSLATE_NOOP("PlayCtrlToolBar", "1/4 times normal playback speed")},
    {1.0 / 2, "1/2X", QT_TRANSLATE_NOOP("PlayCtrlToolBar", "1/2 times normal playback speed ")},
    {1, "1X", QT_TRANSLATE_NOOP("PlayCtrlToolBar", "Normal playback speed")},
    {2, "2X", QT_TRANSLATE_NOOP("PlayCtrlToolBar", "2 times normal playback speed")},
    {4, "4X", QT_TRANSLATE_NOOP("PlayCtrlToolBar", "4 times normal playback speed")},
    {8, "8X", QT_TRANSLATE_NOOP("PlayCtrlToolBar", "8 times normal playback speed")},
};
// Index of the 1X row; it has to move along when a row is added before it.
constexpr int kNormal = 3;

} // namespace

const Rate* begin()
{
    return std::begin(kRates);
}

const Rate* end()
{
    return std::end(kRates);
}

const Rate* FindLabel(const QString& label)
{
    const Rate* found =
        std::find_if(begin(), end(), [&](const Rate& rate) { return label == QLatin1String(rate.label); });
    return found != end() ? found : nullptr;
}

const Rate* FindSpeed(double speed)
{
    // The rates are powers of two, which a double holds exactly.
    const Rate* found = std::find_if(begin(), end(), [&](const Rate& rate) { return rate.speed == speed; });
    return found != end() ? found : nullptr;
}

const Rate& Next(double speed)
{
    // From 4 comes 8, from 8 the first row with 1/8, and from 3, which is no rate, 1X.
    const Rate* current = FindSpeed(speed);
    if (!current)
        return kRates[kNormal];
    return current + 1 != end() ? current[1] : kRates[0];
}

} // namespace PlaySpeed
