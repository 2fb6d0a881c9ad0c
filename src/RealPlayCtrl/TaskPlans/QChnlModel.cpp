/*
 * Serves a caller's list of channel entries as table rows and writes cell edits straight back into
 * that list. Names and stream choices need device lookups, so they pass through Cached, which
 * calls IdParser and AskStreamTypes and keeps their answers until the row's id or stream type
 * differs. The edit value also decides whether a cell can be edited: flags asks data for it, and
 * the bulk updates test flags or the choices before they call setData. InitData binds the list and
 * Detach lets it go, and the list must stay alive between the two.
 */
#include "RealPlayCtrl/TaskPlans/QChnlModel.h"

#include "Common/ChannelId.h"
#include "Common/DeviceLookup.h"
#include "ULVOLogic/DeviceTypes.h"

#include <QStringList>

namespace {

// None of these codes is -1, which StreamTypeID returns for an unknown text, so a failed lookup
// cannot be taken for a stream.
constexpr int kEmapStream = -2;
constexpr int kMultiplayStream = 0;
constexpr int kMainStream = 1;
constexpr int kAssistStream1 = 2;
constexpr int kAssistStream2 = 3;
constexpr int kMaxPreset = 128;
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
// Recorders and servers: a multiplay row shows the whole device.
bool IsRecorderOrServer(int type)
{
    // This is a range test on the numeric values, so a device type added between the two named
    // ones counts as a recorder or server here.
    return type >= DeviceType::DigitalRecorder && type <= DeviceType::IntelligentServer;
}
// Cameras of these classes have several sensors and are named by channel.
bool IsMultiSensorClass(int deviceClass)
{
    return deviceClass >= 2 && deviceClass <= 5;
}

} // namespace

QChnlModel::QChnlModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    // The map is read both ways, from code to text in StreamType and from text to code in
    // StreamTypeID. Two codes must therefore not share a translated text, or the lookup would give
    // the lower code for both.
    m_streamNames.insert(kEmapStream, tr("Emap"));
    m_streamNames.insert(kMultiplayStream, tr("Multiplay Stream"));
    m_streamNames.insert(kMainStream, QObject::tr("Main Stream"));
    m_streamNames.insert(kAssistStream1, QObject::tr("Assist Stream1"));
    m_streamNames.insert(kAssistStream2, QObject::tr("Assist Stream2"));
}

QChnlModel::~QChnlModel()
{
    Detach();
}

void QChnlModel::InitData(QList<ChnlInfo>* list)
{
    if (!list)
        return;
    beginResetModel();
    m_list = list;
    // A row of the new list with the same id and stream type as the old row at its position would
    // otherwise keep the old device answers.
    m_cache.clear();
    endResetModel();
    // Sent after the reset has ended: a view drops its cell widgets on a reset, and QChnlView
    // builds the row buttons anew on this signal.
    emit SignalRowCountChanged(rowCount());
}

// The caller keeps the list; clearing the pointer inside a reset makes views drop their rows
// before the list can go away. A null list counts as 0 rows.
void QChnlModel::Detach()
{
    beginResetModel();
    m_list = nullptr;
    m_cache.clear();
    endResetModel();
}

void QChnlModel::AppendData(const ChnlInfo& entry)
{
    if (!m_list)
        return;
    // First and last new row are both the old size, so with 3 entries the new one is announced as
    // row 3.
    beginInsertRows({}, m_list->size(), m_list->size());
    m_list->append(entry);
    endInsertRows();
    emit SignalRowCountChanged(rowCount());
}

void QChnlModel::MoveRowUp(int row)
{
    if (!m_list || row < 1 || row >= m_list->size())
        return;
    // Row 3 is announced as moving in front of row 2, which equals a swap of the two. The cache
    // needs no swap, as Cached compares id and stream type and asks again where they differ. A row
    // is moved down by calling this for the row below it.
    beginMoveRows({}, row, row, {}, row - 1);
    m_list->swapItemsAt(row, row - 1);
    endMoveRows();
}

void QChnlModel::UpdateAllTimeSpans(int seconds)
{
    if (!m_list)
        return;
    for (int row = 0; row < m_list->size(); ++row) {
        const QModelIndex cell = index(row, TimeColumn);
        // setData stores the seconds without a range check, so the caller keeps them between
        // MinimumTimeSpan and MaximumTimeSpan.
        if (flags(cell) & Qt::ItemIsEditable)
            setData(cell, seconds, Qt::EditRole);
    }
}

void QChnlModel::UpdateAllStreamType(int type)
{
    if (!m_list)
        return;
    const QString text = StreamType(type).toString();
    for (int row = 0; row < m_list->size(); ++row) {
        // A recorder row on the main stream offers types 1 and 2, so a request for type 3 leaves
        // it as it is. A row without choices gives an empty list here and is skipped too.
        if (StreamTypes(row).toStringList().contains(text))
            setData(index(row, StreamColumn), text, Qt::EditRole);
    }
}

// Repeats the count for receivers that build something per row; MoveRowUp and removeRows do not
// send it themselves.
void QChnlModel::RowCountChangedNotify()
{
    emit SignalRowCountChanged(rowCount());
}

QVariant QChnlModel::StreamType(int type) const
{
    return m_streamNames.value(type, QObject::tr("Unknow Stream"));
}

int QChnlModel::StreamTypeID(const QString& text) const
{
    for (auto name = m_streamNames.begin(); name != m_streamNames.end(); ++name) {
        if (name.value() == text)
            return name.key();
    }
    return -1;
}

QVariant QChnlModel::PrePosition(int preset) const
{
    // As text, so that the preset editor can take the current choice from it.
    return preset < 0 ? tr("None") : QString::number(preset);
}

bool QChnlModel::GetIdFromCStr(const char* text, qint64& deviceId, int& channel)
{
    if (!text)
        return false;
    const QString idText = QString::fromUtf8(text);
    const auto read = Ambrel::ChannelId::ReadFourFields(idText);
    if (!read)
        return false;
    // Read even when not sound: an e-map entry needs only its first field.
    deviceId = read->deviceId;
    // The outputs can be set even when the answer is false: a last field without a number gives
    // channel 0 here and false below. Callers must test the result before they rely on the
    // channel.
    channel = read->ChannelNumber().value_or(0);
    const auto sound = Ambrel::ChannelId::ParseFourFields(idText);
    return sound && sound->ChannelNumber() && deviceId >= 0 && channel >= 0;
}

// Tries the cases in a fixed order: e-map, bad id, unknown device, camera, whole recorder, single
// channel. Each failure gives a text and not an invalid value, because Cached takes an invalid
// name as a row that was not asked yet.
QVariant QChnlModel::IdParser(const ChnlInfo& entry) const
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    qint64 deviceId = -1;
    int channel = -1;
    const bool parsed = GetIdFromCStr(entry.strChnlId.c_str(), deviceId, channel);

    // Tested before parsed, so that an e-map whose remaining fields do not read as numbers still
    // finds its map.
    if (entry.nStreamType == kEmapStream) {
        ULVOLogic::EmapInfo map;
        if (manager && manager->GetEmapInfo(deviceId, map) == 0)
            return QString::fromStdString(map.name);
        return tr("Emap is not valid");
    }
    if (!parsed)
        return tr("CameraId is not valid");
    const std::optional<ULVOLogic::DeviceInfo> device = Ambrel::FindDevice(deviceId);
    if (!device || !manager)
        return tr("Device is not valid");
    const QString deviceName = QString::fromStdString(device->name);

    const int type = manager->GetDeviceType(deviceId);
    if (type == DeviceType::Camera) {
        ULVOLogic::Held<ULVOLogic::IDevice> object(manager->GetDevice(deviceId));
        if (!object)
            return deviceName;
        // A camera of another class is named after its video unit 0, while a multi-sensor camera
        // goes on to the channel lookup at the end.
        if (!IsMultiSensorClass(object->GetDeviceClass())) {
            ULVOLogic::Held<ULVOLogic::IUnit> unit(object->GetUnit(UnitType::Video, 0));
            return unit ? deviceName + QStringLiteral(": ") + QString::fromStdString(unit->GetName()) : deviceName;
        }
    }
    // A recorder on stream 0 shows its device name alone; on stream 1 it goes on and shows the
    // device name, a colon and the channel name.
    if (entry.nStreamType == kMultiplayStream && IsRecorderOrServer(type))
        return deviceName;

    const std::optional<ULVOLogic::ChannelInfo> found =
        Ambrel::FindChannel(*device, [&](const ULVOLogic::ChannelInfo& info) { return info.number == channel; });
    return deviceName + QStringLiteral(": ") + (found ? QString::fromStdString(found->name) : QString());
}

QVariant QChnlModel::PrePositions(int row) const
{
    const ChnlInfo* entry = Entry(row);
    // The invalid value makes the cell read-only, since flags looks for a valid edit value.
    if (!entry || entry->nStreamType == kEmapStream || entry->nStreamType == kMultiplayStream)
        return {};
    QStringList choices{tr("None")};
    for (int preset = 1; preset <= kMaxPreset; ++preset)
        choices << QString::number(preset);
    // The last element is the current choice and not one more to pick; setEditorData takes it off
    // again. With preset 5 the list holds None, 1 to 128 and then 5, which makes 130 elements.
    choices << PrePosition(entry->nPrePosition).toString();
    return choices;
}

QVariant QChnlModel::StreamTypes(int row) const
{
    return Entry(row) ? Cached(row).streams : QVariant();
}

QVariant QChnlModel::AskStreamTypes(const ChnlInfo& entry) const
{
    const ULVOLogic::IDeviceManager* manager = g_ModuleManager.pDeviceManager;
    qint64 deviceId = -1;
    int channel = -1;
    if (entry.nStreamType == kEmapStream || !manager || !GetIdFromCStr(entry.strChnlId.c_str(), deviceId, channel))
        return {};

    QList<int> types;
    const int deviceType = manager->GetDeviceType(deviceId);
    if (IsRecorderOrServer(deviceType)) {
        if (entry.nStreamType == kMultiplayStream)
            return {};
        types = {kMainStream, kAssistStream1};
    } else if (deviceType == DeviceType::Camera) {
        types = {kMainStream, kAssistStream1};
        ULVOLogic::Held<ULVOLogic::IDevice> object(manager->GetDevice(deviceId));
        // The cast gives null for a missing device or one of another kind, and the camera then
        // keeps just the main and first assist streams.
        const auto* camera = dynamic_cast<const ULVOLogic::IDeviceIPC*>(object.get());
        if (camera && camera->GetAssistStreamCount() >= 2)
            types << kAssistStream2;
    } else {
        return {};
    }
    QStringList choices;
    for (const int type : qAsConst(types))
        choices << StreamType(type).toString();
    choices << StreamType(entry.nStreamType).toString();
    return choices;
}

// The pointer leads into the caller's list and must not be kept across a change of that list.
const ChnlInfo* QChnlModel::Entry(int row) const
{
    return m_list && row >= 0 && row < m_list->size() ? &m_list->at(row) : nullptr;
}

// The list must be bound and the row in range, so callers check Entry first. The reference holds
// until the cache is next resized or cleared.
const QChnlModel::RowCache& QChnlModel::Cached(int row) const
{
    const ChnlInfo& entry = m_list->at(row);
    // Rows added at the end start with an invalid name, which makes the test below fill them on
    // first use.
    if (m_cache.size() != size_t(m_list->size()))
        m_cache.resize(size_t(m_list->size()));
    RowCache& cache = m_cache[size_t(row)];
    // The stream type belongs to the key because name and choices both depend on it. A new preset
    // or dwell time causes no new device lookup.
    if (!cache.name.isValid() || cache.id != entry.strChnlId || cache.streamType != entry.nStreamType) {
        cache.id = entry.strChnlId;
        cache.streamType = entry.nStreamType;
        cache.name = IdParser(entry);
        cache.streams = AskStreamTypes(entry);
    }
    return cache;
}

QModelIndex QChnlModel::parent(const QModelIndex&) const
{
    return {};
}

int QChnlModel::rowCount(const QModelIndex& parent) const
{
    return m_list && !parent.isValid() ? m_list->size() : 0;
}

int QChnlModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QChnlModel::data(const QModelIndex& index, int role) const
{
    const ChnlInfo* entry = Entry(index.row());
    if (!entry || !index.isValid())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case NumberColumn:
            return index.row() + 1;
        case NameColumn:
            return Cached(index.row()).name;
        case PresetColumn:
            return PrePosition(entry->nPrePosition);
        case TimeColumn:
            return QStringLiteral("%1s").arg(entry->nTimeSpan);
        case StreamColumn:
            return StreamType(entry->nStreamType);
        default:
            return {};
        }
    // For the preset and stream columns reading and writing differ: the value read is the list of
    // choices, while setData takes the one chosen text.
    case Qt::EditRole:
        switch (column) {
        case PresetColumn:
            return PrePositions(index.row());
        case TimeColumn:
            return entry->nTimeSpan;
        case StreamColumn:
            return StreamTypes(index.row());
        default:
            return {};
        }
    case Qt::TextAlignmentRole:
        return kCentred;
    case Qt::ToolTipRole:
        if (column == TimeColumn)
            return QStringLiteral("%1 - %2S").arg(MinimumTimeSpan).arg(MaximumTimeSpan);
        return {};
    case RawValueRole:
        switch (column) {
        case NameColumn:
            return QString::fromStdString(entry->strChnlId);
        case PresetColumn:
            return entry->nPrePosition;
        case TimeColumn:
            // Callers read the stream type from this column.
            return entry->nStreamType;
        default:
            return {};
        }
    default:
        return {};
    }
}

bool QChnlModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !m_list || !index.isValid() || index.row() >= m_list->size())
        return false;
    ChnlInfo& entry = (*m_list)[index.row()];
    switch (index.column()) {
    case PresetColumn: {
        bool isNumber = false;
        const int preset = value.toInt(&isNumber);
        // The text None is no number and becomes -1, which PrePosition shows as None again, while
        // the text 5 is stored as 5.
        entry.nPrePosition = isNumber ? preset : -1;
        break;
    }
    case TimeColumn:
        entry.nTimeSpan = value.toInt();
        break;
    case StreamColumn:
        entry.nStreamType = StreamTypeID(value.toString());
        break;
    default:
        return false;
    }
    emit dataChanged(index, index, {});
    return true;
}

QVariant QChnlModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return kCentred;
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NumberColumn:
        return QObject::tr("No.");
    case NameColumn:
        return tr("Channel Name");
    case PresetColumn:
        return tr("Preset");
    case TimeColumn:
        return tr("Stay Time");
    case StreamColumn:
        return tr("Stream Type");
    case OperationColumn:
        return tr("Operation");
    default:
        return {};
    }
}

bool QChnlModel::removeRows(int row, int count, const QModelIndex&)
{
    if (!m_list || row < 0 || row >= m_list->size() || count < 1)
        return false;
    // A count past the end is cut: with 5 rows, removing 10 from row 3 gives last 4. The erase
    // below excludes its end, hence the added 1.
    const int last = std::min(row + count, m_list->size()) - 1;
    beginRemoveRows({}, row, last);
    m_list->erase(m_list->begin() + row, m_list->begin() + last + 1);
    // Cache entries go by position, and the rows below the gap have moved up.
    m_cache.clear();
    endRemoveRows();
    return true;
}

Qt::ItemFlags QChnlModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    switch (index.column()) {
    case NumberColumn:
        return flags | Qt::ItemIsUserCheckable;
    case PresetColumn:
    case TimeColumn:
    case StreamColumn:
        // On an e-map or multiplay row the preset has no edit value, so that cell stays read-only.
        return data(index, Qt::EditRole).isValid() ? flags | Qt::ItemIsEditable : flags;
    default:
        return flags;
    }
}
