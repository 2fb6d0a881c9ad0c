#pragma once

#include "AlarmCtrl/AlarmLinks/private/LinkedCells.h"

class QRealPlayCtrl;

namespace Ambrel::AlarmLinks {

/// The linked cells' grid over a live-view control, which it borrows. GUI thread.
class RealPlayCellGrid : public ILinkedCellGrid
{
public:
    explicit RealPlayCellGrid(QRealPlayCtrl& control)
        : m_control(control)
    {}

    int CellCount() override;
    void CloseCell(int cell) override;
    void CloseAll() override;
    int ApplyLayout(const tagSplitInfo& layout) override;
    void OpenCamera(const QString& cameraId, int streamType, int cell) override;
    void OpenMap(qint64 mapId, int cell) override;
    IAlarmEventListener* MapInCell(int cell) override;
    std::optional<CellRecord> Record(int cell) override;
    void SwitchAudio(int cell, bool on, bool recorder) override;

private:
    QRealPlayCtrl& m_control;
};

/// Sets a popup's grid up: the host's components, no changing or dragging of cells, the split-track state, and only
/// the close and audio buttons on the cells.
void SetUpLinkedGrid(QRealPlayCtrl& control);

} // namespace Ambrel::AlarmLinks
