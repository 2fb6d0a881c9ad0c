#pragma once

#include "Common/Export.h"

/// Hears what happens in the cells of a `QVideoPlayDlg`. Called on the GUI thread; results are ignored.
///
/// Positions are relative to the cell's video surface. `pContext` is the grid's listener context, which tells a
/// listener of several grids where a call comes from.
class AMBREL_EXPORT IPlayCtrlListener
{
public:
    virtual ~IPlayCtrlListener() = default;

    /// Also called, at (0, 0), when the cell is selected by program or through a bar button.
    virtual int OnClick(int nWndNum, int x, int y, void* pContext) = 0;
    virtual int OnDBClick(int nWndNum, int x, int y, void* pContext) = 0;
    virtual int OnRClick(int nWndNum, int x, int y, void* pContext) = 0;
    /// A rectangle was drawn in cell `nId`.
    virtual int OnMouseSelected(int nId, int xStart, int yStart, int xStop, int yStop, void* pContext) = 0;
    /// `nBtnType` is a `CellButton::Type`.
    virtual int OnBtnClick(int nWndNum, int nBtnType, void* pContext) = 0;
    virtual int OnRealStreamResult(const char* cameraId, int nResult) = 0;
    /// Something was dropped on the cell that is now selected. From a tree: the address of a `QByteArray`, valid
    /// during the call, and a `GridDrop::Source`. From another widget of the grid: its two numbers.
    virtual int OnAcceptDropEvent(void* pData, void* pSource) = 0;
    /// Called just before the two cells change places.
    virtual int OnWndSwitched(int nSrcWndNum, int nDesWndNum) = 0;
    /// A drag with the left button held.
    virtual int OnMouseMove(int nId, int xStart, int yStart, int xStop, int yStop, void* pContext) = 0;
    virtual int OnMousePressed(int nId, int x, int y, void* pContext) = 0;
    virtual int OnMouseReleased(int nId, void* pContext) = 0;
    /// A move that is no drag.
    virtual int OnMouseJustMove(int /*nId*/, int /*xStart*/, int /*yStart*/, int /*xStop*/, int /*yStop*/,
                                void* /*pContext*/)
    {
        return 0;
    }
};
