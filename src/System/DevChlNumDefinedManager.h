#pragma once

#include "Common/Export.h"
#include "ULVOLogic/Events.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>

/// One video channel and the number that the user gave it.
struct tagDefineNumChl
{
    qint64 channelId = 0;
    QString definedNumber; ///< Empty when it has none.
    int channelNumber = 0; ///< On its device: the last field of the camera id.
};

struct tagDefineNumDev
{
    qint64 deviceId = 0;
    QVector<tagDefineNumChl> channels;
};

/// The user's own numbers for the video channels, kept in "DefineDeviceChannelNumber.xml": every new channel gets a
/// default number, the lists follow the devices that the device manager reports, and a number turns back into a camera
/// id. Lives on the GUI thread; the device manager's events are queued to it.
class AMBREL_EXPORT DevChlNumDefinedManager : public QObject, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT

public:
    explicit DevChlNumDefinedManager(QObject* parent = nullptr);
    ~DevChlNumDefinedManager() override;

    /// Adds the file's devices to the table. False when it cannot be parsed or has no root, and then it is set
    /// aside, as is a file of another version, so that the next save does not destroy it.
    bool ReadFromXml();
    /// Replaces the file by the table. True on success.
    bool SaveXml();
    /// The table as a spreadsheet file; false when it cannot be written whole.
    bool SaveDeviceChannelNumAsExcel(QString path);
    bool ExportDeviceChannelNumData(QString path) { return SaveDeviceChannelNumAsExcel(path); }

    /// Replaces a known device's list, in memory only; false for an unknown device.
    bool ModifyDevChlNum(qint64 deviceId, QVector<tagDefineNumChl> channels);
    /// Leaves `channels` as it is for an unknown device.
    void GetDefinedChlNumByDevID(qint64 deviceId, QVector<tagDefineNumChl>& channels) const;
    /// Appends the numbers of every other device's channels, empty ones too.
    void GetOtherDefinedChlNum(qint64 deviceId, QVector<QString>& numbers) const;
    QString GetDefinedChlNumByChlID(qint64 channelId) const;
    /// The camera id of the first channel with exactly this number; empty if none has it.
    QString GetCaremaIDByDefinedNum(QString number) const;

    // Called on the device manager's thread.
    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

signals:
    void SignalDeleteDev(int iResult, int64_t iDevID);
    void SignalUpdateDeviceChlNum(int64_t iDevID);

protected slots:
    void OnDealWithDeleteDev(int iResult, int64_t iDevID);
    void OnDealWithDelParkingConfig(int iResult, int64_t iDevID);
    void OnUpdateDeviceChlNum(int64_t iDevID);

private:
    /// A channel's place in the table: device id, then its position in the device's list.
    using Location = std::pair<qint64, int>;

    bool IsDefinedChlNumUsed(QString number);
    void Store(std::unique_ptr<tagDefineNumDev> record);
    void Forget(qint64 deviceId);
    QString FilePath() const;

    std::map<qint64, std::unique_ptr<tagDefineNumDev>> m_devices; ///< By ascending device id.
    // Both follow m_devices, so that a lookup does not walk every channel.
    QHash<QString, std::set<Location>> m_byNumber;
    QHash<qint64, std::set<Location>> m_byChannel;
};
