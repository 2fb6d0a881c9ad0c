/*
 * Works out which wizard steps are in view and where a widget rests after its parent's height
 * changes.
 */
#include "Widgets/private/GuideGeometry.h"

namespace Ambrel::GuideGeometry {

QVector<int> Window(const QVector<int>& steps, int first)
{
    const int count = steps.size();
    // With steps 1 to 8 and first 6, 8 - 6 = 2 is below 4, so the window starts at 4 and shows 4
    // to 8.
    const int start = count - first < kWindowSize - 1 ? count - (kWindowSize - 1) : first;
    QVector<int> shown;
    for (int step : steps) {
        if (step >= start && step < start + kWindowSize)
            shown.append(step);
    }
    return shown;
}

int ScaledY(int y, int oldHeight, int newHeight, int height)
{
    const int scaled = oldHeight > 0 ? int(float(newHeight) / float(oldHeight) * float(y)) : newHeight;
    // From height 400 to 600, y 380 scales to 570; a widget 50 high would stick out, so it goes to
    // 550.
    return newHeight - scaled < height ? newHeight - height : scaled;
}

} // namespace Ambrel::GuideGeometry
