#pragma once

#include <cstdint>

// The records of the SDK inside the rule data of an IVS alarm. Only the fields that the client reads are named; the
// rule data is read at byte offsets, never cast, because it comes from devices.

struct __STRUCT_N_TIME_EX
{
    int32_t dwYear = 0;
    int32_t dwMonth = 0;
    int32_t dwDay = 0;
    int32_t dwHour = 0;
    int32_t dwMinute = 0;
    int32_t dwSecond = 0;
    int32_t dwMillisecond = 0;
    int32_t dwReserved[2] = {};
};
static_assert(sizeof(__STRUCT_N_TIME_EX) == 36);

struct STRUCT_N_POINT_INFO_INFO
{
    int16_t nx = 0;
    int16_t ny = 0;
};
static_assert(sizeof(STRUCT_N_POINT_INFO_INFO) == 4);

struct STRUCT_N_PICTURE_INFORMATION
{
    int32_t dwOffSet = 0;
    int32_t dwFileLenth = 0;
};

namespace JorvSdk::IvsRecord {

/// Sizes and offsets of the records that are read in place.
namespace Object {
constexpr int kSize = 692;
constexpr int kPresent = 0;
constexpr int kLeft = 140;
constexpr int kTop = 144;
constexpr int kRight = 148;
constexpr int kBottom = 152;
constexpr int kSubType = 360;
} // namespace Object

namespace Candidate {
constexpr int kSize = 2664;
constexpr int kId = 20;
constexpr int kIdSize = 36;
constexpr int kOffset = 56;
constexpr int kLength = 60;
constexpr int kName = 2108;
constexpr int kNameSize = 64;
constexpr int kSimilarity = 2248;
} // namespace Candidate

} // namespace JorvSdk::IvsRecord
