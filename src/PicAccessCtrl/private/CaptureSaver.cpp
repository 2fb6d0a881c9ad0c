#include "PicAccessCtrl/private/CaptureSaver.h"

#include "Common/FileUtil.h"
#include "Common/TextUtil.h"
#include "KWX/PicAccess.h"
#include "PicAccessCtrl/private/PictureNames.h"
#include "ResourceManager/ResourceManager.h"
#include "kalp/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PicAccess {
namespace {

constexpr int kPathLimit = 250;
constexpr int kKeepDays = 30;
constexpr int kFromClient = 1;

bool HasPicture(const CapturedPicInfo& capture)
{
    return !capture.picture.isEmpty() && capture.picture.at(0) != 0;
}

} // namespace

CaptureSaver::CaptureSaver(KWX::IPicAccessComponent* component)
    : m_component(component)
{}

int CaptureSaver::SaveSnapshot(const QString& snapshot, const QString& captureFolder, const CaptureOwner& owner,
                               const QDateTime& taken, CapturedPicInfo& capture) const
{
    if (!m_component)
        return kFailed;
    if (captureFolder.isEmpty() || !QDir().mkpath(captureFolder))
        return kNoFolder;
    const QString baseName =
        PictureNames::CaptureBaseName(owner.deviceName, owner.channelName, owner.streamType, taken, owner.deviceId);
    capture.filePath = captureFolder + '/' + baseName + PictureNames::Extension(capture.format);
    // QFile::copy never replaces an existing file.
    const bool copied = QFile::copy(snapshot, capture.filePath);
    Common::RemoveFile(snapshot);
    return copied ? kSnapshotCopied : kFailed;
}

int CaptureSaver::SavePicture(const QString& target, bool automatic, const CaptureOwner& owner,
                              CapturedPicInfo& capture) const
{
    if (!m_component || !HasPicture(capture))
        return kFailed;
    QString folder = target;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return kNoFolder;
    if (automatic) {
        folder += '/' + PictureNames::AutoCaptureFolder(owner.deviceName, owner.channelName, capture.captureTime.date(),
                                                        owner.deviceId);
        if (!QDir().mkpath(folder))
            return kNoFolder;
    }
    const QString baseName = PictureNames::CaptureBaseName(owner.deviceName, owner.channelName, owner.streamType,
                                                           capture.captureTime, owner.deviceId);
    capture.filePath = folder + '/' + baseName + PictureNames::Extension(capture.format);

    // Checked before anything is written, so that a refused path leaves no file behind.
    if ((folder + '/' + baseName).size() > kPathLimit)
        return kPathTooLong;
    if (ResourceManager::CResourceManager::InsertResource(capture.filePath.toUtf8().constData(), true, kKeepDays,
                                                          ResourceManager::AlarmTypeNone) != 0) {
        KALP_LOG(Error, "%s InsertResource() failed, disk is full!", "SaveAs");
        return kFailed;
    }
    return m_component->SavePicture(capture.picture.constData(), capture.picture.size(), capture.format,
                                    folder.toUtf8().constData(), baseName.toUtf8().constData(), 0);
}

int CaptureSaver::SaveRecord(const CapturedPicInfo& capture, const CaptureOwner& owner, const QString& reason,
                             const QString& remark, const std::optional<QDateTime>& snapshotTime) const
{
    if (!m_component)
        return kFailed;
    const bool snapshot = snapshotTime.has_value();
    if (!snapshot && !HasPicture(capture))
        return kFailed;

    const QFileInfo saved(capture.filePath);
    KWX::PicDbInfo record;
    record.format = capture.format;
    record.reserved = 0;
    // A snapshot's bytes are not in memory; the record gives the size of the file they were saved to.
    record.length = snapshot ? static_cast<int>(saved.size()) : capture.picture.size();
    record.captureTime = (snapshot ? *snapshotTime : capture.captureTime).toSecsSinceEpoch();
    record.source = kFromClient;
    Common::CopyText(record.folder, saved.path().toStdString());
    Common::CopyText(record.fileName, saved.fileName().toStdString());
    Common::CopyText(record.extra, owner.extra.toStdString());
    Common::CopyText(record.deviceId, owner.deviceId.toStdString());
    Common::CopyText(record.cameraId, owner.cameraId.toStdString());
    Common::CopyText(record.reason, reason.toStdString());
    Common::CopyText(record.remark, remark.toStdString());
    Common::CopyText(record.deviceName, owner.deviceName.toStdString());
    Common::CopyText(record.channelName, owner.channelName.toStdString());
    if (snapshot)
        return m_component->SavePicToDB(nullptr, 0, &record);
    return m_component->SavePicToDB(capture.picture.constData(), capture.picture.size(), &record);
}

} // namespace PicAccess
