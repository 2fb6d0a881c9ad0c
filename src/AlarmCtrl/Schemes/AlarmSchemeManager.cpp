/*
 * Answers, for every incoming alarm, which scheme applies, from a map in memory, and carries
 * changes of that map to the database and to listeners. A change takes m_mtxChange, makes sure the
 * file has been read, alters the map under m_mtxScheme, writes, releases its locks and only then
 * calls listeners. Changes of single schemes are written at once by Store, while changes of the
 * whole map go through ChangeAll to the save thread. Device events arrive as observer calls and
 * are passed by a queued signal to the manager's own thread.
 */
#include "AlarmCtrl/Schemes/AlarmSchemeManager.h"

#include "AlarmCtrl/Schemes/AlarmCodes.h"
#include "AlarmCtrl/Schemes/AlarmSchemeDatabaseParser.h"
#include "AlarmCtrl/Schemes/private/AlarmSchemeSaveThread.h"
#include "AlarmCtrl/Schemes/private/DefaultAlarmList.h"
#include "AlarmCtrl/Schemes/private/SchemeChanges.h"
#include "AlarmCtrl/Schemes/private/SchemeLookups.h"
#include "Common/DeviceLookup.h"
#include "Common/OwnThreadDeleter.h"
#include "Common/ResultCodes.h"
#include "JorvSdk/IJORVSDKAlarm.h"
#include "kalp/Log.h"

#include <QCoreApplication>
#include <QReadWriteLock>

using namespace Ambrel;

namespace {

// Guards only the pointer below, not the state of the manager.
QReadWriteLock mtxStatic;
QSharedPointer<AlarmSchemeManager> pAlarmSchemeManager;

// Copies one part of a scheme, chosen by a pointer to member. Without a scheme it fails and leaves
// `copy` as it was. Call it with m_mtxScheme held, since `scheme` may point into the map.
template <typename Part>
int CopyOut(const AlarmInfo* scheme, Part AlarmInfo::*part, Part& copy)
{
    if (!scheme)
        return ResultCode::Failed;
    copy = scheme->*part;
    return ResultCode::Ok;
}

} // namespace

void AlarmSchemeManager::CreateInstance()
{
    Instance();
}

QSharedPointer<AlarmSchemeManager> AlarmSchemeManager::Instance()
{
    // The read lock ends with this if statement. That matters because a QReadWriteLock cannot be
    // upgraded: asking for the write lock while still holding it would block forever.
    if (const QReadLocker lock(&mtxStatic); pAlarmSchemeManager)
        return pAlarmSchemeManager;

    // Another thread may have created the manager between the two locks, hence the second test
    // below. The constructor runs under this lock, so nothing it calls may come back to
    // Instance().
    const QWriteLocker lock(&mtxStatic);
    // The last holder may be a callback on an SDK or logic thread; the manager and its save thread live on the GUI
    // thread.
    if (!pAlarmSchemeManager)
        pAlarmSchemeManager.reset(new AlarmSchemeManager, Common::OwnThreadDeleter());
    return pAlarmSchemeManager;
}

void AlarmSchemeManager::FreeInstance()
{
    // Declared first, so that the manager is destroyed after the lock is released.
    QSharedPointer<AlarmSchemeManager> manager;
    const QWriteLocker lock(&mtxStatic);
    manager.swap(pAlarmSchemeManager);
}

AlarmSchemeManager::AlarmSchemeManager()
    : m_pSaveThread(std::make_unique<AlarmSchemeSaveThread>())
{
    // The first caller may be a thread without an event loop.
    if (const QCoreApplication* application = QCoreApplication::instance()) {
        moveToThread(application->thread());
        m_pSaveThread->moveToThread(application->thread());
    }
    // Needs no m_mtxChange here, because no other thread can have the manager yet.
    LoadOnce();

    // The queued signal below has int64_t arguments, which Qt must be able to copy into an event.
    qRegisterMetaType<int64_t>("int64_t");
    connect(m_pSaveThread.get(), &AlarmSchemeSaveThread::SignalAddNotification, this,
            &AlarmSchemeManager::OnAddNotification, Qt::QueuedConnection);
    // Queued even though sender and receiver are the same object: the signal is emitted on
    // whichever thread reports the event, and the slot is to run on the manager's thread.
    connect(this, &AlarmSchemeManager::SgnDeviceUpdateFinsihed, this, &AlarmSchemeManager::OnDeviceUpdateFinsihed,
            Qt::QueuedConnection);
    // Comes last, because events may arrive as soon as the observer is known.
    if (g_ModuleManager.pDeviceManager)
        g_ModuleManager.pDeviceManager->AddObserver(this);
}

AlarmSchemeManager::~AlarmSchemeManager()
{
    // Stops new events first. The wait then lets the save thread finish with m_pDbParser, which it
    // writes through.
    if (g_ModuleManager.pDeviceManager)
        g_ModuleManager.pDeviceManager->RemoveObserver(this);
    m_pSaveThread->wait();
}

int AlarmSchemeManager::Init(JorvSdk::IJORVSDKEntity* entity)
{
    m_pAlarmModule = JorvSdk::FindModule<JorvSdk::IJORVSDKAlarm>(entity);
    // The flag is cleared only if the module was found; on failure it keeps its value.
    return m_pAlarmModule ? SetAlarmSchemeIsModify(false) : ResultCode::Failed;
}

int AlarmSchemeManager::GetAlarmSchemeIsModify(bool& modified)
{
    modified = m_bIsModify;
    return ResultCode::Ok;
}

int AlarmSchemeManager::SetAlarmSchemeIsModify(bool modified)
{
    m_bIsModify = modified;
    return ResultCode::Ok;
}

// Lookups

int AlarmSchemeManager::GetAlarmScheme(AlarmSchemeMap& schemes)
{
    const QMutexLocker lock(&m_mtxScheme);
    schemes = m_mapScheme;
    return ResultCode::Ok;
}

int AlarmSchemeManager::GetAlarmInfoByType(const AlarmTypeInfo& key, AlarmInfo& info)
{
    const QMutexLocker lock(&m_mtxScheme);
    const AlarmInfo* scheme = Schemes::Find(m_mapScheme, key);
    if (!scheme)
        return ResultCode::Failed;
    info = *scheme;
    return ResultCode::Ok;
}

int AlarmSchemeManager::GetAlarmNotifyByType(const AlarmTypeInfo& key, AlarmNotify& notify)
{
    const QMutexLocker lock(&m_mtxScheme);
    return CopyOut(Schemes::FindLinkage(m_mapScheme, key), &AlarmInfo::tNotify, notify);
}

int AlarmSchemeManager::GetAlarmVideoByType(const AlarmTypeInfo& key, AlarmVideoLinkInfo& video)
{
    const QMutexLocker lock(&m_mtxScheme);
    const int result = CopyOut(Schemes::FindLinkage(m_mapScheme, key), &AlarmInfo::tVideoLink, video);
    // For MultiPerson the video link comes from the CombiNeedVerify scheme of the same source, and
    // that second lookup decides the result.
    if (key.AlarmType != AlarmCode::MultiPerson)
        return result;
    const AlarmTypeInfo combined(key.strEventSource, AlarmCode::CombiNeedVerify);
    return CopyOut(Schemes::Find(m_mapScheme, combined), &AlarmInfo::tVideoLink, video);
}

int AlarmSchemeManager::GetAlarmOutByType(const AlarmTypeInfo& key, QList<AlarmOutInfo>& outputs)
{
    const QMutexLocker lock(&m_mtxScheme);
    return CopyOut(Schemes::Find(m_mapScheme, key), &AlarmInfo::listAlarmOut, outputs);
}

int AlarmSchemeManager::GetAlarmDoorByType(const AlarmTypeInfo& key, std::list<AlarmDoorInfo>& doors)
{
    const QMutexLocker lock(&m_mtxScheme);
    return CopyOut(Schemes::Find(m_mapScheme, key), &AlarmInfo::listDoor, doors);
}

bool AlarmSchemeManager::IsAlarmTypeActive(const AlarmTypeInfo& key)
{
    const QMutexLocker lock(&m_mtxScheme);
    // CheckTime is called back while m_mtxScheme is held. It must therefore not take that lock,
    // which is not recursive.
    return Schemes::IsActive(m_mapScheme, key, &CheckTime);
}

bool AlarmSchemeManager::IsAlarmTypeOnlySaveData(const AlarmTypeInfo& key)
{
    const QMutexLocker lock(&m_mtxScheme);
    return Schemes::IsStoreOnly(m_mapScheme, key, &CheckTime);
}

bool AlarmSchemeManager::CheckTime(const AlarmInfo& info)
{
    return Schemes::IsArmedAt(info, Schemes::WeekTime::Now());
}

// Changes

int AlarmSchemeManager::ModifyAlarmScheme(const AlarmTypeInfo& key, const AlarmInfo& info)
{
    KALP_LOG(Info,
             "[AlarmScheme] ModifyAlarmScheme(single): devID=%s, alarmType=%d, bOpen=%d(%s), bOnlySave=%d, "
             "bAttachPic=%d",
             qUtf8Printable(key.strEventSource), key.AlarmType, info.bOpen, info.bOpen ? "ENABLE" : "DISABLE",
             info.bOnlySave, info.bAttachPic);
    // There can be more than one key; all of them get the same scheme, in memory and in the file.
    const QList<AlarmTypeInfo> keys = Schemes::WithMirror(key);

    QMutexLocker change(&m_mtxChange);
    // Has to come before the map is changed. If the file were first read after a removal,
    // AddMissing would bring the removed scheme back.
    LoadOnce();
    {
        const QMutexLocker lock(&m_mtxScheme);
        for (const AlarmTypeInfo& each : keys) {
            // A closed scheme is not kept with bOpen false but removed, so a missing key is what
            // stands for "off".
            if (info.bOpen)
                m_mapScheme.insert(each, info);
            else
                m_mapScheme.remove(each);
        }
    }
    if (!info.bOpen) {
        KALP_LOG(Info,
                 "[AlarmScheme] ModifyAlarmScheme(single): alarm DISABLED, removed from memory. devID=%s, alarmType=%d",
                 qUtf8Printable(key.strEventSource), key.AlarmType);
    }
    // If the file has never been read this gives -1, yet the change stays in memory and is
    // announced below.
    const int result = Store([&](AlarmSchemeDatabaseParser& database) {
        if (!info.bOpen) {
            database.DeleteAlarmScheme(keys);
            return;
        }
        for (const AlarmTypeInfo& each : keys)
            database.WriteAlarmScheme(each, info);
    });
    // Released before listeners are called, so that one of them may change a scheme itself without
    // blocking on this lock.
    change.unlock();

    AnnounceModification();
    return result;
}

int AlarmSchemeManager::ModifyAlarmScheme(const AlarmSchemeMap& schemes, bool quiet, bool)
{
    KALP_LOG(Info, "[AlarmScheme] ModifyAlarmScheme(all): start, size=%d", schemes.size());
    // The given map replaces the old one, so a key it lacks is removed. The exception is `unseen`:
    // if the file held five schemes but could not be read until now, a caller who passes one new
    // scheme ends up with six before pruning, not one.
    const int result = ChangeAll(quiet, [&](AlarmSchemeMap& all, const AlarmSchemeMap& unseen) {
        KALP_LOG(Info, "[AlarmScheme] ModifyAlarmScheme(all): lock held");
        all = schemes;
        // The caller cannot have meant to remove what it was never shown.
        Schemes::AddMissing(all, unseen);
    });
    KALP_LOG(Info, "[AlarmScheme] ModifyAlarmScheme(all): end, result=%d", result);
    return result;
}

int AlarmSchemeManager::WriteAlarmSchemeToDB(bool quiet, bool)
{
    // The empty edit still has an effect: ChangeAll tries to read an unread file, prunes and
    // mirrors the map, and saves it whole.
    return ChangeAll(quiet, [](AlarmSchemeMap&, const AlarmSchemeMap&) {});
}

void AlarmSchemeManager::CloseAlarmAllScheme(int)
{
    ChangeAll(false, [](AlarmSchemeMap& all, const AlarmSchemeMap&) {
        for (const AlarmTypeInfo& key : DefaultAlarmList::TakeAlarms())
            all.remove(key);
    });
}

int AlarmSchemeManager::RemoveByDevId(qint64 deviceId)
{
    QMutexLocker change(&m_mtxChange);
    // Called before m_mtxScheme is taken, because LoadOnce takes that lock itself.
    LoadOnce();
    QMutexLocker lock(&m_mtxScheme);
    const QList<AlarmTypeInfo> keys = Schemes::RemoveDevice(m_mapScheme, deviceId);
    lock.unlock();
    // Finding nothing in memory proves that the file has nothing only once the file has been read.
    // Until then the answer is -1.
    if (keys.isEmpty())
        return m_pDbParser ? 0 : ResultCode::Failed;

    const int result = Store([&](AlarmSchemeDatabaseParser& database) { database.DeleteAlarmScheme(keys); });
    DefaultAlarmList::RemoveDevice(deviceId);
    change.unlock();

    NotifyListeners();
    // Ok is 0, which here would mean that the device had no schemes, so success becomes 1.
    return result == ResultCode::Ok ? 1 : result;
}

// Applies `edit` to a copy of the whole map, hands the result to the save thread and then puts it
// in place. Ok means that the save was handed over, not that it has been written.
int AlarmSchemeManager::ChangeAll(bool quiet, const Edit& edit)
{
    QMutexLocker change(&m_mtxChange);
    // The running save can be given up, where Store has to wait for it, because the whole map is
    // saved anew below.
    m_pSaveThread->Stop();
    // Empty except in the one change that first manages to read the file.
    const AlarmSchemeMap unseen = LoadOnce();

    // On a copy, so that alarms do not wait for it.
    AlarmSchemeMap schemes;
    GetAlarmScheme(schemes);
    edit(schemes, unseen);
    Schemes::PruneAndMirror(schemes);

    // Kept in a local because m_pDbParser is guarded by m_mtxChange, which is released before the
    // result is returned.
    const bool canSave = m_pDbParser != nullptr;
    if (canSave) {
        m_pSaveThread->SetQuiet(quiet);
        // Must precede the swap, after which `schemes` holds the old map.
        m_pSaveThread->Save(*m_pDbParser, schemes);
    }
    {
        const QMutexLocker lock(&m_mtxScheme);
        // A swap keeps the lock short, and the old map is destroyed after its release, when the
        // function returns.
        m_mapScheme.swap(schemes);
    }
    change.unlock();

    AnnounceModification();
    return canSave ? ResultCode::Ok : ResultCode::Failed;
}

AlarmSchemeMap AlarmSchemeManager::LoadOnce()
{
    if (m_pDbParser)
        return {};

    // Stays local until the read succeeds, because a set m_pDbParser is the mark that the file has
    // been read. After a failure it is closed again and the next change opens a new one.
    auto database = std::make_unique<AlarmSchemeDatabaseParser>();
    AlarmSchemeMap stored;
    if (database->ReadAlarmScheme(&stored) != ResultCode::Ok) {
        KALP_LOG(Error, "[AlarmScheme] The stored schemes cannot be read; nothing is saved until they can");
        return {};
    }
    m_pDbParser = std::move(database);
    const QMutexLocker lock(&m_mtxScheme);
    // Schemes already in memory win: for a key found in both places the stored value is ignored,
    // since the one in memory is newer.
    Schemes::AddMissing(m_mapScheme, stored);
    return stored;
}

int AlarmSchemeManager::Store(const std::function<void(AlarmSchemeDatabaseParser&)>& write)
{
    if (!m_pDbParser)
        return ResultCode::Failed;
    // The parser serves one thread at a time. No new save can start after this wait, because saves
    // are handed over only with m_mtxChange held, as it is here.
    m_pSaveThread->wait();
    // The result can be ignored: a failed begin must be ended too, and CommitRoutine then returns
    // the failure.
    m_pDbParser->BeginRoutine();
    write(*m_pDbParser);
    return m_pDbParser->CommitRoutine();
}

// Listeners

int AlarmSchemeManager::AddAlarmSchemeListener(IAlarmSchemeListener* listener)
{
    if (!listener)
        return ResultCode::Failed;
    const QMutexLocker lock(&m_lockListener);
    // A listener entered twice would be called twice per change, and one removal would not be
    // enough. The list does not own its listeners, so each has to be removed before it is
    // destroyed.
    if (!m_listListener.contains(listener))
        m_listListener.append(listener);
    return ResultCode::Ok;
}

int AlarmSchemeManager::DelAlarmSchemeListener(IAlarmSchemeListener* listener)
{
    if (!listener)
        return ResultCode::Failed;
    // Waits for a round of calls on another thread to end, so the listener gets no more calls once
    // this returns. A listener that was not in the list also gives Ok.
    const QMutexLocker lock(&m_lockListener);
    m_listListener.removeOne(listener);
    return ResultCode::Ok;
}

int AlarmSchemeManager::NotifyListeners()
{
    // Held during the calls. The mutex is recursive, so a listener may add or remove listeners
    // from within its call.
    const QMutexLocker lock(&m_lockListener);
    // The loop runs over a copy, which such changes do not disturb. A listener added during the
    // round is first called in the next one.
    const QList<IAlarmSchemeListener*> listeners = m_listListener;
    for (IAlarmSchemeListener* listener : listeners) {
        // An earlier one may have removed it.
        if (m_listListener.contains(listener))
            listener->OnAlarmSchemeChanged();
    }
    return ResultCode::Ok;
}

// Call it without m_mtxChange or m_mtxScheme, as listeners may come back to the manager.
void AlarmSchemeManager::AnnounceModification()
{
    NotifyListeners();
    m_bIsModify = true;
}

// Events

int AlarmSchemeManager::ResponseEvent(const ULVOLogic::ULVOLogicEvent*)
{
    return ResultCode::Ok;
}

int AlarmSchemeManager::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    // Only the end of a device update matters here. The signal is queued, so the reporting thread
    // does not wait for the map or the save.
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_UPDATE_FINISH)
        emit SgnDeviceUpdateFinsihed(event->deviceId, DeviceTypeOf(event->deviceId));
    return ResultCode::Ok;
}

void AlarmSchemeManager::OnDeviceUpdateFinsihed(int64_t iDevID, int iDecType)
{
    KALP_LOG(Trace, "ModifyAlarmScheme: deviceID = %d", static_cast<int>(iDevID));
    AlarmSchemeMap defaults;
    for (const AlarmTypeInfo& key : Schemes::IntelligentKeys(iDevID, iDecType))
        defaults.insert(key, AlarmInfo());

    QMutexLocker lock(&m_mtxScheme);
    const int countBefore = m_mapScheme.size();
    // Schemes the user has set are left alone. With 40 schemes and three keys, one of them known,
    // the size becomes 42 and a save follows; with all three known it stays 40 and nothing
    // happens.
    Schemes::AddMissing(m_mapScheme, defaults);
    const bool added = m_mapScheme.size() > countBefore;
    // WriteAlarmSchemeToDB takes m_mtxChange and then this lock again, so calling it with the lock
    // held would deadlock.
    lock.unlock();
    // The save drops the defaults again; what remains of this is that listeners hear of the new channels.
    if (added)
        WriteAlarmSchemeToDB(true);
}

// Reached through a queued connection, so the notification is added on the manager's thread and
// not on the save thread.
void AlarmSchemeManager::OnAddNotification(const QString& strMsg)
{
    g_ModuleManager.AddNotification(tr("Tips"), strMsg, NotificationType::Text);
}
