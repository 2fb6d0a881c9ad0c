#pragma once

#include "Common/Export.h"
#include "ULVOLogic/Events.h"

#include <QObject>

#include <memory>
#include <vector>

class QSqlDatabase;

/// The table device_emap_data: on which map each device channel is placed. The host creates it with the database
/// file, calls `init`, and hands it to the library in the module record. Statements run on the calling thread (the
/// GUI thread) over Qt's default connection; the device manager's answers reach it queued.
class AMBREL_EXPORT QDeviceToEmapInfoManager : public QObject, public ULVOLogic::IULVOLogicObserver
{
    Q_OBJECT

public:
    static constexpr qint64 kNoMap = -1;

    explicit QDeviceToEmapInfoManager(const QString& databaseFile, QObject* parent = nullptr);
    ~QDeviceToEmapInfoManager() override;

    /// Opens the database and makes the table; true also when already open. A manager made before the host's
    /// services reached the library starts hearing of deleted maps here.
    bool init();
    void uninit();

    // Each is true when the statement ran; a delete that matches nothing is true too.
    bool insertInfo(qint64 deviceId, int channel, int channelType, qint64 mapId);
    bool deleteInfo(qint64 deviceId, int channel, int channelType);
    bool cleanMap(qint64 mapId);
    /// The first map of the channel that still exists, kNoMap without one. Rows of maps that are gone are dropped.
    qint64 getEmapFormDevice(qint64 deviceId, int channel, int channelType);

    /// A channel as the table keys it: device id, channel, channel type.
    struct Channel
    {
        qint64 deviceId;
        int channel;
        int channelType;
    };
    /// What saving a map does, in one transaction: its rows go, then each channel that no other map holds is
    /// entered for it. False, with the table unchanged, when a statement fails.
    bool replaceMap(qint64 mapId, const std::vector<Channel>& channels);

    /// A deleted map (1036) loses its rows. Any thread; always 0.
    int ResponseEvent(const ULVOLogic::ULVOLogicEvent* event) override;
    int NotifyEvent(const ULVOLogic::ULVOLogicEvent* event) override;

signals:
    void SignalDelEmap(qint64 mapId);

private slots:
    void onDelEmap(qint64 mapId);

private:
    bool Run(const QString& statement);

    void Observe();

    std::unique_ptr<QSqlDatabase> m_db;
    bool m_opened = false;
    ULVOLogic::IEventSource* m_store = nullptr; ///< The device manager that tells of deleted maps.
};
