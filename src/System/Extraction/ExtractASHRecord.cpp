#include "System/Extraction/ExtractASHRecord.h"

#include "Common/FileUtil.h"
#include "Common/InterfaceSetManager.h"
#include "Common/LocalTime.h"
#include "Common/ModuleManager.h"
#include "Common/Paths.h"
#include "ULVOLogic/CitizenRecords.h"
#include "ULVOLogic/IDeviceManager.h"
#include "ULVOLogic/ILogicModule.h"
#include "kalp/DBase64.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFile>

namespace Ambrel {
namespace {

constexpr int kProgressSteps = 20;
constexpr int kFemale = 2;
constexpr size_t kDecodedTexts = 5;
constexpr size_t kPlainTexts = 3;
constexpr int kScenePicture = 0;
constexpr int kCardPicture = 1;
/// Room for the kind, the time stamp and a counter within the longest file name.
constexpr int kMostPrefixLength = 100;

/// The texts joined by "|"; an empty one is skipped while nothing is joined yet.
QString JoinTexts(const std::vector<std::string>& texts, size_t most, bool decode)
{
    QString joined;
    for (size_t i = 0; i < texts.size() && i < most; ++i) {
        const QString text = QString::fromStdString(decode ? kalp::DBase64::Decode(texts[i]) : texts[i]);
        if (joined.isEmpty())
            joined = text;
        else
            joined += "|" + text;
    }
    return joined;
}

/// The picture's bytes, or null when the device's piece does not lie inside the record's buffer.
const char* PictureOf(const ULVOLogic::tagCitizenOfflineInfo& record, int index, unsigned& length)
{
    length = 0;
    if (index >= static_cast<int>(record.pictures.size()))
        return nullptr;
    const auto& piece = record.pictures[static_cast<size_t>(index)];
    if (piece.offset < 0 || piece.length <= 0 ||
        static_cast<qint64>(piece.offset) + piece.length > static_cast<qint64>(record.pictureData.size()))
        return nullptr;
    length = static_cast<unsigned>(piece.length);
    return record.pictureData.data() + piece.offset;
}

} // namespace

ExtractASHRecord::ExtractASHRecord()
    : m_begin(QDateTime::currentDateTime().addDays(-30))
    , m_end(QDateTime::currentDateTime())
{
    qRegisterMetaType<int64_t>("int64_t");
    connect(this, &ExtractASHRecord::sgnRefreshProgressBar, this, &ExtractASHRecord::OnRefreshProgressBar);
    connect(this, &ExtractASHRecord::SignalStopDrawCitizenRec, this, &ExtractASHRecord::OnStopDrawCitizenRec,
            Qt::QueuedConnection);
    connect(this, &ExtractASHRecord::sgnStartDrawRecord, this, &ExtractASHRecord::OnStartDrawRecord);
}

ExtractASHRecord::~ExtractASHRecord()
{
    if (m_pLogicModule) {
        StopExtractRecord();
        m_pLogicModule->RemoveObserver(this);
    }
}

void ExtractASHRecord::InitPtrInterfaceManager(CInterfaceSetManager* services)
{
    if (m_pLogicModule)
        m_pLogicModule->RemoveObserver(this);
    m_pLogicModule = services ? services->GetLogicModule() : g_ModuleManager.pLogicModule;
    m_pDeviceManager = services ? services->GetDeviceManager() : g_ModuleManager.pDeviceManager;
    if (m_pLogicModule)
        m_pLogicModule->AddObserver(this);
}

bool ExtractASHRecord::IsCitizenDevice(qint64 deviceId) const
{
    const int type = m_pDeviceManager ? m_pDeviceManager->GetDeviceType(deviceId) : DeviceType::Unknown;
    return type == DeviceType::AccessController || type == DeviceType::IdentityTerminal;
}

QString ExtractASHRecord::DeviceName(qint64 deviceId) const
{
    ULVOLogic::IDeviceManager* names =
        g_ModuleManager.pDeviceManager ? g_ModuleManager.pDeviceManager : m_pDeviceManager;
    if (!names)
        return {};
    const ULVOLogic::Held<ULVOLogic::IDevice> device(names->GetDevice(deviceId));
    return device ? QString::fromStdString(device->GetName()) : QString();
}

int ExtractASHRecord::StartExtractRecordByDevID(QString& begin, QString& end, std::vector<qint64> devices)
{
    {
        const QMutexLocker lock(&m_counterLock);
        m_total = 0;
        m_progress = 1;
        m_received = 0;
    }
    // Queries of an earlier start would otherwise report into this one.
    StopQueries();

    const QDateTime from = QDateTime::fromString(begin, Common::kLocalTimeFormat);
    const QDateTime to = QDateTime::fromString(end, Common::kLocalTimeFormat);
    if (!m_pLogicModule)
        return -1;
    if (!from.isValid() || !to.isValid()) {
        KALP_LOG(Error, "Citizen extraction refused: unreadable window [%s, %s]", qUtf8Printable(begin),
                 qUtf8Printable(end));
        return -1;
    }
    m_begin = from;
    m_end = to;
    if (to <= from) {
        emit sgnExtractTextNotify(tr("Begin time can't exceed end time!"));
        return -1;
    }
    {
        const kalp::DMutexGuard lock(m_deviceLock);
        for (qint64 deviceId : devices) {
            if (IsCitizenDevice(deviceId))
                m_devices[deviceId] = {};
        }
        if (m_devices.empty()) {
            emit sgnExtractTextNotify(tr("Please check the device in the device tree first"));
            return -1;
        }
    }
    emit sgnExtractTextNotify(tr("Start to extract offline data"));
    emit sgnStartDrawRecord();
    return 0;
}

void ExtractASHRecord::OnStartDrawRecord()
{
    // Held while asking, so that no report is handled before its device's answer is stored.
    const kalp::DMutexGuard lock(m_deviceLock);
    for (auto& [deviceId, state] : m_devices) {
        state = {};
        if (!IsCitizenDevice(deviceId)) {
            EndDevice(deviceId, state);
            continue;
        }
        emit sgnExtractTextNotify(tr("Device %1 start to extract").arg(DeviceName(deviceId)));
        state.startAnswer =
            m_pLogicModule->StartQueryCitizenRec(deviceId, m_begin.toSecsSinceEpoch(), m_end.toSecsSinceEpoch());
        if (state.startAnswer == 0)
            EndDevice(deviceId, state);
    }
}

void ExtractASHRecord::StopQueries()
{
    if (!m_pLogicModule)
        return;
    std::map<qint64, DeviceState> running;
    {
        const kalp::DMutexGuard lock(m_deviceLock);
        running.swap(m_devices);
    }
    for (const auto& entry : running) {
        if (IsCitizenDevice(entry.first))
            m_pLogicModule->StopQueryCitizenRec(entry.first);
    }
}

void ExtractASHRecord::StopExtractRecord()
{
    if (!m_pLogicModule)
        return;
    StopQueries();
    emit sgnExtractFinish();
}

void ExtractASHRecord::EndDevice(qint64 deviceId, DeviceState& state)
{
    if (state.ending)
        return;
    state.ending = true;
    state.startAnswer = 0;
    emit SignalStopDrawCitizenRec(deviceId);
}

void ExtractASHRecord::OnStopDrawCitizenRec(int64_t device)
{
    if (!m_pLogicModule)
        return;
    bool empty = false;
    {
        const kalp::DMutexGuard lock(m_deviceLock);
        const auto found = m_devices.find(device);
        // A stop left over from an earlier start finds its device not ending, or gone.
        if (found == m_devices.end() || !found->second.ending)
            return;
        m_devices.erase(found);
        empty = m_devices.empty();
    }
    if (IsCitizenDevice(device))
        m_pLogicModule->StopQueryCitizenRec(device);
    if (empty)
        emit sgnExtractFinish();
}

void ExtractASHRecord::OnRefreshProgressBar(int step)
{
    KALP_LOG(Trace, "%d", step);
}

int ExtractASHRecord::ResponseEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (!event || event->type != ULVOLogic::ULVOLOGIC_EVENT_CITIZEN_QUERY_STARTED ||
        event->result == ULVOLogic::ULVOLogicEvent::kSuccess)
        return 0;
    const kalp::DMutexGuard lock(m_deviceLock);
    const auto found = m_devices.find(event->deviceId);
    if (found != m_devices.end()) {
        emit sgnExtractTextNotify(tr("%1 Failed to get Data!").arg(DeviceName(event->deviceId)));
        EndDevice(event->deviceId, found->second);
    }
    return 0;
}

int ExtractASHRecord::NotifyEvent(const ULVOLogic::ULVOLogicEvent* event)
{
    if (!event || event->type != ULVOLogic::ULVOLOGIC_EVENT_CITIZEN_RECORDS)
        return 0;
    const kalp::DMutexGuard lock(m_deviceLock);
    if (m_devices.empty())
        return 0;
    const qint64 deviceId = event->deviceId;
    const auto found = m_devices.find(deviceId);
    if (found == m_devices.end()) {
        KALP_LOG(Warning, "not find report devID[%lld], ignore notify!", static_cast<long long>(deviceId));
        return 0;
    }
    DeviceState& state = found->second;
    if (state.ending)
        return 0;
    static const std::vector<ULVOLogic::tagCitizenOfflineInfo> kNone;
    const auto& batch = event->citizenRecords ? *event->citizenRecords : kNone;
    const int size = static_cast<int>(batch.size());

    int step = 0;
    {
        const QMutexLocker counters(&m_counterLock);
        if (state.phase == 0) {
            m_total += event->total;
            state.phase = 1;
            state.deviceTotal = event->total;
        }
        state.deviceReceived += size;
        m_step = step = m_total / kProgressSteps;
    }
    if (event->result != ULVOLogic::ULVOLogicEvent::kSuccess) {
        emit sgnExtractTextNotify(tr("%1 Failed to get Data!").arg(DeviceName(deviceId)));
        EndDevice(deviceId, state);
        return 0;
    }
    if (state.startAnswer == 0)
        return 0;
    ULVOLogic::DeviceInfo info;
    if (!m_pDeviceManager || m_pDeviceManager->GetDeviceInfo(deviceId, info) != 0) {
        // Its records cannot be named, and it must still end.
        emit sgnExtractTextNotify(tr("%1 Failed to get Data!").arg(DeviceName(deviceId)));
        EndDevice(deviceId, state);
        return 0;
    }

    m_received += size;
    if (size > 0)
        emit SignalASHCitizenInfo(Convert(deviceId, batch));
    {
        const QMutexLocker counters(&m_counterLock);
        if (m_received >= step * m_progress) {
            if (m_progress <= kProgressSteps)
                emit sgnRefreshProgressBar(m_progress);
            ++m_progress;
        }
    }
    emit sgnDrawRecordNumInfo(m_total, m_received);

    if (size > 0 && !event->endMark)
        return 0;
    KALP_LOG(Info, "ExtractASHRecord::DealWithNotifyEvent: IP:[%s] iTotal:[%d] iRevNum:[%d]", info.address.c_str(),
             state.deviceTotal, state.deviceReceived);
    emit sgnExtractTextNotify(QString("%1:\n").arg(QString::fromStdString(info.address)) +
                              tr("Had extracted Citizen rec %1").arg(state.deviceReceived));
    EndDevice(deviceId, state);
    return 0;
}

QVector<ULVOModel::ASHCitizenEvent_t>
ExtractASHRecord::Convert(qint64 deviceId, const std::vector<ULVOLogic::tagCitizenOfflineInfo>& batch) const
{
    QVector<ULVOModel::ASHCitizenEvent_t> converted;
    converted.reserve(static_cast<int>(batch.size()));
    for (const ULVOLogic::tagCitizenOfflineInfo& record : batch) {
        ULVOModel::ASHCitizenEvent_t row;
        row.deviceId = deviceId;
        row.time = QDateTime::fromSecsSinceEpoch(record.time).toString(Common::kLocalTimeFormat);
        row.textC = QString::fromStdString(record.textC);
        row.textB = QString::fromLocal8Bit(record.textB.c_str());
        row.keyText = QString::fromLocal8Bit(record.keyText.c_str());
        row.sex = record.sex == kFemale ? 1 : 0;
        row.nation = GetNationStrById(record.nation);
        row.textD = QString::fromLocal8Bit(record.textD.c_str());
        row.textE = QString::fromStdString(record.textE);
        row.textF = QString::fromStdString(record.textF);

        unsigned length = 0;
        const char* scene = PictureOf(record, kScenePicture, length);
        const QString sceneName = SaveASHEventFile(scene, length, ACHPic_Capture, row.keyText);
        const char* card = PictureOf(record, kCardPicture, length);
        const QString cardName = SaveASHEventFile(card, length, ACHPic_IDCard, row.keyText);
        row.pictures = !sceneName.isEmpty() && !cardName.isEmpty() ? sceneName + "|" + cardName : sceneName + cardName;

        row.decodedTexts = JoinTexts(record.encodedTexts, kDecodedTexts, true);
        row.plainTexts = JoinTexts(record.plainTexts, kPlainTexts, false);
        converted.push_back(row);
    }
    return converted;
}

QString ExtractASHRecord::SaveASHEventFile(const char* data, unsigned int length, tagACHPicType kind, QString prefix)
{
    if (!data || length == 0)
        return {};
    // The milliseconds without leading zeros, as the stored names have them.
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMddhhmmssz");
    const QString base =
        (kind == ACHPic_IDCard ? "IDPic_" : "Capture_") + Common::CleanFileName(prefix).left(kMostPrefixLength) + stamp;
    const QString folder = QGetPictureDirPath() + "/PersonPic";
    if (!QDir().mkpath(folder) || !QDir(folder).exists())
        return {};

    // Two pictures of one kind and key within a millisecond would otherwise share a file.
    QString name = base + ".jpg";
    for (int copy = 1; QFile::exists(folder + "/" + name); ++copy)
        name = base + "_" + QString::number(copy) + ".jpg";
    QFile file(folder + "/" + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    if (file.write(data, length) != static_cast<qint64>(length)) {
        file.remove();
        return {};
    }
    return name;
}

QString ExtractASHRecord::GetNationStrById(int)
{
    return {};
}

} // namespace Ambrel
