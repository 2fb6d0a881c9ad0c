#include "PicAccessCtrl/private/PictureNames.h"

#include "Common/FileUtil.h"

namespace PictureNames {

namespace {
constexpr int kMainStream = 1;
}

QString Extension(int format)
{
    switch (format) {
    case 1:
        return QStringLiteral(".jpg");
    case 2:
        return QStringLiteral(".tiff");
    default:
        return QStringLiteral(".bmp");
    }
}

qint64 DeviceIdNumber(const QString& deviceIdText)
{
    bool ok = false;
    const qint64 number = deviceIdText.toLongLong(&ok);
    return ok ? number : 0;
}

QString CaptureBaseName(const QString& deviceName, const QString& channelName, int streamType, const QDateTime& time,
                        const QString& deviceIdText, int maxBytes)
{
    // Joined by one call of arg, so that a "%1" inside a name stays as it is.
    const QString ending =
        QStringLiteral("_%1_%2_@%3")
            .arg(streamType == kMainStream ? QStringLiteral("main") : QStringLiteral("sub"),
                 time.toString(QStringLiteral("yyyyMMddhhmmss")), QString::number(DeviceIdNumber(deviceIdText)));
    return Common::JoinNamesToFit(deviceName, channelName, ending, maxBytes);
}

QString AutoCaptureFolder(const QString& deviceName, const QString& channelName, const QDate& date,
                          const QString& deviceIdText)
{
    const QString ending =
        QStringLiteral("_%1@%2").arg(date.toString(QStringLiteral("yyyyMMdd")), Common::CleanFileName(deviceIdText));
    return Common::JoinNamesToFit(deviceName, channelName, ending, Common::kMostFileNameBytes);
}

QString NormalFolder(const QString& folder)
{
    QString normal = QString(folder).replace('\\', '/');
    while (normal.size() > 1 && normal.endsWith('/'))
        normal.chop(1);
    return normal;
}

} // namespace PictureNames
