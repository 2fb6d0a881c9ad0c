#pragma once

#include "AlarmCtrl/AlarmLinks/ACSEventRecord.h"
#include "AlarmCtrl/Schemes/AlarmInfo.h"

#include <QMap>
#include <QVector>

#include <deque>
#include <map>
#include <optional>

namespace Ambrel::Links {

/// The camera links of one record, by source text.
using AccessLinks = std::map<QString, AlarmVideoLinkInfo>;

/// A record with the links that came with it; they travel together, so a record is never shown with another's
/// cameras.
struct AccessEntry
{
    ACSEventRecord record;
    AccessLinks links;
    quint64 serial = 0; ///< Given by the queue; tells one request from another.
};

/// The records of the access-control event popup: the verification requests, which come first, the other events,
/// the multi-person groups, and the one record on show. No widget; GUI thread.
///
/// A record leaves only once it is answered; a shown record that is no request gives way to a request and comes back
/// afterwards. A group's first person stands in the event queue for the whole group.
class AccessEventQueue
{
public:
    /// Per queue; beyond it the oldest record is dropped, and that is logged. A record costs about 2 KB.
    static constexpr int kMaxEntries = 200;

    /// The group key of a source: the source, "$" and the source's own group number.
    QString GroupKey(const QString& source) const;
    /// Later events of the source start a new group.
    void NextGroup(const QString& source);

    bool HasGroupLink(const QString& key) const { return m_groupLinks.contains(key); }
    void SetGroupLink(const QString& key, const AlarmVideoLinkInfo& link) { m_groupLinks.insert(key, link); }
    /// The group's persons; null when there is no such group.
    const QVector<ACSEventRecord>* Group(const QString& key) const;
    /// Adds the person to the group, opening it when there is none, unless `onlyNewUser` and the group already has
    /// that user ID. The group's size afterwards.
    int AddToGroup(const QString& key, const ACSEventRecord& person, bool onlyNewUser);
    /// Ends the group: its persons, its link and its entry in a queue. True when the shown record stands for it.
    bool EndGroup(const QString& key);
    /// A verification request inside an open group: the group's entry becomes that request, with the requesting
    /// person last in the group.
    void GroupToRequest(const QString& key, const AccessEntry& request);

    void AddRequest(AccessEntry entry);
    /// `front`: ahead of the waiting events.
    void AddEvent(AccessEntry entry, bool front);

    /// The record on show; null when none.
    const AccessEntry* Shown() const { return m_shown ? &*m_shown : nullptr; }
    bool ShowsRequest() const { return m_shown && m_shown->record.bRemoteCheck; }
    /// The shown record leaves, with its group.
    void AnswerShown();
    /// Puts the record that is due on show: a waiting request before anything else. False when none is left.
    bool Refresh();

    int RequestCount() const { return static_cast<int>(m_requests.size()); }
    int EventCount() const { return static_cast<int>(m_events.size()); }
    int GroupCount() const { return m_groups.size(); }
    /// The requests that wait, then the shown one if it is a request.
    QVector<ACSEventRecord> Requests() const;
    /// Everything goes, and the group numbers start again.
    void Clear();

private:
    void Bound(std::deque<AccessEntry>& queue, const char* what);

    std::deque<AccessEntry> m_requests;
    std::deque<AccessEntry> m_events;
    std::optional<AccessEntry> m_shown;
    QMap<QString, QVector<ACSEventRecord>> m_groups;
    QMap<QString, AlarmVideoLinkInfo> m_groupLinks;
    QMap<QString, int> m_groupNumbers; ///< By source.
    quint64 m_nextSerial = 1;
};

} // namespace Ambrel::Links
