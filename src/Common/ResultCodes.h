#pragma once

/// What an operation that returns an `int` gives, unless it has a more telling code.
namespace ResultCode {
constexpr int Ok = 0;
constexpr int Failed = -1;
constexpr int XmlSaveFailed = -19;
constexpr int XmlLoadFailed = -20;
} // namespace ResultCode

namespace PlayError {
/// A component is missing, or the user lacks the right.
constexpr int Unavailable = -7001;
constexpr int NoWindow = -7910;
} // namespace PlayError
