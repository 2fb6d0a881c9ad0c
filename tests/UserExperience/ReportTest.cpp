#include "Common/Paths.h"
#include "Encryption/Aes.h"
#include "NetworkManager/HttpClient/ServerCluster.h"
#include "UserExperience/DataManager/ExperienceReport.h"
#include "UserExperience/DataManager/OperateEnvironment.h"
#include "UserExperience/DataManager/UserExperienceDBParser.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/HttpTestServer.h"
#include "support/Prompts.h"
#include "support/Wait.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace {

const QByteArray kClusterKey = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
const QByteArray kReportKey = QByteArray::fromHex("ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100");

QString ClusterFile()
{
    return QGetSystemConfDirPath() + "UpgradeServerCluster.xml";
}

HttpServerClusterInfo Cluster(const QString& current, const QVector<HttpServerInfo>& servers)
{
    HttpServerClusterInfo info;
    info.servers = servers;
    for (int i = 0; i < servers.size(); ++i)
        if (servers[i].name == current)
            info.currServer = i;
    return info;
}

HttpReply Failing(int status, const QByteArray& body)
{
    HttpReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

QJsonObject Json(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

class Experience : public HostFixture
{
protected:
    Experience()
    {
        Ambrel::SetDeploymentKey(Ambrel::DeploymentKey::ServerCluster, kClusterKey);
        Ambrel::SetDeploymentKey(Ambrel::DeploymentKey::UsageReport, kReportKey);
    }
    ~Experience() override
    {
        Ambrel::SetDeploymentKey(Ambrel::DeploymentKey::ServerCluster, {});
        Ambrel::SetDeploymentKey(Ambrel::DeploymentKey::UsageReport, {});
    }

    /// The loopback server as the current server "test", reached by plain HTTP.
    void PointAtServer()
    {
        const QString address = QString("127.0.0.1:%1").arg(m_server.Port());
        ASSERT_TRUE(WriteHttpServerClusterInfoToXml(Cluster("test", {{"other", "example.invalid"}, {"test", address}}),
                                                    ClusterFile()));
    }

    void StoreNotesOfYesterday(UserExperienceDBParser& store, int count)
    {
        QVector<OperateNoteInfo> notes;
        const QString day = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
        for (int i = 0; i < count; ++i) {
            OperateNoteInfo note;
            note.szUserName = "guard";
            note.szNote = "private note";
            note.nModuleType = i;
            note.szOperateTime =
                day + QString(" 08:%1:%2:000").arg(i / 60, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0'));
            notes.append(note);
        }
        store.InsertOperateNotes(notes);
    }

    HttpTestServer m_server;
};

} // namespace

TEST_F(Experience, AClusterFileReadsBackEqualAndHoldsNoPlainAddress)
{
    const auto written = Cluster("main", {{"main", "reports.example.invalid:8443/base"}, {"spare", "spare.invalid"}});
    ASSERT_TRUE(WriteHttpServerClusterInfoToXml(written, ClusterFile()));
    const QByteArray file = ReadFile(ClusterFile());
    EXPECT_FALSE(file.contains("reports.example"));
    EXPECT_TRUE(file.contains("<CurrServer>main</CurrServer>"));

    HttpServerClusterInfo read;
    ASSERT_TRUE(ReadHttpServerClusterInfoFromXML(ClusterFile(), read));
    EXPECT_EQ(read.currServer, 0);
    ASSERT_EQ(read.servers.size(), 2);
    EXPECT_EQ(read.servers[0].svrurl, "reports.example.invalid:8443/base");
    EXPECT_EQ(read.servers[1].name, "spare");

    // Under another key the addresses do not decipher, and without one nothing is read or written.
    Ambrel::SetDeploymentKey(Ambrel::DeploymentKey::ServerCluster, kReportKey);
    HttpServerClusterInfo foreign;
    EXPECT_FALSE(ReadHttpServerClusterInfoFromXML(ClusterFile(), foreign));
    Ambrel::SetDeploymentKey(Ambrel::DeploymentKey::ServerCluster, {});
    HttpServerClusterInfo keyless;
    EXPECT_FALSE(ReadHttpServerClusterInfoFromXML(ClusterFile(), keyless));
    EXPECT_FALSE(WriteHttpServerClusterInfoToXml(written, ClusterFile()));
    EXPECT_EQ(ReadFile(ClusterFile()), file);
}

TEST_F(Experience, AClusterTheReaderWouldRefuseIsNeverWritten)
{
    ASSERT_TRUE(WriteHttpServerClusterInfoToXml(Cluster("a", {{"a", "a.invalid"}}), ClusterFile()));
    const QByteArray good = ReadFile(ClusterFile());

    auto outOfRange = Cluster("a", {{"a", "a.invalid"}});
    outOfRange.currServer = 1;
    for (const HttpServerClusterInfo& bad :
         {Cluster("a", {{"a", "a.invalid"}, {"b", ""}}), Cluster("a", {{"a", "a.invalid"}, {"", "x.invalid"}}),
          outOfRange, Cluster("a", {{"a", QString(1600, 'x')}})})
        EXPECT_FALSE(WriteHttpServerClusterInfoToXml(bad, ClusterFile()));
    EXPECT_EQ(ReadFile(ClusterFile()), good);

    // Addresses of 15 and 16 bytes take one and two blocks.
    ASSERT_TRUE(WriteHttpServerClusterInfoToXml(Cluster("a", {{"a", QString(15, 'a')}, {"b", QString(16, 'b')}}),
                                                ClusterFile()));
    const QByteArray file = ReadFile(ClusterFile());
    EXPECT_TRUE(QRegularExpression("svrurl=\"[0-9a-f]{32}\"").match(QString::fromUtf8(file)).hasMatch());
    EXPECT_TRUE(QRegularExpression("svrurl=\"[0-9a-f]{64}\"").match(QString::fromUtf8(file)).hasMatch());

    WriteFile(ClusterFile(), QString::fromUtf8(file).replace("<CurrServer>a<", "<CurrServer>z<").toUtf8());
    HttpServerClusterInfo read;
    EXPECT_FALSE(ReadHttpServerClusterInfoFromXML(ClusterFile(), read));
    EXPECT_EQ(read.currServer, -1);
    EXPECT_EQ(read.servers.size(), 2);
}

TEST_F(Experience, TheServerUrlUsesPlainHttpOnlyForTheTwoTestNames)
{
    struct Case
    {
        const char* name;
        const char* scheme;
    };
    for (const Case c :
         {Case{"test", "http://"}, Case{"inter", "http://"}, Case{"Inter", "https://"}, Case{"reports", "https://"}}) {
        ASSERT_TRUE(WriteHttpServerClusterInfoToXml(Cluster(c.name, {{c.name, "host.invalid:81"}}), ClusterFile()));
        ExperienceReport report;
        EXPECT_EQ(report.GetServerUrl(), QString(c.scheme) + "host.invalid:81") << c.name;
    }
    QFile::remove(ClusterFile());
    ExperienceReport none;
    EXPECT_TRUE(none.GetServerUrl().isEmpty());
}

TEST_F(Experience, EarlierNotesGoOutAsPagesWithoutNamesOrTextsAndAFailureWaitsForTomorrow)
{
    PointAtServer();
    m_server.Serve("/QUAB/rest/vorlaneplus/record/platformuse/add", HttpReply{});
    UserExperienceDBParser store;
    StoreNotesOfYesterday(store, 250);
    QVector<OperateNoteInfo> today(1);
    today[0].szOperateTime = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss:zzz");
    store.InsertOperateNotes(today);

    ExperienceReport report;
    report.SetDataSource(&store, nullptr);
    report.SetSolutionNames({{3, "three"}, {1, "one"}});
    for (int tick = 0; tick < 4; ++tick)
        report.OnReportThreadRun();

    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 3);
    const int sizes[] = {100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject body = Json(requests[i].body);
        EXPECT_EQ(body["method"].toString(), "PlatformUseRecord");
        EXPECT_EQ(body["uuid"].toString(), report.GetClientUUID());
        EXPECT_EQ(body["solutions"].toArray(), QJsonArray({1, 3}));
        EXPECT_EQ(body["value"].toArray().size(), sizes[i]);
        EXPECT_FALSE(requests[i].body.contains("guard") || requests[i].body.contains("private note"));
    }
    EXPECT_EQ(Json(requests[1].body)["value"].toArray()[0].toObject()["module"].toInt(), 100);
    QVector<OperateNoteInfo> left;
    store.SelectOperateNotes(left, "9999");
    EXPECT_EQ(left.size(), 1) << "today's note waits";

    // A failed post keeps the notes and silences the rest of the day.
    StoreNotesOfYesterday(store, 5);
    m_server.Serve("/QUAB/rest/vorlaneplus/record/platformuse/add", Failing(500, "<html>down</html>"));
    report.OnReportThreadRun();
    report.OnReportThreadRun();
    EXPECT_EQ(m_server.Requests().size(), 4);
    left.clear();
    store.SelectOperateNotes(left, "9999");
    EXPECT_EQ(left.size(), 6);
}

TEST_F(Experience, TheUuidIsMadeOnceAndKept)
{
    QString first;
    {
        ExperienceReport report;
        first = report.GetClientUUID();
    }
    EXPECT_EQ(first.size(), 38);
    EXPECT_EQ(QSettings(QGetUserConfDirPath() + "uuid.ini", QSettings::IniFormat).value("Client/uuid").toString(),
              first);
    ExperienceReport again;
    EXPECT_EQ(again.GetClientUUID(), first);
}

TEST_F(Experience, FeedbackGoesOutInThreePostsWithTheContactEnciphered)
{
    PointAtServer();
    for (const char* path :
         {"/QUAB/rest/vorlaneplus/record/pcdevice/add", "/QUAB/rest/vorlaneplus/record/systemwarning/add",
          "/QUAB/rest/vorlaneplus/record/feedback/add"})
        m_server.Serve(path, HttpReply{});
    UserExperienceDBParser store;
    QVector<ResourcesWarningInfo> warnings{
        {QDateTime::currentDateTime().addSecs(-60).toString("yyyy-MM-dd hh:mm:ss:zzz"), 97, 50, 2, 8192},
        {QDateTime::currentDateTime().addDays(-8).toString("yyyy-MM-dd hh:mm:ss:zzz"), 99, 99, 1, 1024}};
    store.InsertResourcesWarnings(warnings);
    OperateEnvironment sampler;
    ExperienceReport report;
    report.SetDataSource(&store, &sampler);

    const QByteArray picture("\x89PNG\r\n\0binary", 13);
    UserFeedbackInfo feedback{"guard",
                              "time",
                              1001,
                              "The map is slow",
                              3,
                              "guard@example.invalid",
                              {{1, "/f/p.png", QString::fromLatin1(picture.toBase64())}, {2, "/f/a.zip", "UEsDBA=="}}};
    ASSERT_TRUE(report.ReportFeedbackData(feedback, true, true));

    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].target, "/QUAB/rest/vorlaneplus/record/pcdevice/add");
    EXPECT_EQ(requests[1].target, "/QUAB/rest/vorlaneplus/record/systemwarning/add");
    EXPECT_EQ(requests[2].target, "/QUAB/rest/vorlaneplus/record/feedback/add");
    EXPECT_TRUE(Json(requests[0].body)["value"].toObject()["disk"].isDouble());
    const QJsonArray sent = Json(requests[1].body)["value"].toArray();
    ASSERT_EQ(sent.size(), 1) << "the warning older than a week was dropped";
    EXPECT_EQ(sent[0].toObject()["systemCpu"].toInt(), 97);

    const QJsonObject value = Json(requests[2].body)["value"].toObject();
    const QJsonArray accessory = value["accessory"].toArray();
    ASSERT_EQ(accessory.size(), 2);
    EXPECT_EQ(QByteArray::fromBase64(accessory[0].toObject()["content"].toString().toLatin1()), picture);
    const QByteArray cipher = QByteArray::fromBase64(value["contact"].toObject()["content"].toString().toLatin1());
    QByteArray plain;
    ASSERT_TRUE(Ambrel::AES_DecryptWithKey(cipher, plain, kReportKey));
    EXPECT_EQ(plain, "guard@example.invalid");
    EXPECT_FALSE(requests[2].body.contains("guard@"));

    QVector<ResourcesWarningInfo> left;
    store.SelectResourcesWarnings(left, "9999");
    EXPECT_TRUE(left.isEmpty());
}

TEST_F(Experience, AFailingPostStopsTheFeedbackSequenceAndTellsTheUser)
{
    PointAtServer();
    m_server.Serve("/QUAB/rest/vorlaneplus/record/pcdevice/add", Failing(500, "no"));
    UserExperienceDBParser store;
    QVector<ResourcesWarningInfo> warnings{
        {QDateTime::currentDateTime().addSecs(-60).toString("yyyy-MM-dd hh:mm:ss:zzz"), 97, 50, 2, 8192}};
    store.InsertResourcesWarnings(warnings);
    ExperienceReport report;
    report.SetDataSource(&store, nullptr);
    NoticeRecorder notices;

    UserFeedbackInfo feedback;
    feedback.szMsg = "x";
    EXPECT_FALSE(report.ReportFeedbackData(feedback, true, true));
    EXPECT_EQ(m_server.Requests().size(), 1);
    QVector<ResourcesWarningInfo> left;
    store.SelectResourcesWarnings(left, "9999");
    EXPECT_EQ(left.size(), 1);
    EXPECT_TRUE(WaitUntil([&] { return notices.texts.contains("server can not connect,please add internet!"); }));

    // Without the deployment's report key a contact cannot be protected, so nothing leaves.
    Ambrel::SetDeploymentKey(Ambrel::DeploymentKey::UsageReport, {});
    m_server.ClearRequests();
    feedback.szContact = "a@b.invalid";
    EXPECT_FALSE(report.ReportFeedbackData(feedback, false, false));
    EXPECT_TRUE(m_server.Requests().isEmpty());
}

TEST_F(Experience, TheMessagesHoldNullForEmptyContainersAndSixtyFourBitSizes)
{
    ExperienceReport report;
    QVector<OperateNoteInfo> none;
    EXPECT_TRUE(Json(report.BuildPlatformUseRecord(none).toUtf8())["solutions"].isNull());
    UserFeedbackInfo bare;
    bare.szContact = QString(15, 'c');
    const QJsonObject value = Json(report.BuildUserFeedback(bare).toUtf8())["value"].toObject();
    EXPECT_TRUE(value["accessory"].isNull());
    EXPECT_EQ(value["contact"].toObject()["content"].toString().size(), 24);
    bare.szContact = QString(16, 'c');
    EXPECT_EQ(report.AESEncryptBase64Data(bare.szContact).size(), 44);

    PCDeviceInfo device{"Linux 64bit", "cpu", int64_t(1) << 40, int64_t(3) << 33};
    const QByteArray body = report.BuildPCDevice(device).toUtf8();
    EXPECT_TRUE(body.contains("1099511627776"));
    EXPECT_TRUE(body.contains("25769803776"));
}

TEST_F(Experience, TheIntervalBacksOffSixfoldAndComesBack)
{
    ExperienceReport report;
    for (int call = 1; call <= 5; ++call) {
        report.OnResetTime(false);
        EXPECT_EQ(report.ReportInterval(), 10000 * int(std::pow(6, call)));
    }
    report.OnResetTime(false);
    EXPECT_EQ(report.ReportInterval(), 10000);
    report.OnResetTime(false);
    report.OnResetTime(true);
    EXPECT_EQ(report.ReportInterval(), 10000);
}
