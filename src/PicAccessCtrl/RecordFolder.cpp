#include "PicAccessCtrl/RecordFolder.h"

#include "Common/FileUtil.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "PicAccessCtrl/private/PictureNames.h"

namespace RecordFolder {
namespace {

constexpr int kDeviceNameBytes = 50;

QString ShortDeviceName(const std::string& deviceName)
{
    const std::string_view shortName = Common::CutUtf8(deviceName, kDeviceNameBytes);
    return QString::fromUtf8(shortName.data(), int(shortName.size()));
}

QString DayAndId(const QDate& day, qint64 deviceId)
{
    return QStringLiteral("_%1@%2").arg(day.toString(QStringLiteral("yyyyMMdd")), QString::number(deviceId));
}

} // namespace

QString DeviceDayStep(const std::string& deviceName, const QDate& day, qint64 deviceId)
{
    // One pass over the arguments, so that a "%1" in a name stays text.
    return Common::CleanFileName(ShortDeviceName(deviceName)) + DayAndId(day, deviceId);
}

QString ChannelDayStep(const std::string& deviceName, const std::string& channelName, const QDate& day, qint64 deviceId)
{
    return Common::JoinNamesToFit(ShortDeviceName(deviceName), QString::fromStdString(channelName),
                                  DayAndId(day, deviceId), Common::kMostFileNameBytes);
}

QString Root(const QString& recordPath)
{
    return PictureNames::NormalFolder(recordPath.isEmpty() ? QGetUserDataDirPath() + QStringLiteral("Record")
                                                           : recordPath);
}

} // namespace RecordFolder
