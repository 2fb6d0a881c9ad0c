#include "UserExperience/UserExperienceCtrl.h"

#include "System/qsystem.h"
#include "UserExperience/DataManager/ExperienceReport.h"
#include "UserExperience/DataManager/OperateEnvironment.h"
#include "UserExperience/DataManager/UserExperienceDBParser.h"
#include "UserExperience/DataManager/UserOperateNote.h"
#include "UserExperience/UI/OpensourceStatement.h"
#include "UserExperience/UI/UserExperience.h"
#include "UserExperience/UI/UserFeedback.h"
#include "UserExperience/UI/UserPrivacy.h"
#include "kalp/Log.h"

namespace {

constexpr int kNoSolution = 1000;
constexpr int kRegistered = -1;
constexpr int kInUse = 0;
constexpr int kEnded = 1;
constexpr int kStartOperation = 0;
constexpr int kEndOperation = 1;
constexpr int kCrashModule = 1000;
constexpr int kCrashOperation = 3;
// Spelled with its leading blank, as the reports have always carried it.
constexpr char kCrashNote[] = " platform crash";

enum Consent
{
    NothingAccepted = 0,
    LicenceAccepted = 1
};

enum Document
{
    LicenceAgreement = 0,
    ReleaseNote = 1,
    PrivacyPolicy = 3
};

constexpr int kJoined = 1;

std::mutex g_instanceMutex;

tagProductSettings& Product()
{
    return QSystem::GetInstance()->m_stProductSettings;
}

void ShowDocument(int document)
{
    UserPrivacy dialog(nullptr);
    dialog.HideOperateWidget(true);
    dialog.ShowDocument(document);
    dialog.exec();
}

} // namespace

UserExperienceCtrl* UserExperienceCtrl::m_pUserExperience = nullptr;

UserExperienceCtrl* UserExperienceCtrl::GetInstance()
{
    const std::lock_guard lock(g_instanceMutex);
    if (!m_pUserExperience)
        m_pUserExperience = new UserExperienceCtrl;
    return m_pUserExperience;
}

void UserExperienceCtrl::DelInstance()
{
    const std::lock_guard lock(g_instanceMutex);
    delete m_pUserExperience;
    m_pUserExperience = nullptr;
}

UserExperienceCtrl::UserExperienceCtrl()
    : m_selectedSolution(kNoSolution)
{
    InitExperienc();
}

UserExperienceCtrl::~UserExperienceCtrl()
{
    delete m_pReport;
    delete m_pEnvironment;
    delete m_pOperateNote;
    delete m_pDBParser;
}

void UserExperienceCtrl::InitExperienc()
{
    if (!m_pDBParser)
        m_pDBParser = new UserExperienceDBParser;
    if (!m_pOperateNote) {
        m_pOperateNote = new UserOperateNote;
        m_pOperateNote->SetDBParser(m_pDBParser);
    }
    if (!m_pEnvironment) {
        m_pEnvironment = new OperateEnvironment;
        m_pEnvironment->SetDBParser(m_pDBParser);
    }
    if (!m_pReport) {
        m_pReport = new ExperienceReport;
        m_pReport->SetDataSource(m_pDBParser, m_pEnvironment);
    }
}

void UserExperienceCtrl::WriteOperateLog(int nModule, int nOperate, QString strNote)
{
    if (!m_pOperateNote)
        return;
    m_pOperateNote->AddOperateNote(GetSolutionID(nModule, nOperate), nModule, nOperate, std::move(strNote));
}

int UserExperienceCtrl::GetSolutionID(int nModule, int nOperate)
{
    const std::lock_guard lock(m_tablesMutex);
    if (m_solutionModules.isEmpty())
        return kNoSolution;
    int solution = kNoSolution;
    for (auto entry = m_solutionModules.begin(); entry != m_solutionModules.end(); ++entry) {
        auto module = entry->find(nModule);
        if (module == entry->end())
            continue;
        if (nOperate == kStartOperation) {
            if (entry.key() == m_selectedSolution) {
                *module = kInUse;
                solution = m_selectedSolution;
                break;
            }
        } else if (*module == kInUse) {
            if (nOperate == kEndOperation)
                *module = kEnded;
            solution = entry.key();
            break;
        }
    }
    KALP_LOG(Trace, "Solution: %d Module:%d Operate: %d", solution, nModule, nOperate);
    return solution;
}

void UserExperienceCtrl::SetSolutionModule(int nSolution, int nModule, QString, QString)
{
    const std::lock_guard lock(m_tablesMutex);
    QMap<int, int>& modules = m_solutionModules[nSolution];
    if (!modules.contains(nModule))
        modules.insert(nModule, kRegistered);
}

void UserExperienceCtrl::SetSolutionName(int nSolution, QString strName)
{
    QMap<int, QString> names;
    {
        const std::lock_guard lock(m_tablesMutex);
        m_solutionNames[nSolution] = std::move(strName);
        names = m_solutionNames;
    }
    if (m_pReport)
        m_pReport->SetSolutionNames(names);
}

bool UserExperienceCtrl::SolutionEnable(int nSolution)
{
    const std::lock_guard lock(m_tablesMutex);
    return m_solutionNames.contains(nSolution);
}

void UserExperienceCtrl::SetSelectSolution(int nSolution)
{
    const std::lock_guard lock(m_tablesMutex);
    m_selectedSolution = nSolution;
}

void UserExperienceCtrl::SetNetworkParam(const HttpNetWorkParam& param)
{
    if (m_pReport)
        m_pReport->SetNetworkParam(param);
}

void UserExperienceCtrl::EnableExperienceReport(bool bEnable)
{
    if (m_pReport)
        m_pReport->EnableExperienceReport(bEnable);
}

QString UserExperienceCtrl::GetClientUUID()
{
    return m_pReport ? m_pReport->GetClientUUID() : QString();
}

bool UserExperienceCtrl::AgreeSoftLicenseAgreement()
{
    const int consent = Product().m_iLicenseAgreement;
    if (consent == NothingAccepted) {
        UserPrivacy licence(nullptr);
        licence.ShowDocument(LicenceAgreement);
        if (licence.exec() != QDialog::Accepted)
            return false;
    } else if (consent != LicenceAccepted) {
        return true;
    }
    UserExperience privacy(nullptr);
    privacy.InitUI(true);
    return privacy.exec() == QDialog::Accepted;
}

void UserExperienceCtrl::JoinExperiencePlan()
{
    if (Product().m_iPlanState < 0) {
        UserExperience invitation(nullptr);
        invitation.InitUI(false);
        invitation.exec();
    }
    EnableExperienceReport(Product().m_iPlanState == kJoined);
}

void UserExperienceCtrl::ShowSoftLicenseAgreement()
{
    ShowDocument(LicenceAgreement);
}

void UserExperienceCtrl::ShowReleaseNote()
{
    ShowDocument(ReleaseNote);
}

void UserExperienceCtrl::ShowPrivacyPolicy()
{
    ShowDocument(PrivacyPolicy);
}

void UserExperienceCtrl::ShowExperiencePlan()
{
    UserExperience dialog(nullptr);
    dialog.ShowPrivacyOnly();
    dialog.exec();
}

void UserExperienceCtrl::ShowOpenSourceSte()
{
    OpensourceStatement dialog(nullptr);
    dialog.exec();
}

void UserExperienceCtrl::ShowUserFeedback(bool bCrash, QWidget* parent)
{
    if (bCrash) {
        WriteOperateLog(kCrashModule, kCrashOperation, kCrashNote);
        return;
    }
    QMap<int, QString> names;
    {
        const std::lock_guard lock(m_tablesMutex);
        names = m_solutionNames;
    }
    UserFeedback dialog(parent);
    dialog.setModal(false);
    dialog.InitFeedback(names, m_pDBParser, m_pReport);
    dialog.exec();
}
