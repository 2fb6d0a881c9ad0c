#pragma once

#include "Common/Export.h"
#include "ULVOLogic/Events.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>

class QThread;
class SystemFileDeleterWorker;

/// Removes the pictures, IVS folders and records of devices that were deleted: at once when the device manager reports
/// a deletion, and in a sweep 10 s after DelayDeleteAll for every device that no longer exists. The files of a device
/// marked as reserved are kept; the reserved ids are kept in "ReserveDevs.dat", and while that file cannot be read
/// nothing is removed.
///
/// Lives on the GUI thread; the removals run on a low-priority thread of its own, retried once a second for a minute.
class AMBREL_EXPORT SystemFileDeleter : public QObject, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT

public:
    /// Removes the alarm schemes of a deleted device.
    using SchemeRemover = std::function<void(qint64 deviceId)>;

    explicit SystemFileDeleter(QObject* parent = nullptr);
    ~SystemFileDeleter() override;

    /// Sweeps in 10 s. Each call arms one more sweep.
    void DelayDeleteAll();

    /// `deleteFiles` false keeps the device's files for good; true lets them go. Saved at once. GUI thread.
    static void DeviceManualDeleted(bool deleteFiles, qint64 deviceId);

    /// Set once at start-up.
    static void SetSchemeRemover(SchemeRemover remover);

    // Called on the device manager's thread.
    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

    static QSet<qint64> setReservedDevIDs;
    /// Whether "ReserveDevs.dat" has been read.
    static bool bInit;

signals:
    void SignalDeviceDelete(qint64 deviceId);

protected slots:
    void OnDeleteByID(qint64 iUniqueID);
    void OnWorkerFinished();
    void OnDeleteAll();

protected:
    SystemFileDeleterWorker* GenWorker();
    /// Capture files by device id, from the names "<anything>@<id>.<extension>".
    QMap<qint64, QStringList> Files() const;
    /// IVS and record folders by device id, from the paths ending in "@<id>".
    QMap<qint64, QStringList> Dirs() const;

private:
    static bool Load();
    static bool Save();
    void Delete(const QMap<qint64, QStringList>& paths, const std::function<bool(qint64)>& mayGo, bool files);

    QThread* m_thread;
    QSet<SystemFileDeleterWorker*> m_workers;
};
