#pragma once

namespace LiveEngine {

/// How many device pixels an overlay takes for one logical pixel on the primary screen: a whole number, at least 1.
int ScreenFactor();

} // namespace LiveEngine
