#pragma once

#include <QVector>

/// The arithmetic of the quick wizard, without widgets.
namespace Ambrel::GuideGeometry {

inline constexpr int kWindowSize = 5;

/// The step numbers that the window of five starting at `first` holds, out of `steps` (ascending). The window
/// keeps five steps in view near the end of a list numbered 1 to n; it may hold none of a list numbered otherwise.
QVector<int> Window(const QVector<int>& steps, int first);

/// Where a widget resting at `y` goes when its parent's height changes from `oldHeight` to `newHeight`: the same
/// share of the height, but no lower than leaves the widget's `height` inside. An old height of 0 gives no share;
/// the widget then goes to the bottom.
int ScaledY(int y, int oldHeight, int newHeight, int height);

} // namespace Ambrel::GuideGeometry
