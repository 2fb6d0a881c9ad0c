/*
 * Holds the process-wide factory that creates map views; it is empty until one is set.
 */
#include "RealPlayCtrl/Engine/EmapCellView.h"

namespace Ambrel {

namespace {
EmapCellView::Factory g_factory;
}

void EmapCellView::SetFactory(Factory factory)
{
    g_factory = std::move(factory);
}

const EmapCellView::Factory& EmapCellView::GetFactory()
{
    return g_factory;
}

} // namespace Ambrel
