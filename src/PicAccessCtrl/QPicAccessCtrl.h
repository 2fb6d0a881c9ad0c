#pragma once

#include "Common/Export.h"
#include "KWX/PicAccess.h"
#include "PicAccessCtrl/CapPicDevInfo.h"
#include "Widgets/QDlgSkin.h"

#include <QDateTime>
#include <QMap>
#include <QQueue>

#include <memory>
#include <mutex>
#include <vector>

class PicAccessForRecord;
class PixmapButtonEx;
class QKeyEvent;
class Ui_QPicAccessCtrl;

namespace PicAccess {
struct CaptureOwner;
}

namespace KWX {
class IClientInitComponent;
struct Login_Info;
struct RenderMsg;
} // namespace KWX

/// The texts and one-shot flags of one capture, kept from the request to the save, so that captures that overlap
/// keep their own camera.
struct CaptureJob
{
    QString extra;
    QString deviceId;
    QString deviceName;
    QString cameraId;
    QString channelName;
    int streamType = 1; ///< 1 main, any other value sub
    bool useGivenTime = false;
    QDateTime givenTime;
    bool fromRenderer = false;
    bool autoCapture = false;      ///< saved in the record folder, without a picture record
    bool notifyPicPath = false;    ///< the saved path goes to the cut-picture flow
    bool notifyExportPath = false; ///< the saved path goes to sgnNotifyExportRecordPicPath
};

/// The capture in hand: its picture, when it was taken, by whom, and where it was saved.
struct CapturedPicInfo
{
    KWX::Pic_Format_e format = KWX::PicFormatJpeg;
    QByteArray picture; ///< a whole encoded picture file; empty when there is none
    QDateTime captureTime;
    QString operatorName;
    QString filePath;
};

/// The picture capture control: takes still pictures of played video, shows them in its form, and saves them with
/// their picture records. Single captures come from the picture access component or, as snapshots, from the render
/// component; continuous captures are written by the component itself; record pictures go to PicAccessForRecord.
///
/// GUI thread, except the listener calls and the render callback, which only copy and queue. Components are
/// borrowed. Every capture keeps its own texts and flags from the request to its save.
class AMBREL_EXPORT QPicAccessCtrl : public QDlgSkin, public KWX::IPicAccessListener
{
    Q_OBJECT
public:
    explicit QPicAccessCtrl(QWidget* parent = nullptr);
    ~QPicAccessCtrl() override;

    /// 0, or -1 for null (the previous one is kept).
    int SetPicAccess(KWX::IPicAccessComponent* component);
    int SetClientInitComponent(KWX::IClientInitComponent* component);
    /// Receivers of continuous-capture results; a listener may be added twice.
    int SetCPicAccessCtrlListener(KWX::IPicAccessListener* listener);
    /// Removes one entry; 0 also when it was absent, -1 for null.
    int DelCPicAccessCtrlListener(KWX::IPicAccessListener* listener);
    /// Ends the component's captures and forgets both components and every listener. 0.
    int DetachComponent();

    /// Dialog mode fills the form before the save; otherwise captures are saved silently.
    int SetCapMode(bool dialogMode);
    /// The next capture is an auto capture.
    void SetAutoCapture();
    /// The next `count` snapshots of the camera are saved without refreshing the form.
    void SetCapTime(QString cameraId, int count);
    /// -1, with nothing stored, if a text other than `extra` is null.
    int SetDepInfo(const char* extra, const char* devId, const char* devName, const char* cameraId, const char* chnName,
                   int streamType, bool useGivenTime, const QDateTime& time);

    /// The component's result, or -1 without one; a snapshot (fromRenderer) gives 1 at once and its picture later.
    int CaptureSingle(CapPicDevInfo& info, long port, KWX::Pic_Format_e format, int streamType, bool useGivenTime,
                      const QDateTime& time, bool fromRenderer);
    int CaptureSingleWithTip(CapPicDevInfo& info, long port, KWX::Pic_Format_e format, int streamType,
                             bool useGivenTime, const QDateTime& time, bool fromRenderer, bool notifyPicPath,
                             bool notifyExportPath);
    /// The component writes the series into the capture folder; -1 when that cannot be created.
    int CaptureMulti(CapPicDevInfo& info, long port, KWX::Pic_Format_e format, int streamType);
    /// Takes a capture result with the latest texts: shown and saved in dialog mode, else saved silently.
    /// 0 once saved; -1 for an empty result, or when the silent save fails.
    int CapPicture(KWX::PicCapRetInfo* result);

    /// -5 without the record-picture object; else its result.
    int CapturePicForRecord(int window, QString cameraId, int streamType, KWX::pic_format_e format, QString text,
                            bool flag);
    PicAccessForRecord* GetRecPicAccessCtrl();
    /// Hands out the last cut picture and its search type, then forgets them. 0.
    int GetSearchTypeAndCatPicPath(int& type, QString& path);

    static int RenderMsgCallback(int, KWX::RenderMsg* message, void* user);
    void OnRenderCallBack_VisibleDec(int port, char* frame, long length, long width, long height, int pixelFormat);

    /// Replaces each of / : * ? " \ < > | by an underscore, in place.
    static void ReplaceNoApplyChar(QByteArray& text);

    int OnCaptureResult(int port, KWX::PicCapRetInfo* result) override;
    int OnMultiCaptureResult(int port, KWX::PicAccess_Ret_e result,
                             const std::vector<KWX::PicCaptureInfo>& pictures) override;
    int OnSavePicResult() override;

    /// The capture in hand, for the host's form and for tests.
    const CapturedPicInfo& CurrentCapture() const { return m_capture; }

signals:
    int sgnCaptureResult(void* arrived);
    void sgnMultiCaptureResult(int port, int result, std::vector<KWX::PicCaptureInfo> pictures);
    void sgnKeyPressed(QKeyEvent* event);
    void sgnVisibleDec(int port, char* frame, long length, long width, long height, int pixelFormat);
    void sgnNotifyPicPath(QString path);
    void sgnNotifyExportRecordPicPath(QString path);

public slots:
    void OnbtnClickedSave(bool close = true);
    void OnbtnClickedCancle();
    int DealCaptureResult(void* arrived);
    void DealMultiCaptureResult(int port, int result, std::vector<KWX::PicCaptureInfo> pictures);
    void OnTextChanged();
    void OnSnapPicture(int port, char* frame, long length, long width, long height, int pixelFormat);
    void OnHandelPicture(QString path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Arrived;

    int GetClientInfo(KWX::Login_Info* info);
    void ResetInfo();
    int ShowDlg();
    void OnbtnSaveButNotClicked();
    int SaveAs();
    int SaveDB();
    PicAccess::CaptureOwner Owner() const;
    void LinkToDataSearchApply(int type, QString path);
    /// The job of the next capture, from the texts last set and the one-shot flags, which it clears.
    CaptureJob TakeJob(bool fromRenderer);
    /// Makes the job's texts those of the capture in hand.
    void UseJob(const CaptureJob& job);
    void Notify(const QString& text) const;
    bool IsQuiet() const;

    KWX::IPicAccessComponent* m_pPicAccess = nullptr;
    KWX::IClientInitComponent* m_pClientInit = nullptr;
    std::vector<KWX::IPicAccessListener*> m_listeners;
    std::mutex m_listenerLock;
    CapturedPicInfo m_capture;
    QString m_strCameraId;
    QString m_strDevId;
    QString m_strDevName;
    QString m_strChnName;
    QString m_strExtra;
    bool m_bDialogMode = true;
    int m_nStreamType = 1;
    bool m_bUseGivenTime = false;
    QDateTime m_givenTime;
    bool m_bRenderCapture = false;
    QDateTime m_renderCaptureTime = QDateTime::currentDateTime();
    QMap<QString, int> m_quietCaptures;
    bool m_bAutoCapture = false;
    PicAccessForRecord* m_pRecPicAccess = nullptr;
    bool m_bNotifyPicPath = false;
    QString m_strCutPicPath;
    int m_nSearchType = 0;
    bool m_bNotifyExportPath = false;
    std::unique_ptr<Ui_QPicAccessCtrl> m_ui;

    /// Captures asked for and not yet answered, by port, oldest first.
    QMap<long, QQueue<CaptureJob>> m_pendingCaptures;
    QMap<long, QQueue<CaptureJob>> m_pendingSnapshots;
    /// Results queued to the GUI thread and not yet taken, freed by the destructor if they never arrive.
    std::mutex m_arrivedLock;
    std::vector<std::unique_ptr<Arrived>> m_arrived;
};
