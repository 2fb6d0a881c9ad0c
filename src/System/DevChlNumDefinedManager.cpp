#include "System/DevChlNumDefinedManager.h"

#include "Common/ChannelId.h"
#include "Common/FileUtil.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "DataSearchExport/CGenExcelFile.h"
#include "System/qsystem.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOModel/SolutionDatabases.h"
#include "kalp/Log.h"
#include "kalp/Pugi.h"

#include <QDir>
#include <QFile>

#include <sstream>

namespace {

constexpr char kFileName[] = "/DefineDeviceChannelNumber.xml";
constexpr char kFormat[] = "1.0";
constexpr char kReader[] = "DevChlNumDefinedManager::ReadFromXml";
/// Default numbers above this are not given.
constexpr qint64 kLargestDefault = 16777216;
/// A device known before numbers its new channels by this factor, a new device by the other one, plus one.
constexpr qint64 kKnownDeviceFactor = 1000;
constexpr qint64 kNewDeviceFactor = 10000;

constexpr char kTitleCell[] =
    "  <td colspan=5 class=xl30  style='border-bottom: 0.5 pt solid black;border-top:none;' >\n";
constexpr char kHeaderCell[] =
    "  <td rowspan=1 class=xl32  style='border-bottom: 0.5 pt solid black;border-top:none;' >\n";
constexpr char kContentCell[] =
    "  <td rowspan=1 class=xl41  style='border-bottom: 0.5 pt solid black;border-top:none;' >\n";
constexpr float kTitleHeight = 30;
constexpr float kRowHeight = 20;

ULVOLogic::IDeviceManager* Devices()
{
    return g_ModuleManager.pDeviceManager;
}

/// The default for a new channel, or nothing when it would be too large.
std::optional<qint64> DefaultNumber(qint64 deviceId, qint64 factor, qint64 channelNumber, qint64 offset)
{
    if (deviceId < 0 || deviceId > kLargestDefault || channelNumber < 0)
        return std::nullopt;
    const qint64 number = deviceId * factor + channelNumber + offset;
    return number <= kLargestDefault ? std::optional<qint64>(number) : std::nullopt;
}

bool FetchVideoChannel(qint64 channelId, ULVOLogic::ChannelInfo& info)
{
    return Devices()->GetChannelInfo(channelId, info) == 0 && info.unitType == UnitType::Video;
}

} // namespace

DevChlNumDefinedManager::DevChlNumDefinedManager(QObject* parent)
    : QObject(parent)
{
    // The signals cross from the device manager's thread.
    qRegisterMetaType<int64_t>("int64_t");
    if (Devices())
        Devices()->AddObserver(this);
    connect(this, &DevChlNumDefinedManager::SignalDeleteDev, this, &DevChlNumDefinedManager::OnDealWithDeleteDev);
    connect(this, &DevChlNumDefinedManager::SignalDeleteDev, this,
            &DevChlNumDefinedManager::OnDealWithDelParkingConfig);
    connect(this, &DevChlNumDefinedManager::SignalUpdateDeviceChlNum, this,
            &DevChlNumDefinedManager::OnUpdateDeviceChlNum);
}

DevChlNumDefinedManager::~DevChlNumDefinedManager()
{
    if (Devices())
        Devices()->RemoveObserver(this);
}

QString DevChlNumDefinedManager::FilePath() const
{
    QString folder = QSystem::GetInstance()->m_SystemSetting.m_strConfigPath;
    if (folder.isEmpty())
        folder = QGetAbsolutePath(QGetUserConfDirPath());
    return QDir::cleanPath(folder) + kFileName;
}

// The table and its indexes

void DevChlNumDefinedManager::Store(std::unique_ptr<tagDefineNumDev> record)
{
    const qint64 deviceId = record->deviceId;
    Forget(deviceId);
    for (int i = 0; i < record->channels.size(); ++i) {
        m_byNumber[record->channels[i].definedNumber].insert({deviceId, i});
        m_byChannel[record->channels[i].channelId].insert({deviceId, i});
    }
    m_devices[deviceId] = std::move(record);
}

void DevChlNumDefinedManager::Forget(qint64 deviceId)
{
    const auto found = m_devices.find(deviceId);
    if (found == m_devices.end())
        return;
    const QVector<tagDefineNumChl>& channels = found->second->channels;
    for (int i = 0; i < channels.size(); ++i) {
        m_byNumber[channels[i].definedNumber].erase({deviceId, i});
        m_byChannel[channels[i].channelId].erase({deviceId, i});
        if (m_byNumber[channels[i].definedNumber].empty())
            m_byNumber.remove(channels[i].definedNumber);
        if (m_byChannel[channels[i].channelId].empty())
            m_byChannel.remove(channels[i].channelId);
    }
    m_devices.erase(found);
}

bool DevChlNumDefinedManager::IsDefinedChlNumUsed(QString number)
{
    const auto found = m_byNumber.constFind(number);
    return found != m_byNumber.constEnd() && !found->empty();
}

bool DevChlNumDefinedManager::ModifyDevChlNum(qint64 deviceId, QVector<tagDefineNumChl> channels)
{
    if (m_devices.find(deviceId) == m_devices.end())
        return false;
    Store(std::make_unique<tagDefineNumDev>(tagDefineNumDev{deviceId, std::move(channels)}));
    return true;
}

void DevChlNumDefinedManager::GetDefinedChlNumByDevID(qint64 deviceId, QVector<tagDefineNumChl>& channels) const
{
    const auto found = m_devices.find(deviceId);
    if (found != m_devices.end())
        channels = found->second->channels;
}

void DevChlNumDefinedManager::GetOtherDefinedChlNum(qint64 deviceId, QVector<QString>& numbers) const
{
    for (const auto& [id, record] : m_devices) {
        if (id == deviceId)
            continue;
        for (const tagDefineNumChl& channel : record->channels)
            numbers.append(channel.definedNumber);
    }
}

QString DevChlNumDefinedManager::GetDefinedChlNumByChlID(qint64 channelId) const
{
    const auto found = m_byChannel.constFind(channelId);
    if (found == m_byChannel.constEnd() || found->empty())
        return {};
    const Location first = *found->begin();
    return m_devices.at(first.first)->channels[first.second].definedNumber;
}

QString DevChlNumDefinedManager::GetCaremaIDByDefinedNum(QString number) const
{
    const auto found = m_byNumber.constFind(number);
    if (found == m_byNumber.constEnd() || found->empty())
        return {};
    const Location first = *found->begin();
    const int channel = m_devices.at(first.first)->channels[first.second].channelNumber;
    return Ambrel::ChannelId::Video(first.first, channel).ToText();
}

// Events

int DevChlNumDefinedManager::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_DELETE_DEVICE)
        emit SignalDeleteDev(event->result, event->deviceId);
    return 0;
}

int DevChlNumDefinedManager::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (event && event->type == ULVOLogic::ULVOLOGIC_EVENT_DEVICEMANAGER_NOTIFY_UPDATE_FINISH)
        emit SignalUpdateDeviceChlNum(event->deviceId);
    return 0;
}

void DevChlNumDefinedManager::OnDealWithDeleteDev(int iResult, int64_t iDevID)
{
    // Only a deletion that succeeded drops the device's numbers.
    if (iResult != ULVOLogic::ULVOLogicEvent::kSuccess || m_devices.find(iDevID) == m_devices.end())
        return;
    Forget(iDevID);
    SaveXml();
}

void DevChlNumDefinedManager::OnDealWithDelParkingConfig(int iResult, int64_t iDevID)
{
    if (iResult == ULVOLogic::ULVOLogicEvent::kSuccess)
        ULVOModel::VehicleDBManager::GetInstance()->RemoveConfigDeviceData(iDevID);
}

void DevChlNumDefinedManager::OnUpdateDeviceChlNum(int64_t iDevID)
{
    std::vector<qint64> channelIds;
    // Without the channels nothing is known to have changed: the user's numbers stay.
    if (!Devices() || Devices()->GetChannelIds(iDevID, channelIds) != 0)
        return;

    const auto known = m_devices.find(iDevID);
    const bool isKnown = known != m_devices.end();
    const QVector<tagDefineNumChl> old = isKnown ? known->second->channels : QVector<tagDefineNumChl>();
    // The device's own numbers are given anew, so only the other devices' count as taken to begin with.
    if (isKnown)
        Forget(iDevID);

    auto record = std::make_unique<tagDefineNumDev>(tagDefineNumDev{iDevID, {}});
    QVector<int> needDefault;
    bool changed = !isKnown;
    for (const qint64 channelId : channelIds) {
        ULVOLogic::ChannelInfo info;
        if (!FetchVideoChannel(channelId, info)) {
            const auto kept = std::find_if(old.begin(), old.end(),
                                           [channelId](const tagDefineNumChl& c) { return c.channelId == channelId; });
            if (kept != old.end() && Devices()->GetChannelInfo(channelId, info) != 0)
                record->channels.append(*kept);
            continue;
        }
        const auto previous = std::find_if(
            old.begin(), old.end(), [&info](const tagDefineNumChl& c) { return c.channelNumber == info.number; });
        if (isKnown && previous != old.end()) {
            changed = changed || previous->channelId != info.id;
            record->channels.append({info.id, previous->definedNumber, info.number});
        } else {
            changed = true;
            needDefault.append(record->channels.size());
            record->channels.append({info.id, {}, info.number});
        }
    }

    // After the kept ones, so that no new number repeats one that this device keeps.
    QSet<QString> taken;
    for (const tagDefineNumChl& channel : qAsConst(record->channels))
        taken.insert(channel.definedNumber);
    for (const int i : qAsConst(needDefault)) {
        tagDefineNumChl& channel = record->channels[i];
        const std::optional<qint64> number = isKnown
                                                 ? DefaultNumber(iDevID, kKnownDeviceFactor, channel.channelNumber, 0)
                                                 : DefaultNumber(iDevID, kNewDeviceFactor, channel.channelNumber, 1);
        const QString text = number ? QString::number(*number) : QString();
        if (!text.isEmpty() && !taken.contains(text) && !IsDefinedChlNumUsed(text)) {
            channel.definedNumber = text;
            taken.insert(text);
        }
    }

    Store(std::move(record));
    if (changed)
        SaveXml();
}

// Files

bool DevChlNumDefinedManager::ReadFromXml()
{
    const QString path = FilePath();
    pugi::xml_document document;
    const std::optional<QByteArray> bytes = Common::ReadWholeFile(path);
    if (!bytes || !document.load_buffer(bytes->constData(), static_cast<size_t>(bytes->size()))) {
        KALP_LOG(Error, "%s failed", kReader);
        if (bytes)
            (void)Common::SetDamagedFileAside(path);
        return false;
    }
    const pugi::xml_node root = document.child("DeviceChannelNumber");
    if (!root) {
        KALP_LOG(Error, "%s no root node.", kReader);
        (void)Common::SetDamagedFileAside(path);
        return false;
    }
    if (qstrcmp(root.attribute("version").value(), kFormat) != 0) {
        (void)Common::SetDamagedFileAside(path);
        return true;
    }

    for (const pugi::xml_node device : root.children()) {
        if (device.type() != pugi::node_element)
            continue;
        auto record = std::make_unique<tagDefineNumDev>();
        record->deviceId = device.attribute("idUnique").as_llong();
        for (const pugi::xml_node channel : device.children()) {
            if (channel.type() == pugi::node_element)
                record->channels.append({channel.attribute("idUnique").as_llong(),
                                         QString::fromUtf8(channel.attribute("DefinedNumber").value()),
                                         channel.attribute("No").as_int()});
        }
        Store(std::move(record));
    }
    return true;
}

bool DevChlNumDefinedManager::SaveXml()
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("DeviceChannelNumber");
    root.append_attribute("version") = kFormat;
    for (const auto& [id, record] : m_devices) {
        if (record->channels.isEmpty())
            continue;
        pugi::xml_node device = root.append_child("Device");
        device.append_attribute("idUnique") = static_cast<long long>(id);
        for (const tagDefineNumChl& channel : qAsConst(record->channels)) {
            pugi::xml_node node = device.append_child("Channel");
            node.append_attribute("idUnique") = static_cast<long long>(channel.channelId);
            node.append_attribute("DefinedNumber") = channel.definedNumber.toUtf8().constData();
            node.append_attribute("No") = channel.channelNumber;
        }
    }
    std::ostringstream text;
    document.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
    return Common::SaveAtomically(FilePath(), QByteArray::fromStdString(text.str()));
}

bool DevChlNumDefinedManager::SaveDeviceChannelNumAsExcel(QString path)
{
    CGenExcelFile file;
    if (file.create_file(QFile::encodeName(path).constData()) != 0)
        return false;

    file.start_new_line(kTitleHeight);
    file.fill_cell(kTitleCell, tr("Defined Channel Number").toUtf8().constData());
    file.end_curr_line();

    file.start_new_line(kRowHeight);
    for (const char* header : {"No.", "Device Name", "Device IP", "Channel Name", "ChannelNo."})
        file.fill_cell(kHeaderCell, tr(header).toUtf8().constData());
    file.end_curr_line();

    int row = 1;
    for (const auto& [id, record] : m_devices) {
        for (const tagDefineNumChl& channel : qAsConst(record->channels)) {
            file.start_new_line(kRowHeight);
            file.fill_cell(kContentCell, row);
            ULVOLogic::DeviceInfo device;
            ULVOLogic::ChannelInfo info;
            // A row cut short keeps its number, so the next one shows it again.
            if (!Devices() || Devices()->GetDeviceInfo(id, device) != 0) {
                file.end_curr_line();
                continue;
            }
            file.fill_cell(kContentCell, device.name.c_str());
            file.fill_cell(kContentCell, device.address.c_str());
            if (Devices()->GetChannelInfo(channel.channelId, info) != 0) {
                file.end_curr_line();
                continue;
            }
            file.fill_cell(kContentCell, info.name.c_str());
            file.fill_cell(kContentCell, GetDefinedChlNumByChlID(channel.channelId).toUtf8().constData());
            file.end_curr_line();
            ++row;
        }
    }
    return file.end_file() == 0;
}
