#include "System/SystemFileDeleter.h"

#include "Common/FileUtil.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "System/private/SystemFileDeleterWorker.h"
#include "System/qsystem.h"
#include "ULVOLogic/IDeviceManager.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <vector>

QSet<qint64> SystemFileDeleter::setReservedDevIDs;
bool SystemFileDeleter::bInit = false;

namespace {

constexpr int kSweepDelayMs = 10000;
constexpr char kReservedFile[] = "ReserveDevs.dat";

SystemFileDeleter::SchemeRemover g_schemeRemover;

/// Whether the reserved ids are known. While the file cannot be read, a sweep could remove kept files.
bool g_reservedKnown = false;

QString ReservedFilePath()
{
    return QGetAbsolutePath(kReservedFile, QGetUserConfDirPath());
}

/// The device id after the last "@" of a name; 0 for none, which is also what pictures without a device carry.
qint64 DeviceIdOf(const QString& text)
{
    const int at = text.lastIndexOf('@');
    if (at < 0)
        return 0;
    bool ok = false;
    const qint64 id = text.mid(at + 1).toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

/// The entries directly in the folders, by device id. Links are never followed.
QMap<qint64, QStringList> Scan(const QStringList& folders, QDir::Filters kind, bool byBaseName)
{
    QMap<qint64, QStringList> found;
    for (const QString& folder : folders) {
        const QFileInfoList entries = QDir(folder).entryInfoList(kind | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QFileInfo& entry : entries) {
            const QString text = byBaseName ? entry.completeBaseName() : entry.absoluteFilePath();
            if (const qint64 id = DeviceIdOf(text))
                found[id] << entry.absoluteFilePath();
        }
    }
    return found;
}

QStringList DistinctFolders(QStringList folders)
{
    QStringList distinct;
    for (QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        folder = QDir::cleanPath(QDir(folder).absolutePath());
        if (!distinct.contains(folder))
            distinct << folder;
    }
    return distinct;
}

} // namespace

SystemFileDeleter::SystemFileDeleter(QObject* parent)
    : QObject(parent)
    , m_thread(new QThread(this))
{
    m_thread->start(QThread::LowPriority);
    Load();
    if (ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager)
        devices->AddObserver(this);
    connect(this, &SystemFileDeleter::SignalDeviceDelete, this, &SystemFileDeleter::OnDeleteByID);
}

SystemFileDeleter::~SystemFileDeleter()
{
    if (ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager)
        devices->RemoveObserver(this);
    m_thread->quit();
    m_thread->wait();
    qDeleteAll(m_workers);
    m_workers.clear();
    Save();
}

void SystemFileDeleter::SetSchemeRemover(SchemeRemover remover)
{
    g_schemeRemover = std::move(remover);
}

void SystemFileDeleter::DelayDeleteAll()
{
    QTimer::singleShot(kSweepDelayMs, this, &SystemFileDeleter::OnDeleteAll);
}

void SystemFileDeleter::DeviceManualDeleted(bool deleteFiles, qint64 deviceId)
{
    // The file first: saving a set that lacks its ids would let a later sweep remove kept files.
    if (!Load())
        return;
    if (deleteFiles)
        setReservedDevIDs.remove(deviceId);
    else
        setReservedDevIDs.insert(deviceId);
    Save();
}

int SystemFileDeleter::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    // Only a deletion that succeeded removes anything.
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE &&
        event->result == ULVOLogic::ULVOLogicEvent::kSuccess)
        emit SignalDeviceDelete(event->deviceId);
    return 0;
}

int SystemFileDeleter::NotifyEvent(const ULVOLogic::ULVOLogicEvent*)
{
    return 0;
}

SystemFileDeleterWorker* SystemFileDeleter::GenWorker()
{
    auto* worker = new SystemFileDeleterWorker;
    worker->moveToThread(m_thread);
    m_workers.insert(worker);
    connect(worker, &SystemFileDeleterWorker::SignalOperFinished, this, &SystemFileDeleter::OnWorkerFinished);
    return worker;
}

void SystemFileDeleter::Delete(const QMap<qint64, QStringList>& paths, const std::function<bool(qint64)>& mayGo,
                               bool files)
{
    for (auto device = paths.cbegin(); device != paths.cend(); ++device) {
        if (!mayGo(device.key()))
            continue;
        for (const QString& path : device.value()) {
            SystemFileDeleterWorker* worker = GenWorker();
            if (files)
                emit worker->SignalDeleteFile(path);
            else
                emit worker->SignalDeleteDir(path);
        }
    }
}

void SystemFileDeleter::OnDeleteByID(qint64 iUniqueID)
{
    if (g_schemeRemover)
        g_schemeRemover(iUniqueID);
    if (!Load() || setReservedDevIDs.contains(iUniqueID))
        return;

    const auto isThisOne = [iUniqueID](qint64 id) { return id == iUniqueID; };
    Delete(Files(), isThisOne, true);
    Delete(Dirs(), isThisOne, false);
}

void SystemFileDeleter::OnDeleteAll()
{
    ULVOLogic::IDeviceManager* devices = g_ModuleManager.pDeviceManager;
    std::vector<qint64> existing;
    if (!devices || devices->GetAllDeviceIds(existing) != 0 || !Load())
        return;

    const QSet<qint64> kept(existing.begin(), existing.end());
    const auto isGone = [&kept](qint64 id) { return !kept.contains(id) && !setReservedDevIDs.contains(id); };
    Delete(Files(), isGone, true);
    Delete(Dirs(), isGone, false);
}

void SystemFileDeleter::OnWorkerFinished()
{
    auto* worker = qobject_cast<SystemFileDeleterWorker*>(sender());
    if (!worker)
        return;
    m_workers.remove(worker);
    worker->deleteLater();
}

QMap<qint64, QStringList> SystemFileDeleter::Files() const
{
    const QString& capture = QSystem::GetInstance()->m_SystemSetting.m_strCapturePath;
    return Scan(DistinctFolders({QGetAbsolutePath("./Capture"), capture}), QDir::Files, true);
}

QMap<qint64, QStringList> SystemFileDeleter::Dirs() const
{
    const QString& records = QSystem::GetInstance()->m_SystemSetting.m_strRecordPath;
    return Scan(DistinctFolders({QGetPictureDirPath() + "IvsPic", records}), QDir::Dirs, false);
}

bool SystemFileDeleter::Load()
{
    if (bInit && g_reservedKnown)
        return true;
    bInit = true;
    g_reservedKnown = false;

    const QString path = ReservedFilePath();
    if (!QFileInfo::exists(path)) {
        g_reservedKnown = true;
        return true;
    }
    const std::optional<QByteArray> content =
        QFileInfo(path).isFile() ? Common::ReadWholeFile(path) : std::optional<QByteArray>();
    if (!content) {
        KALP_LOG(Error, "%s cannot be read; no device files are removed until it can.", qUtf8Printable(path));
        return false;
    }
    for (const QString& part : QString::fromUtf8(*content).split(';')) {
        bool ok = false;
        const qint64 id = part.toLongLong(&ok);
        if (ok)
            setReservedDevIDs.insert(id);
    }
    g_reservedKnown = true;
    return true;
}

bool SystemFileDeleter::Save()
{
    if (!g_reservedKnown)
        return false;
    QStringList ids;
    for (const qint64 id : qAsConst(setReservedDevIDs))
        ids << QString::number(id);
    return Common::SaveAtomically(ReservedFilePath(), ids.join(';').toUtf8());
}
