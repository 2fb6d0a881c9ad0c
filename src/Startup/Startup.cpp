// How the library is wired: to the host's modules, and from its lower layers to the higher ones.

#include "Startup/Startup.h"

#include "ACSRightIssued/RightManagerAnalyse.h"
#include "AlarmCtrl/AlarmLinks/AlarmLinkage.h"
#include "AlarmCtrl/Intake/AlarmEventManager.h"
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"
#include "CapturePhoto/CapturePhotoDlg.h"
#include "Common/ModuleManager.h"
#include "Common/ModulePluginManager.h"
#include "Common/TlsEngineMaker.h"
#include "DNetEngineTLS/Tls.h"
#include "Emap/QEmapView.h"
#include "RealPlayCtrl/Controls/CapturePhotoLiveSource.h"
#include "System/SystemFileDeleter.h"
#include "System/UserFileRekeyers.h"
#include "System/qsystem.h"
#include "UserMgrCtrl/DepTreeWidget.h"
#include "UserMgrCtrl/SecurityQuestionsManager.h"
#include "UserMgrCtrl/UserRoleCommon.h"
#include "VeskPluginAPI/ModuleList.h"

void Ambrel::AdoptHostModules(const VeskPluginAPI::IMoudleManager& host)
{
#define COPY_FIELD(field) g_ModuleManager.field = host.field;
#define COPY_SERVICE(getter, field, kept) g_ModuleManager.field = (kept) ? host.field : nullptr;
    VESK_MODULE_LIST(COPY_SERVICE, VESK_MODULE_SKIP, COPY_FIELD)
}

void QSystem::InitAmbrel(VeskPluginAPI::IMoudleManager& modules)
{
    Ambrel::AdoptHostModules(modules);
    AttachToDeviceManager();

    AlarmEventManager::SetLinkageFactory(&Ambrel::AlarmLinks::MakeAlarmLinkage);

    SystemFileDeleter::SetSchemeRemover(
        [](qint64 deviceId) { AlarmSchemeManager::Instance()->RemoveByDevId(deviceId); });

    UserFileRekeyers::Set(&UserRoleCommon::ReplacePCValue, &SecurityQuestionsManager::ReplacePCValue);

    Ambrel::SetTlsEngineMaker([]() -> kalp::DNetEngine* {
        kalp::TlsInit(nullptr);
        return kalp::CreateTlsEngine(nullptr, nullptr, nullptr, nullptr, kalp::TlsAuthMode::OneWay);
    });

    Ambrel::DepTreeWidget::SetDoorGroupLinkRemover([](unsigned long departmentId) {
        return Ambrel::RightManagerAnalyse::GetInstance()->DeleteDoorGroupDepDBByDepID(departmentId) ==
               Ambrel::RightManagerAnalyse_Success;
    });

    Ambrel::CCapturePhotoDlg::SetDeviceSourceFactory(
        [](QWidget* parent) { return std::make_unique<Ambrel::CapturePhotoLiveSource>(parent); });

    // Cells of the live view, the playback front and the alarm popups show maps through this one factory.
    Ambrel::EmapCellView::SetFactory([](QWidget* parent) { return new Ambrel::QEmapView(parent); });

    ModulePluginManager::SetRestoresWindowsQuery(
        [] { return GetInstance()->m_SystemSetting.m_iInitialPage == tagSystemSetting::kInitialPageLastWindows; });
}
