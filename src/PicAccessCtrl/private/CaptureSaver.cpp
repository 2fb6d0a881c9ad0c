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
// Room for the "_n" that keeps a second picture of the same second from replacing the first.
constexpr int kFreeSuffixBytes = 4;

bool HasPicture(const CapturedPicInfo& capture)
{
    return !capture.picture.isEmpty() && capture.picture.at(0) != 0;
}

/// The longest base name that still fits a file name with its extension and a free-name suffix.
int BaseNameBudget(const QString& extension)
{
    return Common::kMostFileNameBytes - int(extension.toUtf8().size()) - kFreeSuffixBytes;
}

/// The base name with a number before its "_@<device id>" ending when a file of that name is there already: the
/// clean-up of a removed device's pictures reads the id at the end.
QString FreeBaseName(const QString& folder, const QString& baseName, const QString& extension)
{
    const int ending = baseName.lastIndexOf(QLatin1String("_@"));
    const QString stem = ending < 0 ? baseName : baseName.left(ending);
    const QString tail = ending < 0 ? QString() : baseName.mid(ending);
    QString name = baseName;
    for (int number = 1; Common::FileExists(folder + '/' + name + extension); ++number)
        name = stem + '_' + QString::number(number) + tail;
    return name;
}

/// A free base name in the folder for the owner's capture at that time.
QString BaseNameIn(const QString& folder, const CaptureOwner& owner, const QDateTime& time, const QString& extension)
{
    return FreeBaseName(folder,
                        PictureNames::CaptureBaseName(owner.deviceName, owner.channelName, owner.streamType, time,
                                                      owner.deviceId, BaseNameBudget(extension)),
                        extension);
}

bool MadeFolder(const QString& folder)
{
    if (!folder.isEmpty() && QDir().mkpath(folder))
        return true;
    KALP_LOG(Error, "The picture folder %s cannot be made", qUtf8Printable(folder));
    return false;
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
    const QString extension = PictureNames::Extension(capture.format);
    capture.filePath = captureFolder + '/' + BaseNameIn(captureFolder, owner, taken, extension) + extension;
    // QFile::copy never replaces an existing file.
    const bool copied = QFile::copy(snapshot, capture.filePath);
    Common::RemoveFile(snapshot);
    if (!copied)
        KALP_LOG(Error, "The snapshot could not be saved as %s", qUtf8Printable(capture.filePath));
    return copied ? kSnapshotCopied : kFailed;
}

int CaptureSaver::SavePicture(const QString& target, bool automatic, const CaptureOwner& owner,
                              CapturedPicInfo& capture) const
{
    if (!m_component || !HasPicture(capture))
        return kFailed;
    QString folder = target;
    if (!MadeFolder(folder))
        return kNoFolder;
    if (automatic) {
        folder += '/' + PictureNames::AutoCaptureFolder(owner.deviceName, owner.channelName, capture.captureTime.date(),
                                                        owner.deviceId);
        if (!MadeFolder(folder))
            return kNoFolder;
    }
    const QString extension = PictureNames::Extension(capture.format);
    const QString baseName = BaseNameIn(folder, owner, capture.captureTime, extension);
    capture.filePath = folder + '/' + baseName + extension;

    // Checked before anything is written, so that a refused path leaves no file behind.
    if ((folder + '/' + baseName).size() > kPathLimit) {
        KALP_LOG(Error, "The picture path %s is too long", qUtf8Printable(capture.filePath));
        return kPathTooLong;
    }
    if (ResourceManager::CResourceManager::InsertResource(capture.filePath.toUtf8().constData(), true, kKeepDays,
                                                          ResourceManager::AlarmTypeNone) != 0) {
        KALP_LOG(Error, "%s InsertResource() failed, disk is full!", "SaveAs");
        return kFailed;
    }
    const int saved = m_component->SavePicture(capture.picture.constData(), capture.picture.size(), capture.format,
                                               folder.toUtf8().constData(), baseName.toUtf8().constData(), 0);
    // The component's word is not enough: without the file there is no picture, and no row may name one.
    if (saved >= 0 && !QFileInfo::exists(capture.filePath)) {
        KALP_LOG(Error, "The picture %s was not written", qUtf8Printable(capture.filePath));
        return kFailed;
    }
    if (saved < 0)
        KALP_LOG(Error, "The picture %s could not be written (%d)", qUtf8Printable(capture.filePath), saved);
    return saved;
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
