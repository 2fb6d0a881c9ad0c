#pragma once

#include "Common/Export.h"
#include "RealPlayCtrl/VideoWindow/QuietPlayCtrlListener.h"

#include <QWidget>

class QMiniPlayerControl;
class QVBoxLayout;
class QVideoPlayDlg;

namespace KWX {
class IRenderComponent;
struct RenderMsg;
} // namespace KWX

/// Plays a record file of the local disk in a one-cell grid, whose button bar carries a close button and the bit rate
/// and picture size; a click pauses and resumes, the bar under it seeks and follows the drag. The render component
/// comes from the host's module record and is borrowed. GUI thread; its render callback only queues signals.
class AMBREL_EXPORT QMiniLocalRecordPlayer : public QWidget, public QuietPlayCtrlListener
{
    Q_OBJECT

public:
    explicit QMiniLocalRecordPlayer(QWidget* parent = nullptr);
    ~QMiniLocalRecordPlayer() override;

    /// 0 when the file plays, -1 otherwise. The camera only decides the right.
    int PlayRecord(QString filePath, QString cameraId);
    /// 0, or -1 without render component.
    int CloseRecord();
    /// Leaves the cell without buttons.
    void HideCloseBtn();
    static int RenderMsgCallback(int, KWX::RenderMsg* msg, void* user);

    int OnClick(int nWndNum, int x, int y, void* pContext) override;
    int OnBtnClick(int nWndNum, int nBtnType, void* pContext) override;

    bool IsPlaying() const { return m_bPlaying; }
    bool IsPaused() const { return m_bPaused; }
    int Port() const { return m_nPort; }
    QVideoPlayDlg* Grid() const { return m_pPlay; }
    QMiniPlayerControl* ProgressBar() const { return m_pControl; }

signals:
    void SignalPictureSizeChanged(int port, int width, int height);
    void SignalFileRefed(int port, bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

protected slots:
    void OnHandlePictureSize(int port, int width, int height);
    void OnHandelFileRefed(int port, bool ok);
    void OnRefreshPlayPos();
    void OnRefreshRecordStatus();
    void OnControlPressed();
    void OnControlDraged();
    void OnControlReleased();

private:
    QVBoxLayout* m_pLayout;
    QVideoPlayDlg* m_pPlay;
    QMiniPlayerControl* m_pControl;
    KWX::IRenderComponent* m_pRender;
    bool m_bPaused = false;
    bool m_bPlaying = false;
    int m_nPort = -1;
};
