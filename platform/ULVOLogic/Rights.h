#pragma once

#include <QtGlobal>

/// The bits of a user's or a role's rights on one channel.
namespace ChannelRight {
constexpr int Live = 16;
constexpr int Playback = 64;
constexpr int Export = 128;
constexpr int All = ~0;
} // namespace ChannelRight

/// The bits that open the client's modules.
namespace MenuRight {
constexpr quint64 Live = 1;
constexpr quint64 Playback = 2;
constexpr quint64 AlarmManager = 4;
constexpr quint64 DataSearch = quint64{1} << 41;
constexpr quint64 All = ~quint64{0};
} // namespace MenuRight
