#include "host/sdk/DevControlModule.h"

#include "ULVOLogic/Events.h"
#include "host/devices/DeviceManager.h"
#include "host/devices/LogicModule.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace host {
namespace {

constexpr QSize kPhotoSize(480, 600);
/// A few bytes before the picture, as a terminal sends its record's header first.
constexpr int kHeaderBytes = 64;

QByteArray DrawnHead(const std::string& deviceName)
{
    QImage photo(kPhotoSize, QImage::Format_RGB32);
    photo.fill(QColor(210, 220, 230));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(230, 190, 160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(140, 110, 200, 260));
    painter.setBrush(QColor(60, 70, 90));
    painter.drawRect(QRect(90, 400, 300, 200));
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 20, kPhotoSize.width(), 30), Qt::AlignCenter, QString::fromStdString(deviceName));
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG");
    return jpeg;
}

} // namespace

DevControlModule::DevControlModule(DeviceManager* devices, LogicModule* logic)
    : m_devices(devices)
    , m_logic(logic)
{}

DevControlModule::~DevControlModule()
{
    StopAnswering();
}

int DevControlModule::StartPersonCapture(qint64 deviceId, int)
{
    Post([this, deviceId] {
        const std::shared_ptr<const Device> device = m_devices ? m_devices->Find(deviceId) : nullptr;
        if (!device || device->type != DeviceType::IdentityTerminal || !device->online || !m_logic)
            return;
        auto record = std::make_shared<ULVOLogic::AlarmCitizenCompare>();
        record->captureKind = ULVOLogic::AlarmCitizenCompare::kCaptureOnRequest;
        record->text = "T" + std::to_string(deviceId) + "_";
        const QByteArray photo = DrawnHead(device->name);
        record->buffer.assign(kHeaderBytes, '\0');
        record->buffer.insert(record->buffer.end(), photo.begin(), photo.end());
        record->pictureOffset = kHeaderBytes;
        record->pictureLength = static_cast<quint32>(photo.size());
        ULVOLogic::ULVOLogicEvent event;
        event.type = ULVOLogic::ULVOLOGIC_EVENT_NOTIFY_ALARM;
        event.deviceId = deviceId;
        event.alarm = std::move(record);
        m_logic->Notify(std::move(event));
    });
    return 0;
}

int DevControlModule::ReportPersonInputResult(qint64 deviceId, const JorvSdk::tagPersonInputResult& result)
{
    const std::lock_guard lock(m_mutex);
    m_results.emplace_back(deviceId, result);
    return 0;
}

std::vector<std::pair<qint64, JorvSdk::tagPersonInputResult>> DevControlModule::Results() const
{
    const std::lock_guard lock(m_mutex);
    return m_results;
}

} // namespace host
