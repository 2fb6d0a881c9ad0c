#pragma once

#include "RealPlayCtrl/Engine/private/EngineContext.h"

#include <functional>

namespace LiveEngine {

class CellCloser;

/// The cells that show an electronic map in place of video. Each view is a child of its cell's surface.
class EmapCells
{
public:
    EmapCells(EngineContext& context, CellCloser& closer);

    /// `load` shows the map in the new view.
    int Open(long cell, quint64 window, const QString& mapId, const std::function<void(Ambrel::EmapCellView&)>& load);
    int Close(int cell);

    bool HasParent(int cell) const;
    void GotoParent(int cell);
    void FollowMainWindow(bool minimum);

private:
    Ambrel::EmapCellView* ViewOf(int cell) const;

    EngineContext& m_context;
    CellCloser& m_closer;
};

} // namespace LiveEngine
