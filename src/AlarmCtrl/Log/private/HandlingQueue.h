#pragma once

#include "Common/AlarmEventHandleInfo.h"

#include <QList>

struct sqlite3;

namespace Ambrel::AlarmLog {

/// The confirmations that wait for their alarm's row. GUI thread only.
class HandlingQueue
{
public:
    /// How long a confirmation waits for the row of its alarm.
    static constexpr int kRowWaitSeconds = 30;

    void Append(const AlarmEventHandleInfo& record) { m_pending.append(record); }
    int Count() const { return m_pending.count(); }

    /// Writes, in one transaction, every confirmation whose row exists, and drops those whose row did not come in
    /// time. False if the transaction could not begin or commit, as while another program holds the file's lock:
    /// all of them stay then for the next call.
    bool Write(sqlite3* db);
    /// Writes each record at once, in one transaction, and gives those whose row was changed, once committed; the
    /// confirmations of those alarms still queued are older, and dropped. If the transaction cannot begin or commit,
    /// the records are queued for Write instead, behind those.
    QList<AlarmEventHandleInfo> WriteBatch(sqlite3* db, const QList<AlarmEventHandleInfo>& records);

private:
    QList<AlarmEventHandleInfo> m_pending;
};

} // namespace Ambrel::AlarmLog
