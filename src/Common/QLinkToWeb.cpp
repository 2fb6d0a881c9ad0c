#include "Common/QLinkToWeb.h"

#include "Common/private/DevicePage.h"
#include "Common/private/P2PPortMapper.h"
#include "Common/private/PageProbe.h"
#include "Common/qcommon.h"
#include "JorvSdk/DevConfigEx.h"
#include "JorvSdk/IJORVSDKDevConfig.h"
#include "kalp/Log.h"

#include <QNetworkReply>

#include <mutex>
#include <optional>

using namespace Ambrel;
using namespace JorvSdk;

namespace {

constexpr char kLoopback[] = "127.0.0.1";

struct Attempt
{
    int linkId = -1;
    DevLogin_Info login;
    bool useLoopback = false;
    bool https = true;
};

void LogPorts(const DevicePorts& ports)
{
    constexpr char kFunction[] = "QLinkToWeb::OnGetCfg";
    KALP_LOG(Info, "[%s] Get Port Success httpport[%d]", kFunction, ports.http);
    if (ports.httpsEnabled)
        KALP_LOG(Info, "[%s] Get Port Success httpsport[%d]", kFunction, ports.https);
    KALP_LOG(Info, "[%s] Get Port Success rtspport[%d] tcpport[%d]", kFunction, ports.rtsp, ports.tcp);
}

/// Where the browser finds the page; nothing if that should be a mapping, and there is none.
std::optional<DevicePage> LocatePage(const Attempt& attempt, const DevicePorts& ports, P2PPortMapper& mapper)
{
    const PagePorts remote{attempt.https ? ports.https : ports.http, ports.rtsp, ports.tcp};
    const std::optional<PagePorts> local = mapper.AddP2PPort(attempt.login, attempt.https, remote);
    if (attempt.useLoopback && !local) {
        // That port of this computer belongs to some other program.
        KALP_LOG(Error, "No port of %s is mapped; its page is not opened", attempt.login.address.c_str());
        return std::nullopt;
    }
    return DevicePage{attempt.https, attempt.useLoopback ? kLoopback : attempt.login.address,
                      local.value_or(PagePorts{remote.web, 0, 0}), ports.rtsp != 0};
}

} // namespace

struct QLinkToWeb::State
{
    // The caller's thread only.
    IJORVSDKEntity* entity = nullptr;
    IJORVSDKDevConfig* module = nullptr;

    std::mutex mutex;
    Attempt latest;
    DevConfigPtr<DevConfigEx_Connect> request;

    // The callback's thread only, so that the next attempt may start while this one ends.
    Attempt answered;
    DevicePage page;
    P2PPortMapper mapper;
};

QLinkToWeb::QLinkToWeb()
    : m_state(std::make_unique<State>())
{}

QLinkToWeb::~QLinkToWeb()
{
    SetJORVSDKEntity(nullptr);
}

void QLinkToWeb::SetJORVSDKEntity(IJORVSDKEntity* entity)
{
    m_state->entity = entity;
    SetJorvSdkModule();
}

void QLinkToWeb::SetJorvSdkModule()
{
    if (m_state->module)
        m_state->module->RemoveMessageCallback(fCBMessageCallBack, this);
    m_state->module = FindModule<IJORVSDKDevConfig>(m_state->entity);
    if (m_state->module)
        m_state->module->AddMessageCallback(fCBMessageCallBack, this);
}

void QLinkToWeb::GetConnectCfgInfo(DevLogin_Info& login, bool useLoopback, int linkId)
{
    KALP_LOG(Error, "Enter GetConnectCfgInfo");
    std::unique_lock lock(m_state->mutex);
    // The module keeps a replaced request alive until it has answered it.
    m_state->request.reset();
    lock.unlock();

    IJORVSDKDevConfig* const module = m_state->module;
    if (!module)
        KALP_LOG(Error, "There is no configuration module");
    if (!module || login.userName.empty() || login.password.empty()) {
        emit SignalFinishLinkToWeb(linkId);
        return;
    }

    const bool https = module->QueryWebProtocol(login.address, login.port) == WebProtocol::Https;
    KALP_LOG(Info, "LoginServer:[%s]", login.loginServer.c_str());
    auto* const request = new DevConfigEx_Connect(login, false);
    lock.lock();
    m_state->latest = {linkId, login, useLoopback, https};
    m_state->request.reset(request);
    lock.unlock();
    module->SendConfigRequest(request);
}

int QLinkToWeb::fCBMessageCallBack(int /*code*/, JORVSDKCBMessage* message, void* launcher)
{
    KALP_LOG(Error, "Enter fCBMessageCallBack");
    return launcher ? static_cast<QLinkToWeb*>(launcher)->DealCBMessage(message) : 0;
}

int QLinkToWeb::DealCBMessage(JORVSDKCBMessage* message)
{
    if (!message)
        return 0;
    KALP_LOG(Error, "cmd:[%d]", message->type);
    const auto* answer = message->type == MessageType::DevConfigAnswer ? dynamic_cast<DevConfigMsg*>(message) : nullptr;
    if (!answer || !answer->request)
        return 0;

    const int type = answer->request->GetType();
    KALP_LOG(Error, "msg type:[%d]", type);
    if (type == DevConfigType_Connect)
        OnGetCfg(type, answer->result, answer->request);
    return 0;
}

QString QLinkToWeb::Base64Encode(QString text)
{
    return QString::fromLatin1(text.toLatin1().toBase64());
}

QString QLinkToWeb::GetPath()
{
    const std::lock_guard lock(m_state->mutex);
    const DevLogin_Info& login = m_state->latest.login;
    const QString credentials = QString::fromStdString("username=" + login.userName + "&password=" + login.password);
    return QString(DevicePage::kConfigPath) + '?' + Base64Encode(credentials);
}

void QLinkToWeb::OnGetCfg(int nCfgType, int nCfgResult, DevConfigEx_Base* request)
{
    std::unique_lock lock(m_state->mutex);
    if (!request || request != m_state->request.get())
        return;
    const DevicePorts ports = m_state->request->ports;
    m_state->answered = m_state->latest;
    lock.unlock();

    KALP_LOG(Info, "[%s] Get Port Success httpsport[%d], nCfgType[%d], nCfgResult[%d]", "QLinkToWeb::OnGetCfg",
             ports.https, nCfgType, nCfgResult);
    if (nCfgType == DevConfigType_Connect && nCfgResult != 0) {
        KALP_LOG(Error, "Get Config Failed!");
    } else if (nCfgType == DevConfigType_Connect) {
        LogPorts(ports);
        if (const auto page = LocatePage(m_state->answered, ports, m_state->mapper)) {
            m_state->page = *page;
            openBrowser();
        }
    }
    emit SignalFinishLinkToWeb(m_state->answered.linkId);
}

void QLinkToWeb::openBrowser()
{
    constexpr char kFunction[] = "QLinkToWeb::openBrowser";
    const DevicePage& page = m_state->page;
    if (page.https) {
        KALP_LOG(Info, "[%s] httpsport:[%d] tcpport:[%d]", kFunction, page.ports.web, page.ports.tcp);
        if (const auto form = ProbeHttps(page)) {
            KALP_LOG(Info, "[%s] strUrl:[%s]", kFunction, page.Address(*form).c_str());
            QCommon::GotoSystemBrowser(page.Address(*form));
        }
        return;
    }

    KALP_LOG(Info, "[%s] DDNS:[%s] HttpPort:[%d] RtspPort:[%s] TcpPort:[%d]", kFunction, page.host.c_str(),
             page.ports.web, page.RtspText().c_str(), page.ports.tcp);
    KALP_LOG(Info, "[%s] setUrl:[%s]", kFunction, page.Address(DevicePage::Form::ConfigPage).c_str());
    ProbeHttp(page, [this](QNetworkReply* reply) { OnReplyFinished(reply); });
}

void QLinkToWeb::OnReplyFinished(QNetworkReply* reply)
{
    constexpr char kFunction[] = "QLinkToWeb::OnReplyFinished";
    const DevicePage& page = m_state->page;
    const bool served = reply && reply->error() == QNetworkReply::NoError;
    if (served)
        KALP_LOG(Info, "%s Dev_RtspPort:%s   Dev_TcpPort:%d", kFunction, page.RtspText().c_str(), page.ports.tcp);

    const std::string address = page.Address(served ? DevicePage::Form::ConfigPage : DevicePage::Form::Root);
    KALP_LOG(Info, "%s Get ip[%s]", kFunction, address.c_str());
    QCommon::GotoSystemBrowser(address);
    emit SignalFinishLinkToWeb(m_state->answered.linkId);
}
