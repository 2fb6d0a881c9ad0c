#include "PicAccessCtrl/RecordFolder.h"

#include "Common/FileUtil.h"
#include "Common/TextUtil.h"
#include "PicAccessCtrl/private/PictureNames.h"

namespace RecordFolder {
namespace {
constexpr int kDeviceNameBytes = 50;
}

QString DeviceDayStep(const std::string& deviceName, const QDate& day, qint64 deviceId)
{
    const std::string_view shortName = Common::CutUtf8(deviceName, kDeviceNameBytes);
    const QString name = Common::CleanFileName(QString::fromUtf8(shortName.data(), int(shortName.size())));
    return QStringLiteral("%1_%2@%3").arg(name, day.toString(QStringLiteral("yyyyMMdd")), QString::number(deviceId));
}

QString Root(const QString& recordPath)
{
    return PictureNames::NormalFolder(recordPath);
}

} // namespace RecordFolder
