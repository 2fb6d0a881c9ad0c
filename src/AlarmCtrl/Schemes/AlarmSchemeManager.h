#pragma once

#include "AlarmCtrl/Schemes/IAlarmSchemeManager.h"
#include "Common/Export.h"
#include "ULVOLogic/Events.h"

#include <QMutex>
#include <QObject>
#include <QSharedPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class AlarmSchemeDatabaseParser;
class AlarmSchemeSaveThread;

namespace JorvSdk {
class IJORVSDKAlarm;
class IJORVSDKEntity;
} // namespace JorvSdk

/// Keeps every alarm scheme in memory, and "AlarmScheme.db" in step with that. It lives on the GUI thread and is
/// callable from any.
///
/// If the file cannot be read at the start, each change tries again and takes in what it finds. Until that succeeds
/// nothing is written, and changes give -1.
class AMBREL_EXPORT AlarmSchemeManager : public QObject,
                                         public IAlarmSchemeManager,
                                         public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT

public:
    static void CreateInstance();
    /// Creates the manager if there is none. Whoever asks for every alarm keeps the pointer.
    static QSharedPointer<AlarmSchemeManager> Instance();
    /// The manager goes with its last holder.
    static void FreeInstance();

    /// Lets a running save finish.
    ~AlarmSchemeManager() override;

    /// -1 if the SDK has no alarm module.
    virtual int Init(JorvSdk::IJORVSDKEntity* entity);
    virtual int GetAlarmDoorByType(const AlarmTypeInfo& key, std::list<AlarmDoorInfo>& doors);
    /// A flag for the host, which every modification sets and Init clears.
    virtual int GetAlarmSchemeIsModify(bool& modified);
    virtual int SetAlarmSchemeIsModify(bool modified);
    /// Whether such an alarm is to be logged now even if it does not count.
    virtual bool IsAlarmTypeOnlySaveData(const AlarmTypeInfo& key);

    int GetAlarmScheme(AlarmSchemeMap& schemes) override;
    int GetAlarmInfoByType(const AlarmTypeInfo& key, AlarmInfo& info) override;
    int GetAlarmNotifyByType(const AlarmTypeInfo& key, AlarmNotify& notify) override;
    int GetAlarmVideoByType(const AlarmTypeInfo& key, AlarmVideoLinkInfo& video) override;
    int GetAlarmOutByType(const AlarmTypeInfo& key, QList<AlarmOutInfo>& outputs) override;
    int ModifyAlarmScheme(const AlarmTypeInfo& key, const AlarmInfo& info) override;
    int ModifyAlarmScheme(const AlarmSchemeMap& schemes, bool quiet = false, bool unused = false) override;
    bool IsAlarmTypeActive(const AlarmTypeInfo& key) override;
    int AddAlarmSchemeListener(IAlarmSchemeListener* listener) override;
    int DelAlarmSchemeListener(IAlarmSchemeListener* listener) override;

    /// Removes a device's schemes and its default alarms. 1 if it had schemes, 0 if not, -1 if the file may still
    /// hold some.
    int RemoveByDevId(qint64 deviceId);
    /// Switches off the default alarms that "SystemConfig.ini" lists, and saves all schemes.
    void CloseAlarmAllScheme(int unused = 0);

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

signals:
    void SgnDeviceUpdateFinsihed(int64_t iDevID, int iDecType);

protected:
    int NotifyListeners();
    /// Whether the scheme is armed now.
    static bool CheckTime(const AlarmInfo& info);

private slots:
    void OnAddNotification(const QString& strMsg);
    void OnDeviceUpdateFinsihed(int64_t iDevID, int iDecType);

private:
    /// Changes a copy of the map. `unseen` are the stored schemes that could be read only now, and are in it already.
    using Edit = std::function<void(AlarmSchemeMap& schemes, const AlarmSchemeMap& unseen)>;

    AlarmSchemeManager();

    int WriteAlarmSchemeToDB(bool quiet, bool unused = false);
    int ChangeAll(bool quiet, const Edit& edit);
    void AnnounceModification();

    // With m_mtxChange held

    /// Reads the file unless that was done, and returns what it read.
    AlarmSchemeMap LoadOnce();
    /// Runs one transaction, after the save that is under way.
    int Store(const std::function<void(AlarmSchemeDatabaseParser&)>& write);

    /// Held from a change of the map until its write is done or handed to the save thread, so that the file sees the
    /// changes in their order. Taken before m_mtxScheme.
    QMutex m_mtxChange;
    std::unique_ptr<AlarmSchemeDatabaseParser> m_pDbParser; ///< Null until the file has been read.
    std::unique_ptr<AlarmSchemeSaveThread> m_pSaveThread;

    /// Never held during a database call: every incoming alarm waits for it.
    QMutex m_mtxScheme;
    AlarmSchemeMap m_mapScheme;

    QRecursiveMutex m_lockListener;
    QList<IAlarmSchemeListener*> m_listListener;

    JorvSdk::IJORVSDKAlarm* m_pAlarmModule = nullptr;
    std::atomic<bool> m_bIsModify = false;
};
