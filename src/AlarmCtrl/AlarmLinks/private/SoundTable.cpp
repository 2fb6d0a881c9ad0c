/*
 * Finds the sound index of an alarm type. The compact ranges are expanded on first use into a map
 * with one entry per type, which later lookups and the size count only read.
 */
#include "AlarmCtrl/AlarmLinks/private/SoundTable.h"

#include <QMap>

namespace Ambrel::Links {

namespace {

/// Alarm types first to last play the sounds from firstIndex on, one each.
struct SoundRange
{
    int firstType;
    int lastType;
    int firstIndex;
};

// For example, {148, 160, 93} gives type 148 index 93 and type 160 index 105. Ranges must not
// share a type, since the later insert would silently replace the earlier index.
constexpr SoundRange kSoundRanges[] = {
    {1, 1, 0},        {2, 2, 11},      {3, 3, 2},        {6, 6, 1},        {7, 7, 43},       {8, 8, 42},
    {10, 10, 5},      {12, 12, 41},    {14, 14, 44},     {21, 22, 3},      {24, 24, 83},     {28, 28, 8},
    {29, 29, 10},     {30, 30, 9},     {31, 32, 6},      {34, 40, 45},     {101, 101, 66},   {103, 103, 67},
    {105, 105, 84},   {107, 107, 89},  {108, 109, 85},   {110, 110, 90},   {113, 113, 88},   {116, 116, 87},
    {119, 119, 68},   {120, 120, 107}, {123, 124, 109},  {125, 125, 115},  {128, 128, 114},  {131, 133, 111},
    {141, 142, 91},   {148, 160, 93},  {161, 162, 116},  {163, 163, 119},  {164, 164, 108},  {166, 166, 118},
    {167, 167, 120},  {168, 177, 69},  {178, 178, 81},   {179, 181, 63},   {182, 182, 106},  {183, 184, 79},
    {185, 187, 121},  {189, 189, 82},  {302, 303, 12},   {304, 304, 37},   {305, 305, 17},   {306, 306, 25},
    {307, 307, 32},   {309, 309, 34},  {310, 310, 36},   {311, 311, 33},   {314, 314, 26},   {316, 316, 31},
    {326, 326, 19},   {562, 562, 62},  {577, 577, 18},   {578, 578, 35},   {579, 579, 20},   {665, 665, 16},
    {675, 675, 27},   {826, 826, 28},  {833, 833, 24},   {856, 856, 30},   {886, 886, 29},   {892, 894, 38},
    {933, 934, 14},   {953, 953, 58},  {1001, 1001, 21}, {1002, 1002, 23}, {1003, 1003, 22}, {1080, 1080, 59},
    {4001, 4002, 60},
};

const QMap<int, int>& Table()
{
    // Initialised once, even when two threads make the first lookup together.
    static const QMap<int, int> table = [] {
        QMap<int, int> map;
        for (const SoundRange& range : kSoundRanges) {
            for (int type = range.firstType; type <= range.lastType; ++type)
                map.insert(type, range.firstIndex + type - range.firstType);
        }
        return map;
    }();
    return table;
}

} // namespace

std::optional<int> SoundIndexOfType(int alarmType)
{
    // A missing type has to be told apart from index 0, which is a real result: type 1 has it.
    const auto found = Table().constFind(alarmType);
    if (found == Table().constEnd())
        return std::nullopt;
    return *found;
}

int SoundTableSize()
{
    // Counts types, not ranges: {34, 40, 45} alone adds seven.
    return Table().size();
}

} // namespace Ambrel::Links
