#pragma once

class QDeviceToEmapInfoManager;
class QObject;
class QPicAccessCtrl;
class QString;
struct WndSplitInfo;

namespace JorvSdk {
class IJORVSDKDevConfig;
class IJORVSDKEntity;
} // namespace JorvSdk

namespace KWX {
class CQueryComponent;
class IAccessControlComponent;
class IClientInitComponent;
class IClientLogComponent;
class IDownloadComponent;
class IIvsDrawComponent;
class IPicAccessComponent;
class IPlaybackComponent;
class IPtzComponent;
class IRealStreamComponent;
class IRecordAccessComponent;
class IRenderComponent;
class ITalkStreamComponent;
} // namespace KWX

namespace ULVOLogic {
class IAlarmDataModule;
class IDeviceManager;
class IEventSource;
class ILogicModule;
class IRecordingService;
class IUserManager;
} // namespace ULVOLogic

namespace ULVOModel {
class ACSTreeModelExpand;
class ACSUserDataManager;
} // namespace ULVOModel

namespace NotificationType {
constexpr int Text = 1;
constexpr int Picture = 2;
constexpr int Record = 3;
constexpr int File = 4;
} // namespace NotificationType

namespace VeskPluginAPI {

/// The services of the host, in the order that hosts and plug-ins share. Every pointer is borrowed, and null means
/// that the service is absent. The untyped ones mean something only to the host.
struct IMoudleManager
{
    /// Shows a notification; callable from any thread. A picture, record or file notification (NotificationType) takes
    /// the message and the file's path; any other type shows `second` alone.
    void AddNotification(const QString& first, const QString& second, int type) const;

    void* pReserved0 = nullptr;
    QObject* pMainWindow = nullptr; ///< Receives the UI messages meant for the application.
    void* pReserved2 = nullptr;
    void* pReserved3 = nullptr;
    WndSplitInfo* pSplitInfo = nullptr;
    void* pReserved5 = nullptr;
    void* pReserved6 = nullptr;
    void* pReserved7 = nullptr;
    QPicAccessCtrl* pPicAccessCtrl = nullptr;
    void* pKIVService48 = nullptr;
    void* pReserved10 = nullptr;
    QDeviceToEmapInfoManager* pDeviceToEmapInfoManager = nullptr; ///< Which map holds each channel.
    void* pReserved12 = nullptr;
    void* pReserved13 = nullptr;
    void* pKIVService53 = nullptr;
    void* pKIVService54 = nullptr;
    void* pReserved16 = nullptr;
    void* pReserved17 = nullptr;
    void* pReserved18 = nullptr;
    JorvSdk::IJORVSDKEntity* pJorvSdk = nullptr;
    ULVOLogic::IAlarmDataModule* pAlarmDataModule = nullptr;
    ULVOLogic::IUserManager* pUserManager = nullptr;
    void* pKIVService4 = nullptr;
    void* pKIVService5 = nullptr;
    JorvSdk::IJORVSDKDevConfig* pDevConfigModule = nullptr;
    void* pKIVService7 = nullptr;
    void* pReserved26 = nullptr;
    void* pReserved27 = nullptr;
    KWX::IClientInitComponent* pLoginModule = nullptr;
    void* pKIVService26 = nullptr;
    KWX::IRenderComponent* pRenderModule = nullptr;
    void* pKIVService20 = nullptr;
    KWX::IIvsDrawComponent* pIvsDrawModule = nullptr;
    void* pKIVService31 = nullptr;
    KWX::IRealStreamComponent* pRealStreamModule = nullptr;
    void* pKIVService22 = nullptr;
    KWX::CQueryComponent* pQueryModule = nullptr;
    KWX::IPlaybackComponent* pPlaybackModule = nullptr;
    void* pKIVService33 = nullptr;
    KWX::IDownloadComponent* pDownloadModule = nullptr;
    KWX::IAccessControlComponent* pKIVService36 = nullptr; ///< Opens doors.
    KWX::ITalkStreamComponent* pTalkStreamModule = nullptr;
    void* pKIVService24 = nullptr;
    KWX::IPtzComponent* pKIVService37 = nullptr; ///< Steers cameras.
    void* pKIVService38 = nullptr;
    KWX::IPicAccessComponent* pPicAccessModule = nullptr;
    KWX::IRecordAccessComponent* pRecordAccessModule = nullptr;
    void* pKIVService29 = nullptr; ///< Live view records only while this is set.
    KWX::IClientLogComponent* pClientLogModule = nullptr;
    void* pKIVService40 = nullptr;
    void* pKIVService41 = nullptr;
    ULVOLogic::IDeviceManager* pDeviceManager = nullptr;
    ULVOLogic::IRecordingService* pKIVService13 = nullptr; ///< Told before a local recording starts.
    ULVOLogic::IEventSource* pKIVService14 = nullptr;      ///< A second source of logic events.
    void* pKIVService17 = nullptr;
    void* pKIVService18 = nullptr;
    ULVOLogic::ILogicModule* pLogicModule = nullptr;
    void* pKIVService10 = nullptr;
    void* pKIVService11 = nullptr;
    ULVOModel::ACSTreeModelExpand* pACSTreeModelExpand = nullptr;
    ULVOModel::ACSUserDataManager* pACSUserDataManager = nullptr;
    void* pReserved61 = nullptr;
    void* pReserved62 = nullptr;
};

} // namespace VeskPluginAPI
