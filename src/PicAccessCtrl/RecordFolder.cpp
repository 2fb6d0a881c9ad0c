#include "PicAccessCtrl/RecordFolder.h"

#include "Common/FileUtil.h"
#include "Common/Paths.h"
#include "Common/TextUtil.h"
#include "PicAccessCtrl/private/PictureNames.h"

#include <algorithm>

namespace RecordFolder {
namespace {

QString CutName(const std::string& name, int bytes)
{
    const std::string_view shortName = Common::CutUtf8(name, std::size_t(std::max(bytes, 0)));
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
    return Common::CleanFileName(CutName(deviceName, kPictureDeviceNameBytes)) + DayAndId(day, deviceId);
}

QString ChannelDayStep(const std::string& deviceName, const std::string& channelName, const QDate& day, qint64 deviceId,
                       int deviceNameBytes)
{
    return Common::JoinNamesToFit(CutName(deviceName, deviceNameBytes),
                                  CutName(channelName, kRecordingChannelNameBytes), DayAndId(day, deviceId),
                                  Common::kMostFileNameBytes);
}

QString Root(const QString& recordPath)
{
    return PictureNames::NormalFolder(recordPath.isEmpty() ? QGetUserDataDirPath() + QStringLiteral("Record")
                                                           : recordPath);
}

} // namespace RecordFolder
