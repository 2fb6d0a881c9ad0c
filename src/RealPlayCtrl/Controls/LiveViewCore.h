#pragma once

#include "RealPlayCtrl/Engine/Play_Wnd_Info.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

class QFile;
class QRealPlayFunction;
class QVideoPlayDlg;

namespace LiveControls {

/// Where the live-view control and the combined live and playback front part ways.
struct Variant
{
    /// Cell events, the wheel and stream swaps only act on cells in live monitor mode.
    bool liveCellsOnly = false;
    /// The default button set also carries instant replay.
    bool replayInDefaultSet = false;
    /// The wheel zooms only a cell that is already digitally zoomed; otherwise any cell that shows video.
    bool wheelNeedsZoom = false;
    /// The engine is told whether the cell was the selected one.
    bool tellEngineSelected = false;
    /// After a change of the zoom or record mark, the record button is set again from the record flag.
    bool recordButtonFollowsFlag = false;
};

/// What the bar offers and how it follows the cell, as the owner sets it.
struct BarFlags
{
    bool m_bAutoAdjustBtns = true;
    bool m_bAutoVideoTalkBtns = false;
    bool m_bAutoACSBtns = false;
    bool m_bOnlyShowCloseBtn = false;
    bool m_bLeaveHide = false;
    bool m_bFishLinkMode = false;
    bool m_bMasterSlaveMode = false;
};

/// The behaviour shared by `QRealPlayCtrl` and `QLiveAndPlaybackCtrl`: the road from a request to the engine and the
/// grid, the rights, the cell texts and the button bar. GUI thread only. The engine and the grid belong to the owner
/// and outlive this object; the owner relays its signals as its own.
class LiveViewCore : public QObject
{
    Q_OBJECT

public:
    /// The engine keeps no more of a camera id than this many bytes, so a longer one would open another camera.
    static constexpr int kMaxCameraIdLength = 29;

    LiveViewCore(QWidget* owner, QRealPlayFunction* engine, QVideoPlayDlg* grid, bool subWindow, Variant variant);
    ~LiveViewCore() override;

    BarFlags& Flags() { return m_flags; }
    bool LastWindow() const { return m_bTheLastWnd; }

    std::optional<Play_Wnd_Info> Record(int cell) const;
    /// The selected cell, if any.
    std::optional<int> Selected() const;

    // Opening; results as the owners' operations of the same name
    int OpenVideo(int provider, const char* cameraId, int streamType, int index, bool selectNext, bool recordFlag,
                  bool ivsRule, int streamArg1, int streamArg2, bool drawIvs);
    int OpenVTVideo(int provider, const char* cameraId, int streamType, int index);
    int OpenEmap(qint64 mapId, int index, bool selectNext);
    int OpenEmap(const QString& mapId, int index, bool selectNext);
    int SetWndText(int index, const QString& text);
    int CloseVideoByWnd(int cell, bool hideBar);
    int ExchangeStreamType(int cell, int streamType, bool flag);
    void SwitchWndScale(int cell, int scale, int width, int height);

    /// The cell that a media operation acts on: -1 is the selected one. `kNoSelection` or `kRefused` otherwise.
    static constexpr int kNoSelection = -7910;
    static constexpr int kRefused = -1;
    int MediaCell(int cell) const;
    /// The render port of the selected cell, if it has a record.
    std::optional<int> SelectedPort() const;

    // Recording, replay and the engine's reports
    void UpdateLocalRecState(long cell, int flags);
    void OpenInstantReplay(int cell, bool open);
    void ShowInstantReplayControl(int cell, bool show);
    void SeekInstantReplay(int cell, quint64 begin, quint64 end);
    void CloseInstantReplay(int cell);
    void FirstStreamOccur(int result, long session, void* state);
    void PictureSize(int cell, int width, int height);
    void DigitalSign(int cell);

    // The button bar
    void LoadBtnConfig(int* types, int* count) const;
    void EnterCell(int cell);
    void CheckCell(long cell, long point);
    void LeaveCell(int cell);
    void RefreshBar();
    void MouseWheel(int cell, int delta);
    void ExchangeCells(long from, long to);

    // Keyboard
    void MoveNext(bool next);
    void MoveUpDown(bool up);
    void MoveByDirection(int direction);

    /// Appends one line to "FishStatus.txt" after telling the owner.
    void WriteFishStatus(const std::string& cameraId, int first, int second);

signals:
    void sgnSwapOpenVideo(long from, long to);
    void sgnExchangeWnd(int from, int to);
    void sgnExchangeStreamType(int cell, int streamType);
    void sgnFirstStreamOccur(int result, int cell, void* state);
    void sgnUpdateFishStatus(std::string cameraId);

private:
    struct Target
    {
        int cell;
        quint64 window;
    };
    /// -1 is the selected cell and its main surface, any other index its own surface as `subWindow` says.
    std::optional<Target> Resolve(int index, bool subWindow) const;
    /// Without the right the cell shows why, and nothing opens.
    bool MayOpen(const char* cameraId, const Target& target, int& result);
    void SelectNextAfter(int cell);
    template <typename MapId>
    int ShowEmap(const MapId& mapId, int index, bool selectNext);
    bool IsLive(int cell) const;
    void InstallSet(const int* types, int count);
    const int* DefaultSet(int& count) const;
    void WriteText(int cell, const QString& text);

    QWidget* m_owner;
    QRealPlayFunction* m_engine;
    QVideoPlayDlg* m_grid;
    bool m_subWindow;
    Variant m_variant;
    BarFlags m_flags;
    bool m_bTheLastWnd = false;
    QFile* m_pFishStatusFile;
};

} // namespace LiveControls
