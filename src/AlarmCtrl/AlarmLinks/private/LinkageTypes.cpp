/*
 * Tells whether an alarm type belongs to one of the lists, by scanning a single table of number
 * ranges. A type may be in several lists or in none.
 */
#include "AlarmCtrl/AlarmLinks/private/LinkageTypes.h"

#include <algorithm>
#include <iterator>

namespace Ambrel::Links {

namespace {

struct TypeRange
{
    TypeList list;
    int first;
    int last;
};

// Both ends belong to the range, so a single type has the same number twice. Type 120 is in
// AccessEvent, CredentialTexts and GroupRefusal at once.
constexpr TypeRange kTypeRanges[] = {
    {TypeList::CommonSound, 25, 25},       {TypeList::CommonSound, 27, 27},       {TypeList::CommonSound, 42, 56},
    {TypeList::AccessEvent, 101, 198},     {TypeList::CredentialTexts, 106, 142}, {TypeList::CredentialTexts, 147, 167},
    {TypeList::CredentialTexts, 182, 187}, {TypeList::CredentialTexts, 189, 189}, {TypeList::DeviceEvent, 2, 2},
    {TypeList::DeviceEvent, 24, 25},       {TypeList::DeviceEvent, 27, 27},       {TypeList::DeviceEvent, 101, 106},
    {TypeList::DeviceEvent, 110, 111},     {TypeList::DeviceEvent, 126, 126},     {TypeList::DeviceEvent, 128, 128},
    {TypeList::DeviceEvent, 130, 130},     {TypeList::DeviceEvent, 144, 144},     {TypeList::DeviceEvent, 168, 181},
    {TypeList::GroupRefusal, 120, 120},    {TypeList::GroupRefusal, 134, 137},
};

} // namespace

bool InTypeList(TypeList list, int alarmType)
{
    // One matching row is enough, and the order of the rows does not matter. For DeviceEvent, 126
    // matches its own row, while 127 falls between two rows and gives false.
    return std::any_of(std::begin(kTypeRanges), std::end(kTypeRanges), [&](const TypeRange& range) {
        return range.list == list && alarmType >= range.first && alarmType <= range.last;
    });
}

} // namespace Ambrel::Links
