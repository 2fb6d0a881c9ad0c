#pragma once

#include "AlarmCtrl/AlarmViews/IvsAlbumDialog.h"

#include <QImage>

#include <map>
#include <memory>

class QIvsPicWidget;
class QIvsRuleParser;
class QLabel;

/// The alarm that a face album thumbnail shows.
struct IvsAlarmInfo
{
    int nAlarmType = 0;
    unsigned long long nTime = 0;
    QString strSource;
    QString strRulePath;
    QString strPicPath;
};

/// The face recognition album ("Ivs Face"): the twin of the IVS alarm album with a detail panel under its grid, in
/// which a click on a target recognition thumbnail shows the recognised person and up to three candidates. It opens
/// contracted to the grid; the user reaches the panel by resizing it.
class AMBREL_EXPORT QIvsFaceAtlasDlg : public IvsAlbumDialog
{
    Q_OBJECT

public:
    static constexpr int kShownCandidates = 3;

    explicit QIvsFaceAtlasDlg(int mode, QWidget* parent = nullptr);
    ~QIvsFaceAtlasDlg() override;

    /// Contracts, hides the panel, unticks "Stop Update" and empties the grid.
    void InitDialog();
    void QueryRecentIvsFace() { QueryRecent(); }

    QLabel* Caption(int k) const { return m_captions[k]; }
    QIvsPicWidget* Candidate(int k) const { return m_candidates[k]; }
    QLabel* Label(const char* name) const;

public slots:
    void OnContract() override;
    void OnIvsAlarmNotify(int nAlarmType, unsigned long long nTime, QString strSource, QString strRulePath,
                          QString strPicPath, bool bShowPic) override;
    void OnPicClicked(int index) override;
    void OnPicDblClicked(int index) override;

protected:
    void ShowRecognition(bool show);
    /// On the SDK's thread: the answer's records become thumbnails, the oldest first.
    void HandleQueryRecentIvsFace(JorvSdk::QueryRecentIvsFaceMsg* message);
    void OnRecentAnswer(JorvSdk::JORVSDKCBMessage* message) override;
    void LoadSkin();
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Empties the panel, so that no earlier person shows under this alarm.
    void ClearRecognition();

    QLabel* m_lblIDTip;
    QLabel* m_lblNameTip;
    QLabel* m_lblSourceTip;
    QLabel* m_lblID;
    QLabel* m_lblName;
    QLabel* m_lblSource;
    QLabel* m_lblRecognitionInfo;
    QLabel* m_lblTime;
    QLabel* m_lblTimeTip;
    QLabel* m_captions[kShownCandidates] = {};
    QIvsPicWidget* m_candidates[kShownCandidates] = {};
    std::unique_ptr<QIvsRuleParser> m_parser;
    QImage m_candidatePlaceholder;
    std::map<int, IvsAlarmInfo> m_alarmInfos;
};
