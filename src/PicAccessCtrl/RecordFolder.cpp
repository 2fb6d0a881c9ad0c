#include "PicAccessCtrl/RecordFolder.h"

#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "PicAccessCtrl/private/PictureNames.h"

namespace RecordFolder {
namespace {

constexpr int kDeviceNameBytes = 50;

QString ShortDeviceName(const std::string& deviceName)
{
    const std::string_view shortName = Common::CutUtf8(deviceName, kDeviceNameBytes);
    return PictureNames::Clean(QString::fromUtf8(shortName.data(), int(shortName.size())));
}

} // namespace

QString DeviceDayStep(const std::string& deviceName, const QDate& day, qint64 deviceId)
{
    // One pass over the arguments, so that a "%1" in a name stays text.
    return QStringLiteral("%1_%2@%3")
        .arg(ShortDeviceName(deviceName), day.toString(QStringLiteral("yyyyMMdd")), QString::number(deviceId));
}

QString ChannelDayStep(const std::string& deviceName, const std::string& channelName, const QDate& day, qint64 deviceId)
{
    return QStringLiteral("%1_%2_%3@%4")
        .arg(ShortDeviceName(deviceName), PictureNames::Clean(QString::fromStdString(channelName)),
             day.toString(QStringLiteral("yyyyMMdd")), QString::number(deviceId));
}

QString Root(const QString& recordPath)
{
    return PictureNames::NormalFolder(recordPath.isEmpty() ? QGetUserDataDirPath() + QStringLiteral("Record")
                                                           : recordPath);
}

} // namespace RecordFolder
