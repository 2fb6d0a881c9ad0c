#include "UserExperience/DataManager/ExperienceReport.h"

#include "Common/LocalTime.h"
#include "Common/Paths.h"
#include "Encryption/Aes.h"
#include "NetworkManager/HttpClient/Http.h"
#include "UserExperience/DataManager/ExperienceThread.h"
#include "UserExperience/DataManager/OperateEnvironment.h"
#include "UserExperience/DataManager/UserExperienceDBParser.h"
#include "UserExperience/DataManager/private/ReportPaths.h"
#include "VeskGUI/VeskMessageNotify.h"
#include "kalp/Log.h"

#include <QDateTime>
#include <QSettings>
#include <QUuid>

namespace {

constexpr char kClusterFile[] = "UpgradeServerCluster.xml";
constexpr char kUuidFile[] = "uuid.ini";
constexpr char kUuidKey[] = "Client/uuid";
constexpr char kDayFormat[] = "yyyy-MM-dd";
constexpr int kWarningDays = 7;
constexpr int kBackOffFactor = 6;
constexpr int kLongestIntervalMs = 86400000;
constexpr int kMillisecondsPerSecond = 1000;

// Servers of these exact names are reached without TLS.
bool IsPlainServer(const QString& name)
{
    return name == QLatin1String("test") || name == QLatin1String("inter");
}

} // namespace

ExperienceReport::ExperienceReport()
    : m_reportTimer(std::make_unique<ExperienceThread>())
    , m_http(std::make_unique<CHttp>())
{
    connect(m_reportTimer.get(), &ExperienceThread::SignalThreadRun, this, &ExperienceReport::OnReportThreadRun,
            Qt::DirectConnection);
    connect(this, &ExperienceReport::SignalResetTime, this, &ExperienceReport::OnResetTime);
    m_http->InitData();
    ReadHttpServerClusterInfoFromXML(QGetSystemConfDirPath() + kClusterFile, m_cluster);

    QSettings uuidFile(QGetUserConfDirPath() + kUuidFile, QSettings::IniFormat);
    m_uuid = uuidFile.value(kUuidKey).toString();
    if (m_uuid.isEmpty()) {
        m_uuid = QUuid::createUuid().toString();
        uuidFile.setValue(kUuidKey, m_uuid);
        uuidFile.sync();
    }
}

ExperienceReport::~ExperienceReport()
{
    // A post to a slow server must not hold up the shutdown.
    m_http->Abort();
    m_reportTimer->StopThread();
}

void ExperienceReport::SetDataSource(UserExperienceDBParser* store, OperateEnvironment* sampler)
{
    m_store = store;
    m_sampler = sampler;
}

void ExperienceReport::SetNetworkParam(const HttpNetWorkParam& param)
{
    // Not in the middle of a post.
    const kalp::DMutexGuard lock(m_mutex);
    m_http->setTimeOut(param.nConnectTimeOut, param.nLowSpeedLimit, param.nLowSpeedTime);
}

void ExperienceReport::SetSolutionNames(const QMap<int, QString>& names)
{
    const kalp::DMutexGuard lock(m_mutex);
    m_solutionNames = names;
}

QString ExperienceReport::GetClientUUID() const
{
    return m_uuid;
}

QString ExperienceReport::GetServerUrl() const
{
    if (m_cluster.servers.isEmpty() || m_cluster.currServer < 0 || m_cluster.currServer >= m_cluster.servers.size())
        return {};
    const HttpServerInfo& server = m_cluster.servers[m_cluster.currServer];
    return (IsPlainServer(server.name) ? QStringLiteral("http://") : QStringLiteral("https://")) + server.svrurl;
}

void ExperienceReport::EnableExperienceReport(bool enable)
{
    if (GetServerUrl().isEmpty()) {
        KALP_LOG(Warning, "data server url is empty!");
        return;
    }
    if (enable)
        m_reportTimer->StartThread(m_reportIntervalMs);
    else
        m_reportTimer->StopThread();
}

void ExperienceReport::OnReportThreadRun()
{
    const QString today = QDate::currentDate().toString(kDayFormat);
    if (m_failDay == today) {
        KALP_LOG(Trace, "ignore [%s], today not to report", qUtf8Printable(m_failDay));
        return;
    }
    if (!m_store)
        return;
    QVector<OperateNoteInfo> notes;
    m_store->SelectOperateNotes(notes, today);
    if (notes.isEmpty())
        return;

    if (ReportOperateData(notes)) {
        const QString last = notes.last().szOperateTime;
        KALP_LOG(Info, "report success, remove data[UserOpreate][%d] before the time[%s]", int(notes.size()),
                 qUtf8Printable(last));
        // Only what was posted: notes of the same time beyond the page are still to go.
        QVector<int> posted;
        posted.reserve(notes.size());
        for (const OperateNoteInfo& note : notes)
            posted.append(note.nNoteID);
        m_store->DeleteOperateNoteIDs(posted);
    } else {
        m_failDay = today;
        KALP_LOG(Info, "report fail [%s], today not to report", qUtf8Printable(m_failDay));
    }
}

bool ExperienceReport::ReportOperateData(QVector<OperateNoteInfo>& notes)
{
    if (notes.isEmpty())
        return false;
    const kalp::DMutexGuard lock(m_mutex);
    const QString body = BuildPlatformUseRecord(notes);
    const QString url = GetServerUrl() + ReportPath::kPlatformUseRecord;
    return Post(url, body, true);
}

bool ExperienceReport::Post(const QString& url, const QString& body, bool logBody)
{
    if (logBody)
        KALP_LOG(Trace, "url:[%s] msg:[%s]", qUtf8Printable(url), qUtf8Printable(body));
    else
        KALP_LOG(Trace, "url:[%s] msg:[%d bytes]", qUtf8Printable(url), int(body.toUtf8().size()));
    if (m_http->PostInfo(url, body) != HTTP_SUCCESS)
        return false;
    KALP_LOG(Info, "%s", qUtf8Printable(m_http->GetResult()));
    return true;
}

void ExperienceReport::NotifyFailure()
{
    VeskGUI::VeskSingleton<VeskGUI::VeskMessageNotify>::Instance()->AddTextNotification(
        tr("server can not connect,please add internet!"));
}

bool ExperienceReport::ReportFeedbackData(UserFeedbackInfo& feedback, bool sendDevice, bool sendWarnings)
{
    const kalp::DMutexGuard lock(m_mutex);
    const QString base = GetServerUrl();

    if (sendDevice) {
        PCDeviceInfo device;
        if (m_sampler)
            m_sampler->GetPCDeviceInfo(device);
        const bool posted = Post(base + ReportPath::kPCDevice, BuildPCDevice(device), true);
        KALP_LOG(Info, "result:%d", posted ? HTTP_SUCCESS : HTTP_FAILED);
        if (!posted) {
            NotifyFailure();
            return false;
        }
    }

    if (sendWarnings && m_store) {
        const QDateTime now = QDateTime::currentDateTime();
        m_store->DeleteResourcesWarnings(now.addDays(-kWarningDays).toString(Common::kLocalTimeFormat));
        const QString bound = now.toString(Common::kLocalTimeFormat);
        QVector<ResourcesWarningInfo> warnings;
        m_store->SelectResourcesWarnings(warnings, bound);
        if (warnings.isEmpty()) {
            KALP_LOG(Info, "no system warning data, don't need report");
        } else {
            const bool posted = Post(base + ReportPath::kResourcesWarning, BuildResourcesWarning(warnings), true);
            KALP_LOG(Info, "result:%d", posted ? HTTP_SUCCESS : HTTP_FAILED);
            if (!posted) {
                NotifyFailure();
                return false;
            }
            m_store->DeleteResourcesWarnings(bound);
            KALP_LOG(Info, "report success, remove data[ResourceWarnning] before the time[%s]", qUtf8Printable(bound));
        }
    }

    // The protected contact needs the deployment's key: without it nothing of the feedback leaves.
    if (!feedback.szContact.isEmpty() && !Ambrel::GetDeploymentKey(Ambrel::DeploymentKey::UsageReport)) {
        KALP_LOG(Error, "No usage-report key is set; the feedback is not sent.");
        NotifyFailure();
        return false;
    }
    // The body holds the user's text and whole attachments: only its size goes to the log.
    if (!Post(base + ReportPath::kUserFeedback, BuildUserFeedback(feedback), false)) {
        NotifyFailure();
        return false;
    }
    return true;
}

void ExperienceReport::OnResetTime(bool recover)
{
    m_reportTimer->StopThread();
    const qint64 longer = qint64(m_reportIntervalMs) * kBackOffFactor;
    m_reportIntervalMs = longer > kLongestIntervalMs || recover ? kDefaultIntervalMs : int(longer);
    m_reportTimer->StartThread(m_reportIntervalMs);
    KALP_LOG(Info, "reset intervalMes [%d] recover[%d]", m_reportIntervalMs / kMillisecondsPerSecond, recover ? 1 : 0);
}
