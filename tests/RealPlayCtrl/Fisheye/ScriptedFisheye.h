#pragma once

#include "support/ScriptedMedia.h"

#include <array>

/// A render component that pretends to dewarp. A sub-view looks at a square of the source picture, and steering
/// moves that square to the right by the step.
class ScriptedFisheye : public ScriptedRender
{
public:
    static constexpr int kViewReach = 1024;

    int SetFisheyeParams(int, int, int, int, int, const FisheyeInitModeInfo* initialViews) override
    {
        applied = *initialViews;
        for (int position = 0; position < FisheyeInitModeInfo::kViewCount; ++position) {
            const FishInitParam& view = applied.views[position];
            centres[position] = view.available ? QPoint(view.x, view.y) : QPoint(2048 * (position % 4), 4096);
        }
        return 0;
    }

    int GetFisheyeParams(int, const KWX::FisheyeViewRequest& request, KWX::FisheyeView* view) override
    {
        if (failing)
            return 0;
        view->totalWidth = 400;
        view->totalHeight = 300;
        view->paneWidth = 100;
        view->paneHeight = 120;
        view->x = centres[request.position].x();
        view->y = centres[request.position].y();
        const QPoint corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
        for (size_t i = 0; i < std::size(corners); ++i) {
            view->curve[i][0] = short(view->x + corners[i].x() * kViewReach);
            view->curve[i][1] = short(view->y + corners[i].y() * kViewReach);
        }
        return KWX::kDone;
    }

    int ControlFisheye(int, int, int, int position, int step, int x, int y) override
    {
        steered.push_back(position);
        point = {x, y};
        centres[position].rx() += step;
        return 0;
    }

    bool CheckFisheyePoint(int, int, int, int x, int y, int* position) override
    {
        point = {x, y};
        *position = 3;
        return true;
    }

    int MapFisheyePointToSource(int, int position, int x, int y, int* sourceX, int* sourceY) override
    {
        *sourceX = x + position;
        *sourceY = y;
        return failing ? 0 : KWX::kDone;
    }

    int GetFisheyeCircleInfo(int, KWX::FisheyeCircle* circle) override
    {
        *circle = {4096, 4096, 4096, 1600, 1200};
        return 0;
    }

    int SetSecondRegion(int port, KWX::WindowHandle, int, int, int, int, bool show) override
    {
        secondRegions.emplace_back(port, show);
        return 0;
    }

    int StartFisheye(int) override
    {
        dewarping = true;
        return 0;
    }

    int CloseFisheye(int) override
    {
        dewarping = false;
        return 0;
    }

    bool GetFisheyeState(int) override { return dewarping; }

    bool failing = false;
    bool dewarping = false;
    FisheyeInitModeInfo applied;
    std::array<QPoint, FisheyeInitModeInfo::kViewCount> centres;
    std::vector<int> steered;
    QPoint point; ///< The last one given to it.
    std::vector<std::pair<int, bool>> secondRegions;
};
