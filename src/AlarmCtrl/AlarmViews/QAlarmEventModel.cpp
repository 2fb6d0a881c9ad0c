#include "AlarmCtrl/AlarmViews/QAlarmEventModel.h"

#include "AlarmCtrl/Schemes/AlarmSchemeCommon.h"
#include "Common/CurrentLogin.h"
#include "Common/ModuleManager.h"
#include "VeskGUI/VeskTimeFormat.h"

#include <QSet>
#include <QTimerEvent>

#include <algorithm>

namespace {

using namespace Ambrel::AlarmRows;

constexpr int kAlignLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kAlignCentre = Qt::AlignHCenter | Qt::AlignVCenter;
// Intelligent types that have no picture of their own to show.
constexpr int kNoPictureTypes[] = {326, 579, 1001, 1002};

const char* const kTitles[QAlarmEventModel::ColumnCount] = {
    "",
    QT_TRANSLATE_NOOP("QAlarmEventModel", "Occur Time"),
    QT_TRANSLATE_NOOP("QAlarmEventModel", "Event Type"),
    QT_TRANSLATE_NOOP("QAlarmEventModel", "Device Name"),
    QT_TRANSLATE_NOOP("QAlarmEventModel", "Channel Name"),
    QT_TRANSLATE_NOOP("QAlarmEventModel", "Event Detail"),
    QT_TRANSLATE_NOOP("QAlarmEventModel", "Handling Person"),
    QT_TRANSLATE_NOOP("QAlarmEventModel", "Handling Time"),
    QT_TRANSLATE_NOOP("QAlarmEventModel", "Handling Remark"),
    QT_TRANSLATE_NOOP("QAlarmEventModel", "Handling Status"),
    QT_TRANSLATE_NOOP("QAlarmEventModel", "Operation"),
};

QString NotAvailable(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("N/A") : text;
}

bool ShowsPicture(int type)
{
    static const QSet<int> ivs = [] {
        const QList<int> types = AlarmSchemeCommon::IVSAlarm();
        return QSet<int>(types.begin(), types.end());
    }();
    return ivs.contains(type) &&
           std::find(std::begin(kNoPictureTypes), std::end(kNoPictureTypes), type) == std::end(kNoPictureTypes);
}

bool SameOccurrence(const AlarmEvent& a, const AlarmEvent& b)
{
    // The state too: an occurrence and its disappearance may fall in one second.
    return a.typeInfo == b.typeInfo && a.dtAlarmTime == b.dtAlarmTime && a.nAlarmStat == b.nAlarmStat;
}

bool IsHandled(const AlarmEventHandleInfo& row)
{
    return row.nHandleStat == HandleState::Handled;
}

/// A row of the alarm, not yet handled. Made from one prototype: a burst builds thousands, and each new record would
/// look its thumbnail up in the skin.
AlarmEventHandleInfo FreshRow(const AlarmEvent& event)
{
    static const AlarmEventHandleInfo prototype;
    AlarmEventHandleInfo row = prototype;
    static_cast<AlarmEvent&>(row) = event;
    return row;
}

} // namespace

QAlarmEventModel::QAlarmEventModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_strUserName(Ambrel::CurrentUserName())
    , m_nTimerId(startTimer(kBatchMs, Qt::CoarseTimer))
{}

QAlarmEventModel::~QAlarmEventModel()
{
    if (m_nTimerId)
        killTimer(m_nTimerId);
}

int QAlarmEventModel::NaturalRowCount() const
{
    return std::clamp(m_lstRows.size() - First(), 0, m_nRowsPerPage);
}

int QAlarmEventModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_announcedRows ? *m_announcedRows : NaturalRowCount();
}

int QAlarmEventModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QModelIndex QAlarmEventModel::parent(const QModelIndex&) const
{
    return {};
}

int QAlarmEventModel::AbsoluteRow(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.row() >= rowCount() || index.column() >= ColumnCount)
        return -1;
    const int row = First() + index.row();
    return row < m_lstRows.size() ? row : -1;
}

const QList<QString>& QAlarmEventModel::Names(const AlarmEventHandleInfo& row) const
{
    const QPair<QString, int> key(row.typeInfo.strEventSource, row.typeInfo.AlarmType);
    auto found = m_names.find(key);
    if (found == m_names.end())
        found = m_names.insert(key, AlarmSchemeCommon::ParseStrId(key.first, key.second));
    return *found;
}

QVariant QAlarmEventModel::data(const QModelIndex& index, int role) const
{
    const int absolute = AbsoluteRow(index);
    if (absolute < 0)
        return {};
    const AlarmEventHandleInfo& row = m_lstRows.at(absolute);
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case ColNumber:
            return absolute + 1;
        case ColOccurTime:
            return QDateTime::fromSecsSinceEpoch(row.nAlarmTime).toString(VeskGUI::kShownTimeFormat);
        case ColEventType:
            return EventTypeText(row);
        case ColDeviceName:
            return Names(row).value(1);
        case ColChannelName:
            return Names(row).value(2);
        case ColEventDetail:
            return NotAvailable(EventDetailText(row));
        case ColHandlePerson:
            return NotAvailable(row.strHandleUser);
        case ColHandleTime:
            return row.strHandleUser.isEmpty() ? QStringLiteral("N/A")
                                               : row.dtHandleDate.toString(VeskGUI::kShownTimeFormat);
        case ColHandleRemark:
            return row.strHandleMessage;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        return column == ColHandleRemark ? QVariant(row.strHandleMessage) : QVariant();
    case Qt::EditRole:
        return column == ColHandleRemark && row.nHandleStat == HandleState::NotHandled ? QVariant(row.strHandleMessage)
                                                                                       : QVariant();
    case Qt::TextAlignmentRole:
        return column == ColNumber || column == ColEventType ? kAlignLeft : kAlignCentre;
    case Qt::CheckStateRole:
        return column == ColNumber ? QVariant(m_lstChecked.at(absolute)) : QVariant();
    case StateRole:
        if (column == ColHandleStatus)
            return row.nHandleStat;
        return column == ColEventType ? QVariant(row.nAlarmStat) : QVariant();
    case PictureRole:
        return column == ColEventType ? QVariant(ShowsPicture(row.typeInfo.AlarmType)) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags QAlarmEventModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == ColNumber)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == ColHandleRemark && data(index, Qt::EditRole).isValid())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant QAlarmEventModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < ColumnCount) {
        if (role == Qt::DisplayRole)
            return section == ColNumber ? QString() : tr(kTitles[section]);
        if (role == Qt::TextAlignmentRole)
            return kAlignCentre;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool QAlarmEventModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int absolute = AbsoluteRow(index);
    if (absolute < 0)
        return false;
    const int column = index.column();
    const bool editable = flags(index).testFlag(Qt::ItemIsEditable);
    const auto timed = [](const QString& text) {
        return [text](const QString& time) { return text + " " + tr("Handling Time") + ":" + time; };
    };
    if (role == Qt::CheckStateRole && column == ColNumber) {
        m_lstChecked[absolute] = value.toInt();
        emit SignalSelectionChanged(PageCheckState());
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    if (role == Qt::EditRole && column == ColHandleRemark && editable) {
        const QString text = value.toString();
        if (text.isEmpty())
            return false;
        Handle(index.row(), timed(text), false);
        return true;
    }
    if (role == StateRole && column == ColHandleStatus) {
        // A handled row stays as it was: handling it again would write the log and count it twice.
        return Handle(index.row(), timed(m_lstRows.at(absolute).strHandleMessage), true);
    }
    if (role == StateRole && column == ColHandleRemark && editable) {
        const QString text = value.toString();
        Handle(
            index.row(), [text](const QString&) { return text; }, false);
        return true;
    }
    return false;
}

bool QAlarmEventModel::Handle(int pageRow, const std::function<QString(const QString&)>& remark, bool changedFirst)
{
    const int absolute = First() + pageRow;
    AlarmEventHandleInfo& row = m_lstRows[absolute];
    if (IsHandled(row))
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    // Whoever is logged in now handles it, not whoever was when the list was made.
    const QString user = Ambrel::CurrentUserName();
    row.dtHandleDate = now;
    row.nHandleStat = HandleState::Handled;
    row.strHandleUser = user.isEmpty() ? m_strUserName : user;
    row.strHandleMessage = remark(now.toString(VeskGUI::kShownTimeFormat));
    --m_nUnHandledCount;
    ++m_nHandledCount;
    emit SignalHandleCountChanged(m_nHandledCount, m_nUnHandledCount);
    const auto changed = [&] { emit dataChanged(index(pageRow, ColHandlePerson), index(pageRow, ColHandleRemark)); };
    if (changedFirst)
        changed();
    emit SignalAlarmEventHandled(pageRow);
    emit SignalRequestWriteToLog(pageRow);
    if (!changedFirst)
        changed();
    return true;
}

int QAlarmEventModel::PageCheckState() const
{
    const int first = First();
    const int end = std::min(first + m_nRowsPerPage, m_lstChecked.size());
    int checked = 0;
    for (int i = first; i < end; ++i)
        checked += m_lstChecked.at(i) != 0;
    if (end <= first || checked == 0)
        return Qt::Unchecked;
    return checked == end - first ? Qt::Checked : Qt::PartiallyChecked;
}

void QAlarmEventModel::Reset(int page, int rowsPerPage)
{
    beginResetModel();
    m_nRowsPerPage = rowsPerPage;
    m_nCurPage = page;
    std::fill(m_lstChecked.begin(), m_lstChecked.end(), 0);
    endResetModel();
    emit SignalRowCountChanged(rowCount());
    emit SignalSelectionChanged(Qt::Unchecked);
}

void QAlarmEventModel::SetRowsPerPage(int rows)
{
    if (rows > 0)
        Reset(0, rows);
}

void QAlarmEventModel::SetCurPage(int page)
{
    const int last = (m_lstRows.size() - 1) / m_nRowsPerPage;
    Reset(std::clamp(page, 0, std::max(last, 0)), m_nRowsPerPage);
}

void QAlarmEventModel::AddRow(const AlarmEvent& event)
{
    m_lstPendingEvents.append(event);
    AddPrepared(m_mapPendingHandleInfo, event);
    m_bPending = true;
}

void QAlarmEventModel::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_nTimerId)
        return QAbstractTableModel::timerEvent(event);
    if (!m_bPending)
        return;
    m_bPending = false;
    const QList<AlarmEvent> events = std::move(m_lstPendingEvents);
    const QMap<AlarmTypeInfo, QList<AlarmEventHandleInfo>> records = std::move(m_mapPendingHandleInfo);
    m_lstPendingEvents.clear();
    m_mapPendingHandleInfo.clear();
    AddRows(events, records);
}

AlarmEventHandleInfo QAlarmEventModel::BuildRow(const AlarmEvent& event,
                                                const QMap<AlarmTypeInfo, QList<AlarmEventHandleInfo>>& records) const
{
    const auto list = records.constFind(event.typeInfo);
    if (list != records.constEnd()) {
        for (const AlarmEventHandleInfo& record : *list) {
            if (SameOccurrence(record, event))
                return record;
        }
    }
    return FreshRow(event);
}

void QAlarmEventModel::InsertRow(AlarmEventHandleInfo row)
{
    ++m_repeats[Key::Of(row)];
    (IsHandled(row) ? m_nHandledCount : m_nUnHandledCount)++;
    m_lstRows.prepend(std::move(row));
    m_lstChecked.prepend(0);
    if (m_lstRows.size() > kMostRows) {
        Forget(m_lstRows.last());
        m_lstRows.removeLast();
        m_lstChecked.removeLast();
    }
}

void QAlarmEventModel::Forget(const AlarmEventHandleInfo& row)
{
    const auto found = m_repeats.find(Key::Of(row));
    if (found != m_repeats.end() && --*found <= 0)
        m_repeats.erase(found);
    (IsHandled(row) ? m_nHandledCount : m_nUnHandledCount)--;
}

void QAlarmEventModel::AddRows(const QList<AlarmEvent>& events,
                               const QMap<AlarmTypeInfo, QList<AlarmEventHandleInfo>>& records)
{
    if (events.isEmpty())
        return;
    m_names.clear();
    QList<const AlarmEvent*> fresh;
    QSet<Key> seen;
    for (const AlarmEvent& event : events) {
        const Key key = Key::Of(event);
        if (!IsRepeat(key) && !seen.contains(key)) {
            seen.insert(key);
            fresh.append(&event);
        }
    }
    // A batch of a page or more replaces what the page showed, and with it every check mark there.
    const bool wholePage = events.size() >= m_nRowsPerPage;
    if (!fresh.isEmpty() || (wholePage && NaturalRowCount() > 0))
        UpdateInPlace(fresh, records, wholePage);
    emit SignalHandleCountChanged(m_nHandledCount, m_nUnHandledCount);
    emit SignalRowCountChanged(rowCount());
    emit SignalSelectionChanged(PageCheckState());
}

void QAlarmEventModel::UpdateInPlace(const QList<const AlarmEvent*>& fresh,
                                     const QMap<AlarmTypeInfo, QList<AlarmEventHandleInfo>>& records, bool wholePage)
{
    const int k = fresh.size();
    const int before = rowCount();
    // Told as a change of layout: the page's records move down by k under the new ones, and rows that no longer fit
    // leave it. A remark being edited follows its record; the row buttons stay at their places and are re-checked
    // for the records now there, so that a burst neither rebuilds them nor closes the editor. Only a page that grows
    // is told of rows appended at its end.
    m_announcedRows = before;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    // Rows pushed past the end of the page keep their place in the list but lose their check mark; those that stay
    // on it keep theirs.
    const int first = First();
    const int leaving = wholePage ? before : std::clamp(k + before - m_nRowsPerPage, 0, before);
    for (int i = first + before - leaving; i < first + before; ++i)
        m_lstChecked[i] = 0;
    for (const AlarmEvent* event : fresh)
        InsertRow(BuildRow(*event, records));
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& index : persistent) {
        if (index.column() >= ColHandleStatus) {
            moved.append(index);
            continue;
        }
        const int row = index.row() + k;
        moved.append(row < before ? createIndex(row, index.column()) : QModelIndex());
    }
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);

    const int after = NaturalRowCount();
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_announcedRows.reset();
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_announcedRows.reset();
        endRemoveRows();
    }
    m_announcedRows.reset();
}

int QAlarmEventModel::ModifyRemarksSelected(QString remark)
{
    const int first = First();
    const int end = std::min(first + m_nRowsPerPage, m_lstRows.size());
    int handled = 0;
    for (int i = first; i < end; ++i) {
        if (m_lstChecked.at(i) == 0)
            continue;
        m_lstChecked[i] = 0;
        const QModelIndex mark = index(i - first, ColNumber);
        emit dataChanged(mark, mark, {Qt::CheckStateRole});
        const QString text = m_lstRows.at(i).strHandleMessage + " " + remark;
        handled += setData(index(i - first, ColHandleRemark), text, StateRole);
    }
    emit SignalSelectionChanged(Qt::Unchecked);
    if (handled == 0) {
        g_ModuleManager.AddNotification({}, tr("Please select at least one unhandled row."), NotificationType::Text);
        return -1;
    }
    return 0;
}

int QAlarmEventModel::ConfirmSpecified(const AlarmEventHandleInfo& record)
{
    if (record.nHandleStat != HandleState::Handled)
        return -1;
    const auto found = std::find_if(m_lstRows.begin(), m_lstRows.end(),
                                    [&](const AlarmEventHandleInfo& row) { return SameOccurrence(row, record); });
    if (found == m_lstRows.end() || IsHandled(*found))
        return 0;
    const QString oldRemark = found->strHandleMessage;
    *found = record;
    found->strHandleMessage = oldRemark + " " + record.strHandleMessage;
    ++m_nHandledCount;
    --m_nUnHandledCount;
    emit SignalHandleCountChanged(m_nHandledCount, m_nUnHandledCount);
    const int pageRow = int(found - m_lstRows.begin()) - First();
    if (pageRow >= 0 && pageRow < rowCount()) {
        emit SignalAlarmEventHandled(pageRow);
        emit dataChanged(index(pageRow, ColHandlePerson), index(pageRow, ColHandleStatus));
    }
    return 0;
}

const AlarmEventHandleInfo* QAlarmEventModel::GetHandledEvent(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    const int absolute = First() + row;
    return absolute < m_lstRows.size() ? &m_lstRows.at(absolute) : nullptr;
}

void QAlarmEventModel::RowCountChangedNotify()
{
    emit SignalRowCountChanged(rowCount());
}
