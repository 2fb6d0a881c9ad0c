#pragma once

#include "Common/Export.h"
#include "ULVOLogic/Events.h"
#include "ULVOModel/ASHCitizenEvent.h"
#include "kalp/DMutex.h"

#include <QDateTime>
#include <QObject>
#include <QRecursiveMutex>
#include <QVector>

#include <cstdint>
#include <map>
#include <vector>

namespace ULVOLogic {
class IDeviceManager;
class ILogicModule;
struct tagCitizenOfflineInfo;
} // namespace ULVOLogic

namespace Ambrel {

class CInterfaceSetManager;

/// The kind of a citizen picture file.
enum tagACHPicType
{
    ACHPic_Capture = 0,
    ACHPic_IDCard = 1,
};

/// Pulls the citizen ID-card records that access devices stored offline, saves their two pictures under the picture
/// folder's "PersonPic" and hands each converted batch to the host by a signal.
///
/// The host creates it and drives it from its own thread, where the device stops run queued. The logic module calls
/// the observer operations on its thread; records, texts and counts are signalled from there. Interfaces are borrowed.
class AMBREL_EXPORT ExtractASHRecord : public QObject, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT
public:
    ExtractASHRecord();
    ~ExtractASHRecord() override;

    /// Takes the module interfaces from the registry, or those the host gave at start-up for null.
    void InitPtrInterfaceManager(CInterfaceSetManager* services);
    /// 0 once devices of the list are being asked, -1 when none can be or the window is empty or unreadable.
    int StartExtractRecordByDevID(QString& begin, QString& end, std::vector<qint64> devices);
    void StopExtractRecord();

    /// Writes one picture into "PersonPic" of the picture folder; its file name, or an empty text on failure. The
    /// prefix is outside text: it is cleaned, and an existing file is never replaced.
    static QString SaveASHEventFile(const char* data, unsigned int length, tagACHPicType kind, QString prefix);
    /// The devices give no nation names.
    static QString GetNationStrById(int code);

    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

signals:
    void sgnRefreshProgressBar(int step);
    void sgnExtractTextNotify(QString text);
    void sgnExtractFinish();
    void SignalASHCitizenInfo(const QVector<ULVOModel::ASHCitizenEvent_t>& records);
    void SignalStopDrawCitizenRec(int64_t device);
    void sgnStartDrawRecord();
    void sgnDrawRecordNumInfo(int total, int received);

public slots:
    void OnStopDrawCitizenRec(int64_t device);
    void OnRefreshProgressBar(int step);
    void OnStartDrawRecord();

private:
    struct DeviceState
    {
        int phase = 0;
        int startAnswer = 0;
        int deviceTotal = 0;
        int deviceReceived = 0;
        qint64 reserved = 0;
        bool ending = false; ///< Its stop is queued; later reports change nothing.
    };

    /// Queues the device's stop once; the caller holds the device-map lock.
    void EndDevice(qint64 deviceId, DeviceState& state);
    /// Stops the queries of every device and empties the map, without reporting an end.
    void StopQueries();
    QVector<ULVOModel::ASHCitizenEvent_t> Convert(qint64 deviceId,
                                                  const std::vector<ULVOLogic::tagCitizenOfflineInfo>& batch) const;
    QString DeviceName(qint64 deviceId) const;
    bool IsCitizenDevice(qint64 deviceId) const;

    std::map<qint64, DeviceState> m_devices;
    ULVOLogic::ILogicModule* m_pLogicModule = nullptr;
    ULVOLogic::IDeviceManager* m_pDeviceManager = nullptr;
    QDateTime m_begin;
    QDateTime m_end;
    int m_total = 0;
    int m_step = 0;
    int m_progress = 1;
    int m_received = 0;
    kalp::DMutex m_deviceLock;
    QRecursiveMutex m_counterLock;
};

} // namespace Ambrel
