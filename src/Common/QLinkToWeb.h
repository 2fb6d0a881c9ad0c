#pragma once

#include "Common/Export.h"
#include "JorvSdk/DevLogin_Info.h"

#include <QThread>

#include <memory>

class QNetworkReply;

namespace JorvSdk {
class DevConfigEx_Base;
class IJORVSDKEntity;
struct JORVSDKCBMessage;
} // namespace JorvSdk

/// Opens a device's configuration page in the browser: asks the device for its ports, maps them onto local ones if it
/// is behind a P2P server, and probes which form of address it serves.
///
/// The thread is never started. All that follows the device's answer runs on the SDK's callback thread and may take
/// many seconds; the destructor and SetJORVSDKEntity wait for it. Port mappings last until the next attempt maps
/// ports, and outlive the launcher, because the page uses them.
class AMBREL_EXPORT QLinkToWeb : public QThread
{
    Q_OBJECT

public:
    QLinkToWeb();
    ~QLinkToWeb() override;

    /// The entity is borrowed.
    void SetJORVSDKEntity(JorvSdk::IJORVSDKEntity* entity);
    /// Listens to the entity's configuration module, in place of any earlier one.
    void SetJorvSdkModule();

    /// Starts an attempt; one that is still unanswered is dropped without a signal. With `useLoopback` the page is
    /// opened through its P2P mapping, or not at all.
    void GetConnectCfgInfo(JorvSdk::DevLogin_Info& login, bool useLoopback, int linkId);

    static int fCBMessageCallBack(int code, JorvSdk::JORVSDKCBMessage* message, void* launcher);
    int DealCBMessage(JorvSdk::JORVSDKCBMessage* message);

    /// Of the text's Latin-1 bytes.
    QString Base64Encode(QString text);
    /// The page's path with the latest attempt's user name and password, readable by anyone: do not log it.
    QString GetPath();

signals:
    /// The attempt has ended, whether or not a page was opened. Emitted twice for a page served over HTTP.
    void SignalFinishLinkToWeb(int linkId);

protected slots:
    void OnGetCfg(int nCfgType, int nCfgResult, JorvSdk::DevConfigEx_Base* request);
    void OnReplyFinished(QNetworkReply* reply);

private:
    struct State;

    void openBrowser();

    const std::unique_ptr<State> m_state;
};
