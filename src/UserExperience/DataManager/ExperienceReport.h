#pragma once

#include "NetworkManager/HttpClient/ServerCluster.h"
#include "UserExperience/DataManager/ExperienceRecords.h"
#include "kalp/DMutex.h"

#include <QMap>
#include <QObject>
#include <QVector>

#include <memory>

class CHttp;
class ExperienceThread;
class OperateEnvironment;
class UserExperienceDBParser;

/// Sends the usage reports to the current server of the server-cluster file: while enabled, every tick posts up to
/// 100 notes of earlier days; on request of the feedback dialog, the computer, the resource warnings and the feedback.
/// After a failed periodic post it stays quiet until the local date changes.
///
/// Lives on the controller's thread; the periodic report runs on its own timer thread and the feedback report on
/// the GUI thread, one post sequence at a time.
class ExperienceReport : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultIntervalMs = 10000;

    ExperienceReport();
    ~ExperienceReport() override;

    /// Both borrowed; they must outlive the engine.
    void SetDataSource(UserExperienceDBParser* store, OperateEnvironment* sampler);
    void SetNetworkParam(const HttpNetWorkParam& param);
    void SetSolutionNames(const QMap<int, QString>& names);
    /// Nothing without a server; a second start while running changes nothing.
    void EnableExperienceReport(bool enable);
    QString GetClientUUID() const;
    /// True when every post made succeeded; a failure shows a notice.
    bool ReportFeedbackData(UserFeedbackInfo& feedback, bool sendDevice, bool sendWarnings);
    bool ReportOperateData(QVector<OperateNoteInfo>& notes);
    /// "http://" or "https://" and the current server's address; empty when there is none.
    QString GetServerUrl() const;

    QString BuildPlatformUseRecord(QVector<OperateNoteInfo>& notes);
    QString BuildPCDevice(PCDeviceInfo& device);
    QString BuildResourcesWarning(QVector<ResourcesWarningInfo>& warnings);
    QString BuildUserFeedback(UserFeedbackInfo& feedback);
    /// The Base64 of the text enciphered under the deployment's usage-report key; empty on failure, which is logged.
    QString AESEncryptBase64Data(QString text);

    int ReportInterval() const { return m_reportIntervalMs; }

signals:
    void SignalResetTime(bool recover);

public slots:
    void OnReportThreadRun();
    void OnResetTime(bool recover);

private:
    /// Posts one body; the HTTP client's result.
    bool Post(const QString& url, const QString& body, bool logBody);
    void NotifyFailure();

    UserExperienceDBParser* m_store = nullptr;
    std::unique_ptr<ExperienceThread> m_reportTimer;
    OperateEnvironment* m_sampler = nullptr;
    std::unique_ptr<CHttp> m_http;
    HttpServerClusterInfo m_cluster;
    QMap<int, QString> m_solutionNames;
    QString m_uuid;
    mutable kalp::DMutex m_mutex;
    int m_reportIntervalMs = kDefaultIntervalMs;
    QString m_failDay;
};
