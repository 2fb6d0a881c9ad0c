#include "host/media/CaptureComponent.h"

#include "Common/FileUtil.h"
#include "Common/GlobalDataCenter.h"
#include "Common/TextUtil.h"
#include "host/media/Port.h"
#include "host/media/Recordings.h"

#include <QDir>

namespace host::media {

namespace {

constexpr std::chrono::milliseconds kSeriesInterval{300};

constexpr char kCreateTable[] = "CREATE TABLE IF NOT EXISTS picture (id INTEGER PRIMARY KEY, format INTEGER, length "
                                "INTEGER, capture_time INTEGER, source INTEGER, folder TEXT, file_name TEXT, extra "
                                "TEXT, device_id TEXT, camera_id TEXT, reason TEXT, remark TEXT, device_name TEXT, "
                                "channel_name TEXT)";
constexpr char kInsertRow[] = "INSERT INTO picture VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

template <size_t Size>
std::string TextOf(const char (&field)[Size])
{
    return Common::FieldBytes(field).toStdString();
}

std::string OrEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace

CaptureComponent::CaptureComponent(Context& context)
    : m_context(context)
{
    KWX::CPicAccessImp::Register(this);
}

CaptureComponent::~CaptureComponent()
{
    KWX::CPicAccessImp::Unregister(this);
    CaptureComponent::CancelCaptures();
}

QString CaptureComponent::DatabasePath()
{
    return QString::fromStdString(Common::DataCenter().GetDatabaseDirPath() + "Pictures.db");
}

int CaptureComponent::SetCapturePath(const char* folder)
{
    const std::lock_guard lock(m_mutex);
    m_folder = QString::fromUtf8(folder);
    return ToResult(!m_folder.isEmpty());
}

int CaptureComponent::StartCapture(KWX::IPicAccessListener* listener, long port, KWX::Pic_Format_e format)
{
    // The picture is that of the request's moment, whatever becomes of the port.
    const auto source = m_context.ports.Find(port);
    const QImage picture = source ? source->GetCanvas().Picture() : QImage();
    if (!listener || picture.isNull())
        return KWX::kFailed;

    Post([=](int) {
        QByteArray file = Encode(picture, format);
        KWX::PicCapRetInfo result{1, format, file.size(), file.isEmpty() ? nullptr : file.data()};
        listener->OnCaptureResult(static_cast<int>(port), &result);
    });
    return KWX::kOk;
}

int CaptureComponent::ContinueCapture(KWX::IPicAccessListener* listener, long port, KWX::Pic_Format_e format,
                                      const char* extra, const char* deviceId, const char* cameraId,
                                      const char* deviceName, const char* channelName, int streamType)
{
    std::unique_lock lock(m_mutex);
    const QString folder = m_folder;
    lock.unlock();
    if (!listener || folder.isEmpty() || !HasPicture(port))
        return KWX::kFailed;

    KWX::PicDbInfo row;
    row.format = format;
    Common::CopyText(row.folder, folder.toStdString());
    Common::CopyText(row.extra, OrEmpty(extra));
    Common::CopyText(row.deviceId, OrEmpty(deviceId));
    Common::CopyText(row.cameraId, OrEmpty(cameraId));
    Common::CopyText(row.deviceName, OrEmpty(deviceName));
    Common::CopyText(row.channelName, OrEmpty(channelName));
    const QString stem = FileStem(row.deviceName, row.channelName, streamType);

    Post([=](int round) {
        std::vector<KWX::PicCaptureInfo> saved;
        KWX::PicAccess_Ret_e result = KWX::PicAccessOk;
        while (result == KWX::PicAccessOk && saved.size() < kSeriesLength) {
            if (!saved.empty() && !Rest(round, kSeriesInterval))
                return;
            result = SaveNextOfSeries(port, folder, stem, row, saved);
        }
        listener->OnMultiCaptureResult(static_cast<int>(port), result, saved);
    });
    return KWX::kOk;
}

KWX::PicAccess_Ret_e CaptureComponent::SaveNextOfSeries(long port, const QString& folder, const QString& stem,
                                                        KWX::PicDbInfo row, std::vector<KWX::PicCaptureInfo>& saved)
{
    const auto source = m_context.ports.Find(port);
    const QByteArray file = source ? Encode(source->GetCanvas().Picture(), row.format) : QByteArray();
    if (file.isEmpty())
        return KWX::PicAccessNoPicture;

    const QString path = Common::FreeFilePath(QDir(folder).filePath(stem), ExtensionOf(row.format));
    if (!Common::SaveAtomically(path, file))
        return KWX::PicAccessSaveFailed;

    row.length = file.size();
    row.captureTime = QDateTime::currentSecsSinceEpoch();
    Common::CopyText(row.fileName, QFileInfo(path).fileName().toStdString());
    saved.push_back({row.cameraId, path.toStdString(), row.captureTime});
    return SavePicToDB(nullptr, 0, &row) == KWX::kOk ? KWX::PicAccessOk : KWX::PicAccessSaveFailed;
}

int CaptureComponent::SavePicture(const char* data, int length, KWX::Pic_Format_e format, const char* folder,
                                  const char* baseName, int)
{
    if (!data || length <= 0 || qstrlen(folder) == 0 || qstrlen(baseName) == 0)
        return KWX::kFailed;
    const QString name = Common::CleanFileName(QString::fromUtf8(baseName) + ExtensionOf(format));
    return ToResult(Common::SaveAtomically(QDir(QString::fromUtf8(folder)).filePath(name), {data, length}));
}

int CaptureComponent::SavePicToDB(const char*, int, const KWX::PicDbInfo* info)
{
    // Pictures are few, and no open connection stands in the way of restoring a backup.
    const Common::SqliteConnection database = info ? Common::OpenSqlite(DatabasePath()) : nullptr;
    if (!database || !Common::SqliteExecute(database.get(), kCreateTable))
        return KWX::kFailed;

    Common::SqliteStatement insert(database.get(), kInsertRow);
    insert.Bind(info->format, info->length, info->captureTime, info->source, TextOf(info->folder),
                TextOf(info->fileName), TextOf(info->extra), TextOf(info->deviceId), TextOf(info->cameraId),
                TextOf(info->reason), TextOf(info->remark), TextOf(info->deviceName), TextOf(info->channelName));
    return ToResult(insert.Execute());
}

void CaptureComponent::CancelCaptures()
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_round;
        m_cancelled.notify_all();
    }
    const std::lock_guard waitForWork(m_working);
}

void CaptureComponent::Post(std::function<void(int)> work)
{
    const std::lock_guard lock(m_mutex);
    m_thread.Post([this, work = std::move(work), round = m_round] {
        const std::lock_guard working(m_working);
        if (Rest(round, {}))
            work(round);
    });
}

bool CaptureComponent::Rest(int round, std::chrono::milliseconds time)
{
    std::unique_lock lock(m_mutex);
    return !m_cancelled.wait_for(lock, time, [&] { return m_round != round; });
}

bool CaptureComponent::HasPicture(long port) const
{
    const auto source = m_context.ports.Find(port);
    return source && !source->GetCanvas().PictureSize().isEmpty();
}

} // namespace host::media
