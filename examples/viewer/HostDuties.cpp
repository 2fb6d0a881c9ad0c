#include "HostDuties.h"

#include "host/common/Allocator.h"

#include "Common/ClientLogCtrl.h"
#include "Common/DebugLog.h"
#include "Common/ExceptionHandling.h"
#include "Common/GlobalDataCenter.h"
#include "Common/ModuleIndex.h"
#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "Emap/QDeviceToEmapInfoManager.h"
#include "PicAccessCtrl/RecordFolder.h"
#include "System/qsystem.h"
#include "host/media/Context.h"
#include "kalp/Log.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>

namespace viewer {

namespace {

constexpr char kProgramName[] = "ambrel-viewer";
constexpr std::chrono::seconds kTrimInterval(30);

/// The modules that the viewer has pages for; later pages add a row each.
struct ModuleRow
{
    eModuleIndex module;
    const char* name;
    const char* plugin;
};

constexpr ModuleRow kModules[] = {
    {Module_Live, QT_TRANSLATE_NOOP("Viewer", "Live View"), "LiveView"},
};

void FillModuleTables()
{
    QMap<qint64, QString> names;
    std::map<std::string, int> plugins;
    for (const ModuleRow& row : kModules) {
        names.insert(row.module, QCoreApplication::translate("Viewer", row.name));
        plugins.emplace(row.plugin, row.module);
    }
    QCommon::SetModuleNames(names);
    QCommon::SetModuleLogos({});
    QCommon::SetMdlPluginID(plugins);
}

} // namespace

std::unique_ptr<HostDuties> HostDuties::Start(const QString& dataFolder, QString& error)
{
    host::KeepFewAllocatorArenas();
    // Without a folder of its own the client uses the user's data folder, which must be writable all the same.
    const std::string root =
        dataFolder.isEmpty() ? Common::DataCenter().GetCurrentDirPath() : QDir::cleanPath(dataFolder).toStdString();
    if (!Common::DataCenter().SetRootPath(root)) {
        error = QStringLiteral("cannot write to the data folder %1").arg(QString::fromStdString(root));
        return nullptr;
    }

    std::unique_ptr<HostDuties> duties(new HostDuties);
    const QString dumpName = QString::fromStdString(Common::DataCenter().GetLogDirPath()) + kProgramName;
    CExceptionHandling::GetExceptionHandling().StartMonitor(qUtf8Printable(dumpName));
    CDebugLog::Instance()->Init();
    FillModuleTables();

    duties->m_host.emplace();
    duties->m_host->Users().LogIn(ULVOLogic::IUserManager::kAdministrator);
    duties->m_emapTable = std::make_unique<QDeviceToEmapInfoManager>(
        QString::fromStdString(Common::DataCenter().GetDatabaseDirPath()) + "EmapDevices.db");
    duties->m_host->Modules().pDeviceToEmapInfoManager = duties->m_emapTable.get();
    duties->m_host->Modules().pMainWindow = &duties->m_messages;
    QSystem::GetInstance()->InitAmbrel(duties->m_host->Modules());
    // Instant replay and the Playback tab then find what the cells and the alarm linkage recorded.
    duties->m_host->Media().Context().SetClientRecordFolder(
        RecordFolder::Root(QSystem::GetInstance()->Snapshot().system.m_strRecordPath));
    if (!duties->m_emapTable->init())
        KALP_LOG(Warning, "The table of channels on maps cannot be opened");
    QObject::connect(&duties->m_trim, &QTimer::timeout, &host::ReturnFreedMemory);
    duties->m_trim.start(kTrimInterval);
    return duties;
}

HostDuties::~HostDuties()
{
    QSystem::DelInstance();
    ClientLogCtrl::DelInstance();
    // The library must not reach the host's services once they are gone.
    g_ModuleManager = {};
    m_emapTable.reset();
    m_host.reset();
    CDebugLog::Instance()->UnInit();
}

} // namespace viewer
