#include "Common/private/PageProbe.h"

#include "Common/TlsEngineMaker.h"
#include "kalp/DHttp.h"
#include "kalp/DNetEngine.h"
#include "kalp/Log.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <chrono>
#include <memory>
#include <thread>

namespace Ambrel {

namespace {

constexpr int kEngineSockets = 2048;
constexpr int kEngineThreads = 4;
constexpr int kHttpsSends = 5;
constexpr std::chrono::seconds kPauseAfterSend(1);
constexpr std::chrono::seconds kHttpTimeout(10);

} // namespace

std::optional<DevicePage::Form> ProbeHttps(const DevicePage& page)
{
    const std::unique_ptr<kalp::DNetEngine> engine(MakeTlsEngine());
    kalp::DRef<kalp::DHttpSession> session;
    if (engine && engine->StartEngine(kalp::NetEngineType_Async, kEngineSockets, kEngineThreads) == 0)
        session = kalp::DHttpClient(*engine).Connect(page.host.c_str(), page.ports.web);
    if (!session) {
        KALP_LOG(Info, "Session is NULL!");
        return std::nullopt;
    }

    // A device that does not have the page hangs up, which the next send notices.
    kalp::DHttp request;
    request.SetRequestLine("GET", page.Address(DevicePage::Form::ConfigPage), "HTTP/1.1");
    int result = 0;
    for (int sends = 0; sends < kHttpsSends && result != -1; ++sends) {
        result = session->SendHttp(request);
        KALP_LOG(Info, "resHttps is %d!", result);
        std::this_thread::sleep_for(kPauseAfterSend);
    }
    session->Close();
    return result == -1 ? DevicePage::Form::Root : DevicePage::Form::ConfigPage;
}

void ProbeHttp(const DevicePage& page, const std::function<void(QNetworkReply*)>& finished)
{
    // The loop comes first: it gives a thread that Qt did not start the event dispatcher that the rest needs.
    QEventLoop loop;
    QNetworkAccessManager manager;
    const QUrl address(QString::fromStdString(page.Address(DevicePage::Form::ConfigPage)));
    const std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(address)));

    QTimer deadline;
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(kHttpTimeout);
    if (!reply->isFinished())
        loop.exec();
    finished(reply.get());
}

} // namespace Ambrel
