#include "PicAccessCtrl/PicAccessForRecord.h"

#include "Common/ChannelId.h"
#include "Common/FileUtil.h"
#include "Common/ModuleManager.h"
#include "Common/TextUtil.h"
#include "Common/qcommon.h"
#include "KWX/Render.h"
#include "PicAccessCtrl/RecordFolder.h"
#include "PicAccessCtrl/private/PictureNames.h"
#include "ResourceManager/ResourceManager.h"
#include "System/qsystem.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <limits>
#include <new>

namespace {

constexpr int kTickMs = 100;
constexpr int kDeviceNameBytes = 50;
constexpr int kKeepDays = 30;
constexpr int kLoggedPathBytes = 1023;
// Room for a BMP or TIFF file's headers beside its pixels.
constexpr qint64 kPictureHeaderBytes = 1024;

KWX::IRenderComponent* Render()
{
    return g_ModuleManager.pRenderModule;
}

QString StreamWord(int streamType)
{
    switch (streamType) {
    case 1:
        return QStringLiteral("main");
    case 2:
        return QStringLiteral("sub1");
    case 3:
        return QStringLiteral("sub2");
    default:
        return {};
    }
}

/// The last two steps of a path cleaned of what a file name cannot hold, and cut to fit; empty for a path without both.
QString CleanLastSteps(const QString& path)
{
    QStringList steps = QString(path).replace('\\', '/').split('/');
    if (steps.size() < 2 || steps.last().isEmpty() || steps[steps.size() - 2].isEmpty())
        return {};
    for (int i = steps.size() - 2; i < steps.size(); ++i)
        steps[i] = Common::FitFileName(Common::CleanFileName(steps[i]));
    return steps.join('/');
}

} // namespace

PicAccessForRecord::PicAccessForRecord(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &PicAccessForRecord::OnDealingTimer);
    connect(this, &PicAccessForRecord::SignalPictureSizeChanged, this, &PicAccessForRecord::OnPicSizeChanged,
            Qt::QueuedConnection);
    connect(this, &PicAccessForRecord::SignalPictureCaptured, this, &PicAccessForRecord::OnPicCaptured,
            Qt::QueuedConnection);
    m_timer->start(kTickMs);
    if (KWX::IRenderComponent* render = Render())
        render->SetRenderMsgCallback(RenderMsgCallback, this);
}

PicAccessForRecord::~PicAccessForRecord()
{
    // Afterwards no render message reaches this object.
    if (KWX::IRenderComponent* render = Render())
        render->RemoveRenderMsgCallback(RenderMsgCallback, this);
}

qint64 PicAccessForRecord::GetPicBuffSize(KWX::pic_format_e format, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // Both factors fit in 31 bits, so their product fits in 64; a product beyond the limit is too big in every
    // format, and stopping there keeps the sums below from overflowing.
    const qint64 pixels = qint64(width) * height;
    if (pixels > kMaxBufferSize)
        return kMaxBufferSize + 1;
    switch (format) {
    case KWX::PicFormatBmp:
        return pixels * 4 + kPictureHeaderBytes;
    case KWX::PicFormatJpeg:
        return pixels * 3 / 2 + 1;
    case KWX::PicFormatTiff:
        return pixels * 3 + kPictureHeaderBytes;
    default:
        return 0;
    }
}

QString PicAccessForRecord::BuildRecordPicPath(const QString& cameraId, int streamType, KWX::pic_format_e format,
                                               bool perDeviceFolder, const QDateTime& now)
{
    const QString folder = RecordFolder::Root(QSystem::GetInstance()->Snapshot().system.m_strRecordPath);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};

    const auto id = Ambrel::ChannelId::ReadFourFields(cameraId);
    if (!id || !Ambrel::ChannelId::DeviceOf(cameraId))
        return {};
    const qint64 deviceId = id->deviceId;
    const int channel = id->ChannelNumber().value_or(0);

    const std::string fullName = QCommon::GetDeviceName(deviceId);
    const std::string_view shortName = Common::CutUtf8(fullName, kDeviceNameBytes);
    const QString deviceName = QString::fromUtf8(shortName.data(), int(shortName.size()));
    const QString channelName = QString::fromStdString(QCommon::GetChannelName(deviceId, channel, UnitType::Video, -1));

    const QString fileName =
        Common::JoinNamesToFit(deviceName, channelName,
                               QStringLiteral("_%1_%2%3")
                                   .arg(StreamWord(streamType), now.toString(QStringLiteral("yyyyMMddhhmmss")),
                                        PictureNames::Extension(format)),
                               Common::kMostFileNameBytes);
    const QString recordFolder =
        perDeviceFolder
            ? RecordFolder::DeviceDayStep(fullName, now.date(), deviceId)
            : RecordFolder::ChannelDayStep(fullName, QCommon::GetChannelName(deviceId, channel, UnitType::Video, -1),
                                           now.date(), deviceId);
    return folder + '/' + recordFolder + '/' + fileName;
}

int PicAccessForRecord::CapturePicForRecord(int port, QString cameraId, int streamType, KWX::pic_format_e format,
                                            QString path, bool perDeviceFolder)
{
    if (!Render() || !g_ModuleManager.pPicAccessModule)
        return NoComponent;
    if (path.isEmpty())
        path = BuildRecordPicPath(cameraId, streamType, format, perDeviceFolder);
    path = CleanLastSteps(path);
    if (path.isEmpty())
        return NoPath;

    const QMutexLocker lock(&m_lock);
    if (m_requests.contains(port))
        return Pending;

    RecordPicRequest& request = m_requests[port];
    request.port = port;
    request.path = path;
    request.cameraId = cameraId;
    request.streamType = streamType;
    request.format = format;
    request.requestTime = QDateTime::currentDateTime();

    // A port that does not know its picture size yet is asked again by the timer.
    if (PrepareBuffer(request))
        AskCapture(request);
    return Accepted;
}

bool PicAccessForRecord::PrepareBuffer(RecordPicRequest& request)
{
    int width = 0;
    int height = 0;
    if (Render()->GetCaptureSize(request.port, &width, &height) != KWX::kOk || width < 1 || height < 1)
        return false;
    const qint64 size = GetPicBuffSize(request.format, height, width);
    if (size <= 0 || size > kMaxBufferSize) {
        qWarning() << "GetPicBuffSize " << size << " is too big!";
        return false;
    }
    try {
        request.buffer = std::make_shared<std::vector<char>>(static_cast<std::size_t>(size), '\0');
    } catch (const std::bad_alloc&) {
        request.buffer.reset();
        qWarning() << "reserve error len: " << size;
        return false;
    }
    return true;
}

void PicAccessForRecord::AskCapture(RecordPicRequest& request)
{
    request.captureAsked = true;
    request.capturedLength = 0;
    // The render component answers with a PictureCaptured message, possibly before this returns.
    Render()->CapturePicture(request.port, request.buffer->data(), static_cast<long>(request.buffer->size()),
                             &request.capturedLength, request.format);
}

void PicAccessForRecord::OnPicSizeChanged(int port, int width, int height)
{
    if (width < 1 || height <= 0)
        return;
    // A request that waits for its port's first picture gets its buffer now, so the next tick can ask at once.
    const QMutexLocker lock(&m_lock);
    if (const auto found = m_requests.find(port); found != m_requests.end() && !found->buffer)
        PrepareBuffer(*found);
}

void PicAccessForRecord::OnPicCaptured(int port, int length, int result)
{
    QString savedPath;
    bool saved = false;
    {
        const QMutexLocker lock(&m_lock);
        m_abandoned.remove(port);
        const auto found = m_requests.find(port);
        if (found == m_requests.end() || !found->captureAsked)
            return;
        found->captureAsked = false;
        if (result != KWX::kOk || length < 1 || !found->buffer)
            return; // the timer asks again until the request times out
        found->capturedLength = std::min<qint64>(length, qint64(found->buffer->size()));
        saved = SavePic(port, &savedPath);
    }
    emit SignalCaptureResult(port, saved, savedPath);
}

bool PicAccessForRecord::SavePic(int port, QString* path)
{
    const RecordPicRequest request = m_requests.take(port);
    *path = request.path;

    const QFileInfo file(request.path);
    const QByteArray utf8Path = request.path.toUtf8();
    bool saved = false;
    if (!QDir().mkpath(file.path())) {
        KALP_LOG(Error, "cannot create %s", qPrintable(file.path()));
    } else if (ResourceManager::CResourceManager::InsertResource(utf8Path.constData(), true, kKeepDays,
                                                                 ResourceManager::AlarmTypeNone) != 0) {
        KALP_LOG(Error, "%s InsertResource() failed, disk is full!", "PicAccessForRecord::SavePic");
    } else {
        saved = Common::SaveAtomically(request.path, QByteArray(request.buffer->data(), request.capturedLength));
    }

    const std::string fullPath(Common::CutUtf8(utf8Path.toStdString(), kLoggedPathBytes));
    KALP_LOG(Info, "RecordFileName:[%s]; FILEPATH:[%s]; FILENAME:[%s]", fullPath.c_str(), qPrintable(file.path()),
             qPrintable(file.fileName()));
    return saved;
}

void PicAccessForRecord::OnDealingTimer()
{
    if (!Render())
        return;
    std::vector<std::pair<int, QString>> givenUp;
    {
        const QMutexLocker lock(&m_lock);
        const QDateTime now = QDateTime::currentDateTime();
        for (auto request = m_requests.begin(); request != m_requests.end();) {
            // Each request waits on its own, so one silent port holds back no other.
            if (request->requestTime.msecsTo(now) >= kMaxWaitMs) {
                if (request->captureAsked && request->buffer)
                    m_abandoned.insert(request.key(), request->buffer);
                givenUp.emplace_back(request.key(), request->path);
                request = m_requests.erase(request);
                continue;
            }
            if (!request->captureAsked && (request->buffer || PrepareBuffer(*request)))
                AskCapture(*request);
            ++request;
        }
    }
    for (const auto& [port, path] : givenUp)
        emit SignalCaptureResult(port, false, path);
}

int PicAccessForRecord::RenderMsgCallback(int, KWX::RenderMsg* message, void* user)
{
    if (!message || !user)
        return -1;
    auto* self = static_cast<PicAccessForRecord*>(user);
    if (message->msgClass == KWX::RenderMsg::Response && message->type == KWX::RenderMsg::PictureCaptured)
        emit self->SignalPictureCaptured(message->port, message->length, message->result);
    else if (message->msgClass == KWX::RenderMsg::Notice && message->type == KWX::RenderMsg::PictureSize)
        emit self->SignalPictureSizeChanged(message->port, message->width, message->height);
    return 0;
}
