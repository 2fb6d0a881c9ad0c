#include "Common/QLinkToWeb.h"
#include "Common/private/P2PDevInfo.h"
#include "Common/qcommon.h"
#include "DNetEngineTLS/Tls.h"
#include "Endpoints.h"
#include "host/sdk/P2PRelay.h"
#include "support/HostFixture.h"
#include "support/LogCapture.h"
#include "support/Prompts.h"
#include "support/Wait.h"

#include <QDesktopServices>
#include <QUrl>

#include <future>
#include <set>

namespace {

/// Stands in for the system's browser.
class Browser : public QObject
{
    Q_OBJECT

public:
    Browser()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~Browser() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    Q_INVOKABLE void Open(const QUrl& url)
    {
        EXPECT_EQ(QThread::currentThread(), thread());
        opened << url.toString();
    }

    QStringList opened;

private:
    static constexpr const char* kSchemes[] = {"http", "https", "file", "ftp", ""};
};

/// A relay whose calls can be made to fail.
class FaultyRelay : public host::P2PRelay
{
public:
    int Connect(const std::string& serial, int devicePort, int& localPort, const std::string& userName,
                const std::string& password, const std::string& salt, const std::string& version) override
    {
        greeting = salt + ' ' + version;
        if (std::exchange(offers37777, false)) {
            localPort = 37777;
            return 0;
        }
        return devicePort == unmappable
                   ? -1
                   : P2PRelay::Connect(serial, devicePort, localPort, userName, password, salt, version);
    }
    int Disconnect(const std::string& serial, int devicePort, int localPort) override
    {
        disconnected.insert(localPort);
        return devicePort == unreleasable ? -1 : P2PRelay::Disconnect(serial, devicePort, localPort);
    }

    int LocalPort(int devicePort) const { return QMap<int, int>(MappedPorts()).key(devicePort); }

    int unmappable = 0;
    int unreleasable = 0;
    bool offers37777 = false;
    std::string greeting;
    std::multiset<int> disconnected;
};

class DevicePage : public HostFixture
{
protected:
    static constexpr int kTcp = 9001;
    static constexpr int kRtsp = 554;

    DevicePage()
    {
        m_launcher.SetJORVSDKEntity(&m_host.Sdk());
        QObject::connect(&m_launcher, &QLinkToWeb::SignalFinishLinkToWeb, &m_browser,
                         [this](int id) { m_finished << id; });
        m_login.address = kLoopback;
        m_login.userName = "admin";
        m_login.password = "secret";
    }

    /// Has the node answer every request with that status, or hang up for none. Gives its port.
    static int Serve(Node& node, const QByteArray& status)
    {
        node.endpoint->onData = [engine = node.engine.get(), status](kalp::SocketId sock) {
            const QByteArray answer = "HTTP/1.1 " + status + "\r\nContent-Length: 0\r\n\r\n";
            status.isEmpty() ? engine->CloseSocket(sock) : engine->Send(sock, answer, answer.size());
        };
        return node.Listen();
    }

    void SetPorts(const JorvSdk::DevicePorts& ports)
    {
        m_host.Sdk().DevConfig().SetDevicePorts(m_login.address, ports);
    }

    void MoveBehindP2P()
    {
        m_login.address = "SERIAL1";
        m_login.loginServer = "p2p.example";
        m_host.Devices().SetP2PServer(m_login.loginServer, {1, {m_first.Handle(), m_second.Handle()}});
        for (FaultyRelay* relay : {&m_first, &m_second})
            relay->SetDevice("SERIAL1",
                             {"admin", "secret", R"({"devp2pver":"6","sVersion":"2","randsalt":"s","x":[]})"});
    }

    void Settle()
    {
        m_host.Sdk().DevConfig().Flush();
        QCoreApplication::processEvents();
    }

    /// Runs one attempt, and gives what the browser was sent to.
    QString Attempt()
    {
        m_finished.clear();
        m_launcher.GetConnectCfgInfo(m_login, !m_login.loginServer.empty(), 7);
        Settle();
        return std::exchange(m_browser.opened, {}).join(' ');
    }

    static QString MappedAddress(const char* scheme, const FaultyRelay& relay, int webPort)
    {
        return QString("%1://127.0.0.1:%2/config/index.htm?rtspport=%3&tcpport=%4")
            .arg(scheme)
            .arg(relay.LocalPort(webPort))
            .arg(relay.LocalPort(kRtsp))
            .arg(relay.LocalPort(kTcp));
    }

    const LogCapture m_log;
    Browser m_browser;
    FaultyRelay m_first;
    FaultyRelay m_second;
    Node m_web;
    JorvSdk::DevLogin_Info m_login;
    QList<int> m_finished;
    QLinkToWeb m_launcher;
};

} // namespace

TEST_F(DevicePage, OpensOverHttpAndForgetsEarlierPorts)
{
    const int port = Serve(m_web, "200 OK");
    SetPorts({kTcp, port, kRtsp});
    EXPECT_EQ(Attempt(), QString("http://127.0.0.1:%1").arg(port));
    EXPECT_EQ(m_finished, QList<int>({7, 7}));

    SetPorts({kTcp, port, 0});
    EXPECT_EQ(Attempt(), QString("http://127.0.0.1:%1/config/index.htm?rtspport=").arg(port));

    const QByteArray credentials = QByteArray("username=admin&password=secret").toBase64();
    EXPECT_EQ(m_launcher.GetPath(), QString("/config/index.htm?" + credentials));
    EXPECT_EQ(m_log.Count("secret") + m_log.Count(credentials), 0);
}

TEST_F(DevicePage, SilentServerTimesOut)
{
    const int port = m_web.Listen();
    SetPorts({kTcp, port, 0});
    EXPECT_EQ(Attempt(), QString("http://127.0.0.1:%1?rtspport=").arg(port));
}

TEST_F(DevicePage, OpensOverHttpsInTheFormThatTheDeviceServes)
{
    kalp::TlsInit(nullptr);
    const Certificate authority("authority");
    for (const auto& [status, path] : {std::pair("200 OK", "/config/index.htm"), std::pair("", "")}) {
        Node device(authority.NewEngine());
        const int port = Serve(device, status);
        SetPorts({kTcp, 80, kRtsp, true, port});
        EXPECT_EQ(Attempt(), QString("https://127.0.0.1:%1%2?rtspport=0").arg(port).arg(path));
        EXPECT_EQ(m_finished, QList<int>{7});
        EXPECT_TRUE(device.endpoint->Received().startsWith("GET https://127.0.0.1:"));
    }
}

TEST_F(DevicePage, EveryFailureEndsWithOneSignalAndNoBrowser)
{
    const std::function<void()> failures[] = {
        [] {}, // The device does not answer.
        [this] {
            SetPorts({kTcp, 80, kRtsp, true, 0});
        },
        [this] {
            m_login.loginServer = "unknown.example";
            SetPorts({kTcp, Serve(m_web, "200 OK"), kRtsp});
        },
        [this] { m_login = {1, kLoopback, 0, "admin", "", false, ""}; },
        [this] {
            m_login.password = "secret";
            m_launcher.SetJORVSDKEntity(nullptr);
        },
    };
    for (const auto& arrange : failures) {
        SCOPED_TRACE(&arrange - failures);
        arrange();
        EXPECT_EQ(Attempt(), QString());
        EXPECT_EQ(m_finished, QList<int>{7});
    }
    EXPECT_EQ(m_web.endpoint->Received(), QByteArray());
}

TEST_F(DevicePage, LateAnswerToAReplacedRequestIsIgnored)
{
    // Holds up the module's thread until both requests have been made.
    std::promise<void> gate;
    const auto wait = [](int, JorvSdk::JORVSDKCBMessage* message, void* user) {
        if (message->type == 0)
            static_cast<std::promise<void>*>(user)->get_future().wait();
        return 0;
    };
    m_host.Sdk().DevConfig().AddMessageCallback(wait, &gate);
    m_host.Sdk().DevConfig().PostMessage(JorvSdk::JORVSDKCBMessage());
    m_launcher.GetConnectCfgInfo(m_login, false, 1);
    m_launcher.GetConnectCfgInfo(m_login, false, 2);
    gate.set_value();
    Settle();
    EXPECT_EQ(m_finished, QList<int>{2});

    host::SdkEntity other{m_host.Devices()};
    m_launcher.SetJORVSDKEntity(&other);
    EXPECT_EQ(m_host.Sdk().DevConfig().RemoveMessageCallback(QLinkToWeb::fCBMessageCallBack, &m_launcher), -1);
    m_launcher.SetJORVSDKEntity(nullptr);
}

TEST_F(DevicePage, FirstWorkingHandleServesAndTheNextAttemptReleasesAll)
{
    MoveBehindP2P();
    const int port = Serve(m_web, "200 OK");
    SetPorts({kTcp, port, kRtsp});
    m_first.offers37777 = true;
    QString opened = Attempt();
    EXPECT_EQ(opened, MappedAddress("http", m_first, port));
    EXPECT_EQ(m_first.greeting, "s 6|2");
    EXPECT_EQ(m_first.disconnected, std::multiset<int>{37777});
    EXPECT_TRUE(m_second.MappedPorts().empty());

    m_first.unmappable = port;
    opened = Attempt();
    EXPECT_EQ(opened, MappedAddress("http", m_second, port));
    EXPECT_TRUE(m_first.MappedPorts().empty());

    m_first.unmappable = 0;
    opened = Attempt();
    EXPECT_EQ(opened, MappedAddress("http", m_first, port));
    EXPECT_EQ(m_first.MappedPorts().size(), 3u);
    EXPECT_TRUE(m_second.MappedPorts().empty());
}

TEST_F(DevicePage, PartlyFailedReleaseIsFinishedLater)
{
    MoveBehindP2P();
    const int port = Serve(m_web, "200 OK");
    SetPorts({kTcp, port, kRtsp});
    Attempt();

    m_first.unreleasable = kRtsp;
    QString opened = Attempt();
    EXPECT_EQ(opened, MappedAddress("http", m_second, port));

    m_first.unreleasable = 0;
    m_first.disconnected.clear();
    const int leftOver = m_first.LocalPort(kRtsp);
    opened = Attempt();
    EXPECT_EQ(opened, MappedAddress("http", m_first, port));
    EXPECT_EQ(m_first.disconnected, std::multiset<int>{leftOver});
}

TEST_F(DevicePage, HttpsGoesThroughTheSecondHandleWhenTheFirstSendsGarbage)
{
    MoveBehindP2P();
    m_first.SetDevice(m_login.address, {"admin", "secret", "[1]"});
    kalp::TlsInit(nullptr);
    Node device(Certificate("authority").NewEngine());
    const int port = Serve(device, "200 OK");
    SetPorts({kTcp, 80, kRtsp, true, port});
    const QString opened = Attempt();
    EXPECT_EQ(opened, MappedAddress("https", m_second, port));
    EXPECT_TRUE(device.endpoint->Received().startsWith("GET " + opened.toUtf8()));
}

TEST(P2PDescription, UnexpectedTypesAreRefused)
{
    Ambrel::tagP2PDevLinkInfo info;
    EXPECT_FALSE(ParseDevInfo(nullptr, info));
    const std::string deep(1020, '[');
    for (const char* text :
         {"", "7", "{", R"({"httpport":"80"})", R"({"rtspport":1e30})", R"({"randsalt":{}})", deep.c_str()})
        EXPECT_FALSE(ParseDevInfo(text, info)) << text;

    ASSERT_TRUE(ParseDevInfo(R"({"devp2pver":"6","httpport":80,"other":{"a":1}})", info));
    EXPECT_EQ(info.VersionText(), "6");
    EXPECT_EQ(info.nHttpPort, 80);
}

TEST_F(DevicePage, KnownDeviceOpensOnlyAfterYes)
{
    host::Device device = host::Device::Camera("Gate");
    device.port = 8080;
    const qint64 withPort = m_host.Devices().Add(device);
    device.loginType = ULVOLogic::DeviceInfo::kLoginByAddressOnly;
    EXPECT_EQ(QCommon::GetDeviceWebUrl(m_host.Devices().Add(device)), "http://127.0.0.1");
    EXPECT_EQ(QCommon::GetDeviceWebUrl(999), "");

    MessageBoxAnswerer user(VeskGUI::VeskMessageBox::No);
    QCommon::GotoDeviceConfigWeb(withPort);
    user.answer = VeskGUI::VeskMessageBox::Yes;
    QCommon::GotoDeviceConfigWeb(withPort);
    QCommon::GotoDeviceConfigWeb(999);
    EXPECT_EQ(m_browser.opened, QStringList{"http://127.0.0.1:8080"});
    EXPECT_EQ(m_log.Count("url is null"), 1);
}

TEST_F(DevicePage, BrowserOpensNothingButWebAddresses)
{
    for (const char* text : {"/bin/sh", "file:///bin/sh", "ftp://host/", "http://:0", "http://a b/", "HTTPS://host/a"})
        QCommon::GotoSystemBrowser(text);
    EXPECT_EQ(m_browser.opened, QStringList{"https://host/a"});
    EXPECT_EQ(m_log.Count("Refused"), 5);
}

#include "DevicePageTest.moc"
