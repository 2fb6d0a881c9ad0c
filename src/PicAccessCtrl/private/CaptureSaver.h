#pragma once

#include "PicAccessCtrl/QPicAccessCtrl.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace KWX {
class IPicAccessComponent;
}

namespace PicAccess {

/// Whose capture it is, as its file name and its record tell.
struct CaptureOwner
{
    QString extra;
    QString deviceId;
    QString deviceName;
    QString channelName;
    QString cameraId;
    int streamType = 1; ///< 1 main, any other value sub
};

/// Saves captures: names the file, registers it with the resource registry, writes it through the picture access
/// component and adds its picture record. It shows nothing; the control tells the user. GUI thread; the component is
/// borrowed and may be null, when nothing is saved.
class CaptureSaver
{
public:
    // Results of the saves; a component's own result is passed on as it is.
    static constexpr int kSnapshotCopied = 1;
    static constexpr int kFailed = -1;
    static constexpr int kNoFolder = -2;
    static constexpr int kPathTooLong = -3;

    explicit CaptureSaver(KWX::IPicAccessComponent* component);

    /// A renderer's snapshot, taken at `taken`: copied from `snapshot`, which is removed either way, into the
    /// capture folder. Sets the capture's file path. kSnapshotCopied, kNoFolder or kFailed.
    int SaveSnapshot(const QString& snapshot, const QString& captureFolder, const CaptureOwner& owner,
                     const QDateTime& taken, CapturedPicInfo& capture) const;
    /// The picture in hand: into `folder` or, for an automatic capture, into a folder of the day below it. Sets the
    /// capture's file path. The component's result, kNoFolder, kPathTooLong (then nothing is written) or kFailed.
    int SavePicture(const QString& folder, bool automatic, const CaptureOwner& owner, CapturedPicInfo& capture) const;
    /// The picture record of a saved capture; for a snapshot, the time it was taken and the size of its file.
    /// The component's result, or kFailed.
    int SaveRecord(const CapturedPicInfo& capture, const CaptureOwner& owner, const QString& reason,
                   const QString& remark, const std::optional<QDateTime>& snapshotTime) const;

private:
    KWX::IPicAccessComponent* m_component;
};

} // namespace PicAccess
