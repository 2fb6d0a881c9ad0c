#pragma once

#include "Common/Export.h"
#include "UserExperience/DataManager/ExperienceRecords.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <mutex>

class ExperienceReport;
class OperateEnvironment;
class UserExperienceDBParser;
class UserOperateNote;
class QWidget;

/// The usage-report programme: takes the client's operation notes from any thread, asks for consent and for joining
/// on the GUI thread, and drives the periodic report. Notes and resource samples are kept locally whatever the
/// consent; only a user who joined (or a host that enables it) reports them.
class AMBREL_EXPORT UserExperienceCtrl : public QObject
{
    Q_OBJECT

public:
    /// Made on the first call, from any thread.
    static UserExperienceCtrl* GetInstance();
    /// Deletes the programme's objects, the report engine first and the store last.
    static void DelInstance();

    /// Any thread; the solution is derived from the module and the operation.
    void WriteOperateLog(int nModule, int nOperate, QString strNote);
    /// Runs the consent dialogs as far as needed; true when both documents are accepted.
    bool AgreeSoftLicenseAgreement();
    void ShowSoftLicenseAgreement();
    void ShowReleaseNote();
    void ShowPrivacyPolicy();
    void ShowOpenSourceSte();
    void ShowExperiencePlan();
    /// Invites an undecided user, then reports or not as the stored choice says.
    void JoinExperiencePlan();
    /// A crash note (true) or the feedback dialog (false).
    void ShowUserFeedback(bool bCrash, QWidget* parent);
    void SetSolutionModule(int nSolution, int nModule, QString strSolutionName, QString strModuleName);
    void SetSolutionName(int nSolution, QString strName);
    bool SolutionEnable(int nSolution);
    void SetSelectSolution(int nSolution);
    void SetNetworkParam(const HttpNetWorkParam& param);
    void EnableExperienceReport(bool bEnable);
    QString GetClientUUID();

private:
    UserExperienceCtrl();
    ~UserExperienceCtrl() override;

    void InitExperienc();
    int GetSolutionID(int nModule, int nOperate);

    static UserExperienceCtrl* m_pUserExperience;

    UserOperateNote* m_pOperateNote = nullptr;
    UserExperienceDBParser* m_pDBParser = nullptr;
    OperateEnvironment* m_pEnvironment = nullptr;
    ExperienceReport* m_pReport = nullptr;
    QMap<int, QMap<int, int>> m_solutionModules;
    QMap<int, QString> m_solutionNames;
    int m_selectedSolution;
    /// Notes come from any thread; the tables change with them.
    std::mutex m_tablesMutex;
};
