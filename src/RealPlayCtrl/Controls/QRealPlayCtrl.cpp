#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"

#include "RealPlayCtrl/Controls/LiveViewCore.h"

namespace {

LiveControls::Variant LiveViewVariant()
{
    LiveControls::Variant variant;
    variant.replayInDefaultSet = true;
    variant.wheelNeedsZoom = true;
    variant.recordButtonFollowsFlag = true;
    return variant;
}

} // namespace

QRealPlayCtrl::QRealPlayCtrl(QWidget* parent, bool bSubWnd, bool bFlag2)
    : QLiveViewWidget(parent, bSubWnd, bFlag2, LiveViewVariant())
{}

QRealPlayCtrl::~QRealPlayCtrl() = default;
