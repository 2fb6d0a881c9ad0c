#pragma once

#include "RealPlayCtrl/VideoWindow/IPlayCtrlListener.h"

/// A cell listener that ignores everything; a listener derived from it overrides only the calls it acts on.
class AMBREL_EXPORT QuietPlayCtrlListener : public IPlayCtrlListener
{
public:
    int OnClick(int, int, int, void*) override { return 0; }
    int OnDBClick(int, int, int, void*) override { return 0; }
    int OnRClick(int, int, int, void*) override { return 0; }
    int OnMouseSelected(int, int, int, int, int, void*) override { return 0; }
    int OnBtnClick(int, int, void*) override { return 0; }
    int OnRealStreamResult(const char*, int) override { return 0; }
    int OnAcceptDropEvent(void*, void*) override { return 0; }
    int OnWndSwitched(int, int) override { return 0; }
    int OnMouseMove(int, int, int, int, int, void*) override { return 0; }
    int OnMousePressed(int, int, int, void*) override { return 0; }
    int OnMouseReleased(int, void*) override { return 0; }
};
