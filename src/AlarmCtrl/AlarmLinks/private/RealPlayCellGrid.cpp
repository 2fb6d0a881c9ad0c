/*
 * Forwards the linked cells' requests to a live-view control and turns the control's status codes
 * into the interface's optionals and null pointers. The grid keeps nothing besides the borrowed
 * control, so each answer reflects the control at the moment of the call. SetUpLinkedGrid is
 * independent of the class and prepares such a control by handing it the host's modules and
 * limiting what a user can do with the cells.
 */
#include "AlarmCtrl/AlarmLinks/private/RealPlayCellGrid.h"

#include "Common/AlarmEventListener.h"
#include "Common/ModuleManager.h"
#include "RealPlayCtrl/Controls/QRealPlayCtrl.h"
#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"
#include "RealPlayCtrl/Engine/QRealPlayFunction.h"
#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"

namespace Ambrel::AlarmLinks {

int RealPlayCellGrid::CellCount()
{
    return m_control.GetSmartWndSplitNum();
}

void RealPlayCellGrid::CloseCell(int cell)
{
    m_control.CloseVideoByWnd(cell, true);
}

void RealPlayCellGrid::CloseAll()
{
    m_control.CloseAllWnd();
}

int RealPlayCellGrid::ApplyLayout(const tagSplitInfo& layout)
{
    return m_control.SetWndSplitInfo(&layout);
}

void RealPlayCellGrid::OpenCamera(const QString& cameraId, int streamType, int cell)
{
    // Owns the UTF-8 bytes that OpenVideo gets as a bare pointer, so it has to live until that
    // call returns.
    const QByteArray camera = cameraId.toUtf8();
    m_control.OpenVideo(1, camera.constData(), streamType, cell, false, false, true, -1, -1, true);
}

void RealPlayCellGrid::OpenMap(qint64 mapId, int cell)
{
    m_control.OpenEmap(mapId, cell, false);
}

IAlarmEventListener* RealPlayCellGrid::MapInCell(int cell)
{
    Play_Wnd_Info record;
    if (m_control.GetWndInfo(cell, &record) != 0 || !record.pEmapView)
        return nullptr;
    // The map layer's views take alarms as listeners; the engine knows them only as map cells.
    return dynamic_cast<IAlarmEventListener*>(record.pEmapView.data());
}

std::optional<ILinkedCellGrid::CellRecord> RealPlayCellGrid::Record(int cell)
{
    Play_Wnd_Info record;
    if (m_control.GetWndInfoByIndex(cell, &record) != 0)
        return std::nullopt;
    // The index comes from the record and not from the argument, because SwitchAudio is addressed
    // with the record's own index.
    return CellRecord{record.nWndIndex, record.nDevType, record.nAudioOpen0 != 0, record.nAudioOpen1 != 0};
}

void RealPlayCellGrid::SwitchAudio(int cell, bool on, bool recorder)
{
    m_control.OpenSoundTalk(cell, on, true, recorder, 0);
}

void SetUpLinkedGrid(QRealPlayCtrl& control)
{
    control.SetJorvSdk(g_ModuleManager.pJorvSdk);
    control.SetStreamModule(g_ModuleManager.pRealStreamModule);
    control.SetRenderModule(g_ModuleManager.pRenderModule);
    control.SetTalkStreamModule(g_ModuleManager.pTalkStreamModule);
    control.SetPlaybackModule(g_ModuleManager.pPlaybackModule);
    control.SetQueryModule(g_ModuleManager.pQueryModule);
    control.SetIvsDrawModule(g_ModuleManager.pIvsDrawModule);
    control.SetCanChangeWnd(false);
    if (QRealPlayFunction* engine = control.GetRealPlayFunction())
        engine->ReadSplitInfoFromXML();
    control.AutoAdjustBtns(false);
    // The 2 passed to SetBtnShow is the length of this array and has to change with it.
    int buttons[] = {CellButton::Talk, CellButton::CloseVideo};
    if (QVideoPlayDlg* grid = control.GetVideoPlayWnd())
        grid->SetBtnShow(buttons, 2);
    control.SetDragDropEnable(false);
}

} // namespace Ambrel::AlarmLinks
