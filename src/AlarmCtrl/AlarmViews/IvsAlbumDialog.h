#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskDialog.h"

#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

class IvsAlbumStrip;
class PixmapButtonEx;
class QScrollArea;
class QScrollBar;
class QTimer;

namespace JorvSdk {
class IJORVSDKAlarm;
struct JORVSDKCBMessage;
struct QueryRecentIvsAlarmMsg;
struct QueryRecentIvsFaceMsg;
struct QueryRecentIvsMsgBase;
} // namespace JorvSdk

namespace VeskGUI {
class VeskCheckBox;
}

/// What the IVS alarm album and the face album share: the followed cameras, the recent-alarm query through the
/// platform SDK's alarm module, live alarms through AddAlarm, and the thumbnail strip in a scroll area. Modes: 0
/// follows the added cameras and offers "Stop Update", 1 shows every alarm offered, 2 as 1 with one large thumbnail.
/// GUI thread, except AddAlarm and the SDK callback, which only queue signals.
class AMBREL_EXPORT IvsAlbumDialog : public VeskGUI::VeskDialog
{
    Q_OBJECT

public:
    static constexpr int kMostCameras = 64;
    static constexpr int kCameraIdSize = 64;
    static constexpr int kMostAnswered = 1000;
    static constexpr int kIndexes = 1000;
    /// An unanswered query stops holding back live alarms after this long.
    static constexpr int kQueryTimeoutMs = 15000;
    /// The mode with one large thumbnail; how many thumbnails the strip keeps in it, and in the other modes.
    static constexpr int kLargeMode = 2;
    static constexpr int kLargeCapacity = 1;
    static constexpr int kStripCapacity = 1000;

    ~IvsAlbumDialog() override;

    /// Stores or replaces the camera under the key.
    void AddCamera(int key, const char* cameraId);
    void DelCamera(int key);
    /// Offers one live alarm; shown when NeedUpdate agrees.
    void AddAlarm(const char* cameraId, int alarmType, unsigned long long time, const char* source1,
                  const char* source2, const char* rulePath, const char* picturePath);

    IvsAlbumStrip* Strip() const { return m_pAtlas; }
    bool IsQuerying() const { return m_bQuerying.load(); }
    int Mode() const { return m_nMode; }

signals:
    void sgnOnIvsAlarmNotify(int nAlarmType, unsigned long long nTime, QString strSource, QString strRulePath,
                             QString strPicPath, bool bShowPic);
    void sgnOnUpdatePos();

public slots:
    void OnStopUpdate(bool bStop);
    virtual void OnExpand();
    virtual void OnContract();
    void OnScrollAreaChanged(int nValue);
    virtual void OnIvsAlarmNotify(int nAlarmType, unsigned long long nTime, QString strSource, QString strRulePath,
                                  QString strPicPath, bool bShowPic);
    void OnUpdatePos();
    virtual void OnPicClicked(int index);
    virtual void OnPicDblClicked(int index);
    void OnCloseBtmClicked() override;

protected:
    /// `messageType` is the answer's; `faces` chooses the query.
    IvsAlbumDialog(int mode, bool faces, QWidget* parent);

    /// The strip and the form; the album's own constructor then places them.
    void Init(IvsAlbumStrip* strip);
    void UnInit();
    bool NeedUpdate(const char* cameraId) const;
    /// Asks for the recent alarms of the followed cameras.
    void QueryRecent();
    static int JORVSDKCallback(int code, JorvSdk::JORVSDKCBMessage* message, void* user);
    void HandleQueryRecent(const JorvSdk::QueryRecentIvsMsgBase* message);
    /// On the SDK's thread, for an answer of the album's own type.
    virtual void OnRecentAnswer(JorvSdk::JORVSDKCBMessage* message) = 0;
    /// The scroll area's top: 60 in mode 0, else 50.
    int ScrollTop() const { return m_nMode == 0 ? 60 : 50; }
    void PlaceCommon(int scrollHeight);

    PixmapButtonEx* m_btnContract;
    VeskGUI::VeskCheckBox* m_chkUpdate;
    PixmapButtonEx* m_btnExpand;
    QScrollArea* m_pScrollArea = nullptr;
    QScrollBar* m_pScrollBar = nullptr;
    IvsAlbumStrip* m_pAtlas = nullptr;
    JorvSdk::IJORVSDKAlarm* m_pAlarmModule = nullptr;
    const int m_nMode;
    const bool m_bFaces;
    std::atomic<bool> m_bQuerying{false};
    std::atomic<bool> m_bStopUpdate{false};
    int m_nNextIndex = 0;
    /// AddAlarm reads it from any thread.
    mutable std::mutex m_camerasMutex;
    std::map<int, std::string> m_mapCameras;
    int m_nBaseWidth = 0;
    int m_nBaseHeight = 0;
    QTimer* m_pQueryTimer;
};

/// The IVS alarm album ("IVS Alarm"): thumbnails of intelligent-video alarms with their objects boxed.
class AMBREL_EXPORT QIvsAlarmAtlasDlg : public IvsAlbumDialog
{
    Q_OBJECT

public:
    explicit QIvsAlarmAtlasDlg(int mode, QWidget* parent = nullptr);
    ~QIvsAlarmAtlasDlg() override;

    /// Unticks "Stop Update", empties the grid and takes the mode's size again.
    void InitDialog();
    void QueryRecentIvsAlarm() { QueryRecent(); }

protected:
    void LoadSkin();
    void resizeEvent(QResizeEvent* event) override;
    /// On the SDK's thread: the answer's records become thumbnails, the oldest first.
    void HandleQueryRecentIvsAlarm(JorvSdk::QueryRecentIvsAlarmMsg* message);
    void OnRecentAnswer(JorvSdk::JORVSDKCBMessage* message) override;
};
