#pragma once

#include "AlarmCtrl/Schemes/AlarmInfo.h"

#include <QThread>

#include <atomic>

class AlarmSchemeDatabaseParser;

/// Stores a whole map of schemes in one transaction. For one caller at a time.
class AlarmSchemeSaveThread : public QThread
{
    Q_OBJECT

public:
    ~AlarmSchemeSaveThread() override;

    /// Whether the next save keeps its success to itself. Like Save, not while one runs.
    void SetQuiet(bool quiet) { m_bQuiet = quiet; }
    /// The database belongs to the thread until it has finished.
    void Save(AlarmSchemeDatabaseParser& database, const AlarmSchemeMap& schemes);
    /// Abandons a running save, and returns when it is rolled back.
    void Stop();

signals:
    /// The save is committed.
    void SignalAddNotification(QString strName);

protected:
    void run() override;

private:
    /// False if stopped or failed.
    bool Write(const AlarmSchemeMap& schemes);

    AlarmSchemeDatabaseParser* m_database = nullptr;
    AlarmSchemeMap m_schemes;
    std::atomic<bool> m_bStop = false;
    bool m_bQuiet = false;
};
