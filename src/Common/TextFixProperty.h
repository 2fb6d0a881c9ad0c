#pragma once

namespace Ambrel {

/// A widget with this dynamic property set to true fits its own text, so the application style leaves it alone.
inline constexpr char kSkipTextFixProperty[] = "bSkipTextFix";

} // namespace Ambrel
