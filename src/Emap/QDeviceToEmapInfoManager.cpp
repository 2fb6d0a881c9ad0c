/*
 * Keeps one SQLite table that links device channels to maps. init opens the database and creates
 * the table, and the statements that change rows go through Run, which logs failures. Rows of
 * deleted maps go in two ways: when the device manager reports the deletion, and when a lookup
 * comes across a map the manager no longer finds.
 */
#include "Emap/QDeviceToEmapInfoManager.h"

#include "Common/ModuleManager.h"
#include "ULVOLogic/IDeviceManager.h"
#include "kalp/Log.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr char kDriver[] = "QSQLITE";
constexpr int kFound = 0;

} // namespace

// addDatabase without a name registers Qt's default connection, and a second manager would replace
// it, so keep one alive at a time.
QDeviceToEmapInfoManager::QDeviceToEmapInfoManager(const QString& databaseFile, QObject* parent)
    : QObject(parent)
    , m_db(std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(kDriver)))
{
    m_db->setDatabaseName(databaseFile);
    Observe();
    connect(this, &QDeviceToEmapInfoManager::SignalDelEmap, this, &QDeviceToEmapInfoManager::onDelEmap);
}

QDeviceToEmapInfoManager::~QDeviceToEmapInfoManager()
{
    uninit();
    if (m_store)
        m_store->RemoveObserver(this);
    // Qt wants no QSqlDatabase object left on a connection when it is removed, so the handle goes
    // first.
    m_db.reset();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

// Registers at most once, however often it is called. m_store keeps the manager used, so the
// destructor unregisters from that same one even if the global pointer has changed.
void QDeviceToEmapInfoManager::Observe()
{
    if (m_store || !g_ModuleManager.pDeviceManager)
        return;
    m_store = g_ModuleManager.pDeviceManager;
    m_store->AddObserver(this);
}

bool QDeviceToEmapInfoManager::init()
{
    // Runs before the early return, so a repeated init can still catch up on the registration.
    Observe();
    if (m_opened)
        return true;
    if (!m_db->open()) {
        KALP_LOG(Warning, "The map table cannot be opened: %s", qUtf8Printable(m_db->lastError().text()));
        return false;
    }
    if (!Run("create table if not exists device_emap_data(DEVICE_ID BIGINT, DEVICE_CHANNEL integer, "
             "CHANNEL_TYPE integer, MAP_ID BIGINT)")) {
        // Closing keeps the database in step with m_opened, which is still false, so init can be
        // tried again.
        m_db->close();
        return false;
    }
    m_opened = true;
    return true;
}

void QDeviceToEmapInfoManager::uninit()
{
    if (!m_opened)
        return;
    m_db->close();
    m_opened = false;
}

// The table has no unique key: entering a channel twice leaves two rows. replaceMap therefore
// looks the channel up first.
bool QDeviceToEmapInfoManager::insertInfo(qint64 deviceId, int channel, int channelType, qint64 mapId)
{
    return Run(QString("insert into device_emap_data (DEVICE_ID, DEVICE_CHANNEL, CHANNEL_TYPE, MAP_ID) "
                       "\t\t\t\t\t\t\tVALUES (%1, %2, %3, %4)")
                   .arg(deviceId)
                   .arg(channel)
                   .arg(channelType)
                   .arg(mapId));
}

bool QDeviceToEmapInfoManager::deleteInfo(qint64 deviceId, int channel, int channelType)
{
    return Run(QString("delete from device_emap_data where \t\t\t\t\t\t\tDEVICE_ID = %1 and DEVICE_CHANNEL = %2 and "
                       "CHANNEL_TYPE = %3")
                   .arg(deviceId)
                   .arg(channel)
                   .arg(channelType));
}

bool QDeviceToEmapInfoManager::cleanMap(qint64 mapId)
{
    return Run(QString("delete from device_emap_data where \t\t\t\t\t\t\tMAP_ID = %1").arg(mapId));
}

qint64 QDeviceToEmapInfoManager::getEmapFormDevice(qint64 deviceId, int channel, int channelType)
{
    QSqlQuery query(*m_db);
    if (!query.exec(QString("select MAP_ID from device_emap_data where \t\t\t\t\t\t\tDEVICE_ID = %1 and "
                            "DEVICE_CHANNEL = %2 and CHANNEL_TYPE = %3")
                        .arg(deviceId)
                        .arg(channel)
                        .arg(channelType)))
        return kNoMap;
    QList<qint64> maps;
    while (query.next())
        maps.append(query.value(0).toLongLong());
    // The ids are collected and the select is ended before the loop, which may delete from the
    // same table.
    query.finish();
    ULVOLogic::IDeviceManager* store = g_ModuleManager.pDeviceManager;
    for (qint64 mapId : maps) {
        ULVOLogic::EmapInfo map;
        if (store && store->GetEmapInfo(mapId, map) == kFound)
            return mapId;
        // Drops the map's rows for all channels, not just this one. If a channel has rows for maps
        // 7 and 9 and 7 is gone, 7 is cleared and 9 returned.
        onDelEmap(mapId);
    }
    return kNoMap;
}

bool QDeviceToEmapInfoManager::replaceMap(qint64 mapId, const std::vector<Channel>& channels)
{
    if (!m_opened || !m_db->transaction())
        return false;
    // The map's old rows go first, so they do not count as another map holding the channel. If A
    // is on an existing map 8 and B is free, saving A and B for map 5 enters B alone.
    bool ok = cleanMap(mapId);
    for (const Channel& row : channels) {
        if (!ok)
            break;
        if (getEmapFormDevice(row.deviceId, row.channel, row.channelType) == kNoMap)
            ok = insertInfo(row.deviceId, row.channel, row.channelType, mapId);
    }
    if (ok && m_db->commit())
        return true;
    m_db->rollback();
    return false;
}

int QDeviceToEmapInfoManager::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    // For this event deviceId carries the map's id. Going through the signal moves the delete to
    // the manager's own thread when the event arrives on another one.
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_EMAP_DELETE)
        emit SignalDelEmap(event->deviceId);
    return 0;
}

int QDeviceToEmapInfoManager::NotifyEvent(const ULVOLogic::ULVOLogicEvent*)
{
    return 0;
}

void QDeviceToEmapInfoManager::onDelEmap(qint64 mapId)
{
    cleanMap(mapId);
}

bool QDeviceToEmapInfoManager::Run(const QString& statement)
{
    QSqlQuery query(*m_db);
    if (query.exec(statement))
        return true;
    KALP_LOG(Warning, "Map table statement failed: %s", qUtf8Printable(query.lastError().text()));
    return false;
}
