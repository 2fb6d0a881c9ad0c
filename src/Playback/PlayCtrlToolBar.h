#pragma once

#include "Common/Export.h"

#include <QFrame>

#include <memory>

class CustomSplit;
class Ui_PlayCtrlToolBar;

/// The one-row control bar of a playback screen: export and clip, smart search with its frame-type filter, local
/// files, play controls, speed, sound, capture, the split layouts with three favourites kept in the settings, and
/// full screen. It plays nothing itself: the owner connects to its signals and to the buttons it finds by object name.
/// Create it only after the host has handed over its layout table. GUI thread only.
class AMBREL_EXPORT PlayCtrlToolBar : public QFrame
{
    Q_OBJECT
public:
    explicit PlayCtrlToolBar(QWidget* parent = nullptr);
    ~PlayCtrlToolBar() override;

    void SetPlayPauseEnabled(bool enabled);
    void SetStopEnabled(bool enabled);
    void SetPreviousFrameEnabled(bool enabled);
    void SetNextFrameEnabled(bool enabled);

signals:
    void SignalSyncPlay();
    void SignalPlaybackResverse();
    void SignalStop();
    void SignalPreviousFrame();
    void SignalFullScreen();
    /// A normal layout was chosen; its entry in the normal layouts (1 window gives 0, 4 give 1, ... 64 give 11).
    void sgnOnNormalSplit(int nIndex);
    /// A custom layout was chosen; 100 to 111.
    void sgnOnCustomSplit(int nIndex);
    void SignalBtnSSClick();
    void SignalBtnSSModifyClick();
    void SignalBtnExitSSClick();
    void SignalCbFramTypeMaskChanged();
    void sgnOnCutCapture();

public slots:
    /// A window count; counts without a preset are ignored.
    void OnNormalSplit(int iSplit);
    void OnCustomSplit(int iIndex);
    /// Opens the layout popup above the bar's right end.
    void OnCustom();
    void OnEditSplit();
    /// A new favourite replaces the oldest of the three, unless its window count is already one of them.
    void OnLikeSplit(int id, int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitToolBar();
    QList<int> FavouriteCounts() const;

    std::unique_ptr<Ui_PlayCtrlToolBar> ui;
    CustomSplit* m_pSplitPopup = nullptr;
    int m_nLikeRingIndex = 0;
    int m_likeCounts[3] = {};
};
