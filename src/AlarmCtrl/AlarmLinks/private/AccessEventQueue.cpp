/*
 * Decides which access entry is on show and which ones wait. The shown entry sits in neither
 * queue: Refresh moves it out of one, requests before events, and AnswerShown discards it, so
 * Refresh must follow to bring up the next. An entry for a multi-person group stands for the
 * persons stored under its key. Nothing here locks.
 */
#include "AlarmCtrl/AlarmLinks/private/AccessEventQueue.h"

#include "kalp/Log.h"

#include <algorithm>

namespace Ambrel::Links {

namespace {

bool StandsFor(const AccessEntry& entry, const QString& key)
{
    return entry.record.bCombination && entry.record.strGroupKey == key;
}

} // namespace

// The first group of source "7" is "7$0"; after NextGroup new persons go to "7$1", while the old
// group stays under its own key.
QString AccessEventQueue::GroupKey(const QString& source) const
{
    return source + "$" + QString::number(m_groupNumbers.value(source));
}

void AccessEventQueue::NextGroup(const QString& source)
{
    ++m_groupNumbers[source];
}

// The pointer leads into the map, so use it before the groups change again.
const QVector<ACSEventRecord>* AccessEventQueue::Group(const QString& key) const
{
    const auto found = m_groups.constFind(key);
    return found == m_groups.constEnd() ? nullptr : &*found;
}

// Returns the group's size whether or not the person was added. With onlyNewUser, persons without
// a user ID count as one user.
int AccessEventQueue::AddToGroup(const QString& key, const ACSEventRecord& person, bool onlyNewUser)
{
    QVector<ACSEventRecord>& group = m_groups[key];
    const bool known = std::any_of(group.begin(), group.end(),
                                   [&](const ACSEventRecord& member) { return member.strUserID == person.strUserID; });
    if (!onlyNewUser || !known)
        group.append(person);
    return group.size();
}

// Waiting entries go, but a shown one stays; true tells the caller that it stands for the ended
// group.
bool AccessEventQueue::EndGroup(const QString& key)
{
    m_groups.remove(key);
    m_groupLinks.remove(key);
    for (std::deque<AccessEntry>* queue : {&m_requests, &m_events})
        queue->erase(std::remove_if(queue->begin(), queue->end(),
                                    [&](const AccessEntry& entry) { return StandsFor(entry, key); }),
                     queue->end());
    return m_shown && StandsFor(*m_shown, key);
}

void AccessEventQueue::GroupToRequest(const QString& key, const AccessEntry& request)
{
    AddToGroup(key, request.record, false);
    AccessEntry entry = request;
    entry.record.bRemoteCheck = true;
    entry.record.bCombination = true;
    entry.record.strGroupKey = key;
    // The fresh serial tells this request apart from the entry it replaces.
    entry.serial = m_nextSerial++;
    if (m_shown && StandsFor(*m_shown, key)) {
        if (entry.links.empty())
            entry.links = m_shown->links;
        m_shown = entry;
        return;
    }
    const auto found = std::find_if(m_events.begin(), m_events.end(),
                                    [&](const AccessEntry& queued) { return StandsFor(queued, key); });
    if (found != m_events.end()) {
        // Links must be taken over before the erase destroys the waiting entry.
        if (entry.links.empty())
            entry.links = found->links;
        m_events.erase(found);
    }
    m_requests.push_back(std::move(entry));
    Bound(m_requests, "requests");
}

void AccessEventQueue::AddRequest(AccessEntry entry)
{
    entry.serial = m_nextSerial++;
    m_requests.push_back(std::move(entry));
    Bound(m_requests, "requests");
}

void AccessEventQueue::AddEvent(AccessEntry entry, bool front)
{
    entry.serial = m_nextSerial++;
    if (front)
        m_events.push_front(std::move(entry));
    else
        m_events.push_back(std::move(entry));
    Bound(m_events, "events");
}

void AccessEventQueue::AnswerShown()
{
    if (!m_shown)
        return;
    if (m_shown->record.bCombination) {
        m_groups.remove(m_shown->record.strGroupKey);
        m_groupLinks.remove(m_shown->record.strGroupKey);
    }
    m_shown.reset();
}

bool AccessEventQueue::Refresh()
{
    if (m_shown && !m_shown->record.bRemoteCheck && !m_requests.empty()) {
        // The interrupted event goes to the front: with A shown, B waiting and request R arriving,
        // R is shown, then A, then B.
        m_events.push_front(std::move(*m_shown));
        // Moving out of the optional leaves it engaged, so it has to be reset.
        m_shown.reset();
    }
    if (!m_shown) {
        std::deque<AccessEntry>& from = m_requests.empty() ? m_events : m_requests;
        if (!from.empty()) {
            m_shown = std::move(from.front());
            from.pop_front();
        }
    }
    return m_shown.has_value();
}

QVector<ACSEventRecord> AccessEventQueue::Requests() const
{
    QVector<ACSEventRecord> requests;
    for (const AccessEntry& entry : m_requests)
        requests.append(entry.record);
    // The request on show comes last, after the waiting ones.
    if (ShowsRequest())
        requests.append(m_shown->record);
    return requests;
}

// The serial counter runs on, so earlier serials are not reused.
void AccessEventQueue::Clear()
{
    m_requests.clear();
    m_events.clear();
    m_shown.reset();
    m_groups.clear();
    m_groupLinks.clear();
    m_groupNumbers.clear();
}

void AccessEventQueue::Bound(std::deque<AccessEntry>& queue, const char* what)
{
    if (static_cast<int>(queue.size()) <= kMaxEntries)
        return;
    // A reference into the queue, so the log line must come before the pop.
    const AccessEntry& dropped = queue.front();
    KALP_LOG(Warning, "EventLinkVideo: too many access %s wait, dropped the oldest (%s, %s)", what,
             qUtf8Printable(dropped.record.strDoorText), qUtf8Printable(dropped.record.strEventTime));
    queue.pop_front();
}

} // namespace Ambrel::Links
