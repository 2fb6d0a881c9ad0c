#include "host/Host.h"

#include "Common/GlobalDataCenter.h"
#include "host/media/RecordQueryModule.h"

namespace host {

Host::Host()
{
    m_modules.pUserManager = &m_users;
    m_modules.pLoginModule = &m_users;
    m_modules.pClientLogModule = &m_operations;

    m_devices.OpenEmapStore(QString::fromStdString(Common::DataCenter().GetUserConfDirPath() + "EmapStore.json"));
    m_modules.pDeviceManager = &m_devices;
    m_modules.pLogicModule = &m_logic;
    m_modules.pKIVService14 = &m_logic;

    m_splitTable = LoadSplitTable(QString::fromStdString(Common::DataCenter().GetUserConfDirPath() + "WndSplit.xml"));
    m_modules.pSplitInfo = m_splitTable.get();

    m_modules.pAlarmDataModule = &m_alarmLog;
    m_modules.pJorvSdk = &m_sdk;
    m_modules.pDevConfigModule = &m_sdk.DevConfig();
    m_sdk.Alarm().SetAlarmLog(&m_alarmLog);

    m_persons = std::make_unique<ULVOModel::ACSUserDataManager>(
        QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + "ACSUser.db"));
    m_modules.pACSUserDataManager = m_persons.get();
    m_sdk.SetRecordModule(&m_media.RecordQuery());
}

} // namespace host
