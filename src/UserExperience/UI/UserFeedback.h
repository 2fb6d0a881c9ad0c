#pragma once

#include "UserExperience/DataManager/ExperienceRecords.h"
#include "VeskGUI/VeskDialog.h"

#include <QMap>
#include <QTextCursor>

#include <memory>

class ExperienceReport;
class UserExperienceDBParser;
struct Ui_UserFeedback;

/// Where the user sends a suggestion or a problem report, with a picture and a zip file of their choice, the
/// computer's description and the resource warnings. Picked files are copied into "Feedback/" of the user data
/// folder at once; a successful submit keeps them with the stored feedback, closing deletes them. GUI thread.
class UserFeedback : public VeskGUI::VeskDialog
{
    Q_OBJECT

public:
    explicit UserFeedback(QWidget* parent);
    ~UserFeedback() override;

    /// Before exec(). Both pointers are borrowed and must outlive the dialog.
    void InitFeedback(QMap<int, QString> solutions, UserExperienceDBParser* pDBParser, ExperienceReport* pReport);
    /// True also when the target exists already; nothing is overwritten.
    bool CopyFileToPath(QString strSrc, QString strDst);
    /// Empty when the file cannot be read.
    QString FileToBase64(QString strPath);

public slots:
    /// Deletes the copies, then rejects.
    void OnCloseBtmClicked() override;
    void OnSubmitClicked();
    void OnAddPictureClicked();
    void OnAddAffixClicked();
    void OnCurrentSolutionTypeSelected(int iIndex);
    void OnCurrentContractTypeSelected(int iIndex);
    void OnTextEditChanged();

private:
    struct Attachment;
    void Toggle(const Attachment& kind);
    /// False when an attached copy could not be read: it must not go out empty.
    bool CollectAffixes();

    QTextCursor m_feedbackCursor;
    UserFeedbackInfo m_feedbackInfo;
    QString m_strPicturePath;
    QString m_strAffixPath;
    QString m_strFeedbackDir;
    std::unique_ptr<Ui_UserFeedback> ui;
    UserExperienceDBParser* m_pDBParser = nullptr;
    ExperienceReport* m_pReport = nullptr;
};
