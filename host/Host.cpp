/*
 * Wires the host's parts together once, at construction: each service is published in the module
 * record as a raw pointer to a member, then the parts that need one another are joined by pointers
 * and callbacks. The members own everything, so neither the record nor the callbacks may be used
 * after the host is gone.
 */
#include "host/Host.h"

#include "host/media/Context.h"

#include "Common/GlobalDataCenter.h"
#include "host/media/RecordQueryModule.h"

namespace host {

Host::Host()
{
    m_modules.pUserManager = &m_users;
    m_modules.pLoginModule = &m_users;
    m_modules.pClientLogModule = &m_operations;

    // The file name is appended without a separator, so the directory path must bring its own
    // trailing slash.
    m_devices.OpenEmapStore(QString::fromStdString(Common::DataCenter().GetUserConfDirPath() + "EmapStore.json"));
    m_modules.pDeviceManager = &m_devices;
    m_modules.pLogicModule = &m_logic;
    m_modules.pKIVService14 = &m_logic;
    m_modules.pKIVService37 = &m_ptz;
    m_modules.pKIVService36 = &m_doors;
    m_modules.pKIVService13 = &m_recordPreparation;

    m_splitTable = LoadSplitTable(QString::fromStdString(Common::DataCenter().GetUserConfDirPath() + "WndSplit.xml"));
    // The record only borrows the table; m_splitTable keeps ownership.
    m_modules.pSplitInfo = m_splitTable.get();

    m_modules.pAlarmDataModule = &m_alarmLog;
    m_modules.pJorvSdk = &m_sdk;
    m_modules.pDevConfigModule = &m_sdk.DevConfig();
    m_sdk.Alarm().SetAlarmLog(&m_alarmLog);
    m_sdk.Alarm().SetDeviceNamer([this](qint64 deviceId) {
        const auto device = m_devices.Find(deviceId);
        // An unknown device gives a null name, not an error.
        return device ? QString::fromStdString(device->name) : QString();
    });
    m_sdk.DevControl().SetLogic(&m_logic);
    // A camera whose video is lost, or runs again, says so as its device would. The media go before the SDK.
    m_media.Context().SetConnectionHook([this](const std::string& cameraId, bool connected) {
        m_sdk.Alarm().ReportCameraConnection(cameraId, connected);
    });

    m_persons = std::make_unique<ULVOModel::ACSUserDataManager>(
        QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + "ACSUser.db"));
    m_modules.pACSUserDataManager = m_persons.get();
    m_modules.pACSTreeModelExpand = &m_acsTree;
    // m_logic is declared before m_acsTree and so outlives this callback.
    m_acsTree.SetSubControlLogSync(
        [this](qint64 deviceId, int subIndex) { return m_logic.AccessRecords().SyncSubControl(deviceId, subIndex); });
    m_sdk.SetRecordModule(&m_media.RecordQuery());
}

} // namespace host
