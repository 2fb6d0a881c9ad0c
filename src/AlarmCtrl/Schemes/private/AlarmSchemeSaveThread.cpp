/*
 * Stores a whole map of schemes on a worker thread, inside one transaction that is either
 * committed or rolled back. Save hands over the database and a copy of the map before it starts
 * the thread. The run deletes the stored schemes that are not in the map, then writes the others
 * one by one and looks at the stop flag before each.
 */
#include "AlarmCtrl/Schemes/private/AlarmSchemeSaveThread.h"

#include "AlarmCtrl/Schemes/AlarmSchemeDatabaseParser.h"
#include "Common/ResultCodes.h"
#include "kalp/Log.h"

AlarmSchemeSaveThread::~AlarmSchemeSaveThread()
{
    // Qt aborts the program when a running QThread is destroyed.
    Stop();
}

void AlarmSchemeSaveThread::Save(AlarmSchemeDatabaseParser& database, const AlarmSchemeMap& schemes)
{
    m_database = &database;
    m_schemes = schemes;
    // An earlier Stop leaves the flag raised, which would end the new run before its first write.
    m_bStop = false;
    start();
}

void AlarmSchemeSaveThread::Stop()
{
    m_bStop = true;
    wait();
}

void AlarmSchemeSaveThread::run()
{
    // Moved to a local, so the copy is freed when the run ends and not held until the next Save.
    const AlarmSchemeMap schemes = std::move(m_schemes);
    m_database->BeginRoutine();
    if (!Write(schemes)) {
        m_database->RollBackRoutine();
        // A stop is wanted by the caller and is therefore no error to log.
        if (!m_bStop)
            KALP_LOG(Error, "[AlarmScheme] The schemes could not be saved; the file keeps the earlier ones");
        return;
    }
    // The flag is not asked again here: a stop that comes after the last scheme was written lets
    // the commit go on.
    if (m_database->CommitRoutine() == ResultCode::Ok && !m_bQuiet)
        emit SignalAddNotification(tr("Alarm scheme is saved sucessfully.")); // Spelled as the translations have it.
}

bool AlarmSchemeSaveThread::Write(const AlarmSchemeMap& schemes)
{
    if (m_bStop || m_database->DeleteOtherAlarmScheme(schemes.keys()) != ResultCode::Ok)
        return false;

    KALP_LOG(Trace, "ModifyAlarmScheme: size = %d", schemes.size());
    int index = 0;
    for (auto scheme = schemes.begin(); scheme != schemes.end(); ++scheme, ++index) {
        if (m_bStop)
            return false;
        KALP_LOG(Trace,
                 "ModifyAlarmScheme:size = %d, iter = %d, devID=%s, alarmType=%d, bOpen=%d(%s), bOnlySave=%d, "
                 "bAttachPic=%d, iStreamType = %d",
                 schemes.size(), index, qUtf8Printable(scheme.key().strEventSource), scheme.key().AlarmType,
                 scheme->bOpen, scheme->bOpen ? "OPEN" : "CLOSE", scheme->bOnlySave, scheme->bAttachPic,
                 scheme->tNotify.StreamType);
        if (m_database->WriteAlarmScheme(scheme.key(), *scheme) != ResultCode::Ok)
            return false;
    }
    return true;
}
