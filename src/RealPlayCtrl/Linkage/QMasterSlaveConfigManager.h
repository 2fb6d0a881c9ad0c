#pragma once

#include "Common/Export.h"
#include "JorvSdk/MasterSlaveConfig.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <string>

namespace CameraLinkage {
class LinkageFile;
}

/// The master/slave tracking configurations of the client, one per master camera, kept in memory and mirrored whole
/// in "MasterSlave.xml" of the configuration folder after every change. Caller's thread; no lock. Create it after
/// `QSystem::InitAmbrel`: `hasConfig` asks the host's device manager whether the first slave still exists.
class AMBREL_EXPORT QMasterSlaveConfigManager : public QObject
{
    Q_OBJECT

public:
    /// Reads the file.
    explicit QMasterSlaveConfigManager(QObject* parent = nullptr);
    /// Writes nothing: the file already holds the last change.
    ~QMasterSlaveConfigManager() override;

    /// Reads the file again, in place of what is in memory.
    void init();
    void uninit();

    /// A full copy of the configuration of the master id; false, with `cfg` untouched, when there is none.
    bool getConfig(std::string id, JorvSdk::MasterSlaveConfig& cfg);
    /// Stores `cfg` under its id and saves; a configuration without slaves is removed instead. False when the file
    /// could not be written; the change is kept in memory.
    bool setConfig(const JorvSdk::MasterSlaveConfig& cfg);
    /// Whether the master has a configuration whose first slave's device is still known. One whose first slave's
    /// device is gone is removed. Without a device manager nothing is removed and the answer is false.
    bool hasConfig(const QString& id);
    void removeConfig(const QString& id);
    /// Forgets the masters of a removed device, and every slave of it under other masters.
    void removeConfig(long deviceId);

private:
    bool loadXML(QString path);
    bool saveXML(QString path);
    bool Save();

    QList<JorvSdk::MasterSlaveConfig> m_list;
    std::unique_ptr<CameraLinkage::LinkageFile> m_file;
};
