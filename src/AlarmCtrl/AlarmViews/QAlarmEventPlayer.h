#pragma once

#include "Common/Export.h"
#include "KWX/Types.h"
#include "RealPlayCtrl/VideoWindow/QuietPlayCtrlListener.h"
#include "VeskGUI/VeskDialog.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

class Ui_QAlarmEventPlayer;

/// Turns the live cell's close button (and the map's return button) into signals. GUI thread.
class AMBREL_EXPORT QTaskPlanPlayCtrlListener : public QObject, public QuietPlayCtrlListener
{
    Q_OBJECT

public:
    explicit QTaskPlanPlayCtrlListener(QObject* parent = nullptr);
    ~QTaskPlanPlayCtrlListener() override;

    int OnBtnClick(int nWndNum, int nBtnType, void* pContext) override;

signals:
    void SignalCloseVideo();
    void SignalEmapReturn(int window);
};

/// The dialog in which the user replays one alarm: the camera live, the alarm's local record file, or the device's
/// recording from 5 s before to 15 s after the alarm, each on a tab, with an optional person panel at the right.
/// Needs the playback menu right. GUI thread; the host owns it and runs it with exec.
class AMBREL_EXPORT QAlarmEventPlayer : public VeskGUI::VeskDialog
{
    Q_OBJECT

public:
    enum StartTab
    {
        LiveTab = 0,
        LocalRecordTab = 1,
        DeviceRecordTab = 2
    };

    static constexpr int kBeforeAlarm = 5;
    static constexpr int kAfterAlarm = 15;

    explicit QAlarmEventPlayer(QWidget* parent = nullptr);
    ~QAlarmEventPlayer() override;

    void InitConfig(QString cameraId, QString recordPath, QDateTime alarmTime, QString title, int startTab,
                    KWX::RealStream_StreamType_e streamType);
    /// Each hides its tab button, whatever the flag.
    void DisableDevRecord(bool disable);
    void DisableRealPlayer(bool disable);
    void DisableLocalRecord(bool disable);
    /// Takes ownership of the widget and shows it at the right; null removes the panel.
    void SetPersonWidget(QWidget* widget);
    /// The dialog's result; -1, with a notice, without the playback menu right.
    int exec() override;
    /// Plays the checked tab afresh.
    void PlayRecord();

    Ui_QAlarmEventPlayer& Form() const { return *m_pUi; }
    QWidget* PersonWidget() const { return m_pPersonWidget; }
    QSize SizeWithoutPerson() const;
    QSize SizeWithPerson() const;

public slots:
    void OnClosePreview();
    void OnTabBtnClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Init();
    void UpdateTabWnd();
    void CloseAll();
    bool HasRight() const;

    std::unique_ptr<Ui_QAlarmEventPlayer> m_pUi;
    QString m_strCameraId;
    QString m_strRecordPath;
    QDateTime m_dtAlarmTime;
    KWX::RealStream_StreamType_e m_nStreamType = KWX::RealStream_StreamType_e(1);
    QString m_strTitle;
    QTaskPlanPlayCtrlListener* m_pListener = nullptr;
    QWidget* m_pPersonWidget = nullptr;
    bool m_bFirstShow = true;
    int m_nStartTab = 0;
};
